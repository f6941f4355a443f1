// Skarn's file and folder functions on a scratch folder.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "scratchfolder.h"
#include "support/skarn/skarn.h"

namespace {

using libtest::writeFile;
using testsupport::ScratchFolder;

TEST(SkarnFiles, SizesCountEachFileInWholeKilobytesRoundedUp) {
    ScratchFolder dir;
    writeFile(dir / "empty.dbf", 0);
    writeFile(dir / "one.DBF", 1);
    writeFile(dir / "more.Dbf", 1025);
    writeFile(dir / "memo.dbt", 2049);
    writeFile(dir / ".hidden.dbf", 5000);                   // hidden: not listed
    std::filesystem::create_directory(dir / "folder.dbf");  // a folder: not listed
    const std::string folder = dir.string() + "/";

    // Rounding is done for each file before adding: 0, 1 and 1025 bytes give 0 + 1 + 2 = 3.
    // Rounding the total of 1026 bytes would give 2.
    EXPECT_EQ(SizeOfAllFiles(folder.c_str(), "*.DBF"), 0u + 1 + 2);
    EXPECT_EQ(SizeOfAllFiles(folder.c_str(), "*.dbt"), 3u);
    // The hidden file would add 5 more if it were listed.
    EXPECT_EQ(SizeOfAllFiles(folder.c_str(), "*.*"), 0u + 1 + 2 + 3);
    EXPECT_EQ(SizeOfAllFiles(folder.c_str(), "*.ntx"), 0u);
    EXPECT_EQ(SizeOfAllFiles((dir / "missing/").c_str(), "*.*"), 0u);
    // Folder and mask are joined as they are: without the separator the mask names files of
    // the parent folder that begin with the folder's name.
    EXPECT_EQ(SizeOfAllFiles(dir.string().c_str(), "*.DBF"), 0u);

    // The file on disk is memo.dbt, so a full name is also found whatever its case; 2049 bytes
    // round up to 3.
    EXPECT_EQ(SizeOfFiles((dir / "MEMO.DBT").c_str()), 3u);
    EXPECT_EQ(SizeOfFiles((dir / "more.dbf").c_str()), 2u);
    EXPECT_EQ(SizeOfFiles((dir / "nothing.dbf").c_str()), 0u);
    EXPECT_EQ(SizeOfFiles(nullptr), 0u);
    // An exact multiple is not rounded further: 2048 bytes are 2 kilobytes.
    writeFile(dir / "two.txt", 2048);
    EXPECT_EQ(SizeOfFiles((dir / "two.txt").c_str()), 2u);
    // Only the first match of a mask is measured (an exact match before the others).
    EXPECT_EQ(SizeOfFiles((dir / "*.txt").c_str()), 2u);
}

TEST(SkarnFiles, MasksFollowTheRulesOfTheDataFolders) {
    ScratchFolder dir;
    // Each file holds one byte and so counts as one kilobyte, which makes the expected sizes below
    // equal to the number of files matched.
    writeFile(dir / "README", 1);
    writeFile(dir / "Adressen.dbf", 1);
    writeFile(dir / "Ärger.dbf", 1);
    const std::string folder = dir.string() + "/";
    struct Case {
        const char* mask;
        uint64_t kilobytes;
    };
    // "*." matches names without an extension, here README alone. "*.db" does not match ".dbf"
    // because the mask must cover the whole extension, and "?" stands for exactly one character.
    // "ärger.DBF" shows that case is ignored for umlauts too.
    const Case cases[] = {
        {"*.*", 3},          {"*", 3},          {"*.", 1},        {"README.", 1}, {"readme", 1},
        {"ADRESSEN.DBF", 1}, {"adr?ssen.*", 1}, {"ärger.DBF", 1}, {"*.db", 0},    {"?.dbf", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(SizeOfAllFiles(folder.c_str(), c.mask), c.kilobytes);
    }
}

TEST(SkarnFiles, ExistenceOfListedFiles) {
    ScratchFolder dir;
    writeFile(dir / "a.dbf", 1);
    writeFile(dir / "b.dbf", 1);
    // The first name differs in case from a.dbf on disk and must still be found.
    const std::string a = dir / "A.DBF", b = dir / "b.dbf", missing = dir / "c.dbf";
    const std::string& folder = dir.string();
    struct Case {
        std::vector<const char*> names;
        bool all;
        bool any;
    };
    // An empty list has all of its files and none of them: true for the first function, false for
    // the second. A null entry counts as a missing file and does not end the list, so the name
    // after it is still found.
    const Case cases[] = {
        {{}, true, false},
        {{a.c_str(), b.c_str()}, true, true},
        {{a.c_str(), missing.c_str()}, false, true},
        {{missing.c_str()}, false, false},
        {{folder.c_str()}, false, false},  // a folder is no file
        {{nullptr, b.c_str()}, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AllFilesExistsInArray(c.names.data(), c.names.size()), c.all);
        EXPECT_EQ(FileExistsInArray(c.names.data(), c.names.size()), c.any);
    }
}

TEST(SkarnFiles, SizeOfOpenFileKeepsThePosition) {
    ScratchFolder dir;
    writeFile(dir / "f", 10);
    const int fd = ::open((dir / "f").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // Starting at 3 makes a lost position visible: measuring by seeking to the end without going
    // back would leave it at 10.
    ASSERT_EQ(::lseek(fd, 3, SEEK_SET), 3);
    EXPECT_EQ(SizeOfOpenFile(fd), 10u);
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 3);
    ::close(fd);
    // An invalid descriptor gives 0, the same answer as for an empty file.
    EXPECT_EQ(SizeOfOpenFile(-1), 0u);
}

TEST(SkarnFiles, SetDateTimeOfFileStoresLocalTimeInTwoSecondSteps) {
    ScratchFolder dir;
    writeFile(dir / "Brief.rtf", 1);
    struct stat before {};
    // Taken before the call so that the access time can be compared afterwards; only the
    // modification time may change.
    ASSERT_EQ(::stat((dir / "Brief.rtf").c_str(), &before), 0);

    // The date is a number in the order year, month, day. The odd second is rounded down to a
    // two-second step, so 09 is stored as 08, and the upper-case name must find Brief.rtf.
    ASSERT_TRUE(SetDateTimeOfFile((dir / "BRIEF.RTF").c_str(), 20230517, "14:05:09"));
    struct stat after {};
    ASSERT_EQ(::stat((dir / "Brief.rtf").c_str(), &after), 0);
    // The stored time is turned back into local time, so the expected clock values hold in
    // whatever time zone the test runs.
    std::tm local{};
    ::localtime_r(&after.st_mtime, &local);
    EXPECT_EQ(local.tm_year + 1900, 2023);
    EXPECT_EQ(local.tm_mon + 1, 5);
    EXPECT_EQ(local.tm_mday, 17);
    EXPECT_EQ(local.tm_hour, 14);
    EXPECT_EQ(local.tm_min, 5);
    EXPECT_EQ(local.tm_sec, 8);
    EXPECT_EQ(after.st_atim.tv_sec, before.st_atim.tv_sec);

    // Refused dates and times: the day before 1980, where the DOS date format begins, and an hour
    // past 23.
    EXPECT_FALSE(SetDateTimeOfFile((dir / "Brief.rtf").c_str(), 19791231, "12:00:00"));
    EXPECT_FALSE(SetDateTimeOfFile((dir / "Brief.rtf").c_str(), 20230517, "25:00:00"));
    EXPECT_FALSE(SetDateTimeOfFile((dir / "fehlt.rtf").c_str(), 20230517, "12:00:00"));
    // The mask would match Brief.rtf, but this function takes a name and not a mask.
    EXPECT_FALSE(SetDateTimeOfFile((dir / "*.rtf").c_str(), 20230517, "12:00:00"));
    EXPECT_FALSE(SetDateTimeOfFile(nullptr, 20230517, "12:00:00"));
}

// Only an ordinary file gets the time: a link at the name is not followed (the file it leads to
// keeps its time), and a FIFO there does not keep the call waiting.
TEST(SkarnFiles, SetDateTimeOfFileNeverFollowsALinkOrWaitsOnAFifo) {
    ScratchFolder dir;
    // The link's target lies in a second folder, so a changed time there could come only from
    // following the link.
    ScratchFolder outside;
    writeFile(outside / "Fremd.rtf", 1);
    struct stat before {};
    ASSERT_EQ(::stat((outside / "Fremd.rtf").c_str(), &before), 0);
    std::filesystem::create_symlink(outside / "Fremd.rtf", dir / "Verweis.rtf");
    // Opening a FIFO normally waits for a partner at the other end, so a plain open here would
    // hang the test. Mode 0600 lets the owner read and write, so permissions are not what makes
    // the call fail.
    ASSERT_EQ(::mkfifo((dir / "Rohr.rtf").c_str(), 0600), 0);
    EXPECT_FALSE(SetDateTimeOfFile((dir / "Verweis.rtf").c_str(), 20230517, "14:05:09"));
    EXPECT_FALSE(SetDateTimeOfFile((dir / "Rohr.rtf").c_str(), 20230517, "14:05:09"));
    struct stat after {};
    ASSERT_EQ(::stat((outside / "Fremd.rtf").c_str(), &after), 0);
    EXPECT_EQ(after.st_mtime, before.st_mtime);
}

TEST(SkarnFiles, FoldersExistWithOrWithoutTheirSeparator) {
    ScratchFolder dir;
    writeFile(dir / "file", 1);
    EXPECT_TRUE(IsDirectoryExist(dir.string().c_str()));
    EXPECT_TRUE(IsDirectoryExist((dir.string() + "/").c_str()));
    // A backslash at the end is accepted as a separator like the slash.
    EXPECT_TRUE(IsDirectoryExist((dir.string() + "\\").c_str()));
    EXPECT_TRUE(IsDirectoryExist("/"));
    EXPECT_FALSE(IsDirectoryExist((dir / "missing").c_str()));
    EXPECT_FALSE(IsDirectoryExist((dir / "file").c_str()));
}

TEST(SkarnFiles, TemporaryFilesAreMadeWhereAskedAndLeaveNothingOnFailure) {
    ScratchFolder dir;
    char name[512] = "unchanged";
    ASSERT_TRUE(MakeATempFile(name, sizeof name, "temporär", dir.string().c_str()));
    const std::string made = name;
    // Only the first three characters of the wanted prefix are used: "temporär" becomes "tem".
    // rfind with position 0 tests that the name starts this way.
    EXPECT_EQ(made.rfind(dir.string() + "/tem", 0), 0u) << made;
    EXPECT_EQ(made.substr(made.size() - 4), ".tmp");
    EXPECT_TRUE(libtest::exists(made));

    // Eight bytes cannot hold the folder's path, so the call must fail, leave the buffer as it was
    // and, as the count below shows, leave no file behind.
    char small[8] = "same";
    EXPECT_FALSE(MakeATempFile(small, sizeof small, "tmp", dir.string().c_str()));
    EXPECT_STREQ(small, "same");
    EXPECT_FALSE(MakeATempFile(name, sizeof name, "tmp", (dir / "missing").c_str()));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.string()))
        ++files;
    // The one file is the one made by the first call; neither failed call added another.
    EXPECT_EQ(files, 1u);
}

