// The backup dialog: its settings round-trip through Backup.ini, the check boxes exclude each
// other, the folder checks and the space display, and backup and restore from its buttons and
// its log grid, with the question before a restore.

#include <QApplication>
#include <QMouseEvent>
#include <QTableView>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "backuptest_support.h"
#include "framework/inifile.h"
#include "main/schema/dlgbackup.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/browser.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/fixedtext.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/singlelineedit.h"
#include "tests/support/readonlylook.h"
#include "tests/support/screenshot.h"
#include "tests/support/typing.h"

namespace {

namespace fs = std::filesystem;

// Each test builds its starting state on disk, opens the real dialog through withDialog() and
// works it by control name from inside the callback. show() returns only once the dialog has
// ended, so checks on controls belong in the callback, while checks on Backup.ini or the tables
// can also follow it.
class BackupDialog : public backuptest::Scene {
protected:
    // The member order matters: the tests fill it by position as automatic backup, reminder,
    // folder. The values stay raw texts, so that a test can tell "ja" from "JA".
    struct Settings {
        std::string autoValue, hinweis, folder;
        bool operator==(const Settings&) const = default;
    };
    // Opens the file anew on each call, so it gives what is on disk now and not what the dialog
    // still holds.
    Settings stored() const {
        const fw::INIFILE ini(program("Backup.ini"));
        return {ini.GETSTRING("Sicherung", "Auto"), ini.GETSTRING("Erinnerung", "Hinweis"),
                ini.GETSTRING("Backupverzeichnis", "Backup")};
    }
    void store(const Settings& s) const {
        fw::INIFILE(program("Backup.ini"))
            .WRITESTRING("Sicherung", "Auto", s.autoValue)
            .WRITESTRING("Erinnerung", "Hinweis", s.hinweis)
            .WRITESTRING("Backupverzeichnis", "Backup", s.folder);
    }

    // Shows the dialog modally and runs the script while it is open.
    void withDialog(gui::test::ModalScript& script,
                    const std::function<void(schema::DLGBACKUP&)>& act) {
        // A new dialog for each call: a second withDialog() in the same test can show only what
        // the first one left on disk.
        schema::DLGBACKUP dialog(&main_, ctx());
        // Registered before show(), which does not return while the dialog is open. The cast holds
        // because the dialog the script meets is the DLGBACKUP built above.
        script.expectDialog("DLGBACKUP", [&](gui::DialogWindow& d) {
            act(static_cast<schema::DLGBACKUP&>(d));
            // Ends a dialog the callback left open, as show() would otherwise not come back. This
            // also covers a failed ASSERT, which leaves only the callback. Cancel is used because
            // it writes no settings.
            if (!d.isEnded()) d.control<gui::PushButton>("PSHABBRECHEN")->click();
        });
        dialog.show();
    }

    // The name must be that of an existing control of this type, since the pointer is dereferenced
    // without a check; the same goes for button(), text() and grid().
    static gui::CheckBox& box(gui::Window& d, const char* name) {
        return *d.control<gui::CheckBox>(name);
    }
    static gui::PushButton& button(gui::Window& d, const char* name) {
        return *d.control<gui::PushButton>(name);
    }
    static std::string text(gui::Window& d, const char* name) { return d.control(name)->text(); }
    static grid::Browser& grid(gui::Window& d) { return *d.control<grid::Browser>("BBBACKUP"); }

