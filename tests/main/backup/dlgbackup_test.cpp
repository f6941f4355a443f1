// The backup dialog: its settings round-trip through Backup.ini, the check boxes exclude each
// other, the folder checks and the space display, and backup and restore from its buttons and
// its log grid, with the question before a restore.

#include <QApplication>
#include <QMouseEvent>
#include <QTableView>

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "backuptest_support.h"
#include "framework/inifile.h"
#include "framework/restore/log.h"
#include "main/backup/dlgbackup.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/browser.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/columnfit.h"
#include "platform/gui/fixedtext.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/singlelineedit.h"
#include "tests/support/readonlylook.h"
#include "tests/support/scratchfolder.h"
#include "tests/support/screenshot.h"
#include "tests/support/typing.h"

namespace {

namespace fs = std::filesystem;

class BackupDialog : public backuptest::Scene {
protected:
    struct Settings {
        std::string autoValue, hinweis, folder;
        bool operator==(const Settings&) const = default;
    };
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
        schema::DLGBACKUP dialog(&main_, ctx());
        script.expectDialog("DLGBACKUP", [&](gui::DialogWindow& d) {
            act(static_cast<schema::DLGBACKUP&>(d));
            if (!d.isEnded()) d.control<gui::PushButton>("PSHABBRECHEN")->click();
        });
        dialog.show();
    }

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
        QTableView* v = grid(d).view();
        v->selectionModel()->setCurrentIndex(
            v->model()->index(row - 1, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    static void doubleClick(gui::Window& d, int row) {
        QTableView* v = grid(d).view();
        const QPoint p = v->visualRect(v->model()->index(row - 1, 0)).center();
        QWidget* vp = v->viewport();
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                               QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            QMouseEvent e(t, QPointF(p), vp->mapToGlobal(QPointF(p)), Qt::LeftButton,
                          t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
            QApplication::sendEvent(vp, &e);
        }
    }

    std::string folder() const { return backupFolder() + "/"; }
    // A backup from the dialog's button, its outcome box answered.
    static void backUp(gui::test::ModalScript& script, schema::DLGBACKUP& d) {
        script.expectBox(gui::BoxAnswer::Ok, "Sicherungshinweis");
        button(d, "PSHBACKUP").click();
    }
    // The restore of the log's first entry from the dialog's button, its question answered Yes:
    // the text of its outcome box, which must say that it failed.
    static std::string failedRestoreOfTheFirstEntry(gui::test::ModalScript& script,
                                                    schema::DLGBACKUP& d) {
        select(d, 1);
        script.expectBox(gui::BoxAnswer::Yes, "Datenwiederherstellung")
            .expectBox(gui::BoxAnswer::Ok, "Sicherungshinweis");
        button(d, "PSHRESTORE").click();
        std::string text = script.shown().back().text;
        EXPECT_EQ(text.rfind("Die Datenwiederherstellung konnte nicht durchgeführt werden!", 0),
                  0u);
        EXPECT_NE(text.find("Die vorhandenen Daten wurden nicht verändert."), std::string::npos);
        return text;
    }
};

TEST_F(BackupDialog, SettingsRoundTripThroughBackupIni) {
    struct Case {
        std::optional<Settings> before;  // nothing: no Backup.ini
        bool autoTicked, hinweisTicked, hinweisEnabled;
        const char* clicks;  // check boxes clicked, in order: 'A' CHKAUTO, 'H' CHKHINWEIS
        Settings after;
        bool foldersMade;
    };
    const std::string f = folder();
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
        fs::remove(program("Backup.ini"));
        fs::remove_all(weekday("1Montag"));
        if (c.before) store(*c.before);
        gui::test::ModalScript script;
        withDialog(script, [&](schema::DLGBACKUP& d) {
            EXPECT_EQ(box(d, "CHKAUTO").isChecked(), c.autoTicked);
            EXPECT_EQ(box(d, "CHKHINWEIS").isChecked(), c.hinweisTicked);
            EXPECT_EQ(box(d, "CHKHINWEIS").isEnabled(), c.hinweisEnabled);
            EXPECT_EQ(d.control("TXTHINWEIS")->isEnabled(), c.hinweisEnabled);
            // The log holds no backup: with a folder, another computer's backup may come back.
            EXPECT_EQ(button(d, "PSHRESTORE").isEnabled(), c.before.has_value());
            EXPECT_EQ(button(d, "PSHBACKUP").isEnabled(), c.before.has_value());
            for (const char* k = c.clicks; *k != '\0'; ++k)
                box(d, *k == 'A' ? "CHKAUTO" : "CHKHINWEIS").click();
            if (std::string(c.clicks) == "A") {
                EXPECT_FALSE(box(d, "CHKHINWEIS").isChecked());
                EXPECT_FALSE(box(d, "CHKHINWEIS").isEnabled());
            }
            button(d, "PSHOK").click();
            EXPECT_TRUE(d.isEnded());
        });
        EXPECT_EQ(stored(), c.after);
        EXPECT_EQ(fs::exists(weekday("1Montag", "Prov")) && fs::exists(weekday("7Sonntag", "Prov")),
                  c.foldersMade);
        // Opened again, the dialog shows what OK wrote.
        withDialog(script, [&](schema::DLGBACKUP& d) {
            EXPECT_EQ(box(d, "CHKAUTO").isChecked(), c.after.autoValue == "JA");
            EXPECT_EQ(box(d, "CHKHINWEIS").isChecked(), c.after.hinweis == "JA");
            EXPECT_EQ(text(d, "SLEVERZEICHNIS"), c.after.folder);
        });
    }
}

TEST_F(BackupDialog, CancelWritesNothingAndAMissingFolderResetsTheSettings) {
    store({"NEIN", "JA", folder() + "fehlt/"});
    const Settings before = stored();
    gui::test::ModalScript script;
    withDialog(script, [&](schema::DLGBACKUP& d) {
        EXPECT_FALSE(button(d, "PSHBACKUP").isEnabled());  // the stored folder is gone
        script.expectBox(gui::BoxAnswer::Ok, "Sicherungsverzeichnis");
        button(d, "PSHOK").click();
        EXPECT_FALSE(d.isEnded());
        EXPECT_EQ(script.shown().back().text,
                  "Sie haben kein gültiges Sicherungsverzeichnis ausgewählt!\r\nEine "
                  "Datensicherung kann nicht durchgeführt werden.\r\nEs werden die "
                  "Standardeinstellungen gesetzt!");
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
        for (int c = 0; c < model->columnCount(); ++c)
            headers +=
                (c > 0 ? "|" : "") +
                model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
        EXPECT_EQ(headers, "Datum|Zeit|Meldung|Größe");
    });
}

// The log's messages are read whole beside the day and the time, the longest one a start writes
// after it finished a killed restore included: the message column is as wide as that message
// needs and lies inside the grid's view.
TEST_F(BackupDialog, TheLongestLogMessageIsReadWhole) {
    writeSmallData();
    dbf::DbServer& entries = log();
    ASSERT_TRUE(entries.append());
    entries.fieldPut("LfdNr", rt::Value(1));
    entries.fieldPut("Datum", rt::Value(rt::today()));
    entries.fieldPut("Zeit", rt::Value(std::string("14:05:09 Uhr")));
    entries.fieldPut("Zurueck", rt::Value(true));
    entries.fieldPut("Meldung", rt::Value(std::string(fw::kRestoreLogFinishedAtStart)));
    entries.commit();
    gui::test::ModalScript script;
    withDialog(script, [&](schema::DLGBACKUP& d) {
        QTableView* view = grid(d).view();
        ASSERT_EQ(grid(d).rowCount(), 1);
        EXPECT_EQ(grid(d).cellText(1, 3), std::string(fw::kRestoreLogFinishedAtStart));
        const int needed = gui::cellWidth(
            *view, QString::fromStdString(std::string(fw::kRestoreLogFinishedAtStart)));
        EXPECT_GE(view->columnWidth(2), needed);
        EXPECT_LE(view->columnViewportPosition(2) + needed, view->viewport()->width());
        EXPECT_TRUE(testsupport::screenshot(d, "backup_dialog_log"));
    });
}

TEST_F(BackupDialog, ChoosingAFolderShowsTheSpaceAndRefusesADriveTooSmall) {
    writeSmallData();
    const std::uint64_t needed = schema::SPEICHERBEDARF(ctx());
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

        setFreeKilobytes(needed);
        script.expectFolder(backupFolder()).expectBox(gui::BoxAnswer::Ok, "Hinweis");
        button(d, "PSHVERZEICHNIS").click();
        EXPECT_EQ(script.shown().back().text,
                  "Der ausgewählte Datenträger verfügt nicht über die\r\nfür die "
                  "Datensicherung notwendige Speicherkapazität!\r\nBitte wählen Sie einen "
                  "anderen Datenträger, damit\r\neine Datensicherung durchgeführt werden kann.");
        EXPECT_EQ(text(d, "SLEVERZEICHNIS"), "");
        EXPECT_EQ(d.backupFolder(), "");
        EXPECT_EQ(text(d, "TXTFREI"), schema::KBGROESSE(needed));
    });
}

