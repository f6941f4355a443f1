// The folders held for the run and the one way from a path to its folder: a folder held is
// taken as held, one below it is reached without a link, one outside the office as the system
// names it.
#include "platform/folder/heldfolders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/scratchfolder.h"

namespace {

namespace fs = std::filesystem;

std::uint64_t inodeOf(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_ino) : 0;
}

std::shared_ptr<const os::Folder> opened(const std::string& path) {
    return std::make_shared<const os::Folder>(*os::Folder::open(path));
}

class HeldFoldersTest : public ::testing::Test {
protected:
    HeldFoldersTest() {
        fs::create_directories(office_.path() / "Prov" / "Archiv");
        fs::create_directories(office_.path() / "Texte" / "Kunden");
        fs::create_directories(outside_.path() / "Prov");
        previous_ = os::holdFolders({});
    }
    ~HeldFoldersTest() override { os::holdFolders(std::move(previous_)); }

    std::string in(const std::string& relative) const { return office_.file(relative); }
    // Puts a link to the outside folder where `relative` stood, the folder itself kept aside.
    void exchangeForLink(const std::string& relative) {
        fs::rename(in(relative), in(relative + ".alt"));
        fs::create_directory_symlink(outside_.path() / "Prov", in(relative));
    }

    testsupport::ScratchFolder office_{"held"};
    testsupport::ScratchFolder outside_{"held-outside"};
    std::vector<os::HeldFolder> previous_;
};

// Each way a path meets the folders held, with the office's root and its "Prov" held and "Prov"
// then exchanged for a link to elsewhere: what the lookup opens, and what it refuses.
TEST_F(HeldFoldersTest, APathIsTakenAsHeldReachedBelowWithoutALinkOrOutsideAsNamed) {
    fs::create_directory(office_.path() / "Texte" / "Kunden" / "Brief");
    fs::create_directory_symlink(outside_.path() / "Prov", in("Texte/Verweis"));
    os::holdFolders(
        {{office_.string(), opened(office_.string())}, {in("Prov"), opened(in("Prov"))}});
    const std::uint64_t prov = inodeOf(in("Prov"));
    const std::uint64_t archive = inodeOf(in("Prov/Archiv"));
    exchangeForLink("Prov");

    struct Case {
        std::string path;
        std::uint64_t inode;  // 0: refused
        int error;
    };
    const std::vector<Case> cases = {
        // Held: as held, the link now at its name not followed.
        {in("Prov"), prov, 0},
        {office_.string() + "//Prov/./", prov, 0},
        {office_.string(), inodeOf(office_.path()), 0},
        // Below the nearest held folder, no link at any step.
        {in("Prov/Archiv"), archive, 0},
        {in("Texte/Kunden/Brief"), inodeOf(in("Texte/Kunden/Brief")), 0},
        {in("Texte/Verweis"), 0, ELOOP},
        {in("Texte/Fehlt"), 0, ENOENT},
        // A ".." step takes back the step written before it, never leaving by a link, and
        // never out of the office.
        {in("Texte/../Prov"), prov, 0},
        {in("Texte/Verweis/../../Prov/Archiv"), archive, 0},
        {in("../") + outside_.path().filename().string(), 0, EACCES},
        {in("Texte/../../") + outside_.path().filename().string(), 0, EACCES},
        {in("Prov/../..") + outside_.string(), 0, EACCES},
        // Outside the office: as the system names it.
        {outside_.string(), inodeOf(outside_.path()), 0},
        {outside_.string() + "/Prov/..", inodeOf(outside_.path()), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        errno = 0;
        std::string why;
        const std::shared_ptr<const os::Folder> folder = os::folderAt(c.path, &why);
        if (c.inode == 0) {
            EXPECT_EQ(folder, nullptr);
            EXPECT_EQ(errno, c.error);
            EXPECT_FALSE(why.empty());
        } else {
            ASSERT_NE(folder, nullptr) << why;
            EXPECT_EQ(folder->inode(), c.inode);
        }
    }

    // A relative path is taken in the working folder, and never climbs out of it.
    const fs::path here = fs::current_path();
    fs::current_path(office_.path());
    const std::shared_ptr<const os::Folder> relative = os::folderAt("Prov");
    const std::shared_ptr<const os::Folder> working = os::folderAt("");
    const std::shared_ptr<const os::Folder> above = os::folderAt("../");
    const os::FileInFolder aboveFile = os::fileAt("Texte/../../Tarvik.ini");
    fs::current_path(here);
    EXPECT_EQ(above, nullptr);
    EXPECT_EQ(aboveFile.folder, nullptr);
    ASSERT_NE(relative, nullptr);
    EXPECT_EQ(relative->inode(), prov);
    ASSERT_NE(working, nullptr);
    EXPECT_EQ(working->inode(), inodeOf(office_.path()));

    // Nothing held: every folder as the system names it, the link followed.
    os::holdFolders({});
    const std::shared_ptr<const os::Folder> named = os::folderAt(in("Prov"));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->inode(), inodeOf(outside_.path() / "Prov"));
}

