#pragma once
// DTASTAMMVERMITTLER: the commission agreement of every broker ("Vermittlerstammdaten
// Provisionsvereinbarungen"), opened by the main window after the view right of STAMMVERMITT
// and an exclusive test open of ProvSV.dbf.
//
// The window keeps ProvSV.dbf open (shared) while it lives, so that the main window's test
// open fails for every other user. It merges the stored agreements with every broker of the
// main program's Vermitt.dbf (number and name) into a row set that the grid edits in memory;
// "&OK" writes what the user changed, row by row under record locks, so that a settlement
// booked meanwhile keeps its reserve account (brokerrules.h); "&Abbrechen" and the close box
// leave the table as it was. Without Vermitt.dbf the stored agreements are shown, with a word.
//
// Choosing a scheme in the grid's combo box switches the status: any "Schema n" on, the blank
// entry off; a click, the space bar or a double click on the status ticks it too. The grid is
// editable only with the change right FW of STAMMVERMITT; the reserve account column only for
// the administrator. Numbers that do not fit their column are refused.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/commission/dtawindow.h"
#include "commission/masterdata/brokerrules.h"
#include "framework/commission/layouttable.h"
#include "platform/grid/arrayserver.h"
#include "platform/grid/browser.h"

namespace dbf {
class DbServer;
}
namespace grid {
class Browser;
}

namespace prov {

class DTASTAMMVERMITTLER_VO : public fwc::DTAWINDOW {
    TARVIK_COMMANDS
public:
    explicit DTASTAMMVERMITTLER_VO(gui::Window* owner);
};

class DTASTAMMVERMITTLER : public DTASTAMMVERMITTLER_VO, public grid::BrowserOwner {
    TARVIK_COMMANDS
public:
    // programFolder: where Vermitt.dbf lies; the agreements are in its "Prov/".
    DTASTAMMVERMITTLER(gui::Window* owner, std::string programFolder);
    ~DTASTAMMVERMITTLER() override;

    void PSHOK();
    void PSHABBRECHEN();
    void CLOSE(const gui::Event& event) override;
    void DESTRUCT();
    // The re-layout of the controls on every change of the window's size.
    void RESIZE(const gui::ResizeEvent& event) override;
    // Orders the row set by the expression ("Server:Vermittler") and goes to its first row.
    void SORTIERUNG(std::string_view expression);
    // The status icon of the row set's current row.
    std::string SHOWICON() const;
    void EINLESENVERMITTLER();
    void AUSGABEVERMITTLER();
    // Writes the changed rows into ProvSV.dbf; false (after a message) when a row could not be
    // written, which the next "&OK" tries again. Nothing is written when the table could not be
    // read at opening.
    bool SPEICHERN();
    // A double click on the status ticks or clears it.
    void CELLDOUBLECLICK(const grid::BrowserEvent& event) override;
    // Ticks or clears the status of the current row (with the change right).
    void toggleStatus();
    // The scheme cell of the current row was set to the text.
    void CELLEDIT(std::string_view text);

    // Whether the stored agreements could be read; without them the window says so and is
    // not shown.
    bool opened() const { return loaded_; }
    grid::Browser* BBVERMITTLER() const;
    grid::ArrayServer* rowSet() const { return rows_.get(); }
    dbf::DbServer* agreements() const { return agreements_.get(); }
    const std::vector<std::string>& TYPELIST() const;
    const fwc::LAYOUTTABLE& layoutTable() const { return layout_; }

private:
    bool mayChange() const;

    std::string programFolder_;
    std::string dataFolder_;
    std::unique_ptr<dbf::DbServer> agreements_;
    std::unique_ptr<grid::ArrayServer> rows_;
    // Per row of the row set: where it is stored and what was read.
    std::vector<BrokerRecord> records_;
    fwc::LAYOUTTABLE layout_;
    // The stored agreements were read: only then may "&OK" rewrite the table.
    bool loaded_ = false;
};

}  // namespace prov