TEST_F(BackupDialog, BackUpThenRestoreFromTheLogAfterTheQuestion) {
    writeSmallData();
    store({"NEIN", "NEIN", folder()});
    const std::map<std::string, std::string> original = tableFiles();
    gui::test::ModalScript script;
    withDialog(script, [&](schema::DLGBACKUP& d) {
        // Back up: the weekday folders are made, the log grid shows the entry.
        script.expectBox(gui::BoxAnswer::Ok, "Sicherungshinweis");
        button(d, "PSHBACKUP").click();
        EXPECT_EQ(script.shown().back().text, "Die Datensicherung wurde erfolgreich durchgeführt!");
        EXPECT_TRUE(fs::exists(weekday("7Sonntag", "Prov")));
        ASSERT_EQ(grid(d).rowCount(), 1);
        EXPECT_EQ(grid(d).cellText(1, 3), "Backup der Daten wurde erfolgreich durchgeführt");
        EXPECT_TRUE(grid(d).rowBackground(1) == std::nullopt);  // odd rows are not shaded

        // The data change; selecting the backup entry offers the restore.
        buildtest::writeTable(program("Vertrag.dbf"), {{"NAME", 'C', 20, 0}},
                              {{{{"NAME", "neu"}}}});
        const std::map<std::string, std::string> changed = tableFiles();
        select(d, 1);
        EXPECT_TRUE(button(d, "PSHRESTORE").isEnabled());
        EXPECT_TRUE(testsupport::screenshot(d, "backup_dialog"));

        // No: nothing happens.
        script.expectBox(gui::BoxAnswer::No, "Datenwiederherstellung");
        button(d, "PSHRESTORE").click();
        EXPECT_EQ(script.shown().back().boxKind, gui::BoxKind::Question);
        EXPECT_EQ(script.shown().back().text,
                  "Sollen die Daten der Datensicherung vom 11.03.2024 (Montag) wiederhergestellt "
                  "werden?\r\nAlle seitdem erfassten und geänderten Daten gehen dabei verloren.");
        EXPECT_EQ(differences(tableFiles(), changed), "");
        EXPECT_EQ(grid(d).rowCount(), 1);

        // A double click on the backup entry asks as well; Yes restores.
        script.expectBox(gui::BoxAnswer::Yes, "Datenwiederherstellung")
            .expectBox(gui::BoxAnswer::Ok, "Sicherungshinweis");
        doubleClick(d, 1);
        EXPECT_EQ(script.shown().back().text,
                  "Die Datenwiederherstellung wurde erfolgreich durchgeführt!");
        ASSERT_EQ(grid(d).rowCount(), 2);
        EXPECT_EQ(grid(d).cellText(2, 3), "Daten erfolgreich wiederhergestellt");
        EXPECT_TRUE(grid(d).rowBackground(2).has_value());  // every second entry is shaded

        // The restore entry offers no restore.
        select(d, 2);
        EXPECT_FALSE(button(d, "PSHRESTORE").isEnabled());
        script.expectBox(gui::BoxAnswer::Ok, "Hinweis");
        doubleClick(d, 2);
        EXPECT_EQ(script.shown().back().text, "Bitte wählen Sie einen Eintrag mit Datensicherung.");
        select(d, 1);
        EXPECT_TRUE(button(d, "PSHRESTORE").isEnabled());
    });
    std::map<std::string, std::string> now = tableFiles();
    for (const auto& [file, bytes] : original) EXPECT_EQ(now[file], bytes) << file;
}

