// What the folder level promises where a careless change would still pass the other tests: the
// step-by-step walk of a kernel without openat2, a copy's mode and time, and a removal that
// takes only the file it was told of.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/folder/folder.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fs = std::filesystem;

void guaranteeWrite(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string guaranteeRead(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// From now on openat2 fails with ENOSYS in this process, as on a kernel that lacks it.
bool withoutOpenat2() {
    struct sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat2, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOSYS & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    struct sock_fprog program {};
    program.len = static_cast<unsigned short>(sizeof filter / sizeof filter[0]);
    program.filter = filter;
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0;
}

std::size_t openDescriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// A folder below is reached one plain step after the other where openat2 is missing: no link at
// any step, nothing but folders, the very folder that stands there, no descriptor left open.
TEST(FolderWalk, WithoutOpenat2EachStepIsTakenWithoutFollowingALink) {
    const testsupport::ScratchFolder office("walk");
    const testsupport::ScratchFolder outside("outside");
    fs::create_directories(office.path() / "Texte/Kunden/2024");
    fs::create_directory(office.path() / "Prov");
    fs::create_directory(outside.path() / "Kunden");
    fs::create_directory_symlink(outside.path(), office.path() / "Texte/Gesell");
    fs::create_directory_symlink(office.path() / "Texte", office.path() / "Verweis");
    guaranteeWrite(office.path() / "Texte/Datei", "x");
    struct stat kunden {};
    ASSERT_EQ(::stat((office.path() / "Texte/Kunden/2024").c_str(), &kunden), 0);

    struct Case {
        const char* relative;
        bool reached;
    };
    const Case cases[] = {
        {"Prov", true},
        {"Texte/Kunden/2024", true},
        {"Texte/Gesell", false},
        {"Texte/Gesell/Kunden", false},
        {"Verweis/Kunden", false},
        {"Texte/Datei", false},
        {"Texte/Fehlt", false},
        {"Texte/Kunden/2024/", false},
    };
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe[0]);
        std::string answer;
        if (!withoutOpenat2()) {
            answer = "no filter";
        } else {
            struct open_how {
                unsigned long long flags, mode, resolve;
            } how{O_RDONLY | O_DIRECTORY, 0, 0};
            answer += ::syscall(SYS_openat2, AT_FDCWD, ".", &how, sizeof how) < 0 && errno == ENOSYS
                          ? 'E'
                          : 'e';
            const std::optional<os::Folder> root = os::Folder::open(office.string());
            const std::size_t before = openDescriptors();
            for (const Case& c : cases) {
                const std::optional<os::Folder> below = root->child(c.relative);
                answer += below ? '1' : '0';
            }
            const std::optional<os::Folder> deep = root->child("Texte/Kunden/2024");
            answer +=
                deep && deep->inode() == static_cast<std::uint64_t>(kunden.st_ino) ? 'S' : 's';
            answer += openDescriptors() == before + 1 ? 'F' : 'f';
        }
        const ssize_t written = ::write(pipe[1], answer.data(), answer.size());
        ::_exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 1);
    }
    ::close(pipe[1]);
    std::string answer;
    char buffer[64];
    ssize_t got = 0;
    while ((got = ::read(pipe[0], buffer, sizeof buffer)) > 0)
        answer.append(buffer, static_cast<std::size_t>(got));
    ::close(pipe[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::string wanted = "E";
    for (const Case& c : cases) wanted += c.reached ? '1' : '0';
    wanted += "SF";
    EXPECT_EQ(answer, wanted) << "E: openat2 refused; one digit per case; S: the folder itself; "
                                 "F: no descriptor left open";
}

TEST(FolderCopy, TheCopyKeepsTheModeAndTheModificationTime) {
    const testsupport::ScratchFolder dir("copy");
    fs::create_directory(dir.path() / "1Montag");
    guaranteeWrite(dir.path() / "Adressen.dbf", "records");
    ::chmod((dir.path() / "Adressen.dbf").c_str(), 0640);
    const struct timespec times[2] = {{0, UTIME_OMIT}, {981158400, 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir.path() / "Adressen.dbf").c_str(), times, 0), 0);
    // Where a file of another mode stood, the copy takes the source's, not the old target's.
    guaranteeWrite(dir.path() / "1Montag/Adressen.dbf", "old");
    ::chmod((dir.path() / "1Montag/Adressen.dbf").c_str(), 0600);

    const std::optional<os::Folder> folder = os::Folder::open(dir.string());
    const std::optional<os::Folder> monday = folder->child("1Montag");
    std::string why;
    ASSERT_TRUE(folder->copy("Adressen.dbf", *monday, "Adressen.dbf", &why)) << why;
    struct stat copied {};
    ASSERT_EQ(::stat((dir.path() / "1Montag/Adressen.dbf").c_str(), &copied), 0);
    EXPECT_EQ(copied.st_mode & 07777, 0640U);
    EXPECT_EQ(copied.st_mtim.tv_sec, 981158400);
    EXPECT_EQ(copied.st_mtim.tv_nsec, 123456789);
    EXPECT_EQ(guaranteeRead(dir.path() / "1Montag/Adressen.dbf"), "records");
}

// Between the reading of a list that names a file with its inode and the file's removal,
// another file may come to the name: only the file the list named goes.
TEST(FolderRemoveOwn, AFilePutAtTheNameAfterTheListWasReadStays) {
    const testsupport::ScratchFolder dir("removeown");
    const testsupport::ScratchFolder outside("outside");
    guaranteeWrite(outside.path() / "fremd.txt", "outside");
    const std::optional<os::Folder> folder = os::Folder::open(dir.string());
    guaranteeWrite(dir.path() / "ProvGB.dbf.0.tmp", "work");
    const std::uint64_t listed = folder->entry("ProvGB.dbf.0.tmp")->st_ino;

    // Another file under the name: a new file, a link to an outside file, a folder.
    struct Case {
        const char* what;
        void (*plant)(const fs::path& at, const fs::path& outsideFile);
    };
    const Case cases[] = {
        {"a new file", [](const fs::path& at, const fs::path&) { guaranteeWrite(at, "new"); }},
        {"a link",
         [](const fs::path& at, const fs::path& target) { fs::create_symlink(target, at); }},
        {"a folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }},
    };
    const fs::path at = dir.path() / "ProvGB.dbf.0.tmp";
    fs::rename(at, dir.path() / "kept");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.plant(at, outside.path() / "fremd.txt");
        EXPECT_FALSE(folder->removeOwn("ProvGB.dbf.0.tmp", listed));
        EXPECT_TRUE(fs::exists(fs::symlink_status(at)));
        fs::remove(at);
    }
    EXPECT_EQ(guaranteeRead(outside.path() / "fremd.txt"), "outside");
    // The file the list named goes when it still stands there.
    fs::rename(dir.path() / "kept", at);
    EXPECT_TRUE(folder->removeOwn("ProvGB.dbf.0.tmp", listed));
    EXPECT_FALSE(fs::exists(fs::symlink_status(at)));
}

}  // namespace
