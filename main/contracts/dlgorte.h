#pragma once
// DLGORTE: "Orte / Sachen / KFZ-Kennzeichen", the further places, things or number plates of
// one contract (Vertrago.dbf), opened from the general contract page. Ends with 2 when the
// contract has further places afterwards, else with 1.
//
// The dialog edits the contract's rows in memory and writes the changes back when it closes,
// by "Schließen" and equally by the close box or Escape: changed texts into their rows, deleted
// entries deleted, new entries appended. Until then the table keeps every row as it was, so
// nothing is lost on any way out; no scratch file is shared with other workstations.
//
// The edit always shows the entry it is stored into: choosing another entry in the grid first
// stores the edit into the entry shown, then shows the chosen one. An entry whose text holds a
// character no table holds is not left (the grid goes back to it) and not written back: the
// dialog says so and stays open, so that no place is written without its text.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"
#include "platform/grid/browser.h"

namespace dbf {
class DbServer;
}  // namespace dbf

namespace grid {
class ArrayServer;
}  // namespace grid

namespace contracts {

// The layout: form "dlgOrte_vo".
class DLGORTE_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGORTE_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGORTE : public DLGORTE_VO, public grid::BrowserOwner {
    TARVIK_COMMANDS
public:
    // contracts: positioned on the contract row; places: the general page's Vertrago.dbf
    // server, which keeps the restriction to the contract's rows afterwards. Shown modally by
    // the caller.
    DLGORTE(gui::Window* owner, dbf::DbServer& contracts, dbf::DbServer& places);
    ~DLGORTE() override;

    void PSHNEU();
    void PSHLOESCHEN();
    void PSHOK();
    // The edit <- the text of the current entry / the edit's text -> the current entry.
    void PSHEINLESEN();
    void PSHSPEICHERN();

    void CELLSELECT(const grid::BrowserEvent& event) override;
    // The grid shows the text as it is typed.
    void EDITCHANGE(const gui::ControlEvent& event) override;
    // The close box and Escape write back as "Schließen" does.
    bool QUERYCLOSE(const gui::Event& event) override;

    // The entries not deleted.
    int entries();

private:
    // Writes the changes into the places table; returns the number of the contract's places.
    int writeBack();
    // Writes back and ends the dialog; false (nothing written) when the shown entry is refused.
    bool finish();
    // Whether the table takes the text of the entry shown: a character no table holds is said
    // by name and the clerk stays in the edit, before the entry is left or written back.
    bool acceptShown();

    dbf::DbServer& contracts_;
    dbf::DbServer& places_;
    std::string addressNumber_;
    std::string line_;
    double contractNumber_ = 0;
    std::unique_ptr<grid::ArrayServer> rows_;
    // Per entry (array row - 1): the record of Vertrago.dbf it came from (0: new) and its text
    // as read.
    std::vector<std::uint32_t> origin_;
    std::vector<std::string> readText_;
    std::uint32_t shown_ = 0;  // the entry the edit shows (0: none)
    grid::Browser* browser_ = nullptr;
    bool finished_ = false;
};

}  // namespace contracts
