// The real file system: names resolved ignoring case, and files in use refused for removal,
// renaming and truncation as a file server refuses them, also across processes and against
// another program's whole-file lock.

#include "platform/dbf/dbffile.h"
#include "platform/dbf/fileio.h"
#include "store_testutil.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace dbf {
namespace {

using storetest::TempDir;

// Expects op to throw IoError with EBUSY.
void expectInUse(const std::function<void()>& op, const char* what) {
    try {
        op();
        ADD_FAILURE() << what << " was not refused";
    } catch (const IoError& e) {
        EXPECT_EQ(e.osCode(), EBUSY) << what << ": " << e.what();
    }
}

TEST(RealFileSystemTest, ResolveFindsTheNameIgnoringCaseAndPrefersTheExactOne) {
    TempDir dir;
    for (const char* name : {"Steuer.DBF", "Kunden.dbf", "KUNDEN.DBF",
                             "Pr\xC3\xBC"
                             "fung.dbf"}) {
        storetest::writeBytes(dir.file(name), {1});
    }
    FileSystem& fs = realFileSystem();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Steuer.DBF", "Steuer.DBF"},  // exact
        {"steuer.dbf", "Steuer.DBF"},  // other case
        {"KUNDEN.DBF", "KUNDEN.DBF"},  // exact wins over Kunden.dbf
        {"Kunden.dbf", "Kunden.dbf"},  // and the other way round
        {"kunden.Dbf", "KUNDEN.DBF"},  // no exact one: the smallest name
        {"PR\xC3\x9C"
         "FUNG.DBF",
         "Pr\xC3\xBC"
         "fung.dbf"},                // umlauts fold too
        {"Fehlt.dbf", "Fehlt.dbf"},  // missing: unchanged
        {"Steuer.DB", "Steuer.DB"},  // a prefix is not a match
    };
    for (const auto& [asked, found] : cases) {
        EXPECT_EQ(fs.resolve(dir.file(asked)), dir.file(found)) << asked;
    }
    EXPECT_EQ(fs.resolve(dir.file("nicht/da.dbf")), dir.file("nicht/da.dbf"));
}

TEST(RealFileSystemTest, OpenFilesCannotBeRemovedRenamedOrTruncated) {
    TempDir dir;
    FileSystem& fs = realFileSystem();
    const std::string path = dir.file("Offen.dbf");
    const std::string other = dir.file("Anders.dbf");
    storetest::writeBytes(path, {1, 2, 3});
    storetest::writeBytes(other, {4});
    {
        auto open = fs.open(path, OpenMode::ReadOnly);
        expectInUse([&] { fs.remove(path); }, "remove");
        expectInUse([&] { fs.rename(path, dir.file("Neu.dbf")); }, "rename away");
        expectInUse([&] { fs.rename(other, path); }, "rename onto");
        expectInUse([&] { fs.open(path, OpenMode::Create); }, "create over");
        EXPECT_EQ(storetest::readBytes(path), (std::vector<std::uint8_t>{1, 2, 3}));
        EXPECT_TRUE(fs.exists(other));
        // Opening it again to read or write is fine: the in-use lock is shared.
        EXPECT_EQ(fs.open(path, OpenMode::ReadWrite)->size(), 3u);
    }
    fs.rename(other, path);
    EXPECT_EQ(storetest::readBytes(path), (std::vector<std::uint8_t>{4}));
    EXPECT_FALSE(fs.exists(other));
    fs.remove(path);
    EXPECT_FALSE(fs.exists(path));
    try {
        fs.remove(path);
        ADD_FAILURE() << "removing a missing file succeeded";
    } catch (const IoError& e) {
        EXPECT_EQ(e.osCode(), ENOENT);
    }
}