// The list of folders held: replaced whole and handed back, one more added later, one held
// anew under its path; a file's folder and name.
TEST_F(HeldFoldersTest, FoldersAreHeldReplacedAndAFilesPlaceFoundThroughThem) {
    EXPECT_TRUE(os::heldFolders().empty());
    os::holdFolders({{office_.string(), opened(office_.string())}});
    // "Prov" made after the start and held from then on.
    os::holdFolder({in("Prov"), opened(in("Prov"))});
    os::holdFolder({in("Prov") + "/", opened(in("Prov"))});
    ASSERT_EQ(os::heldFolders().size(), 2U);
    const std::uint64_t prov = inodeOf(in("Prov"));
    exchangeForLink("Prov");

    const os::FileInFolder file = os::fileAt(in("Prov/Selvane.ini"));
    ASSERT_NE(file.folder, nullptr);
    EXPECT_EQ(file.folder->inode(), prov);
    EXPECT_EQ(file.name, "Selvane.ini");
    for (const std::string& bad : {in("Prov/"), in("Prov/..")}) {
        SCOPED_TRACE(bad);
        std::string why;
        const os::FileInFolder refused = os::fileAt(bad, &why);
        EXPECT_EQ(refused.folder, nullptr);
        EXPECT_EQ(errno, EINVAL);
        EXPECT_NE(why.find("kein einfacher Dateiname"), std::string::npos) << why;
    }

    const std::vector<os::HeldFolder> before = os::holdFolders({});
    ASSERT_EQ(before.size(), 2U);
    EXPECT_EQ(before[0].path, office_.string());
    EXPECT_EQ(before[1].path, in("Prov") + "/");
    EXPECT_TRUE(os::heldFolders().empty());
}

// A name as its folder spells it, looked up in that folder alone.
TEST_F(HeldFoldersTest, ANameIsSpelledAsItsFolderHoldsIt) {
    for (const char* name : {"Selvane.ini", "TARVIK.INI", "tarvik.ini", "Ärger.txt"})
        std::ofstream(in(std::string("Prov/") + name)) << "x";
    const os::Folder prov = *os::Folder::open(in("Prov"));
    struct Case {
        const char* asked;
        const char* spelled;
    };
    const Case cases[] = {
        {"Selvane.ini", "Selvane.ini"}, {"SELVANE.INI", "Selvane.ini"},
        {"Tarvik.ini", "TARVIK.INI"},  // of several, the first in sorted order
        {"tarvik.ini", "tarvik.ini"},  // one standing under the name itself
        {"ärger.TXT", "Ärger.txt"},     {"Neu.ini", "Neu.ini"},
        {"../Prov", "../Prov"},
    };
    for (const Case& c : cases) EXPECT_EQ(os::spelledIn(prov, c.asked), c.spelled) << c.asked;

    // Held and exchanged for a link to a folder that spells the name otherwise: the name is
    // taken from the folder held.
    os::holdFolders({{in("Prov"), opened(in("Prov"))}});
    exchangeForLink("Prov");
    std::ofstream(outside_.path() / "Prov" / "selvane.ini") << "outside";
    const os::FileInFolder file = os::fileAt(in("Prov/selvane.ini"));
    ASSERT_NE(file.folder, nullptr);
    EXPECT_EQ(os::spelledIn(*file.folder, file.name), "Selvane.ini");
}

}  // namespace
