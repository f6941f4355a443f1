#pragma once
// DTASTAMMKONTO ("Stammdaten [Konten]"): the firm's bank accounts of ProvKto.dbf in name order,
// and DLGSTAMMKONTO, the dialog of one account.
//
// The window keeps the account table open (shared, both indexes, name order) while it lives.
// "&Neu", "&Bearbeiten" (also a double click) and "&Löschen" need the rights FN, FW and FD of
// STAMMKONTO. An account is locked before it is edited or deleted; one locked by another user is
// reported and left alone. The main window's status bar shows who created and last changed the
// current account.
//
// The dialog refuses an empty account name (the vouchers name their account by it) and a text
// holding a character no table holds, before anything is written; "&OK"
// writes the account at once (accountrules.h; a refused lock is reported and the dialog stays)
// and ends with 1, "&Abbrechen" writes nothing and
// ends with 2; both refresh the window's grid.

#include <memory>
#include <string>
#include <vector>

#include "framework/commission/dtawindow.h"
#include "platform/grid/browser.h"
#include "platform/gui/commandtable.h"
#include "platform/gui/dialogwindow.h"

namespace dbf {
class DbServer;
}

namespace prov {

class DTASTAMMKONTO_VO : public fwc::DTAWINDOW {
    TARVIK_COMMANDS
public:
    explicit DTASTAMMKONTO_VO(gui::Window* owner);
};

class DTASTAMMKONTO : public DTASTAMMKONTO_VO, public grid::BrowserOwner {
    TARVIK_COMMANDS
public:
    // dataFolder: where ProvKto.dbf lies (created when missing).
    DTASTAMMKONTO(gui::Window* owner, std::string dataFolder);
    ~DTASTAMMKONTO() override;

    void PSHOK();
    void PSHABBRECHEN();
    void PSHKONTONEU();
    void PSHKONTOBEARBEITEN();
    void PSHKONTOLOESCHEN();
    void CELLDOUBLECLICK(const grid::BrowserEvent& event) override;
    void CELLSELECT(const grid::BrowserEvent& event) override;
    void CLOSE(const gui::Event& event) override;

    void KONTENANZEIGEN();
    void REFRESHBROWSER();
    void REFRESHSTATUSBAR();
    // "&Bearbeiten" and "&Löschen" only while there is an account, "&Neu" only with the table.
    void ENABLEBUTTONS();
    void DESTRUCT();

    // Whether ProvKto.dbf could be opened; without it the window says so and is not shown.
    bool opened() const { return accounts_ != nullptr; }
    grid::Browser* BBKONTEN() const;
    dbf::DbServer* accounts() const { return accounts_.get(); }
    const std::string& statusText() const { return statusText_; }

private:
    // Locks the current account; says so (with the action's text) and answers false when
    // another user holds it.
    bool lockCurrent(const char* refusal);

    std::string dataFolder_;
    std::unique_ptr<dbf::DbServer> accounts_;
    std::string statusText_;
};

class DLGSTAMMKONTO_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGSTAMMKONTO_VO(gui::Window* owner);
};

class DLGSTAMMKONTO : public DLGSTAMMKONTO_VO {
    TARVIK_COMMANDS
public:
    enum class Mode { NEU, BEARBEITEN };

    // owner: the accounts window, told REFRESHBROWSER when a button ends the dialog; accounts:
    // its open table, standing on the account to edit in mode BEARBEITEN.
    DLGSTAMMKONTO(gui::Window* owner, dbf::DbServer& accounts, Mode mode);
    ~DLGSTAMMKONTO() override;

    void PSHOK();
    void PSHABBRECHEN();
    void KONTOEINLESEN();
    // False when the account could not be written (another user keeps the table locked).
    bool KONTOSPEICHERN();
    void DESTRUCT();

    Mode mode() const { return mode_; }

private:
    void finish(int result);

    Mode mode_;
    dbf::DbServer* accounts_;
    // The accounts that stayed main accounts at the last save (held by another user).
    std::vector<std::string> stillMain_;
};

}  // namespace prov
