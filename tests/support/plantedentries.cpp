// Planted entries of every kind at the names the programs act on, and the outside they must
// leave alone.
#include "tests/support/plantedentries.h"

#include "platform/dbf/dbf_layout.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, the same as an empty file; binary mode keeps
// line ends as they are on disk.
std::string plantedBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The entry comes into being through bind and stays after the descriptor is closed, so what is
// planted is a socket nobody listens on.
void plantedSocket(const fs::path& at) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("no socket");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string text = at.string();
    // The size must stay below the field's, because the closing NUL is copied too: with Linux's
    // 108 bytes, a path of 107 characters passes and one of 108 throws.
    if (text.size() >= sizeof address.sun_path) {
        ::close(fd);
        throw std::runtime_error("socket path too long: " + text);
    }
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    // The result is kept and judged after the close, so the descriptor is released whether or not
    // bind succeeded.
    const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::close(fd);
    if (bound != 0) throw std::runtime_error("cannot bind a socket at " + text);
}

}  // namespace

const char* plantedKindName(PlantedKind kind) {
    switch (kind) {
        case PlantedKind::LinkToFile:
            return "a link to an outside file";
        case PlantedKind::LinkToFolder:
            return "a link to an outside folder";
        case PlantedKind::SecondName:
            return "a second name of an outside file";
        case PlantedKind::Fifo:
            return "a FIFO";
        case PlantedKind::Socket:
            return "a socket";
        case PlantedKind::Folder:
            return "a folder";
    }
    return "";
}

Outside::Outside(fs::path folder) : folder_(std::move(folder)) {
    // Creating the subfolder creates the folder above it as well, which both files below need.
    fs::create_directories(subfolder());
    std::ofstream(file(), std::ios::binary) << "outside, not to be touched";
    std::ofstream(subfolder() / "kept.txt", std::ios::binary) << "kept outside";
    // The record is read back from disk, so files that already lay in the folder belong to it too.
    // The keys are relative, here "fremd.txt" and "ordner/kept.txt".
    for (const auto& entry : fs::recursive_directory_iterator(folder_))
        if (entry.is_regular_file())
            written_[fs::relative(entry.path(), folder_).string()] = plantedBytes(entry.path());
}

fs::path Outside::file() const {
    return folder_ / "fremd.txt";
}

fs::path Outside::subfolder() const {
    return folder_ / "ordner";
}

::testing::AssertionResult Outside::unchanged() const {
    std::map<std::string, std::string> now;
    for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
        const std::string name = fs::relative(entry.path(), folder_).string();
        // The link is asked about first because is_regular_file and is_directory follow links: a
        // new link to a file would otherwise pass as a file.
        if (entry.is_symlink() || (!entry.is_regular_file() && !entry.is_directory()))
            return ::testing::AssertionFailure() << "outside, " << name << " came";
        if (entry.is_regular_file()) now[name] = plantedBytes(entry.path());
    }
    if (now != written_) {
        auto failure = ::testing::AssertionFailure() << "outside changed:";
        // New or altered files appear by name, missing ones with a minus: an overwritten fremd.txt
        // and a deleted kept.txt read "outside changed: fremd.txt -ordner/kept.txt".
        for (const auto& [name, bytes] : now)
            if (!written_.contains(name) || written_.at(name) != bytes) failure << " " << name;
        for (const auto& [name, bytes] : written_)
            if (!now.contains(name)) failure << " -" << name;
        return failure;
    }
    return ::testing::AssertionSuccess();
}