// A new computer's log holds no backup: the grey button says what to do until a backup folder
// is chosen; then the clerk picks the weekday folder there that another computer wrote, and once
// asked, its data come back.
TEST_F(BackupDialog, ANewComputerRestoresTheWeekdayFolderTheClerkPicks) {
    writeSmallData();
    store({"NEIN", "NEIN", folder()});
    const std::map<std::string, std::string> original = tableFiles();
    {
        gui::test::ModalScript script;
        withDialog(script, [&](schema::DLGBACKUP& d) { backUp(script, d); });
    }
    // The new computer: its own log, nothing of the old one's, and its data changed.
    for (const char* name : {"Backup.dbf", "Backup.ntx"}) fs::remove(program(name));
    buildtest::writeTable(program("Vertrag.dbf"), {{"NAME", 'C', 20, 0}}, {{{{"NAME", "neu"}}}});
    const std::map<std::string, std::string> changed = tableFiles();
    store({"NEIN", "NEIN", ""});
    gui::test::ModalScript script;
    withDialog(script, [&](schema::DLGBACKUP& d) {
        // The grey buttons say why where the clerk clicks them, and what to do.
        EXPECT_FALSE(button(d, "PSHRESTORE").isEnabled());
        const std::size_t shownBefore = script.shown().size();
        script.expectBox(gui::BoxAnswer::Ok, "Auf einem neuen Rechner");
        QTest::mouseClick(button(d, "PSHRESTORE").widget(), Qt::LeftButton);
        EXPECT_FALSE(button(d, "PSHBACKUP").isEnabled());
        script.expectBox(gui::BoxAnswer::Ok, "ein gültiges Sicherungsverzeichnis");
        QTest::mouseClick(button(d, "PSHBACKUP").widget(), Qt::LeftButton);
        ASSERT_EQ(script.shown().size(), shownBefore + 2)
            << "a click on a grey button told nothing";
        EXPECT_EQ(script.shown().back().title, "Hinweis");
        d.control("SLEVERZEICHNIS")->setText(folder());
        d.runCommand("REFRESHBACKUPDATEN");
        ASSERT_TRUE(button(d, "PSHRESTORE").isEnabled());
        EXPECT_EQ(button(d, "PSHRESTORE").toolTip(), "") << "the reason went with the grey";

        // A folder that is no weekday folder of it is told; "Nein" to the question changes
        // nothing.
        script.expectFolder(folder()).expectBox(gui::BoxAnswer::Ok, "kein Wochentagsordner");
        button(d, "PSHRESTORE").click();
        script.expectFolder(weekday("1Montag"))
            .expectBox(gui::BoxAnswer::No, "Sicherung „1Montag“ aus dem Sicherungsverzeichnis");
        button(d, "PSHRESTORE").click();
        EXPECT_EQ(differences(tableFiles(), changed), "");
        script.expectFolder(weekday("1Montag"))
            .expectBox(gui::BoxAnswer::Yes, "Sicherung „1Montag“")
            .expectBox(gui::BoxAnswer::Ok, "Sicherungshinweis");
        button(d, "PSHRESTORE").click();
        EXPECT_EQ(script.shown().back().text,
                  "Die Datenwiederherstellung wurde erfolgreich durchgeführt!");
    });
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
        const std::map<std::string, std::string> changed = tableFiles();

        // Another window of this program (or another program) still has the table open.
        dbf::DbServer held;
        ASSERT_TRUE(held.open(program("Vertrag.dbf")));
        const std::string text = failedRestoreOfTheFirstEntry(script, d);
        EXPECT_NE(text.find("Datei: " + program("Vertrag.dbf")), std::string::npos) << text;
        EXPECT_NE(
            text.find("Grund: Die Datei wird von einem anderen Programm oder Fenster benutzt."),
            std::string::npos)
            << text;
        held.close();
        EXPECT_EQ(differences(tableFiles(), changed), "");
    });
}

