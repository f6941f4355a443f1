#pragma once
// A fresh folder of its own for each test, removed with everything in it when the object goes:
// the tests write their tables, files and settings there and nowhere else.
//
//   testsupport::ScratchFolder dir("os");      // /dev/shm/tarvik-os-XXXXXX (else $TMPDIR)
//   write(dir / "Kunden.dbf");                  // a file in it, as text
//   setProgramFolder(dir.withSlash());          // the folder with its closing "/"

#include <sys/statfs.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace testsupport {

// The RAM disk for scratch folders when /dev/shm is one with room to spare; else empty
// ($TMPDIR). A kill test asks what a killed process left, which a sync does not change either.
inline std::filesystem::path ramDiskIfRoomy() {
    constexpr unsigned long kTmpfs = 0x01021994UL;
    constexpr unsigned long long kRoom = 1ULL << 30;
    struct statfs shm {};
    if (::statfs("/dev/shm", &shm) != 0 || static_cast<unsigned long>(shm.f_type) != kTmpfs)
        return {};
    const unsigned long long free = static_cast<unsigned long long>(shm.f_bavail) *
                                    static_cast<unsigned long long>(shm.f_bsize);
    if (free < kRoom || ::access("/dev/shm", W_OK) != 0) return {};
    return "/dev/shm";
}

class ScratchFolder {
public:
    // In `under` when given, else on the RAM disk where there is one with room (what the tests
    // ask of the files does not change with the disk, and the syncs of every table the engine
    // writes cost a real disk most of a test's time), else in $TMPDIR.
    explicit ScratchFolder(std::string_view tag = "test", const std::filesystem::path& under = {}) {
        std::filesystem::path base = under.empty() ? ramDiskIfRoomy() : under;
        if (base.empty()) base = std::filesystem::temp_directory_path();
        std::string pattern = (base / ("tarvik-" + std::string(tag) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a scratch folder " + pattern);
        path_ = pattern;
        text_ = pattern;
    }
    ~ScratchFolder() {
        // A test may take the write permission away: given back first, or nothing is removed.
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The folder as text, without a closing separator.
    const std::string& string() const { return text_; }
    // The folder with its closing "/", as the program keeps its folders.
    std::string withSlash() const { return text_ + "/"; }
    // A name inside the folder, as text.
    std::string file(std::string_view name) const { return text_ + "/" + std::string(name); }
    std::string operator/(std::string_view name) const { return file(name); }

private:
    std::filesystem::path path_;
    std::string text_;
};

}  // namespace testsupport
