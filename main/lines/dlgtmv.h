#pragma once
// DLGTMV: " Maschinenversicherung ", the line page of machinery contracts. It keeps no detail
// row: it lists the contract's machines (rows of VTMV.dbf) with three totals, edits the
// contract's machinery deductible, and on confirmation writes the deductible and the premium
// total into the contract row (SBTMV, NETTO). Machines are added and changed in the modeless
// position dialog DLGTVMASCH and deleted here, each written at once.
//
// The page keeps its machines as a PositionList: its own VTMV.dbf server, lent to the position
// dialogs it opened, which close (without writing) when the page is confirmed or goes away.

#include <memory>
#include <vector>

#include "main/contracts/linepages.h"
#include "main/lines/positionlist.h"
#include "platform/gui/form.h"
#include "platform/gui/unreadablefield.h"
#include "platform/gui/window.h"

namespace dbf {
class DbServer;
}

namespace lines {

class DLGTVMASCH;

// The layout: form "DLGTMV_VO".
class DLGTMV_VO : public gui::Window {
    TARVIK_COMMANDS
public:
    explicit DLGTMV_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class MachineryShowWatch;

class DLGTMV : public DLGTMV_VO, public contracts::LinePageSaveCheck {
    TARVIK_COMMANDS
public:
    explicit DLGTMV(const contracts::LinePageContext& context);
    ~DLGTMV() override;

    void BUILDLISTVIEWCOLUMNS();
    // Lists the contract's machines in the order they were appended and sums them up.
    void BUILDLISTVIEWITEMS();
    void DELETELISTVIEWITEMS();
    void REFRESH();
    // The page came into view: REFRESH.
    void SHOW();
    void PSHTMVNEU();
    void PSHTMVBEARBEITEN();
    void PSHTMVLOESCHEN();
    // SBTMV and NETTO into the contract row; the open position dialogs close.
    void PSHOK();
    // The premium total fits the contract's NETTO; else the user is told and the contract
    // is not saved (the dialog stays open).
    bool readyToSave() override;
    void PSHDEM2EUR();
    void PSHEUR2DEM();
    void LISTVIEWMOUSEBUTTONDOUBLECLICK(const gui::ListViewEvent& event) override;

    dbf::DbServer* positions() const;
    double contractNumber() const { return positions_.contractNumber(); }
    double listPriceTotal() const { return positions_.total(0); }
    double sum371Total() const { return positions_.total(1); }
    double premiumTotal() const { return positions_.total(2); }
    // The position dialogs open now, in the order they were opened.
    std::vector<DLGTVMASCH*> editors() const;

private:
    void convert(bool toEuro);
    // The contract's deductible; one that could not be read shows as unreadable, named once.
    void showDeductible();
    // The selected machine's identifier; 0 with the box shown when none is selected.
    double selectedId();
    void openEditor(std::uint32_t record, const char* mode);

    contracts::DLGTABVERTRAEGE* dialog_;
    dbf::DbServer* contracts_;
    PositionList positions_;
    std::unique_ptr<MachineryShowWatch> showWatch_;
    gui::UnreadableFieldsNotice unreadableTold_;
};

}  // namespace lines