TEST(SkarnFiles, WriteableFolderIsTestedWithAFileThatIsGoneAfterwards) {
    ScratchFolder dir;
    EXPECT_FALSE(IsDriveWriteable(""));
    EXPECT_FALSE(IsDriveWriteable(nullptr));
    EXPECT_FALSE(IsDriveWriteable((dir / "missing").c_str()));
    EXPECT_TRUE(IsDriveWriteable(dir.string().c_str()));
    // The trial file must be gone again after a successful test as well.
    EXPECT_TRUE(std::filesystem::is_empty(dir.string()));
    if (::geteuid() != 0) {  // the administrator writes anywhere
        std::filesystem::create_directory(dir / "ro");
        // Read and search rights without the write right: the folder can be entered and listed,
        // but no file can be made in it.
        std::filesystem::permissions(
            dir / "ro", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_FALSE(IsDriveWriteable((dir / "ro").c_str()));
        // The owner's rights are given back before the folder is looked into, which also lets the
        // scratch folder be cleared away afterwards.
        std::filesystem::permissions(dir / "ro", std::filesystem::perms::owner_all);
        EXPECT_TRUE(std::filesystem::is_empty(dir / "ro"));
    }
}

TEST(SkarnFiles, FoldersOfTheSystem) {
    char buffer[4096];
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    GetCurrentDirAsString(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, cwd);
    GetCurrentPathAsString(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, cwd);
    GetSystemDirAsString(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "/usr/lib");

    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // The value is copied because the pointer from getenv may no longer be valid once setenv has
    // changed the variable.
    const std::string restore = saved != nullptr ? saved : "";
    ::setenv("XDG_CONFIG_HOME", "/srv/konfig", 1);
    GetWindowsDirAsString(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "/srv/konfig/tarvik");
    // A variable that was not set before is removed again and not set to an empty text, so later
    // tests in this process see the environment unchanged.
    if (saved != nullptr) {
        ::setenv("XDG_CONFIG_HOME", restore.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
}

}  // namespace
