// A folder held open: what is planted in it (links, FIFOs, second names, a folder exchanged for a
// link) is never followed, written through or waited on.
#include "platform/folder/folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/scratchfolder.h"

namespace {

namespace fs = std::filesystem;

void write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class FolderTest : public ::testing::Test {
protected:
    FolderTest() {
        fs::create_directory(office_ / "Prov");
        write(outside_.path() / "fremd.dbf", "outside");
    }
    os::Folder office() const { return *os::Folder::open(office_.string()); }
    fs::path in(const std::string& name) const { return office_.path() / name; }
    fs::path outsideFile() const { return outside_.path() / "fremd.dbf"; }

    testsupport::ScratchFolder office_{"folder"};
    testsupport::ScratchFolder outside_{"outside"};
};

// Each kind of planted entry at a name the program opens, and what each way of opening makes
// of it: refused with its reason, never followed, never waited on.
TEST_F(FolderTest, PlantedEntriesAreRefusedWithTheirReasonAndNothingOutsideChanges) {
    fs::create_symlink(outsideFile(), in("link.dbf"));
    fs::create_hard_link(outsideFile(), in("second.dbf"));
    ASSERT_EQ(::mkfifo(in("pipe.dbf").c_str(), 0600), 0);
    fs::create_directory(in("folder.dbf"));
    write(in("plain.dbf"), "plain");

    struct Case {
        const char* name;
        os::EntryProblem problem;
    };
    const Case cases[] = {
        {"link.dbf", os::EntryProblem::Link},
        {"second.dbf", os::EntryProblem::SeveralNames},
        {"pipe.dbf", os::EntryProblem::NotRegular},
        {"folder.dbf", os::EntryProblem::NotRegular},
        {"missing.dbf", os::EntryProblem::Missing},
        {"../outside.dbf", os::EntryProblem::NotPlainName},
        {"a/b.dbf", os::EntryProblem::NotPlainName},
        {"plain.dbf", os::EntryProblem::None},
    };
    const os::Folder folder = office();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(folder.openForReading(c.name).problem, c.problem);
        EXPECT_EQ(folder.openForWriting(c.name).problem, c.problem);
        const std::string words = os::entryRefusal(c.problem, 0, folder.pathOf(c.name));
        EXPECT_EQ(words.empty(), c.problem == os::EntryProblem::None);
    }
    // A name that stands, whatever it is, is never made anew.
    for (const char* name : {"link.dbf", "second.dbf", "pipe.dbf", "plain.dbf"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(folder.create(name).problem, os::EntryProblem::Exists);
    }
    EXPECT_TRUE(folder.create("new.dbf"));
    EXPECT_EQ(read(outsideFile()), "outside");
}

TEST_F(FolderTest, AFolderBelowIsReachedWithoutALinkAtAnyStep) {
    fs::create_directories(in("Texte/Kunden"));
    fs::create_directory_symlink(outside_.path(), in("Texte/Gesell"));
    fs::create_directory_symlink(outside_.path(), in("Linked"));
    const os::Folder folder = office();
    EXPECT_TRUE(folder.child("Texte/Kunden"));
    EXPECT_TRUE(folder.child("Prov"));
    std::string why;
    EXPECT_FALSE(folder.child("Texte/Gesell", &why));
    EXPECT_FALSE(folder.child("Linked"));
    EXPECT_FALSE(folder.child("Texte/../Prov"));
    EXPECT_FALSE(folder.child("/tmp"));
    EXPECT_FALSE(why.empty());
    // The folder itself as a link: only the clerk's own choice opens it.
    EXPECT_FALSE(os::Folder::open(in("Linked").string()));
    EXPECT_TRUE(os::Folder::openFollowing(in("Linked").string()));
}

// A folder exchanged for a link after it was opened: what is done through the opened folder
// stays in the folder that was opened.
TEST_F(FolderTest, AFolderExchangedForALinkAfterItWasOpenedIsNotFollowed) {
    write(in("Prov/ProvGB.dbf"), "commission");
    const os::Folder office = this->office();
    const std::optional<os::Folder> prov = office.child("Prov");
    ASSERT_TRUE(prov);
    fs::rename(in("Prov"), in("Prov.moved"));
    fs::create_directory_symlink(outside_.path(), in("Prov"));

    EXPECT_TRUE(prov->create("ProvGB.dbf.0.tmp"));
    EXPECT_TRUE(prov->renameTo("ProvGB.dbf.0.tmp", *prov, "ProvGB.dbf"));
    EXPECT_FALSE(fs::exists(outside_.path() / "ProvGB.dbf"));
    EXPECT_TRUE(fs::exists(in("Prov.moved/ProvGB.dbf")));
}

TEST_F(FolderTest, ACopyReplacesALinkAtItsTargetAndNeverWritesThroughIt) {
    write(in("TextVor.dbf"), "templates");
    fs::create_directory(in("1Montag"));
    fs::create_symlink(outsideFile(), in("1Montag/TextVor.dbf"));
    const os::Folder folder = office();
    const std::optional<os::Folder> monday = folder.child("1Montag");
    ASSERT_TRUE(monday);
    std::string why;
    ASSERT_TRUE(folder.copy("TextVor.dbf", *monday, "TextVor.dbf", &why)) << why;
    EXPECT_EQ(read(outsideFile()), "outside");
    EXPECT_FALSE(fs::is_symlink(in("1Montag/TextVor.dbf")));
    EXPECT_EQ(read(in("1Montag/TextVor.dbf")), "templates");
    EXPECT_EQ(monday->list(), std::vector<std::string>{"TextVor.dbf"});  // no scratch left

    // A link as the source is not read.
    fs::create_symlink(outsideFile(), in("Verweis.dbf"));
    EXPECT_FALSE(folder.copy("Verweis.dbf", *monday, "Verweis.dbf", &why));
    EXPECT_NE(why.find("symbolische Verknüpfung"), std::string::npos);
    EXPECT_FALSE(fs::exists(in("1Montag/Verweis.dbf")));
}

TEST_F(FolderTest, AMoveNeverReplacesAnEntryAndTakesTheNextFreeName) {
    const os::Folder folder = office();
    const std::optional<os::Folder> aside = folder.childMade(".beiseite");
    ASSERT_TRUE(aside);
    write(in(".beiseite/Adressen.dbf"), "earlier");
    write(in("Adressen.dbf"), "now");
    EXPECT_EQ(folder.moveInto("Adressen.dbf", *aside), "Adressen.dbf.1");
    EXPECT_EQ(read(in(".beiseite/Adressen.dbf")), "earlier");
    EXPECT_EQ(read(in(".beiseite/Adressen.dbf.1")), "now");
    // A link is moved as itself.
    fs::create_symlink(outsideFile(), in("Adressnr.ntx"));
    EXPECT_EQ(folder.moveInto("Adressnr.ntx", *aside), "Adressnr.ntx");
    EXPECT_TRUE(fs::is_symlink(in(".beiseite/Adressnr.ntx")));
    EXPECT_EQ(read(outsideFile()), "outside");
}

}  // namespace
