#pragma once
// DLGDATENTABELLE: "Tabellenpflege der Auswahldaten", the one modeless dialog that maintains
// any of the twelve one-field lookup tables (field TABINHALT, one index each). The user lists
// the entries, adds, changes and deletes them; closing with OK tells the window that opened it
// to reload its pick list.
//
// The opener passes a key (any case) that names the table:
//   TITEL      TabTitel.DBF   TITELREFRESH       DECK       TabDeck.DBF    DECKREFRESH
//   URSPRUNG   TabUrsp.DBF    URSPRUNGREFRESH    SB         TabSB.DBF      SBREFRESH
//   KFZMARKE   TabHerst.DBF   HERSTELLERREFRESH  KFZ        TabKFZ.DBF     KFZREFRESH
//   RFORM      TabRForm.DBF   RECHTSFORMREFRESH  WKZ        TabWKZ.DBF     WKZREFRESH
//   VART       TabVArt.DBF    VARTREFRESH        MAILANREDE TabAnred.DBF   ANREDEREFRESH
//   FUNKTION   TabFunk.DBF    FUNKTIONREFRESH    MAILGRUSS  TabGruss.DBF   GRUSSREFRESH
// each opened shared with its index of the same name (".NTX"), the two mail tables in the
// mail-template folder, the others in the program folder. The refresh method is the owner's
// command of that name, run without arguments.
//
// States:
//   browsing  input field disabled, LNEU and LBEARBEITEN 0; OK sends the refresh method to the
//             owner and ends the dialog.
//   typing    after &Neu (LNEU 1) or &Bearbeiten (LBEARBEITEN 1), input field enabled and
//             held to the width of TABINHALT; OK with a non-blank text saves it (appended with
//             its text in one step when LNEU is 1, else written into the current entry) and
//             returns to browsing; OK with a blank text does nothing. A text the table cannot
//             hold (longer than the field, a character no table holds) is refused in words
//             before anything is written, and a save that fails (the table or entry held by
//             another user) leaves no row: both stay typing with the text.
// &Abbrechen ends the dialog without telling the owner. &Löschen asks first and never changes
// the mode.
//
// A key outside the twelve opens no table: the dialog shows an empty grid and its buttons for
// new, changed and deleted entries do nothing.

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "framework/tablefolders.h"
#include "platform/grid/browser.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

namespace dbf {
class DbServer;
}  // namespace dbf

namespace gui {
class FixedText;
class GroupBox;
class SingleLineEdit;
}  // namespace gui

namespace fw {

class MLTITEL;

// The layout: form "dlgDatenTabelle_vo", modeless, caption "Tabellenpflege der Auswahldaten".
class DLGDATENTABELLE_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGDATENTABELLE_VO(gui::Window* owner);
    ~DLGDATENTABELLE_VO() override;

    static const gui::FormSpec& form();

protected:
    MLTITEL* ccTabellenpflege_ = nullptr;
    gui::GroupBox* grpVorhandene_ = nullptr;
    grid::Browser* bBrowserTabelle_ = nullptr;
    gui::FixedText* txtEingabe_ = nullptr;
    gui::SingleLineEdit* sleEingabe_ = nullptr;
};

class DLGDATENTABELLE : public DLGDATENTABELLE_VO, public grid::BrowserOwner {
    TARVIK_COMMANDS
public:
    // Creates and prepares the dialog for the key's table; the opener then shows it.
    DLGDATENTABELLE(gui::Window* owner, std::string_view key, const TableFolders& folders = {});
    ~DLGDATENTABELLE() override;

    // "&Neu": typing a new entry; the input field keeps whatever it holds.
    void PSHNEU();
    // "&Bearbeiten" (and a double click on an entry): the current entry's text, trimmed, in the
    // input field for changing. Nothing on an empty table.
    void PSHBEARBEITEN();
    // "&Löschen": asks "Möchten Sie den Eintrag '…' löschen?" (Yes/No, No the default); Yes
    // deletes the entry. Nothing on an empty table.
    void PSHLOESCHEN();
    void PSHABBRECHEN();
    void PSHOK();
    void CELLDOUBLECLICK(const grid::BrowserEvent& event) override;
    // Closes the table, then ends the dialog as the platform does.
    void destroy() override;

    // --- the dialog's state -------------------------------------------------------------------
    const std::string& CTABELLE() const { return cTabelle_; }
    dbf::DbServer* OTABSERVER() const { return oTabServer_.get(); }
    grid::Browser* OBROWSER() const { return oBrowser_; }
    int LNEU() const { return lNeu_; }
    int LBEARBEITEN() const { return lBearbeiten_; }

    // What the dialog does for a key (compared after upper-casing); nullptr for a key outside
    // the twelve.
    struct LookupTable {
        const char* key;
        const char* file;
        bool mailFolder;
        const char* groupText;
        const char* labelText;
        const char* title;
        const char* refresh;
    };
    static const LookupTable* lookupTable(std::string_view key);
    static std::span<const LookupTable> lookupTables();

private:
    // The current entry, trimmed; nothing when the table stands on no entry.
    bool currentEntry(std::string& text) const;

    std::string cTabelle_;
    std::unique_ptr<dbf::DbServer> oTabServer_;
    grid::Browser* oBrowser_ = nullptr;
    int lNeu_ = 0;
    int lBearbeiten_ = 0;
};

}  // namespace fw
