// The files the program reads whole, writes under names it owns and the folders it makes for its
// own work: whatever is planted at such a name is refused or set aside and told, never read,
// written or emptied through.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/folder/folder.h"
#include "platform/folder/setaside.h"
#include "tests/support/plantedentries.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fs = std::filesystem;

void ownWrite(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string ownRead(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

using testsupport::kEveryPlantedKind;
using testsupport::PlantedKind;
using testsupport::plantedKindName;

class OwnFiles : public ::testing::Test {
protected:
    OwnFiles() {
        saved_ = os::listenToSetAside([this](const os::SetAsideNotice& n) { told_.push_back(n); });
    }
    ~OwnFiles() override { os::listenToSetAside(saved_); }

    os::Folder office() const { return *os::Folder::open(office_.string()); }
    fs::path in(const std::string& name) const { return office_.path() / name; }
    void plant(PlantedKind kind, const std::string& name) {
        testsupport::plant(kind, in(name), outside_);
    }

    testsupport::ScratchFolder office_{"ownfiles"};
    testsupport::ScratchFolder outsideFolder_{"outside"};
    testsupport::Outside outside_{outsideFolder_.path()};
    std::vector<os::SetAsideNotice> told_;
    os::SetAsideListener saved_;
};

TEST_F(OwnFiles, AWholeReadTakesAPlainFileUpToItsLimitAndRefusesEverythingElse) {
    ownWrite(in("Brief.rtf"), "0123456789");
    const os::Folder folder = office();
    struct Case {
        const char* name;
        std::size_t limit;
        os::EntryProblem problem;
    };
    const Case sizes[] = {
        {"Brief.rtf", 100, os::EntryProblem::None},
        {"Brief.rtf", 10, os::EntryProblem::None},
        {"Brief.rtf", 9, os::EntryProblem::TooLarge},
        {"Brief.rtf", 0, os::EntryProblem::TooLarge},
        {"Fehlt.rtf", 100, os::EntryProblem::Missing},
        {"../Brief.rtf", 100, os::EntryProblem::NotPlainName},
    };
    for (const Case& c : sizes) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.limit));
        const os::ReadEntry read = folder.readAll(c.name, c.limit);
        EXPECT_EQ(read.problem, c.problem);
        EXPECT_EQ(read.bytes, c.problem == os::EntryProblem::None ? "0123456789" : "");
    }
    const std::string words =
        os::entryRefusal(os::EntryProblem::TooLarge, 0, folder.pathOf("Brief.rtf"));
    EXPECT_NE(words.find("größer"), std::string::npos) << words;
    EXPECT_NE(words.find("Brief.rtf"), std::string::npos) << words;

    // An empty file is read as empty.
    ownWrite(in("Leer.txt"), "");
    EXPECT_TRUE(folder.readAll("Leer.txt", 0));

    // Nothing planted is read, and a FIFO nobody writes to does not keep the read waiting.
    const std::pair<PlantedKind, os::EntryProblem> planted[] = {
        {PlantedKind::LinkToFile, os::EntryProblem::Link},
        {PlantedKind::LinkToFolder, os::EntryProblem::Link},
        {PlantedKind::SecondName, os::EntryProblem::SeveralNames},
        {PlantedKind::Fifo, os::EntryProblem::NotRegular},
        {PlantedKind::Socket, os::EntryProblem::NotRegular},
        {PlantedKind::Folder, os::EntryProblem::NotRegular},
    };
    for (const auto& [kind, problem] : planted) {
        SCOPED_TRACE(plantedKindName(kind));
        const std::string name = std::string("planted-") + std::to_string(static_cast<int>(kind));
        plant(kind, name);
        const os::ReadEntry read = folder.readAll(name, 1 << 20);
        EXPECT_EQ(read.problem, problem);
        EXPECT_TRUE(read.bytes.empty());
        EXPECT_FALSE(os::entryRefusal(read.problem, read.error, folder.pathOf(name)).empty());
    }
    EXPECT_TRUE(outside_.unchanged());
}

