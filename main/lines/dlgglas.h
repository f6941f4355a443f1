#pragma once
// DLGGLAS: "  Glasversicherung ", the line page of individual glass cover. It edits the
// contract's row in VGlas.dbf (kind of business, basis of calculation, glazing, exclusions,
// deductible, glass value and rate, net premium, glass price adjustment) and lists the
// contract's panes in VGlasP.dbf, which it adds, edits and deletes through the modeless
// position dialog DLGGLASPOS.
//
// The page opens both tables itself and finds its row by the contract number (index
// VGlas.ntx), appending a row with only V_NR when there is none. The row carries no key data
// of the contract, so the page takes no hand-over of insurer, policy number or person.
//
// Two modes follow the basis of calculation (see glasscover.h):
//   pane mode   "qm Scheibenfläche": the list and its buttons are open, value and rate closed;
//               the net premium is the total of the panes, taken at every rebuild of the list;
//   value mode  any other basis: the list is closed; leaving the rate edit sets the net
//               premium to value / 1000 * rate and writes it into the contract's NETTO.
// Pane rows are written by the position dialog and deleted by the page at once; the glass row
// is written and committed by PSHSPEICHERN (PSHOK does nothing else). The currency switch
// converts the glass row's and the panes' amounts and writes them together.
//
// The pane list and its position dialogs are a PositionList: the dialogs end with the page,
// without writing, before its pane table closes.
// Read-only (the contract is locked elsewhere): no row is appended and nothing is written.

#include <cstdint>
#include <vector>

#include "main/lines/linepage.h"
#include "main/lines/positionlist.h"
#include "platform/gui/derivedvalues.h"

namespace dbf {
class DbServer;
}

namespace lines {

// The layout: form "dlgGlas_vo", a page embedded in the contract dialog's tab control.
class DLGGLAS_VO : public LinePage {
    TARVIK_COMMANDS
public:
    explicit DLGGLAS_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGGLAS : public DLGGLAS_VO {
    TARVIK_COMMANDS
public:
    // The context's contract server stands on the contract row; the page opens its own tables
    // (the dialog's VGlas.dbf server is not used).
    explicit DLGGLAS(const contracts::LinePageContext& context);
    ~DLGGLAS() override;

    void PSHEINLESEN() override;
    void PSHSPEICHERN() override;
    // Saves; the page's tables stay open and the page stays (it is saved again when the
    // household page removed and added its tab).
    void PSHOK() override { PSHSPEICHERN(); }
    void PSHDEM2EUR() override;
    void PSHEUR2DEM() override;
    void BUILDLISTVIEWCOLUMNS();
    void BUILDLISTVIEWITEMS();
    void DELETELISTVIEWITEMS();
    void REFRESH();
    void PSHGLASPOSNEU();
    void PSHGLASPOSBEARBEITEN();
    void PSHGLASPOSLOESCHEN();

    void show(gui::ShowState state = gui::ShowState::Normal) override;
    void BUTTONCLICK(const gui::ControlEvent& event) override;
    void LISTBOXSELECT(const gui::ControlEvent& event) override;
    void LISTVIEWMOUSEBUTTONDOUBLECLICK(const gui::ListViewEvent& event) override;
    void EDITFOCUSCHANGE(const gui::FocusChangeEvent& event) override;

    bool paneMode() const;
    double netPremium() const { return netPremium_; }
    std::uint32_t glassRecord() const { return record_; }
    dbf::DbServer* panes() const { return panes_.table(); }

protected:
    void fillLists() override;
    void afterRead() override;
    void saveExtras() override;

private:
    void modeRule();
    void showPremium(double premium);
    // The premium of value mode, shown and written into the contract's NETTO.
    void premiumByValue();
    // The contract's pane rows with that running number.
    std::vector<std::uint32_t> paneRecords(double position);
    // The running number and kind of the selected pane; false (with the box) for none.
    bool selectedPane(double& position, std::string& kind);
    void openPane(std::uint32_t record, const char* mode);
    void convert(bool toEuro);
    bool onRow();

    // The premium of value mode and what it is worked out from.
    gui::DerivedValue premiumOfValue() const;

    PositionList panes_;
    std::uint32_t record_ = 0;
    double netPremium_ = 0;
    // The glass value and rate as last taken, to put back a change refused beside an unreadable
    // one.
    gui::DerivedInputs taken_;
};

}  // namespace lines