// Every file below the folder with its bytes, hidden ones included; the log (which records
// every attempt) left out.
std::map<std::string, std::string> everyFileBelow(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory()) {
            files[entry.path().string() + "/"] = "";
        } else if (name != "Backup.dbf" && name != "Backup.ntx") {
            files[entry.path().string()] = buildtest::bytesOf(entry.path().string());
        }
    }
    return files;
}

// A backup that names a file out of the data folders, or whose table is damaged, is refused
// whole through the clerk's road (the dialog, its question, its outcome box): the message names
// the file of the backup and why, and the live folders, and the file outside them, are byte for
// byte as before.
TEST_F(BackupDialog, AForeignOrDamagedBackupIsRefusedWholeNamingTheFile) {
    writeSmallData();
    writeDeclared(address("Adressen.dbf"), {{{{"Nname", "Huber"}, {"Memo", "Kunde seit 1998"}}},
                                            {{{"Nname", "Roth"}, {"Memo", "Police folgt"}}}});
    const testsupport::ScratchFolder outside("outside");
    const std::string victim = outside.string() + "/Opfer.txt";
    buildtest::writeBytes(victim, "vorher");
    const std::string day = weekday("1Montag");
    struct Case {
        const char* what;
        std::string file;  // the backup's file the message names
        const char* reason;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"a document no register names", day + "/Ablage" + victim,
         "Kein Register der Sicherung nennt dieses Dokument",
         [&] { buildtest::writeBytes(day + "/Ablage" + victim, "fremd"); }},
        {"a table cut short", day + "/Adressdaten/Adressen.dbf",
         "Die Tabelle ist kürzer, als ihr Dateikopf angibt: 8.190 von ",
         [&] { fs::resize_file(day + "/Adressdaten/Adressen.dbf", 8190); }},
        {"a memo file missing", day + "/Adressdaten/Adressen.dbt",
         "Die Memodatei der Tabelle fehlt.",
         [&] { fs::remove(day + "/Adressdaten/Adressen.dbt"); }},
        {"a memo cut off", day + "/Adressdaten/Adressen.dbt",
         "Der Memotext von Datensatz 1, Feld MEMO, fehlt oder ist beschädigt.",
         [&] { fs::resize_file(day + "/Adressdaten/Adressen.dbt", 512); }},
        {"a damaged header", day + "/Schaden.dbf", "ihr Dateikopf ist beschädigt",
         [&] {
             std::fstream header(day + "/Schaden.dbf",
                                 std::ios::in | std::ios::out | std::ios::binary);
             header.put('X');
         }},
        {"a field of another type", day + "/Vertrag.dbf",
         "Das Feld VERSSPARTE hat den Typ N statt C.",
         [&] {
             std::vector<dbf::FieldSpec> fields =
                 buildtest::specsOf(schema::declaredTable("Vertrag.dbf"));
             for (dbf::FieldSpec& field : fields)
                 if (field.name == "Verssparte") field = {"Verssparte", 'N', 10, 0};
             buildtest::writeTable(day + "/Vertrag.dbf", fields, {{{{"Verssparte", "7"}}}});
         }},
    };
    store({"NEIN", "NEIN", folder()});
    const buildtest::Scratch pristine;
    gui::test::ModalScript script;
    withDialog(script, [&](schema::DLGBACKUP& d) {
        backUp(script, d);
        ASSERT_EQ(script.shown().back().text, "Die Datensicherung wurde erfolgreich durchgeführt!");
        fs::copy(day, pristine.path(), fs::copy_options::recursive);
        // The live office changes after the backup: nothing of the refused one may reach it.
        writeDeclared(program("Vertrag.dbf"), {{{{"Verssparte", "neu"}}}});
        const std::map<std::string, std::string> live = everyFileBelow(programFolder());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            fs::remove_all(day);
            fs::copy(pristine.path(), day, fs::copy_options::recursive);
            c.damage();
            const std::string text = failedRestoreOfTheFirstEntry(script, d);
            EXPECT_NE(text.find("Datei: " + c.file + "\r\n"), std::string::npos) << text;
            EXPECT_NE(text.find(c.reason), std::string::npos) << text;
            EXPECT_EQ(differences(everyFileBelow(programFolder()), live), "");
            EXPECT_EQ(buildtest::listing(outside.string()), "Opfer.txt");
            EXPECT_EQ(buildtest::bytesOf(victim), "vorher");
        }
    });
}

