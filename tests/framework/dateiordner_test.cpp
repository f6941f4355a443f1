// The folder chooser through the modal driver's scripted folder dialog.

#include "framework/dateiordner.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

#include <cstdint>

#include <gtest/gtest.h>

#include "platform/gui/modalscript.h"
#include "platform/gui/window.h"

namespace {

// Drives the folder chooser with scripted dialog answers in place of a user. Options, start
// folder, caption and help are set first; SHOW or BROWSE then takes the next queued answer, and
// PATH and FOLDER hold the result. The script's shown() list records what reached the dialog, so a
// test can also prove that none opened. The last tests cover the owner window and the callback
// that sets the title, both without opening a dialog.
TEST(DATEIORDNER, ChoiceGivesPathAndDisplayName) {
    gui::Window owner;
    fw::DATEIORDNER chooser(&owner);
    EXPECT_EQ(chooser.STARTFOLDER(), fw::startfolder::Drives);
    EXPECT_EQ(chooser.ownerWindow(), &owner);
    // Each option call returns the state it leaves. Switching this one on also moves the start
    // folder from Drives to Desktop.
    EXPECT_TRUE(chooser.WANTFOLDERS(true));
    EXPECT_EQ(chooser.STARTFOLDER(), fw::startfolder::Desktop);
    chooser.CAPTION("Backup-Verzeichnis");
    chooser.HELP("Bitte wählen Sie das Verzeichnis");

    gui::test::ModalScript script;
    script.expectFolder("/srv/daten/Sicherung/");
    EXPECT_EQ(&chooser.SHOW(), &chooser);
    // The slash at the end of the answer is dropped, so the display name is the last part of the
    // path, "Sicherung", and not an empty string.
    EXPECT_EQ(chooser.PATH(), "/srv/daten/Sicherung");
    EXPECT_EQ(chooser.FOLDER(), "Sicherung");
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].kind, gui::ModalKind::Folder);
    EXPECT_EQ(script.shown()[0].title, "Backup-Verzeichnis");
    EXPECT_EQ(script.shown()[0].text, "Bitte wählen Sie das Verzeichnis");

    // The root keeps its slash and is its own display name.
    script.expectFolder("/");
    chooser.BROWSE();
    EXPECT_EQ(chooser.PATH(), "/");
    EXPECT_EQ(chooser.FOLDER(), "/");
}

TEST(DATEIORDNER, CancelKeepsTheLastChoice) {
    fw::DATEIORDNER chooser;
    chooser.WANTFOLDERS(true);
    gui::test::ModalScript script;
    script.expectFolder(std::nullopt);
    chooser.SHOW();
    EXPECT_EQ(chooser.FOLDER(), "");  // nothing chosen yet
    EXPECT_EQ(chooser.PATH(), "");
    // Three answers for the three SHOW calls below: a folder, a cancel and an empty path. The
    // empty path counts as a cancel, so "/tmp/a" outlives both.
    script.expectFolder("/tmp/a").expectFolder(std::nullopt).expectFolder("");
    chooser.SHOW();
    chooser.SHOW();
    chooser.SHOW();
    EXPECT_EQ(chooser.FOLDER(), "a");
    EXPECT_EQ(chooser.PATH(), "/tmp/a");
}

TEST(DATEIORDNER, OptionsSetTheirBitsAndMoveTheStartFolder) {
    fw::DATEIORDNER chooser(nullptr, 5);
    chooser.BIFLAGS(0x0040);  // a bit set directly stays
    EXPECT_TRUE(chooser.WANTPRINTERS(true));
    EXPECT_EQ(chooser.STARTFOLDER(), fw::startfolder::Printers);
    // 0x0040 set by hand plus 0x2000 from the printers option. Switching the option off clears its
    // own bit alone, which leaves 0x0040, and sends the start folder back to Desktop.
    EXPECT_EQ(chooser.BIFLAGS(), 0x2040);
    EXPECT_FALSE(chooser.WANTPRINTERS(false));
    EXPECT_EQ(chooser.STARTFOLDER(), fw::startfolder::Desktop);
    EXPECT_EQ(chooser.BIFLAGS(), 0x0040);

    EXPECT_TRUE(chooser.WANTCOMPUTERS(true));
    EXPECT_EQ(chooser.BIFLAGS(), 0x1040);
    chooser.STARTFOLDER(17);
    EXPECT_TRUE(chooser.WANTFOLDERS(true));  // the option moves the start folder again
    EXPECT_EQ(chooser.STARTFOLDER(), fw::startfolder::Desktop);
    // 0x1040 from before plus 0x0001 for folders. The two options do not exclude each other.
    EXPECT_EQ(chooser.BIFLAGS(), 0x1041);
    EXPECT_FALSE(chooser.WANTFOLDERS(false));
    // Without an argument the call only reads the option. It is still on, so clearing the folders
    // bit left the computers bit alone.
    EXPECT_TRUE(chooser.WANTCOMPUTERS());

    EXPECT_EQ(chooser.browseFlags(), 0x1040);
    chooser.SHOWSTATUS(true);
    // The status line adds 0x0004 only to the flags worked out for the dialog: 0x1040 becomes
    // 0x1044, while the stored BIFLAGS stay as they were.
    EXPECT_EQ(chooser.browseFlags(), 0x1044);
    EXPECT_EQ(chooser.BIFLAGS(), 0x1040);
}