TEST(RealFileSystemTest, ExclusiveTableKeepsEveryoneElseOut) {
    TempDir dir;
    const std::string path = dir.file("Allein.dbf");
    DbfFile::create(realFileSystem(), path, {{"Name", 'C', 4, 0}}).reset();
    TableOptions exclusive;
    exclusive.access = Access::Exclusive;
    {
        auto shared = DbfFile::open(realFileSystem(), path);
        expectInUse([&] { DbfFile::open(realFileSystem(), path, exclusive); },
                    "exclusive open beside a shared one");
    }
    auto alone = DbfFile::open(realFileSystem(), path, exclusive);
    expectInUse([&] { DbfFile::open(realFileSystem(), path); }, "shared open");
    TableOptions readOnly;
    readOnly.access = Access::ReadOnly;
    expectInUse([&] { DbfFile::open(realFileSystem(), path, readOnly); }, "read-only open");
    expectInUse([&] { realFileSystem().remove(path); }, "remove");
}

TEST(RealFileSystemTest, FileInUseByAnotherProcessCannotBeRemoved) {
    TempDir dir;
    const std::string path = dir.file("Fremd.dbf");
    storetest::writeBytes(path, {1});
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
        // The child holds the file open until the parent is done.
        try {
            auto file = realFileSystem().open(path, OpenMode::ReadOnly);
            char c = 1;
            if (::write(ready[1], &c, 1) != 1 || ::read(done[0], &c, 1) != 1) ::_exit(1);
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    expectInUse([&] { realFileSystem().remove(path); }, "remove");
    ASSERT_EQ(::write(done[1], &c, 1), 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
    realFileSystem().remove(path);
    EXPECT_FALSE(realFileSystem().exists(path));
}

// Another xBase program in a process of its own: it opens the file and marks its use with a
// whole-file flock, shared or exclusive, as told through a pipe, and says whether a lock it
// was asked to try was granted.
class OtherProgram {
public:
    explicit OtherProgram(const std::string& path) {
        if (::pipe(orders_) != 0 || ::pipe(answers_) != 0) return;
        pid_ = ::fork();
        if (pid_ != 0) return;
        const int fd = ::open(path.c_str(), O_RDWR);
        char order = 0;
        while (fd >= 0 && ::read(orders_[0], &order, 1) == 1 && order != 'q') {
            const int operation = order == 'x' ? LOCK_EX : order == 's' ? LOCK_SH : LOCK_UN;
            const char granted = ::flock(fd, operation | LOCK_NB) == 0 ? '1' : '0';
            if (::write(answers_[1], &granted, 1) != 1) break;
        }
        ::_exit(0);
    }
    ~OtherProgram() {
        const char quit = 'q';
        if (pid_ > 0 && ::write(orders_[1], &quit, 1) == 1) ::waitpid(pid_, nullptr, 0);
        for (int fd : {orders_[0], orders_[1], answers_[0], answers_[1]}) ::close(fd);
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    // 'x' exclusive, 's' shared, 'u' none; true when the lock was granted.
    bool lock(char mode) {
        char granted = 0;
        return ::write(orders_[1], &mode, 1) == 1 && ::read(answers_[0], &granted, 1) == 1 &&
               granted == '1';
    }

private:
    int orders_[2] = {-1, -1};
    int answers_[2] = {-1, -1};
    pid_t pid_ = -1;
};

TEST(RealFileSystemTest, AnotherProgramsWholeFileLockRefusesAndIsRefused) {
    TempDir dir;
    const std::string path = dir.file("Vertrag.dbf");
    DbfFile::create(realFileSystem(), path, {{"Name", 'C', 4, 0}}).reset();
    TableOptions exclusive;
    exclusive.access = Access::Exclusive;
    OtherProgram other(path);

    // The other program uses the table exclusively: every open, removal, renaming or
    // re-creation of ours is refused.
    ASSERT_TRUE(other.lock('x'));
    expectInUse([&] { DbfFile::open(realFileSystem(), path); }, "shared open");
    expectInUse([&] { DbfFile::open(realFileSystem(), path, exclusive); }, "exclusive open");
    expectInUse([&] { realFileSystem().remove(path); }, "remove");
    expectInUse([&] { realFileSystem().rename(path, dir.file("Alt.dbf")); }, "rename");
    expectInUse([&] { realFileSystem().open(path, OpenMode::Create); }, "create over");

    // The other program has it open shared: ours too, but nothing that needs it alone.
    ASSERT_TRUE(other.lock('s'));
    {
        auto shared = DbfFile::open(realFileSystem(), path);
        EXPECT_FALSE(shared->tryExclusiveUse());
        EXPECT_FALSE(other.lock('x')) << "our shared use stays after the refused exclusive one";
        ASSERT_TRUE(other.lock('s'));
    }
    expectInUse([&] { DbfFile::open(realFileSystem(), path, exclusive); }, "exclusive open");
    expectInUse([&] { realFileSystem().remove(path); }, "remove");

    // Ours refuses the other program in turn.
    ASSERT_TRUE(other.lock('u'));
    {
        auto shared = DbfFile::open(realFileSystem(), path);
        EXPECT_FALSE(other.lock('x'));
        EXPECT_TRUE(other.lock('s'));
        ASSERT_TRUE(other.lock('u'));
        ASSERT_TRUE(shared->tryExclusiveUse());
        EXPECT_FALSE(other.lock('s'));
        shared->endExclusiveUse();
        EXPECT_TRUE(other.lock('s'));
        ASSERT_TRUE(other.lock('u'));
    }
    {
        auto alone = DbfFile::open(realFileSystem(), path, exclusive);
        EXPECT_FALSE(other.lock('s'));
    }
    EXPECT_TRUE(other.lock('x'));
}

// Two programs each make a marker file, hold it for a moment, close it and take its name away,
// as the last server of a table removes the change marker and the next writer makes it anew, or
// as a replacement renames a new file over the old one. A removal or rename whose look at the
// file met one that the other program took away meanwhile must not take the name from the file
// that the other one then made under it and holds: while a program holds the file, the name
// leads to it. Each side checks that through the file's number, many times over.
TEST(RealFileSystemTest, NoRemovalOrRenameTakesTheNameFromAFileSomeoneHolds) {
    for (const bool rename : {false, true}) {
        SCOPED_TRACE(rename ? "rename over it" : "remove");
        TempDir dir;
        const std::string path = dir.file("Tabelle.dbj");
        auto holdAndTakeAway = [&](std::chrono::steady_clock::time_point until) {
            FileSystem& fs = realFileSystem();
            const std::string work = path + "." + std::to_string(::getpid()) + ".tmp";
            int lost = 0;
            while (std::chrono::steady_clock::now() < until) {
                struct stat held {
                }, named{};
                {
                    std::unique_ptr<File> file;
                    try {
                        file = fs.open(path, OpenMode::OpenOrCreate);
                    } catch (const IoError& e) {
                        // Being taken away by the other program at this moment: as the marker's
                        // opener does, try again.
                        if (e.osCode() != EBUSY && e.osCode() != ENOENT) throw;
                        continue;
                    }
                    for (int look = 0; look < 4; ++look) {
                        if (::stat(path.c_str(), look == 0 ? &held : &named) != 0 ||
                            (look > 0 && named.st_ino != held.st_ino))
                            ++lost;
                    }
                }
                try {
                    if (rename) {
                        fs.open(work, OpenMode::Create).reset();
                        fs.rename(work, path);
                    } else {
                        fs.remove(path);
                    }
                } catch (const IoError& e) {
                    if (e.osCode() != EBUSY && e.osCode() != ENOENT) throw;
                }
            }
            return lost;
        };
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000);
        const pid_t other = ::fork();
        if (other == 0) {
            try {
                ::_exit(holdAndTakeAway(until) == 0 ? 0 : 1);
            } catch (...) {
                ::_exit(2);
            }
        }
        const int lost = holdAndTakeAway(until);
        int status = 0;
        ASSERT_EQ(::waitpid(other, &status, 0), other);
        EXPECT_EQ(lost, 0) << "this program's file lost its name while it held it";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "the other program's file lost its name while it held it";
    }
}

}  // namespace
}  // namespace dbf