// A backup folder inside the data would carry every earlier backup into the next one: it is
// not taken when chosen, and a backup or restore into or from it is refused with a word.
TEST_F(BackupDialog, ABackupFolderInsideTheDataIsRefused) {
    writeSmallData();
    const std::string inside = program("Texte/bk");
    fs::create_directories(inside + "/1Montag/Prov");
    const std::string word =
        "Das Sicherungsverzeichnis liegt im Datenverzeichnis des Programms.\r\nEine Sicherung "
        "dort enthielte jede frühere Sicherung noch einmal.\r\nBitte wählen Sie ein Verzeichnis "
        "außerhalb der Daten, am besten auf einem anderen Datenträger.";
    gui::test::ModalScript script;
    withDialog(script, [&](schema::DLGBACKUP& d) {
        script.expectFolder(inside).expectBox(gui::BoxAnswer::Ok, "Sicherungsverzeichnis");
        button(d, "PSHVERZEICHNIS").click();
        EXPECT_EQ(script.shown().back().text, word);
        EXPECT_EQ(text(d, "SLEVERZEICHNIS"), "");
        EXPECT_FALSE(button(d, "PSHBACKUP").isEnabled());
    });
    // A folder stored before (by hand, or by an older version), at the program's end or from
    // the dialog: the backup is refused before anything is written or logged.
    const std::size_t entries = logRecords().size();
    script.expectBox(gui::BoxAnswer::Ok, "Sicherungsverzeichnis");
    EXPECT_FALSE(schema::DATENBACKUP(ctx(), &main_, log(), inside + "/"));
    EXPECT_EQ(script.shown().back().text, word);
    EXPECT_EQ(buildtest::listing(inside + "/1Montag"), "Prov");
    std::string why;
    EXPECT_FALSE(schema::DATENRESTORE(ctx(), &main_, log(), inside + "/", rt::today(), &why));
    EXPECT_EQ(why, word);
    EXPECT_EQ(logRecords().size(), entries);
}