TEST(DATEIORDNER, CaptionHelpAndOptionsReachTheDialog) {
    struct Case {
        const char* what;
        bool folders, computers, status;
        std::uint16_t options;
    };
    const Case cases[] = {
        {"folders only", true, false, false, 0x0001},
        {"folders with status line", true, false, true, 0x0005},
        {"computers with status line", false, true, true, 0x1004},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fw::DATEIORDNER chooser;
        chooser.WANTFOLDERS(c.folders);
        chooser.WANTCOMPUTERS(c.computers);
        chooser.SHOWSTATUS(c.status);
        chooser.CAPTION("Export-Verzeichnis");
        chooser.HELP("Bitte wählen Sie das Zielverzeichnis");
        // A new script for each case, so shown() holds just this case's dialog. The cancel is
        // enough, as only what the dialog was given matters here.
        gui::test::ModalScript script;
        script.expectFolder(std::nullopt);
        chooser.SHOW();
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].title, "Export-Verzeichnis");
        EXPECT_EQ(script.shown()[0].text, "Bitte wählen Sie das Zielverzeichnis");
        EXPECT_EQ(script.shown()[0].options, c.options);
        EXPECT_EQ(script.shown()[0].folder, QDir::homePath().toStdString());
    }
}

TEST(DATEIORDNER, StartFolderDecidesWhereTheDialogOpens) {
    gui::test::ModalScript script;
    fw::DATEIORDNER chooser;
    chooser.WANTFOLDERS(true);
    // Has to follow WANTFOLDERS, which would otherwise move the start folder to Desktop again.
    chooser.STARTFOLDER(fw::startfolder::Drives);
    script.expectFolder("/home");
    chooser.SHOW();
    EXPECT_EQ(chooser.PATH(), "/home");

    // Printers have no place in the file system: nothing is shown, the results stay.
    chooser.WANTPRINTERS(true);
    chooser.SHOW();
    EXPECT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(chooser.PATH(), "/home");
    // A start folder number the chooser cannot place is treated like the printers: SHOW returns
    // without a dialog and the count stays at 1.
    chooser.STARTFOLDER(12345);
    chooser.SHOW();
    EXPECT_EQ(script.shown().size(), 1u);
}

TEST(DATEIORDNER, WithoutOwnerTheActiveWindowOwnsTheDialog) {
    fw::DATEIORDNER none;
    // Compared with the same lookup and not with a fixed window, so the test holds whether or not
    // a window is active.
    EXPECT_EQ(none.ownerWindow(), gui::Window::of(QApplication::activeWindow()));
}

TEST(DATEIORDNER, CallbackSetsTheCaptionOnInitialisation) {
    QWidget dialog;
    dialog.setWindowTitle("Ordner suchen");
    const std::string caption = "Export-Verzeichnis";
    // The title changes only when message 1 comes with a caption. Message 2 with a caption and
    // message 1 without one both leave it alone, and the result is 0 each time.
    EXPECT_EQ(fw::DATEIORDNER::_DATEIORDNERCALLBACKPROC(&dialog, 2, 0, &caption), 0);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Ordner suchen");
    EXPECT_EQ(fw::DATEIORDNER::_DATEIORDNERCALLBACKPROC(&dialog, 1, 0, nullptr), 0);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Ordner suchen");
    EXPECT_EQ(fw::DATEIORDNER::_DATEIORDNERCALLBACKPROC(&dialog, 1, 0, &caption), 0);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Export-Verzeichnis");
}

}  // namespace
