// The places the clerk confirmed for documents outside the office: kept per office in the
// clerk's own settings folder, and believed only while nobody but the clerk can have written
// them there.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "framework/confirmedplaces.h"
#include "platform/os/paths.h"
#include "tests/support/scratchfolder.h"

namespace {

namespace fs = std::filesystem;

class ConfirmedPlacesTest : public ::testing::Test {
protected:
    // The settings folder is redirected to a scratch folder so that the tests never touch the
    // user's own file. The old folder is kept and put back in the destructor, whose body runs
    // before settings_ is removed.
    ConfirmedPlacesTest() { previous_ = os::setWindowsFolder(settings_.string()); }
    ~ConfirmedPlacesTest() override { os::setWindowsFolder(previous_); }

    // An office is described by its program folder alone here, which is enough to tell two offices
    // apart.
    fw::TableFolders office(const testsupport::ScratchFolder& folder) const {
        fw::TableFolders office;
        office.program = folder.string();
        return office;
    }
    // Gives a path in a folder outside the offices. The documents themselves are not created: a
    // place is confirmed by its path.
    std::string place(const std::string& name) const { return outside_.file(name); }

    testsupport::ScratchFolder settings_{"benutzer"};
    testsupport::ScratchFolder office_{"buero"};
    testsupport::ScratchFolder otherOffice_{"anderesbuero"};
    testsupport::ScratchFolder outside_{"ablage"};
    std::string previous_;
};

TEST_F(ConfirmedPlacesTest, APlaceConfirmedCountsForItsOfficeOnlyAndLasts) {
    {
        // The inner scope ends this object before `again` is built, so the later answers come from
        // the file and not from memory.
        fw::ConfirmedPlaces places(office(office_));
        EXPECT_FALSE(places.contains(place("Police.pdf")));
        // The call succeeds although it keeps just one of the three. A relative path is dropped,
        // and so is one with a line break, which would split an entry because the file holds one
        // entry per line.
        EXPECT_TRUE(places.confirm({place("Police.pdf"), "relativ.pdf", "/mit\nZeilenende.pdf"}));
        EXPECT_TRUE(places.contains(place("Police.pdf")));
    }
    // Another office writes into the same file in between, so the checks below also show that its
    // write kept the first office's entry.
    ASSERT_TRUE(fw::ConfirmedPlaces(office(otherOffice_)).confirm({place("Fremd.pdf")}));
    const fw::ConfirmedPlaces again(office(office_));
    EXPECT_TRUE(again.contains(place("Police.pdf")));
    // Compared as the system names it, exactly.
    EXPECT_FALSE(again.contains(place("POLICE.PDF")));
    EXPECT_FALSE(again.contains("relativ.pdf"));
    EXPECT_FALSE(again.contains("/mit\nZeilenende.pdf"));
    EXPECT_FALSE(again.contains(place("Fremd.pdf")));
    EXPECT_TRUE(fw::ConfirmedPlaces(office(otherOffice_)).contains(place("Fremd.pdf")));

    // Only the clerk reads and writes the file.
    struct stat info {};
    ASSERT_EQ(::stat(fw::confirmedPlacesFile().c_str(), &info), 0);
    // The mask leaves the permission bits and drops the file type that st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ConfirmedPlacesTest, TheLinesOfAnOfficeGoneGoWithItAtTheNextWrite) {
    std::string gone;
    {
        // The folder is removed at the end of this scope, while the entry written for it remains
        // in the file until the next write.
        testsupport::ScratchFolder removed{"weg"};
        gone = removed.string();
        ASSERT_TRUE(fw::ConfirmedPlaces(office(removed)).confirm({place("Alt.pdf")}));
    }
    // This write comes from a different office than the vanished one, yet it may clear that one's
    // entries. Its own entry must survive the write after it, because its folder still exists.
    ASSERT_TRUE(fw::ConfirmedPlaces(office(otherOffice_)).confirm({place("Fremd.pdf")}));
    ASSERT_TRUE(fw::ConfirmedPlaces(office(office_)).confirm({place("Neu.pdf")}));
    std::ifstream in(fw::confirmedPlacesFile());
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(bytes.find(gone), std::string::npos) << bytes;
    EXPECT_NE(bytes.find(place("Fremd.pdf")), std::string::npos) << bytes;
}

// A file that someone else may have written confirms nothing, and nothing is written into it:
// every restore then asks.
TEST_F(ConfirmedPlacesTest, AFileOthersCanWriteIsNotBelieved) {
    const std::string file = fw::confirmedPlacesFile();
    // An entry is the office folder, a tab, the place and a line break. The folder is written in
    // canonical form, so that a link somewhere in the temporary path does not make it look like
    // another office.
    const std::string line = fs::canonical(office_.path()).string() + "\t" + place("x.pdf") + "\n";
    // The line where the file is looked for, only its owner allowed to write it.
    const auto plant = [&] {
        std::ofstream(fw::confirmedPlacesFile(), std::ios::binary) << line;
        fs::permissions(fw::confirmedPlacesFile(), fs::perms::owner_read | fs::perms::owner_write);
    };
    plant();
    // The control for all the cases: planted plainly, the entry counts. A refusal below is
    // therefore due to what the case changed and not to a malformed line.
    ASSERT_TRUE(fw::ConfirmedPlaces(office(office_)).contains(place("x.pdf")));
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::function<void()> tidy = [] {};
    };
    const Case cases[] = {
        {"the file writable by its group",
         [&] {
             plant();
             fs::permissions(file, fs::perms::group_write, fs::perm_options::add);
         }},
        {"the file writable by anyone",
         [&] {
             plant();
             fs::permissions(file, fs::perms::others_write, fs::perm_options::add);
         }},
        {"the folder writable by anyone",
         [&] {
             plant();
             // The file keeps its strict permissions, but anyone who can write to the folder could
             // replace it. The permissions have to be put back afterwards, or the next cases would
             // be refused for this reason instead of their own.
             fs::permissions(settings_.path(), fs::perms::all);
         },
         [&] { fs::permissions(settings_.path(), fs::perms::owner_all); }},
        {"a link to a file with the line",
         [&] {
             // The target gets the same content and strict permissions as a good file, which
             // leaves the link itself as the sole reason to refuse.
             std::ofstream(outside_.file("echt.txt"), std::ios::binary) << line;
             fs::permissions(outside_.file("echt.txt"),
                             fs::perms::owner_read | fs::perms::owner_write);
             fs::create_symlink(outside_.file("echt.txt"), file);
         }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"the settings folder inside the office",
         [&] {
             // Everything about the file is in order here except where it lies: whoever can write
             // in the office could also reach the clerk's settings.
             fs::create_directory(office_.file("Benutzer"));
             os::setWindowsFolder(office_.file("Benutzer"));
             plant();
         },
         [&] { os::setWindowsFolder(settings_.string()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The name must be free, since create_symlink and mkfifo fail on an existing one. Removing
        // a link takes away the link and not its target, and removing nothing is no error.
        fs::remove(fw::confirmedPlacesFile());
        c.arrange();
        // Built after the arrangement so that it meets the altered file. For the FIFO this must
        // also return by itself, as an ordinary open for reading would wait for a writer.
        fw::ConfirmedPlaces places(office(office_));
        EXPECT_FALSE(places.contains(place("x.pdf")));
        EXPECT_FALSE(places.confirm({place("y.pdf")}));
        // A fresh object reads again, which shows that the refused entry did not reach the file by
        // some other way.
        EXPECT_FALSE(fw::ConfirmedPlaces(office(office_)).contains(place("y.pdf")));
        c.tidy();
    }
}

}  // namespace