TEST_F(BackupDialog, RestoreIsRefusedWhileOtherCopiesRunOrWithoutAFolder) {
    writeSmallData();
    store({"NEIN", "NEIN", folder()});
    gui::test::ModalScript script;
    withDialog(script, [&](schema::DLGBACKUP& d) {
        backUp(script, d);
        select(d, 1);

        reorgtest::writeUserCounter(ctx().data, "2");
        script.expectBox(gui::BoxAnswer::Ok, "Hinweis");
        button(d, "PSHRESTORE").click();
        EXPECT_EQ(script.shown().back().text,
                  "Bei einer Datenwiederherstellung dürfen keine weiteren\r\nBenutzer an "
                  "anderen Rechnern in Tarvik angemeldet sein.");

        reorgtest::writeUserCounter(ctx().data, "1");
        fs::remove_all(backupFolder() + "/1Montag");
        fs::remove_all(backupFolder());
        script.expectBox(gui::BoxAnswer::Ok, "Sicherungsverzeichnis");
        button(d, "PSHRESTORE").click();
        EXPECT_EQ(script.shown().back().text,
                  "Sie haben kein gültiges Sicherungsverzeichnis ausgewählt!\r\nEine "
                  "Datenwiederherstellung kann nicht durchgeführt werden.");
        EXPECT_EQ(text(d, "SLEVERZEICHNIS"), "");
    });
    EXPECT_EQ(logRecords().size(), 1u);
}

}  // namespace
