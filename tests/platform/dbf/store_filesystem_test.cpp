// The real file system: names resolved ignoring case, and files in use refused for removal,
// renaming and truncation as a file server refuses them, also across processes.

#include "platform/dbf/dbffile.h"
#include "platform/dbf/fileio.h"
#include "store_testutil.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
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

}  // namespace
}  // namespace dbf
