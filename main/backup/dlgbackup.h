#pragma once
// DLGBACKUP ("Tarvik-Datensicherung"): the backup settings in Backup.ini, the space needed and
// free, the log of the last seven days in a grid, and the buttons that back up or restore.
//
//   schema::DLGBACKUP dialog(mainWindow, backupContext);
//   dialog.show();   // modal
//
// Settings ([Sicherung] Auto, [Erinnerung] Hinweis, [Backupverzeichnis] Backup) change only
// through OK; the two check boxes exclude each other. The backup folder is kept as the folder
// field shows it: the chosen folder with a closing "/"; a folder inside the data, or one that
// holds a data folder, is refused with a note and not taken. "Daten sichern" and OK (with a box
// ticked) create the seven weekday folders with their "Prov" sub-folders.
//
// A restore starts from the button (offered while the entry under the grid's cursor is a
// backup) or a double click on a backup entry of the log. On a computer whose log holds no
// backup yet (a new installation) the button is offered once a backup folder is chosen: the
// clerk picks the weekday folder there whose backup comes back, as another computer wrote it;
// without a folder the grey button says so in its tooltip. Before it
// replaces anything it asks whether the data of that day shall really come back (the program
// used to restore at once); DATENRESTORE then runs the guard, asks about documents it would
// place outside the data folders, restores all or nothing and rebuilds the indexes. The outcome
// box names what failed, and after a restore what was left out.

#include <memory>
#include <optional>
#include <string>

#include "framework/inifile.h"
#include "main/backup/backuprestore.h"
#include "platform/grid/browser.h"
#include "platform/gui/dialogwindow.h"

namespace dbf {
class DbServer;
}
namespace fw {
class MLGRADIENTTITEL;
class SLESELECTION0;
}  // namespace fw
namespace gui {
class CheckBox;
class FixedText;
class PushButton;
}  // namespace gui

namespace schema {

// The layout: form "dlgBackup_vo", 504 x 243 dialog units.
class DLGBACKUP_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGBACKUP_VO(gui::Window* owner);

protected:
    fw::MLGRADIENTTITEL* ccBackup_;  // 100 CCBACKUP
    grid::Browser* bbBackup_;        // 103 BBBACKUP
    gui::CheckBox* chkAuto_;         // 105 CHKAUTO
    gui::CheckBox* chkHinweis_;      // 107 CHKHINWEIS
    gui::FixedText* txtHinweis_;     // 108 TXTHINWEIS
    gui::PushButton* pshBackup_;     // 115 PSHBACKUP
    gui::PushButton* pshRestore_;    // 116 PSHRESTORE
    fw::SLESELECTION0* sleFolder_;   // 113 SLEVERZEICHNIS
    gui::FixedText* txtFrei_;        // 119 TXTFREI
    gui::FixedText* txtBedarf_;      // 120 TXTBEDARF
};

class DLGBACKUP : public DLGBACKUP_VO, public grid::BrowserOwner {
    TARVIK_COMMANDS
public:
    // INIT: builds the form, opens the log (Backup.dbf with Backup.ntx), reads the settings,
    // shows the space and binds the grid to the log.
    DLGBACKUP(gui::Window* owner, const BackupContext& ctx);
    ~DLGBACKUP() override;

    void PSHOK();
    void PSHABBRECHEN();
    void PSHVERZEICHNIS();
    void PSHBACKUP();
    void PSHRESTORE();
    void EINSTELLUNGENLESEN();
    void EINSTELLUNGENSCHREIBEN();
    // Shows the space needed and free; clears a folder whose drive is too small (with a note).
    void REFRESHSPEICHERANZEIGE();
    // The runs call it when they changed the log.
    void REFRESHBACKUPDATEN();

    void BUTTONCLICK(const gui::ControlEvent& event) override;
    void CELLSELECT(const grid::BrowserEvent& event) override;
    void CELLDOUBLECLICK(const grid::BrowserEvent& event) override;
    // DESTROY: releases the grid's binding and closes the log.
    void destroy() override;

    // The backup folder as the dialog holds it now.
    const std::string& backupFolder() const { return folder_; }
    dbf::DbServer* logServer() const { return log_.get(); }

private:
    // The folder of the folder field, when it names an existing folder; else the message of
    // that kind, the field emptied and both boxes unticked, and nothing.
    bool folderFieldValid(std::string_view messageText);
    // The weekday folders made in the folder, once the clerk chose or confirms it here; false
    // when the clerk declines it.
    bool prepareWeekdayFolders();
    // The log entry under the grid's cursor is a backup (not a restore).
    bool onBackupEntry();
    // The log holds a backup at all (read through a server of its own, the grid stays put).
    bool backupLogged() const;
    // A new installation's restore: the day of the weekday folder the clerk picks in the backup
    // folder, once asked whether its data shall come back; nothing when the clerk cancels or
    // picks no weekday folder of it (told so).
    std::optional<rt::Date> pickWeekdayBackup();
    // "Gesicherte Daten wiederherstellen" is offered for a backup entry while the folder is
    // valid. Set when the grid is filled or refreshed, since the grid reports no selection of
    // the row that is current already (a log whose current entry is a backup could otherwise
    // not be restored by the button); from then on it follows the user's selection.
    void followCurrentEntry();

    BackupContext ctx_;
    std::unique_ptr<dbf::DbServer> log_;
    fw::INIFILE settings_;
    std::string folder_;
};

}  // namespace schema
