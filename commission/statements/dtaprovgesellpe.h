#pragma once
// DTAPROVGESELLPE: the vouchers whose payment has not arrived yet ("Gesellschaft
// [Provisionseingang buchen]", title "Ausstehende Zahlungseingänge"), oldest receipt first,
// opened by the main window after the view right of PROVGESELLPE.
//
// The list is narrowed to one insurer (the insurers of the unpaid vouchers when the window
// opened); the footer shows the number of listed vouchers and the sums of payout, reserve and
// commission, counted again after every booking. "&Buchen" (also a double click) asks
// the right FW of PROVGESELLPE, locks the voucher and books its payment receipt through the
// voucher dialog; a voucher locked elsewhere is reported and left alone; it is offered only
// while a voucher is listed. "S&uchen" sets the insurer back to "<alle>" and searches the
// unpaid vouchers.
//
// The window owns its ProvGB.dbf server (made when missing); the dialogs work on it. When the
// table cannot be opened the window says so and does not open.

#include <memory>
#include <string>
#include <vector>

#include "commission/statements/voucherrules.h"
#include "framework/commission/dtawindow.h"
#include "framework/commission/layouttable.h"
#include "platform/grid/browser.h"

namespace dbf {
class DbServer;
}

namespace prov {

class DTAPROVGESELLPE_VO : public fwc::DTAWINDOW {
    TARVIK_COMMANDS
public:
    explicit DTAPROVGESELLPE_VO(gui::Window* owner);
};

class DTAPROVGESELLPE : public DTAPROVGESELLPE_VO, public grid::BrowserOwner {
    TARVIK_COMMANDS
public:
    DTAPROVGESELLPE(gui::Window* owner, std::string dataFolder);
    ~DTAPROVGESELLPE() override;

    bool opened() const { return vouchers_ != nullptr; }

    void PSHOK();
    void DESTRUCT();
    void EINLESENOFFENEGESELL();
    void REFRESHBROWSER();
    void OFFENEBELEGEANZEIGEN();
    void PSHBUCHEN();
    void PSHMAHNUNG() {}
    void PSHDRUCKEN() {}
    void FILTERSETZEN();
    void PSHSUCHEN();
    void REFRESHSUCHE();

    void CELLDOUBLECLICK(const grid::BrowserEvent& event) override;
    void LISTBOXSELECT(const gui::ControlEvent& event) override;
    void RESIZE(const gui::ResizeEvent& event) override;
    void CLOSE(const gui::Event& event) override;

    grid::Browser* BBBELEGE() const;
    dbf::DbServer* vouchers() const { return vouchers_.get(); }
    const std::vector<std::string>& insurers() const { return insurers_; }
    const std::string& insurer() const { return insurer_; }
    const VoucherTotals& totals() const { return totals_; }

private:
    std::string dataFolder_;
    std::unique_ptr<dbf::DbServer> vouchers_;
    std::vector<std::string> insurers_;
    std::string insurer_{kAlle};
    VoucherTotals totals_;
    fwc::LAYOUTTABLE layout_;
};

}  // namespace prov
