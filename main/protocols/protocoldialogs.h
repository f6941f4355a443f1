#pragma once
// The small modal dialogs of the protocols:
// - DLGPROTOKOLLSELEKTION "Protokoll - Benutzerdefinierte Selektion": the thirteen contract
//   states taken into protocols, stored in a row of Selekt.dbf ("&Schließen" stores the ticks,
//   the three bulk buttons store at once, the close box stores nothing more);
// - DLGTEXTEDIT: edits one memo text block (TEXTn or, not general, TEXTIn) of a table row;
//   "Schließen" stores and closes, the close box stores nothing;
// - DLGARCHIVVERMITTNR: the broker number an archive is signed with; the close box cancels;
// - DLGARCHIVIERENOK: the confirmation after archiving, with the way into the archive (1).

#include <array>
#include <string>

#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

namespace dbf {
class DbServer;
}

namespace protocols {

// A yes/no question of the protocols (No the default button); true for Yes.
bool confirm(gui::Window* owner, const std::string& title, const std::string& text);

class DLGPROTOKOLLSELEKTION_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    DLGPROTOKOLLSELEKTION_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGPROTOKOLLSELEKTION : public DLGPROTOKOLLSELEKTION_VO {
    TARVIK_COMMANDS
public:
    // kind: "GesellVertrag", "VermittVertrag", "AdressVertrag" or "AdressProtokoll" (records 1
    // to 4); any other text leaves the table where it stands.
    DLGPROTOKOLLSELEKTION(gui::Window* owner, dbf::DbServer& selekt, const std::string& kind);

    void PSHOK();
    void PSHALLESETZEN();
    void PSHALLEAUFHEBEN();
    void PSHSTANDARD();
    void READSELEKTION();
    void WRITESELEKTION();

private:
    void tick(const std::array<bool, 13>& flags);
    dbf::DbServer& selekt_;
    std::string kind_;
};

class DLGTEXTEDIT_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGTEXTEDIT_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGTEXTEDIT : public DLGTEXTEDIT_VO {
    TARVIK_COMMANDS
public:
    // The table stands on the row to edit; block 1 to 8 (any other: nothing is edited).
    DLGTEXTEDIT(gui::Window* owner, dbf::DbServer& table, long block, bool general);
    void PSHOK();
    void PSHLOESCHEN();

private:
    dbf::DbServer& table_;
    long block_;
    bool general_;
};

class DLGARCHIVVERMITTNR : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGARCHIVVERMITTNR(gui::Window* owner);
    static const gui::FormSpec& form();
    void PSHOK();
    // The number chosen with "Weiter"; empty when the dialog was closed otherwise.
    const std::string& chosen() const { return chosen_; }

private:
    std::string chosen_;
};

class DLGARCHIVIERENOK : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    // message: the bold line ("Protokoll wurde archiviert !").
    explicit DLGARCHIVIERENOK(gui::Window* owner,
                              const std::string& message = "Protokoll wurde archiviert !");
    static const gui::FormSpec& form();
    void PSHOK();
    void PSHZEIGEN();
};

}  // namespace protocols
