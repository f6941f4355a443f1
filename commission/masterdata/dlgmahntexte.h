#pragma once
// DLGMAHNTEXTE ("Stammdaten [Erinnerungstexte]"): one reminder text of ProvMtxt.dbf, a short
// name and a free text, created (NEU) or edited (BEARBEITEN) over the caller's open server.
//
// "&OK" refuses a name of blanks, otherwise writes the row (a new row is appended) with the
// name and the text without trailing blanks and the change stamps, and ends with 1; a row that
// cannot be written (held by another user, a failed write) is said and the dialog stays with
// what was typed;
// "&Abbrechen" writes nothing and ends with 2. Locking the row to be edited is the caller's.
// No command of the program opens the dialog yet; it is registered by name for the list of
// reminder texts that will.

#include "platform/gui/commandtable.h"
#include "platform/gui/dialogwindow.h"

namespace dbf {
class DbServer;
}

namespace prov {

class DLGMAHNTEXTE_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGMAHNTEXTE_VO(gui::Window* owner);
};

class DLGMAHNTEXTE : public DLGMAHNTEXTE_VO {
    TARVIK_COMMANDS
public:
    enum class Mode { NEU, BEARBEITEN };

    // texts: an open server on ProvMtxt.dbf, standing on the row to edit in mode BEARBEITEN;
    // the caller's, never closed here.
    DLGMAHNTEXTE(gui::Window* owner, dbf::DbServer& texts, Mode mode);
    ~DLGMAHNTEXTE() override;

    void PSHOK();
    void PSHABBRECHEN();
    void MAHNTEXTEINLESEN();
    // False when the row could not be written (nothing of it stays in the table).
    bool MAHNTEXTSPEICHERN();
    bool TEXTSPEICHERN();
    void DESTRUCT();

private:
    // Says which boxes another workstation had saved otherwise meanwhile (theirs stay).
    void tellChangedElsewhere();

    Mode mode_;
    dbf::DbServer* texts_;
    bool lockRefused_ = false;
};

}  // namespace prov