    // The user makes a row of the log current / double-clicks it.
    static void select(gui::Window& d, int row) {
        // Rows count from 1 here, as in the grid's cellText(), but from 0 in the Qt model: row 2
        // becomes model row 1. Setting the current index through the selection model moves the
        // current row and the selection together.
        QTableView* v = grid(d).view();
        v->selectionModel()->setCurrentIndex(
            v->model()->index(row - 1, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    static void doubleClick(gui::Window& d, int row) {
        QTableView* v = grid(d).view();
        // visualRect() is in viewport coordinates, which is why the events go to the viewport and
        // not to the view itself.
        const QPoint p = v->visualRect(v->model()->index(row - 1, 0)).center();
        QWidget* vp = v->viewport();
        // Qt's own order for a double click: the second press arrives as MouseButtonDblClick,
        // between two releases. On a release the left button is the one that changed but is no
        // longer held, hence NoButton as the button state.
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                               QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            QMouseEvent e(t, QPointF(p), vp->mapToGlobal(QPointF(p)), Qt::LeftButton,
                          t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
            // sendEvent() delivers at once and does not take ownership, so an event on the stack
            // will do.
            QApplication::sendEvent(vp, &e);
        }
    }

    // The dialog shows and stores the folder with a closing slash, while the folder picker is
    // answered without one.
    std::string folder() const { return backupFolder() + "/"; }
    // A backup from the dialog's button, its outcome box answered.
    static void backUp(gui::test::ModalScript& script, schema::DLGBACKUP& d) {
        // The answer has to be queued before the click, because the box opens while the click is
        // being handled. The dialog must already have a usable folder.
        script.expectBox(gui::BoxAnswer::Ok, "Sicherungshinweis");
        button(d, "PSHBACKUP").click();
    }
};

// Each case runs the whole circle: prepare Backup.ini, open, check the boxes, click, press OK,
// compare the file and the weekday folders, then open once more.
TEST_F(BackupDialog, SettingsRoundTripThroughBackupIni) {
    struct Case {
        std::optional<Settings> before;  // nothing: no Backup.ini
        bool autoTicked, hinweisTicked, hinweisEnabled;
        const char* clicks;  // check boxes clicked, in order: 'A' CHKAUTO, 'H' CHKHINWEIS
        Settings after;
        bool foldersMade;
    };
    const std::string f = folder();
    // Stored values are read without regard to case and written back in capitals: "ja" comes back
    // as "JA". If both are on, the automatic backup wins, so {"ja", "JA"} opens with the reminder
    // unticked and disabled and is saved as {"JA", "NEIN"}. In "AH" the first click turns the
    // automatic backup off, which enables the reminder, and the second ticks it.
    const Case cases[] = {
        {std::nullopt, false, false, true, "", {"NEIN", "NEIN", ""}, false},
        {Settings{"ja", "JA", f}, true, false, false, "", {"JA", "NEIN", f}, true},
        {Settings{"NEIN", "ja", f}, false, true, true, "", {"NEIN", "JA", f}, true},
        // Ticking the automatic backup unticks and disables the reminder, and back.
        {Settings{"NEIN", "JA", f}, false, true, true, "A", {"JA", "NEIN", f}, true},
        {Settings{"JA", "NEIN", f}, true, false, false, "AH", {"NEIN", "JA", f}, true},
        // Neither box: the folder is written unchecked and nothing is made.
        {Settings{"NEIN", "JA", f}, false, true, true, "H", {"NEIN", "NEIN", f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.clicks) + " " +
                     (c.before ? c.before->autoValue : "-"));
        // The cases share one scratch folder, so traces of the one before must go. Removing Monday
        // is enough for the folder check below, which needs both Monday and Sunday: without this
        // the last case would find the folders its predecessor made.
        fs::remove(program("Backup.ini"));
        fs::remove_all(weekday("1Montag"));
        if (c.before) store(*c.before);
        gui::test::ModalScript script;
        withDialog(script, [&](schema::DLGBACKUP& d) {
            EXPECT_EQ(box(d, "CHKAUTO").isChecked(), c.autoTicked);
            EXPECT_EQ(box(d, "CHKHINWEIS").isChecked(), c.hinweisTicked);
            EXPECT_EQ(box(d, "CHKHINWEIS").isEnabled(), c.hinweisEnabled);
            EXPECT_EQ(d.control("TXTHINWEIS")->isEnabled(), c.hinweisEnabled);
            EXPECT_FALSE(button(d, "PSHRESTORE").isEnabled());
            // Backing up depends on a folder, not on the boxes: every case with a Backup.ini names
            // an existing folder, and the one without has none.
            EXPECT_EQ(button(d, "PSHBACKUP").isEnabled(), c.before.has_value());
            for (const char* k = c.clicks; *k != '\0'; ++k)
                box(d, *k == 'A' ? "CHKAUTO" : "CHKHINWEIS").click();
            if (std::string(c.clicks) == "A") {
                EXPECT_FALSE(box(d, "CHKHINWEIS").isChecked());
                EXPECT_FALSE(box(d, "CHKHINWEIS").isEnabled());
            }
            // OK has to end the dialog by itself; the cancel in withDialog() is then skipped and
            // cannot hide a dialog that stayed open.
            button(d, "PSHOK").click();
            EXPECT_TRUE(d.isEnded());
        });
        EXPECT_EQ(stored(), c.after);
        EXPECT_EQ(fs::exists(weekday("1Montag", "Prov")) && fs::exists(weekday("7Sonntag", "Prov")),
                  c.foldersMade);
        // Opened again, the dialog shows what OK wrote.
        withDialog(script, [&](schema::DLGBACKUP& d) {
            // This second dialog is left through the cancel in withDialog(), so looking at the
            // settings does not write them again.
            EXPECT_EQ(box(d, "CHKAUTO").isChecked(), c.after.autoValue == "JA");
            EXPECT_EQ(box(d, "CHKHINWEIS").isChecked(), c.after.hinweis == "JA");
            EXPECT_EQ(text(d, "SLEVERZEICHNIS"), c.after.folder);
        });
    }
}

TEST_F(BackupDialog, CancelWritesNothingAndAMissingFolderResetsTheSettings) {
    // The reminder is on, so OK has a reason to check the folder; with neither box ticked it would
    // accept the folder unchecked.
    store({"NEIN", "JA", folder() + "fehlt/"});
    const Settings before = stored();
    gui::test::ModalScript script;
    withDialog(script, [&](schema::DLGBACKUP& d) {
        EXPECT_FALSE(button(d, "PSHBACKUP").isEnabled());  // the stored folder is gone
        script.expectBox(gui::BoxAnswer::Ok, "Sicherungsverzeichnis");
        button(d, "PSHOK").click();
        // The refusal keeps the dialog open, so the user can choose another folder or cancel.
        EXPECT_FALSE(d.isEnded());
        EXPECT_EQ(script.shown().back().text,
                  "Sie haben kein gültiges Sicherungsverzeichnis ausgewählt!\r\nEine "
                  "Datensicherung kann nicht durchgeführt werden.\r\nEs werden die "
                  "Standardeinstellungen gesetzt!");
        // The reset happens on the screen only. Backup.ini still holds the reminder "JA" and the
        // missing folder, as the comparison after Cancel shows.
        EXPECT_EQ(text(d, "SLEVERZEICHNIS"), "");
        EXPECT_FALSE(box(d, "CHKAUTO").isChecked());
        EXPECT_FALSE(box(d, "CHKHINWEIS").isChecked());
        button(d, "PSHABBRECHEN").click();
    });
    EXPECT_EQ(stored(), before);
}

TEST_F(BackupDialog, TheLogIsHeadedAndTheReminderWrittenInGerman) {
    writeSmallData();
    gui::test::ModalScript script;
    withDialog(script, [&](schema::DLGBACKUP& d) {
        EXPECT_EQ(text(d, "TXTHINWEIS"),
                  "Beim Verlassen des Programmes werden Sie an die Datensicherung erinnert");
        const QAbstractItemModel* model = grid(d).view()->model();
        std::string headers;
        // Joining the captions into one text checks their number, order and wording in a single
        // comparison.
        for (int c = 0; c < model->columnCount(); ++c)
            headers +=
                (c > 0 ? "|" : "") +
                model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
        EXPECT_EQ(headers, "Datum|Zeit|Meldung|Größe");
    });
}

TEST_F(BackupDialog, ChoosingAFolderShowsTheSpaceAndRefusesADriveTooSmall) {
    writeSmallData();
    const std::uint64_t needed = schema::SPEICHERBEDARF(ctx());
    // Set before the dialog opens, yet "0 KB" is expected at first: the figure appears only after
    // a folder has been chosen.
    setFreeKilobytes(1234567);
    gui::test::ModalScript script;
    withDialog(script, [&](schema::DLGBACKUP& d) {
        EXPECT_EQ(text(d, "TXTBEDARF"), schema::KBGROESSE(needed));
        EXPECT_EQ(text(d, "TXTFREI"), "0 KB");  // no folder yet
        // The folder is chosen with "...": its field takes no typing and looks so.
        testsupport::typeInto(d, "SLEVERZEICHNIS", "/tmp/sicherung^V");
        EXPECT_EQ(text(d, "SLEVERZEICHNIS"), "");
        EXPECT_TRUE(testsupport::looksReadOnly(*d.control("SLEVERZEICHNIS")));
        script.expectFolder(backupFolder());
        button(d, "PSHVERZEICHNIS").click();
        EXPECT_EQ(text(d, "SLEVERZEICHNIS"), folder());
        EXPECT_EQ(d.backupFolder(), folder());
        EXPECT_TRUE(button(d, "PSHBACKUP").isEnabled());
        EXPECT_EQ(text(d, "TXTFREI"), "1.234.567 KB");

        // The limit itself: free space exactly equal to the need is already refused, so a drive
        // must have more than the data take.
        setFreeKilobytes(needed);
        // Answers are used up in the order they are queued: first the folder choice, then the box
        // that refuses it.
        script.expectFolder(backupFolder()).expectBox(gui::BoxAnswer::Ok, "Hinweis");
        button(d, "PSHVERZEICHNIS").click();
        EXPECT_EQ(script.shown().back().text,
                  "Der ausgewählte Datenträger verfügt nicht über die\r\nfür die "
                  "Datensicherung notwendige Speicherkapazität!\r\nBitte wählen Sie einen "
                  "anderen Datenträger, damit\r\neine Datensicherung durchgeführt werden kann.");
        // The refusal also drops the folder accepted a moment ago; the dialog does not fall back
        // to it. The free space of the refused drive stays visible, unlike the "0 KB" at opening.
        EXPECT_EQ(text(d, "SLEVERZEICHNIS"), "");
        EXPECT_EQ(d.backupFolder(), "");
        EXPECT_EQ(text(d, "TXTFREI"), schema::KBGROESSE(needed));
    });
}

TEST_F(BackupDialog, BackUpThenRestoreFromTheLogAfterTheQuestion) {
    writeSmallData();
    store({"NEIN", "NEIN", folder()});
    // The bytes of each table before the backup, kept for the comparison after the restore.
    const std::map<std::string, std::string> original = tableFiles();
    gui::test::ModalScript script;
    withDialog(script, [&](schema::DLGBACKUP& d) {
        // Back up: the weekday folders are made, the log grid shows the entry.
        script.expectBox(gui::BoxAnswer::Ok, "Sicherungshinweis");
        button(d, "PSHBACKUP").click();
        EXPECT_EQ(script.shown().back().text, "Die Datensicherung wurde erfolgreich durchgeführt!");
        EXPECT_TRUE(fs::exists(weekday("7Sonntag", "Prov")));
        // An ASSERT, because the steps below work on row 1. Columns count from 1 as well, so
        // column 3 is "Meldung".
        ASSERT_EQ(grid(d).rowCount(), 1);
        EXPECT_EQ(grid(d).cellText(1, 3), "Backup der Daten wurde erfolgreich durchgeführt");
        EXPECT_TRUE(grid(d).rowBackground(1) == std::nullopt);  // odd rows are not shaded

        // The data change; selecting the backup entry offers the restore.
        buildtest::writeTable(program("Vertrag.dbf"), {{"NAME", 'C', 20, 0}},
                              {{{{"NAME", "neu"}}}});
        // Taken after the change, so that "No" is measured against the changed data and not
        // against the backup.
        const std::map<std::string, std::string> changed = tableFiles();
        select(d, 1);
        EXPECT_TRUE(button(d, "PSHRESTORE").isEnabled());
        EXPECT_TRUE(testsupport::screenshot(d, "backup_dialog"));

        // No: nothing happens.
        script.expectBox(gui::BoxAnswer::No, "Datenwiederherstellung");
        button(d, "PSHRESTORE").click();
        EXPECT_EQ(script.shown().back().boxKind, gui::BoxKind::Question);
        // The date and weekday are fixed in the expected text, so the backup must have run with
        // the clock at Monday, 11.03.2024.
        EXPECT_EQ(script.shown().back().text,
                  "Sollen die Daten der Datensicherung vom 11.03.2024 (Montag) wiederhergestellt "
                  "werden?\r\nAlle seitdem erfassten und geänderten Daten gehen dabei verloren.");
        EXPECT_EQ(differences(tableFiles(), changed), "");
        // A declined restore leaves no entry in the log.
        EXPECT_EQ(grid(d).rowCount(), 1);

        // A double click on the backup entry asks as well; Yes restores.
        script.expectBox(gui::BoxAnswer::Yes, "Datenwiederherstellung")
            .expectBox(gui::BoxAnswer::Ok, "Sicherungshinweis");
        doubleClick(d, 1);
        EXPECT_EQ(script.shown().back().text,
                  "Die Datenwiederherstellung wurde erfolgreich durchgeführt!");
        // The restore adds its own entry and keeps the earlier one: row 1 is still the backup and
        // can be restored again, as the end of this callback shows.
        ASSERT_EQ(grid(d).rowCount(), 2);
        EXPECT_EQ(grid(d).cellText(2, 3), "Daten erfolgreich wiederhergestellt");
        EXPECT_TRUE(grid(d).rowBackground(2).has_value());  // every second entry is shaded

        // The restore entry offers no restore.
        select(d, 2);
        // The button follows the kind of the selected entry, so it changes with each selection. A
        // double click bypasses the button and therefore needs its own refusal, a hint in place of
        // the question.
        EXPECT_FALSE(button(d, "PSHRESTORE").isEnabled());
        script.expectBox(gui::BoxAnswer::Ok, "Hinweis");
        doubleClick(d, 2);
        EXPECT_EQ(script.shown().back().text, "Bitte wählen Sie einen Eintrag mit Datensicherung.");
        select(d, 1);
        EXPECT_TRUE(button(d, "PSHRESTORE").isEnabled());
    });
    // Goes through the original tables only, so a table that appeared since does not count. One
    // that has gone missing reads as empty text through operator[] and fails, which is also why
    // the map is not const.
    std::map<std::string, std::string> now = tableFiles();
    for (const auto& [file, bytes] : original) EXPECT_EQ(now[file], bytes) << file;
}

// A restore that cannot put a table in place says which one and why, and the data stay as
// they were.
TEST_F(BackupDialog, AFailedRestoreNamesTheFileAndTheReasonAndChangesNothing) {
    writeSmallData();
    store({"NEIN", "NEIN", folder()});
    gui::test::ModalScript script;
    withDialog(script, [&](schema::DLGBACKUP& d) {
        backUp(script, d);
        buildtest::writeTable(program("Vertrag.dbf"), {{"NAME", 'C', 20, 0}},
                              {{{{"NAME", "neu"}}}});
        // Taken after the table was rewritten: the failed restore must leave the changed data, not
        // a mixture with the backup.
        const std::map<std::string, std::string> changed = tableFiles();
        select(d, 1);

        // Another window of this program (or another program) still has the table open.
        dbf::DbServer held;
        // Opened only now, since the table had to be free while it was backed up and rewritten.
        ASSERT_TRUE(held.open(program("Vertrag.dbf")));
        script.expectBox(gui::BoxAnswer::Yes, "Datenwiederherstellung")
            .expectBox(gui::BoxAnswer::Ok, "Sicherungshinweis");
        button(d, "PSHRESTORE").click();
        const std::string text = script.shown().back().text;
        // rfind() with position 0 tests for a beginning. The message is checked in pieces because
        // it contains the path of the scratch folder.
        EXPECT_EQ(text.rfind("Die Datenwiederherstellung konnte nicht durchgeführt werden!", 0),
                  0u);
        EXPECT_NE(text.find("Datei: " + program("Vertrag.dbf")), std::string::npos) << text;
        EXPECT_NE(
            text.find("Grund: Die Datei wird von einem anderen Programm oder Fenster benutzt."),
            std::string::npos)
            << text;
        EXPECT_NE(text.find("Die vorhandenen Daten wurden nicht verändert."), std::string::npos);
        // Released before the tables are read for the comparison.
        held.close();
        EXPECT_EQ(differences(tableFiles(), changed), "");
    });
}

TEST_F(BackupDialog, RestoreIsRefusedWhileOtherCopiesRunOrWithoutAFolder) {
    writeSmallData();
    store({"NEIN", "NEIN", folder()});
    gui::test::ModalScript script;
    withDialog(script, [&](schema::DLGBACKUP& d) {
        backUp(script, d);
        select(d, 1);

        // The counter includes this program itself, so "2" means one other copy and "1" none.
        reorgtest::writeUserCounter(ctx().data, "2");
        script.expectBox(gui::BoxAnswer::Ok, "Hinweis");
        button(d, "PSHRESTORE").click();
        EXPECT_EQ(script.shown().back().text,
                  "Bei einer Datenwiederherstellung dürfen keine weiteren\r\nBenutzer an "
                  "anderen Rechnern in Tarvik angemeldet sein.");

        // Back to one user, or the refusal for other users would come up again and hide the one
        // for the folder.
        reorgtest::writeUserCounter(ctx().data, "1");
        fs::remove_all(backupFolder() + "/1Montag");
        // The folder was valid when the dialog opened and when the backup ran; the refusal shows
        // that it is checked again at the click.
        fs::remove_all(backupFolder());
        script.expectBox(gui::BoxAnswer::Ok, "Sicherungsverzeichnis");
        button(d, "PSHRESTORE").click();
        EXPECT_EQ(script.shown().back().text,
                  "Sie haben kein gültiges Sicherungsverzeichnis ausgewählt!\r\nEine "
                  "Datenwiederherstellung kann nicht durchgeführt werden.");
        EXPECT_EQ(text(d, "SLEVERZEICHNIS"), "");
    });
    // The one record is that of the backup: neither refused restore was logged.
    EXPECT_EQ(logRecords().size(), 1u);
}

}  // namespace