// A file the program owns under a fixed name (a help page, a counter): whatever stands there is
// set aside whole and told once; the bytes go into a fresh file of one name, never through.
TEST_F(OwnFiles, AnOwnFileSetsAsideWhateverElseStandsAtItsNameAndTellsIt) {
    const os::Folder folder = office();
    for (const PlantedKind kind : kEveryPlantedKind) {
        SCOPED_TRACE(plantedKindName(kind));
        told_.clear();
        const std::string name = std::string("Tarvik-") + std::to_string(static_cast<int>(kind));
        plant(kind, name);
        std::string why;
        ASSERT_TRUE(folder.writeOwn(name, "Handbuch", &why)) << why;

        const struct stat written = *folder.entry(name);
        EXPECT_TRUE(S_ISREG(written.st_mode));
        EXPECT_EQ(written.st_nlink, 1U);
        EXPECT_EQ(ownRead(in(name)), "Handbuch");
        ASSERT_EQ(told_.size(), 1U);
        EXPECT_EQ(told_[0].path, folder.pathOf(name));
        EXPECT_FALSE(told_[0].copyKept);
        EXPECT_FALSE(told_[0].why.empty());
        // What stood there lies in the set-aside folder as it was.
        const fs::path aside = told_[0].movedTo;
        EXPECT_EQ(aside.parent_path(), in(std::string(os::kSetAsideFolderName)));
        EXPECT_TRUE(fs::exists(fs::symlink_status(aside))) << aside;
        if (kind == PlantedKind::Folder) {
            EXPECT_EQ(ownRead(aside / "innen.txt"), "inside");
        }
    }
    EXPECT_TRUE(outside_.unchanged());

    // The program's own file of one name is replaced untold and keeps its permission bits; no
    // scratch file is left.
    told_.clear();
    ownWrite(in("DokVW.num"), "41");
    fs::permissions(in("DokVW.num"), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(folder.writeOwn("DokVW.num", "42"));
    EXPECT_EQ(ownRead(in("DokVW.num")), "42");
    EXPECT_EQ(fs::status(in("DokVW.num")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(told_.empty());
    for (const std::string& left : folder.list())
        EXPECT_EQ(left.find(".tarvik-copy-"), std::string::npos) << left;
}

// Neither the set-aside folder (a file stands at its name) nor the place beside (the name grown
// by its suffix is too long) takes the entry: nothing is written and the words say so.
TEST_F(OwnFiles, WhatCannotBeSetAsideIsNotWrittenAndSaysSo) {
    const std::string name = std::string(245, 'u') + ".txt";
    ASSERT_EQ(::mkfifo(in(name).c_str(), 0600), 0);
    ownWrite(in(std::string(os::kSetAsideFolderName)), "a file");
    const os::Folder folder = office();
    std::string why;
    EXPECT_FALSE(folder.writeOwn(name, "Daten", &why));
    EXPECT_NE(why.find(name), std::string::npos) << why;
    EXPECT_NE(why.find("nicht geschrieben"), std::string::npos) << why;
    EXPECT_EQ(fs::symlink_status(in(name)).type(), fs::file_type::fifo);
    EXPECT_TRUE(told_.empty());
}

TEST_F(OwnFiles, AWorkFolderIsMadeOnlyUnderAFreeName) {
    const os::Folder folder = office();
    std::string why;
    const std::optional<os::Folder> made = folder.createFolder(".memoneu-host-1", 0700, &why);
    ASSERT_TRUE(made) << why;
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(in(".memoneu-host-1"))));
    EXPECT_TRUE(made->create("Memo.dbf"));
    EXPECT_TRUE(fs::exists(in(".memoneu-host-1/Memo.dbf")));

    // Taken by anything, also a link that leads nowhere yet: nothing is made, there or outside.
    for (const PlantedKind kind : kEveryPlantedKind) {
        SCOPED_TRACE(plantedKindName(kind));
        const std::string name =
            std::string(".memoneu-host-") + std::to_string(10 + static_cast<int>(kind));
        plant(kind, name);
        why.clear();
        errno = 0;
        EXPECT_FALSE(folder.createFolder(name, 0700, &why));
        EXPECT_EQ(errno, EEXIST);
        EXPECT_NE(why.find(name), std::string::npos) << why;
    }
    EXPECT_FALSE(folder.createFolder("../neu"));
    EXPECT_TRUE(outside_.unchanged());
}

// The removal of a work folder goes only through its handle: links at any depth go as
// themselves, and what the folder's name leads to after it was made is never emptied.
TEST_F(OwnFiles, AWorkFolderIsRemovedThroughItsHandleWithoutFollowingALinkAtAnyDepth) {
    const os::Folder folder = office();
    std::optional<os::Folder> made = folder.createFolder("work");
    ASSERT_TRUE(made);
    fs::create_directories(in("work/a/b/c"));
    ownWrite(in("work/Memo.dbf"), "memo");
    ownWrite(in("work/a/b/c/deep.txt"), "deep");
    plant(PlantedKind::LinkToFolder, "work/a/linked");
    plant(PlantedKind::LinkToFile, "work/a/b/file-link");
    plant(PlantedKind::SecondName, "work/a/second");
    plant(PlantedKind::Fifo, "work/a/b/c/pipe");
    plant(PlantedKind::Socket, "work/sock");
    plant(PlantedKind::Folder, "work/a/folder");
    std::string why;
    EXPECT_TRUE(folder.removeFolder("work", *made, &why)) << why;
    EXPECT_FALSE(fs::exists(fs::symlink_status(in("work"))));
    EXPECT_TRUE(outside_.unchanged());

    // The name exchanged for a link to an outside folder after it was made: the folder held is
    // emptied where it now lies, the link and what it leads to stay.
    made = folder.createFolder("work");
    ASSERT_TRUE(made);
    ownWrite(in("work/Memo.dbf"), "memo");
    fs::rename(in("work"), in("moved"));
    plant(PlantedKind::LinkToFolder, "work");
    why.clear();
    EXPECT_FALSE(folder.removeFolder("work", *made, &why));
    EXPECT_NE(why.find("work"), std::string::npos) << why;
    EXPECT_TRUE(fs::is_symlink(in("work")));
    EXPECT_TRUE(fs::is_empty(in("moved")));
    EXPECT_TRUE(outside_.unchanged());
}

TEST_F(OwnFiles, APlantedNestTooDeepToRemoveIsNamedAndLeftAsItIs) {
    const os::Folder folder = office();
    const std::optional<os::Folder> made = folder.createFolder("work");
    ASSERT_TRUE(made);
    fs::path deep = in("work");
    for (int level = 0; level < 100; ++level) deep /= "d";
    fs::create_directories(deep);
    testsupport::plant(PlantedKind::LinkToFolder, deep / "linked", outside_);
    std::string why;
    EXPECT_FALSE(folder.removeFolder("work", *made, &why));
    EXPECT_NE(why.find("zu tief"), std::string::npos) << why;
    EXPECT_TRUE(fs::is_directory(in("work")));
    EXPECT_TRUE(outside_.unchanged());
}

}  // namespace
