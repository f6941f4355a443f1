// A program file opened to be started: reached without following a link at any step, through
// the folders held where it lies in them, and a link met on the way told with the path its
// words lead to, nothing beyond it opened.
#include "platform/folder/programfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/folder/heldfolders.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fs = std::filesystem;
using Problem = os::EntryProblem;

class ProgramFileTest : public ::testing::Test {
protected:
    ProgramFileTest() {
        previous_ = os::holdFolders({});
        fs::create_directories(office_.path() / "Texte");
        fs::create_directories(outside_.path() / "bin");
        program(office_.file("Texte/vergleich.sh"), "#!/bin/sh\necho buero\n");
        program(outside_.file("bin/tarif"), "#!/bin/sh\necho aussen\n");
    }
    ~ProgramFileTest() override { os::holdFolders(std::move(previous_)); }

    static void program(const std::string& path, const std::string& text, bool executable = true) {
        std::ofstream(path) << text;
        fs::permissions(path, executable ? fs::perms::owner_all : fs::perms::owner_read);
    }
    static std::string contentOf(const os::OpenedProgram& opened) {
        std::string text(256, '\0');
        const ssize_t n = ::pread(opened.file.get(), text.data(), text.size(), 0);
        text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return text;
    }
    void holdOffice() {
        os::holdFolders({{office_.string(), std::make_shared<const os::Folder>(
                                                *os::Folder::open(office_.string()))}});
    }

    testsupport::ScratchFolder office_{"programmbuero"};
    testsupport::ScratchFolder outside_{"programmaussen"};
    std::vector<os::HeldFolder> previous_;
};

// Every way a path meets what stands there: the file opened with its folder, or why not, and for
// a link where its words lead (relative words read in the link's folder, the rest of the path
// after it).
TEST_F(ProgramFileTest, AProgramIsOpenedWithoutALinkAndALinkIsToldWithWhereItLeads) {
    const std::string bin = outside_.file("bin");
    fs::create_directory_symlink("bin", outside_.path() / "verweis");
    fs::create_symlink("../bin/tarif", outside_.path() / "bin" / "kurz");
    fs::create_symlink(bin + "/tarif", outside_.path() / "bin" / "lang");
    ::mkfifo(outside_.file("bin/fifo").c_str(), 0700);
    fs::create_hard_link(outside_.path() / "bin" / "tarif", outside_.path() / "bin" / "zweiter");
    program(outside_.file("bin/lesbar"), "#!/bin/sh\n", false);
    struct Case {
        std::string path;
        Problem problem;
        std::string leadsTo;
    };
    const Case cases[] = {
        {bin + "/tarif", Problem::None, ""},
        {outside_.file("BIN/TARIF"), Problem::None, ""},
        {bin + "/zweiter", Problem::None, ""},
        {bin + "/kurz", Problem::Link, bin + "/tarif"},
        {bin + "/lang", Problem::Link, bin + "/tarif"},
        {outside_.file("verweis/tarif"), Problem::Link, bin + "/tarif"},
        {outside_.file("verweis/fehlt/x"), Problem::Link, bin + "/fehlt/x"},
        {bin + "/fehlt", Problem::Missing, ""},
        {outside_.file("fehlt/tarif"), Problem::Missing, ""},
        {bin + "/tarif/x", Problem::Missing, ""},
        // Never waits for a writer at a FIFO.
        {bin + "/fifo", Problem::NotRegular, ""},
        {bin, Problem::NotRegular, ""},
        {"bin/tarif", Problem::NotPlainName, ""},
        {bin + "/../bin/tarif", Problem::NotPlainName, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const os::OpenedProgram opened = os::openProgramFile(c.path);
        EXPECT_EQ(opened.problem, c.problem);
        EXPECT_EQ(opened.leadsTo, c.leadsTo);
        EXPECT_EQ(static_cast<bool>(opened), c.problem == Problem::None);
    }
    const os::OpenedProgram tarif = os::openProgramFile(bin + "/tarif");
    EXPECT_EQ(contentOf(tarif), "#!/bin/sh\necho aussen\n");
    ASSERT_NE(tarif.folder, nullptr);
    EXPECT_EQ(tarif.folder->path(), bin);
    EXPECT_TRUE(tarif.executable);
    EXPECT_EQ(os::openProgramFile(outside_.file("verweis/tarif")).link, outside_.file("verweis"));
    // Names stored in another case are taken as the folder spells them.
    EXPECT_EQ(os::openProgramFile(outside_.file("BIN/TARIF")).path, bin + "/tarif");
    // Open to read, but this process may not execute it.
    const os::OpenedProgram readable = os::openProgramFile(bin + "/lesbar");
    EXPECT_TRUE(readable);
    EXPECT_FALSE(readable.executable);
}

// In the office's folders the program is reached through the folder held: a texts folder
// exchanged for a link after the start leads nowhere else, and a link below the folder held is
// told, never followed.
TEST_F(ProgramFileTest, InTheOfficeTheProgramIsReachedThroughTheFolderHeld) {
    holdOffice();
    const os::OpenedProgram held = os::openProgramFile(office_.file("Texte/vergleich.sh"));
    ASSERT_TRUE(held);
    EXPECT_EQ(contentOf(held), "#!/bin/sh\necho buero\n");

    fs::rename(office_.path() / "Texte", office_.path() / "Texte.alt");
    fs::create_directory_symlink(outside_.path() / "bin", office_.path() / "Texte");
    program(outside_.file("bin/vergleich.sh"), "#!/bin/sh\necho fremd\n");
    const os::OpenedProgram exchanged = os::openProgramFile(office_.file("Texte/vergleich.sh"));
    EXPECT_EQ(exchanged.problem, Problem::Link);
    EXPECT_EQ(exchanged.link, office_.file("Texte"));
    EXPECT_EQ(exchanged.leadsTo, outside_.file("bin/vergleich.sh"));
    // Opened before the exchange: still the office's own program.
    EXPECT_EQ(contentOf(held), "#!/bin/sh\necho buero\n");
}

}  // namespace
