// File look-ups on stored paths: masks, listing, existence, disk space, folders made.
#include "platform/os/files.h"

#include "platform/os/oserror.h"
#include "platform/os/paths.h"
#include "tests/platform/os/scratchfolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

namespace {

using os::testing::listing;
using os::testing::writeBytes;
using testsupport::ScratchFolder;

// Each row stands on its own. A mask of *.* also takes names without a dot, while *. takes only
// those, so README passes both and x.txt fails the second. A question mark stands for exactly one
// character: a?.ntx takes ab.ntx but not a.ntx. Case is ignored beyond ASCII too, as the Ü row
// shows.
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
    // The folder's name fits the mask, so only its type can keep it out of the result.
    std::filesystem::create_directory(dir / "ordner.dbf");
    // b.dbf was written first, so A.DBF in front shows that the list does not follow the order of
    // creation.
    EXPECT_EQ(os::listFiles(dir.string(), "*.DBF"),
              (std::vector<std::string>{"A.DBF", "b.dbf", "c.Dbf"}));
    EXPECT_EQ(os::lastError(), "");
    EXPECT_TRUE(os::listFiles(dir.string(), "*.ntx").empty());
    EXPECT_EQ(os::lastError(), "");
    // A missing folder also gives an empty list; only lastError() tells it apart from a mask that
    // matches nothing, which leaves the error empty.
    EXPECT_TRUE(os::listFiles(dir / "fehlt", "*.*").empty());
    EXPECT_NE(os::lastError().find("konnte nicht gelesen werden"), std::string::npos);
}

TEST(FileFacts, ExistenceIgnoringCase) {
    ScratchFolder dir;
    writeBytes(dir / "Datei.txt", std::string(1025, 'x'));
    EXPECT_TRUE(os::fileExists(dir / "DATEI.TXT"));
    EXPECT_FALSE(os::fileExists(dir.string()));
    EXPECT_FALSE(os::folderExists(dir / "Datei.txt"));
    EXPECT_TRUE(os::folderExists(dir.string()));
}

TEST(DiskSpace, SixtyFourBitFiguresThatFit) {
    ScratchFolder dir;
    std::optional<os::DiskSpace> space = os::diskSpace(dir.string());
    ASSERT_TRUE(space.has_value());
    EXPECT_GT(space->total, 0u);
    // Holds only while the disk under the scratch folder has space left.
    EXPECT_GT(space->free, 0u);
    EXPECT_LE(space->free, space->total);
    EXPECT_EQ(os::diskSpace(dir / "fehlt"), std::nullopt);
    EXPECT_NE(os::lastError(), "");
}

}  // namespace
