#pragma once
// DLGTMV: " Maschinenversicherung ", the line page of machinery contracts. It keeps no detail
// row: it lists the contract's machines (rows of VTMV.dbf) with three totals, edits the
// contract's machinery deductible, and on confirmation writes the deductible and the premium
// total into the contract row (SBTMV, NETTO). Machines are added and changed in the modeless
// position dialog DLGTVMASCH and deleted here, each written at once.
//
// The page owns its VTMV.dbf server and the position dialogs it opened: they write only
// through that server and close (without writing) when the page is confirmed or goes away.

#include <memory>
#include <vector>

#include "main/contracts/linepages.h"
#include "platform/gui/form.h"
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

class DLGTMV : public DLGTMV_VO {
    TARVIK_COMMANDS
public:
    explicit DLGTMV(const contracts::LinePageContext& context);
    ~DLGTMV() override;

    void BUILDLISTVIEWCOLUMNS();
    // Lists the contract's machines in the order they were appended and sums them up.
    void BUILDLISTVIEWITEMS();
    void DELETELISTVIEWITEMS();
    void REFRESH();
    void PSHTMVNEU();
    void PSHTMVBEARBEITEN();
    void PSHTMVLOESCHEN();
    // SBTMV and NETTO into the contract row; the open position dialogs close.
    void PSHOK();
    void PSHDEM2EUR();
    void PSHEUR2DEM();
    void LISTVIEWMOUSEBUTTONDOUBLECLICK(const gui::ListViewEvent& event) override;

    dbf::DbServer* positions() const;
    double contractNumber() const { return contractNumber_; }
    double listPriceTotal() const { return listPriceTotal_; }
    double sum371Total() const { return sum371Total_; }
    double premiumTotal() const { return premiumTotal_; }
    // The position dialogs open now.
    const std::vector<DLGTVMASCH*>& editors() const { return editors_; }
    // A position dialog ended (its own call).
    void editorClosed(DLGTVMASCH* editor);

private:
    void convert(bool toEuro);
    // The selected machine's identifier; 0 with the box shown when none is selected.
    double selectedId();
    void openEditor(std::uint32_t record, const char* mode);
    void closeEditors();

    contracts::DLGTABVERTRAEGE* dialog_;
    dbf::DbServer* contracts_;
    std::unique_ptr<dbf::DbServer> positions_;
    double contractNumber_ = 0;
    double listPriceTotal_ = 0;
    double sum371Total_ = 0;
    double premiumTotal_ = 0;
    std::vector<DLGTVMASCH*> editors_;
};

}  // namespace lines