// The outside path should be absolute, since a relative link target is read from the link's own
// folder. Hard links also need both places on one file system. A failure throws.
void plant(PlantedKind kind, const fs::path& at, const Outside& outside) {
    switch (kind) {
        case PlantedKind::LinkToFile:
            fs::create_symlink(outside.file(), at);
            return;
        case PlantedKind::LinkToFolder:
            fs::create_directory_symlink(outside.subfolder(), at);
            return;
        case PlantedKind::SecondName:
            // Both names now share one inode, so a write in place through this name alters the
            // outside file, and unchanged() sees it.
            fs::create_hard_link(outside.file(), at);
            return;
        case PlantedKind::Fifo:
            if (::mkfifo(at.c_str(), 0600) != 0)
                throw std::runtime_error("no FIFO at " + at.string());
            return;
        case PlantedKind::Socket:
            plantedSocket(at);
            return;
        case PlantedKind::Folder:
            fs::create_directory(at);
            // This file lets stillPlanted tell the planted folder from another one made at the
            // same name.
            std::ofstream(at / "innen.txt", std::ios::binary) << "inside";
            return;
    }
}

bool stillPlanted(PlantedKind kind, const fs::path& at) {
    std::error_code ec;
    // The link itself is looked at, not its target. A missing entry gets the type not_found, which
    // matches no kind, so the answer is false.
    const fs::file_status status = fs::symlink_status(at, ec);
    switch (kind) {
        case PlantedKind::LinkToFile:
        case PlantedKind::LinkToFolder:
            return status.type() == fs::file_type::symlink;
        case PlantedKind::SecondName:
            // Planting leaves a link count of 2; a fresh file written at the name has 1 and so
            // does not count as planted.
            return status.type() == fs::file_type::regular && fs::hard_link_count(at, ec) > 1;
        case PlantedKind::Fifo:
            return status.type() == fs::file_type::fifo;
        case PlantedKind::Socket:
            return status.type() == fs::file_type::socket;
        case PlantedKind::Folder:
            return status.type() == fs::file_type::directory && fs::exists(at / "innen.txt", ec);
    }
    return false;
}

void forgeMarker(const fs::path& marker, const std::string& named) {
    namespace L = dbf::layout;
    // Two slots of zeros; the pointer below goes to the second, and the first stays zero.
    std::string bytes(2 * L::kJournalSlotSize, '\0');
    char* slot = bytes.data() + L::kJournalSlotSize;
    slot[L::kJournalOffState] = static_cast<char>(L::kJournalDirty);
    const std::string list = named + '\0';
    // One byte of length is written, and it counts the closing NUL: "abc" gives 4.
    slot[L::kJournalOffListLength] = static_cast<char>(list.size());
    std::copy(list.begin(), list.end(), slot + L::kJournalOffList);
    std::ofstream(marker, std::ios::binary) << bytes;
}

void runPlantedRows(const std::vector<PlantedRow>& rows, const std::function<void()>& prepare,
                    const Outside& outside) {
    for (const PlantedRow& row : rows) {
        for (const PlantedKind kind : kEveryPlantedKind) {
            SCOPED_TRACE(row.what + " as " + plantedKindName(kind));
            prepare();
            // The name is asked for after prepare, so it may depend on the fresh office.
            const fs::path at = row.name();
            std::error_code ec;
            // This clears a file, a link or an empty folder. A filled folder stays and makes plant
            // throw, so prepare must leave none at the name.
            fs::remove(at, ec);
            plant(kind, at, outside);
            row.act();
            EXPECT_TRUE(outside.unchanged());
            const bool stays = stillPlanted(kind, at);
            if (!row.mayStay) {
                EXPECT_FALSE(stays) << at << " was not set aside";
            }
            // What is no longer at the name lies in its folder's set-aside folder.
            if (!stays) {
                bool asideThere = false;
                for (const auto& entry : fs::directory_iterator(at.parent_path(), ec)) {
                    const std::string name = entry.path().filename().string();
                    // Two tests are needed: the folder's name has a hyphen before
                    // "beiseitegelegt", so the search for ".beiseitegelegt" would miss it.
                    asideThere = asideThere || name.rfind(".tarvik-beiseitegelegt", 0) == 0 ||
                                 name.find(".beiseitegelegt") != std::string::npos;
                }
                EXPECT_TRUE(asideThere) << at << " is gone and set aside nowhere";
            }
        }
    }
}

}  // namespace testsupport
