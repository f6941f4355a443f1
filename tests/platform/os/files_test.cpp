// File operations on stored paths: masks, listing, copy without half files, move, disk space.
#include "platform/os/files.h"

#include "platform/os/oserror.h"
#include "platform/os/paths.h"
#include "platform/os/replacementfile.h"
#include "tests/platform/os/scratchfolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

namespace {

using os::testing::listing;
using os::testing::readBytes;
using os::testing::writeBytes;
using testsupport::ScratchFolder;

TEST(MatchesMask, WildcardsIgnoringCase) {
    struct Case {
        const char* name;
        const char* mask;
        bool matches;
    } cases[] = {
        {"x.dbf", "*.DBF", true},
        {"Kunden.DBF", "*.dbf", true},
        {"x.dbt", "*.DBF", false},
        {"x.dbf.bak", "*.DBF", false},
        {"README", "*.*", true},
        {"a.b.c", "*.*", true},
        {"README", "*.", true},
        {"x.txt", "*.", false},
        {"Memo", "Memo.*", true},
        {"Memo.ini", "MEMO.*", true},
        {"ab.ntx", "a?.NTX", true},
        {"a.ntx", "a?.ntx", false},
        {"Vertrag1.ntx", "Vertrag*.ntx", true},
        {"Übersicht.txt", "übersicht.TXT", true},
        {"x", "*", true},
        {"", "*", true},
        {"abc", "a*c*", true},
        {"abcd", "a*c", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(os::matchesMask(c.name, c.mask), c.matches) << c.name << " ~ " << c.mask;
    }
}

TEST(ListFiles, OrdinaryVisibleFilesMatchingTheMask) {
    ScratchFolder dir;
    for (const char* name : {"b.dbf", "A.DBF", "c.Dbf", "d.dbt", ".hidden.dbf"}) {
        writeBytes(dir / name, "x");
    }
    std::filesystem::create_directory(dir / "ordner.dbf");
    EXPECT_EQ(os::listFiles(dir.string(), "*.DBF"),
              (std::vector<std::string>{"A.DBF", "b.dbf", "c.Dbf"}));
    EXPECT_EQ(os::lastError(), "");
    EXPECT_TRUE(os::listFiles(dir.string(), "*.ntx").empty());
    EXPECT_EQ(os::lastError(), "");
    EXPECT_TRUE(os::listFiles(dir / "fehlt", "*.*").empty());
    EXPECT_NE(os::lastError().find("konnte nicht gelesen werden"), std::string::npos);
}

TEST(CopyFile, CopiesAndReplacesKeepingModeAndTime) {
    ScratchFolder dir;
    std::string from = dir / "Kunden.DBF";
    writeBytes(from, std::string(200000, 'k'));
    ::chmod(from.c_str(), 0640);
    auto stamp = std::chrono::system_clock::now() - std::chrono::hours(24 * 30);
    ASSERT_TRUE(os::setFileModified(from, stamp));

    writeBytes(dir / "KOPIE.DBF", "alt");
    ASSERT_TRUE(os::copyFile(dir / "kunden.dbf", dir / "Kopie.dbf"));
    EXPECT_EQ(readBytes(dir / "KOPIE.DBF"), readBytes(from));
    EXPECT_EQ(listing(dir.string()), "KOPIE.DBF Kunden.DBF");
    struct stat st;
    ASSERT_EQ(::stat((dir / "KOPIE.DBF").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(os::fileModified(dir / "KOPIE.DBF"), os::fileModified(from));

    EXPECT_TRUE(os::copyFile(from, from)) << "onto itself";
    EXPECT_EQ(readBytes(from).size(), 200000u);
}

TEST(CopyFile, AFailedCopyLeavesNoHalfFile) {
    ScratchFolder dir;
    std::string from = dir / "quelle.dbf";
    std::string to = dir / "ziel.dbf";
    writeBytes(from, "neu");
    writeBytes(to, "alt");
    for (os::WriteStep step : {os::WriteStep::CreateTemporary, os::WriteStep::WriteData,
                               os::WriteStep::Sync, os::WriteStep::Rename}) {
        os::ScopedWriteFault fault(step, ENOSPC);
        EXPECT_FALSE(os::copyFile(from, to));
        EXPECT_EQ(os::lastError(), "Die Datei '" + from + "' konnte nicht nach '" + to +
                                       "' kopiert werden (Datenträger ist voll).");
        EXPECT_EQ(readBytes(to), "alt");
        EXPECT_EQ(listing(dir.string()), "quelle.dbf ziel.dbf");
    }

    EXPECT_FALSE(os::copyFile(dir / "fehlt.dbf", to));
    EXPECT_NE(os::lastError().find("(Datei oder Ordner nicht gefunden)"), std::string::npos);
    EXPECT_FALSE(os::copyFile(from, dir / "kein/ordner.dbf"));
    EXPECT_FALSE(os::copyFile(from, dir.string()));
    EXPECT_NE(os::lastError().find("(Ziel ist ein Ordner)"), std::string::npos);
    EXPECT_EQ(readBytes(to), "alt");
}

TEST(MoveFile, ReplacesOnlyWhenAsked) {
    ScratchFolder dir;
    writeBytes(dir / "a.txt", "a");
    writeBytes(dir / "b.txt", "b");
    EXPECT_FALSE(os::moveFile(dir / "a.txt", dir / "B.TXT"));
    EXPECT_NE(os::lastError().find("verschoben"), std::string::npos);
    EXPECT_EQ(readBytes(dir / "b.txt"), "b");
    ASSERT_TRUE(os::moveFile(dir / "A.TXT", dir / "B.TXT", true));
    EXPECT_EQ(listing(dir.string()), "b.txt");
    EXPECT_EQ(readBytes(dir / "b.txt"), "a");

    ASSERT_TRUE(os::moveFile(dir / "b.txt", dir / "c.txt"));
    EXPECT_EQ(listing(dir.string()), "c.txt");
    ASSERT_TRUE(os::moveFile(dir / "c.txt", dir / "C.TXT")) << "only the case changes";
    EXPECT_EQ(listing(dir.string()), "C.TXT");
    EXPECT_FALSE(os::moveFile(dir / "fehlt", dir / "x"));
}

TEST(DeleteFile, RemovesFilesOnly) {
    ScratchFolder dir;
    writeBytes(dir / "Weg.TMP", "x");
    std::filesystem::create_directory(dir / "ordner");
    EXPECT_TRUE(os::deleteFile(dir / "weg.tmp"));
    EXPECT_FALSE(os::fileExists(dir / "Weg.TMP"));
    EXPECT_FALSE(os::deleteFile(dir / "weg.tmp"));
    EXPECT_EQ(os::lastError(),
              "Die Datei '" + dir / "weg.tmp" +
                  "' konnte nicht gelöscht werden (Datei oder Ordner nicht gefunden).");
    EXPECT_FALSE(os::deleteFile(dir / "ordner"));
    EXPECT_TRUE(os::folderExists(dir / "ORDNER"));
}

TEST(FileFacts, SizeTimeAndExistence) {
    ScratchFolder dir;
    writeBytes(dir / "Datei.txt", std::string(1025, 'x'));
    EXPECT_TRUE(os::fileExists(dir / "DATEI.TXT"));
    EXPECT_FALSE(os::fileExists(dir.string()));
    EXPECT_FALSE(os::folderExists(dir / "Datei.txt"));
    EXPECT_EQ(os::fileSize(dir / "datei.txt"), 1025u);
    EXPECT_EQ(os::fileSize(dir / "fehlt.txt"), std::nullopt);
    EXPECT_NE(os::lastError(), "");
    EXPECT_EQ(os::fileSize(dir.string()), std::nullopt);

    // Whole seconds survive exactly; the clock's own resolution is finer than that.
    auto stamp = std::chrono::sys_days(std::chrono::year(2004) / 2 / 29) + std::chrono::hours(12) +
                 std::chrono::minutes(34) + std::chrono::seconds(56);
    ASSERT_TRUE(os::setFileModified(dir / "DATEI.txt", stamp));
    EXPECT_EQ(os::fileModified(dir / "Datei.txt"), os::FileTime(stamp));
    EXPECT_EQ(os::fileModified(dir / "fehlt"), std::nullopt);
    EXPECT_FALSE(os::setFileModified(dir / "fehlt", stamp));
}

TEST(DiskSpace, SixtyFourBitFiguresThatFit) {
    ScratchFolder dir;
    std::optional<os::DiskSpace> space = os::diskSpace(dir.string());
    ASSERT_TRUE(space.has_value());
    EXPECT_GT(space->total, 0u);
    EXPECT_GT(space->free, 0u);
    EXPECT_LE(space->free, space->total);
    EXPECT_EQ(os::diskSpace(dir / "fehlt"), std::nullopt);
    EXPECT_NE(os::lastError(), "");
}

TEST(MakeFolder, CreatesParentsAndAcceptsExistingFolders) {
    ScratchFolder dir;
    EXPECT_TRUE(os::makeFolder(dir / "Texte\\Kunden\\"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Texte/Kunden"));
    EXPECT_TRUE(os::makeFolder(dir / "TEXTE/kunden"));
    EXPECT_EQ(listing(dir.string()), "Texte");
    writeBytes(dir / "datei", "x");
    EXPECT_FALSE(os::makeFolder(dir / "datei"));
    EXPECT_FALSE(os::makeFolder(dir / "datei/unter"));
    EXPECT_NE(os::lastError().find("konnte nicht angelegt werden"), std::string::npos);
}

TEST(MakeTempFile, CreatesAUniqueEmptyFile) {
    ScratchFolder dir;
    std::optional<std::string> a = os::makeTempFile(dir.string(), "tmp");
    std::optional<std::string> b = os::makeTempFile(dir.string(), "tmp");
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    EXPECT_EQ(os::fileSize(*a), 0u);
    EXPECT_EQ(os::fileName(*a).substr(0, 3), "tmp");
    EXPECT_EQ(os::makeTempFile(dir / "fehlt", "tmp"), std::nullopt);
    EXPECT_NE(os::lastError().find("temporäre Datei"), std::string::npos);
}

}  // namespace
