// The folder of a file act: below the office's folders reached without following a link at any
// step (a "Texte" exchanged for a link to elsewhere is refused, also when folders are made on
// the way), any other folder as the system names it; a file read through its folder only as a
// regular file of one name within its limit.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "framework/officefolder.h"
#include "platform/dbf/dbsettings.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fs = std::filesystem;

class OfficeFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(office_.path() / "Texte/Kunden");
        std::ofstream(outside_.path() / "fremd.txt") << "fremd";
        fs::create_directories(outside_.path() / "Kunden");
        std::ofstream(office_.path() / "Texte/Brief1.rtf") << "{\\rtf1 Brief}";
        std::optional<os::Folder> held = os::Folder::openFollowing(office_.string());
        ASSERT_TRUE(held);
        dbf::dbSettings().officeFolders = {
            {office_.string(), std::make_shared<const os::Folder>(std::move(*held))}};
    }
    void TearDown() override { dbf::dbSettings().officeFolders.clear(); }

    testsupport::ScratchFolder office_{"buero"};
    testsupport::ScratchFolder outside_{"draussen"};
};

TEST_F(OfficeFolderTest, BelowTheOfficeNoStepIsALinkAndNothingIsMadeOutsideIt) {
    ASSERT_TRUE(fw::officeFolder(office_ / "Texte/Kunden/"));
    // "Texte" exchanged for a link to a folder elsewhere: nothing below it is reached or made.
    fs::rename(office_ / "Texte", office_ / "Texte.alt");
    fs::create_directory_symlink(outside_.path(), office_ / "Texte");
    std::string why;
    EXPECT_FALSE(fw::officeFolder(office_ / "Texte/Kunden", &why));
    EXPECT_NE(why.find("Texte/Kunden"), std::string::npos) << why;
    EXPECT_FALSE(fw::officeFolderMade(office_ / "Texte/Gesell"));
    EXPECT_FALSE(fs::exists(outside_.path() / "Gesell"));
    EXPECT_FALSE(fw::readFileAt(office_ / "Texte/fremd.txt", 100));

    // A missing folder below the office is made step by step; the office folder itself and a
    // folder outside the office are taken as the system names them.
    EXPECT_TRUE(fw::officeFolderMade(office_ / "Prov/Archiv"));
    EXPECT_TRUE(fs::is_directory(office_.path() / "Prov/Archiv"));
    EXPECT_TRUE(fw::officeFolder(office_.withSlash()));
    const std::optional<std::string> outsideRead = fw::readFileAt(outside_ / "fremd.txt", 100);
    ASSERT_TRUE(outsideRead);
    EXPECT_EQ(*outsideRead, "fremd");
    EXPECT_FALSE(fw::officeFolderMade(outside_ / "Neu/Tiefer"));
}

TEST_F(OfficeFolderTest, AFileIsReadOnlyAsARegularFileOfOneNameWithinItsLimit) {
    const fs::path texts = office_.path() / "Texte";
    fs::create_symlink(outside_.path() / "fremd.txt", texts / "Link.rtf");
    fs::create_hard_link(outside_.path() / "fremd.txt", texts / "Zweit.rtf");
    ASSERT_EQ(::mkfifo((texts / "Fifo.rtf").c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::size_t limit;
        bool read;
        bool missing;
        const char* why;
    } cases[] = {
        {"Brief1.rtf", 100, true, false, ""},
        {"Brief1.rtf", 5, false, false, "größer"},
        {"Link.rtf", 100, false, false, "symbolische Verknüpfung"},
        {"Zweit.rtf", 100, false, false, "mehr als einen Namen"},
        {"Fifo.rtf", 100, false, false, "keine gewöhnliche Datei"},
        {"Kunden", 100, false, false, "keine gewöhnliche Datei"},
        {"Fehlt.rtf", 100, false, true, "gibt es nicht"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        bool missing = !c.missing;
        const std::optional<std::string> bytes =
            fw::readFileAt((texts / c.name).string(), c.limit, &why, &missing);
        EXPECT_EQ(bytes.has_value(), c.read);
        EXPECT_EQ(missing, c.missing);
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    bool missing = false;
    EXPECT_FALSE(fw::readFileAt(office_ / "Kein/Ordner.rtf", 100, nullptr, &missing));
    EXPECT_TRUE(missing) << "no folder: nothing stands at the name either";
}

}  // namespace
