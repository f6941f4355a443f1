#pragma once
// DTAPROVGESELLPA: the list of the insurers' commission statements ("Gesellschaft
// [Provisionsabrechnung]"), newest voucher first, opened by the main window after the view
// right of PROVGESELLPA.
//
// The list is narrowed by insurer, allocation state (at first "Belegzuordnung fehlt") and a
// range of voucher dates (an empty edit does not restrict; a voucher without a date is listed
// while both are empty; a date that does not exist is refused with a notice); its footer
// shows the number of listed vouchers and the sums of payout, reserve, commission, allocated
// and unallocated amount. A changed choice applies the filter and makes the first listed voucher
// current; a refresh after an edit or an allocation keeps the current voucher while it is still
// listed.
// "&Neu", "&Bearbeiten" (also a double click) and "&Löschen" ask the rights FN, FW and FD of
// PROVGESELLPA; a voucher is locked while it is edited or its deletion is asked, one locked
// elsewhere is reported and left alone. A voucher with allocation lines is not deleted; a
// deleted one stays marked in the shared table until the reorganisation packs it. "&Zuordnen" hands
// the window's table server, standing on the current voucher, to the main window's
// ABRECHNUNGGESELLZUORDNEN. "S&uchen" opens the voucher search on the listed vouchers.
//
// The window owns its ProvGB.dbf server (made when missing); the voucher dialog, the search
// dialog and the allocation window work on it and must not keep it beyond the window's life.
// Without ProvSG.dbf the window says so and does not open (opened() is false); so it does when
// ProvGB.dbf or ProvSG.dbf cannot be opened, naming the table. "&Bearbeiten", "&Löschen",
// "&Zuordnen" and "&Drucken" are offered only while a voucher is listed. "&Neu" leaves the
// list as it is: the voucher dialog works on a server of its own over every voucher, and the
// saved voucher becomes current when the list shows it. REFRESHBROWSER follows every save of a
// voucher in the program (the voucher dialog, whichever window opened it, and the allocation
// call it through the main window).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commission/statements/voucherrules.h"
#include "framework/commission/dtawindow.h"
#include "framework/commission/layouttable.h"
#include "platform/grid/browser.h"
#include "platform/runtime/date.h"

namespace dbf {
class DbServer;
}

namespace prov {

class DTAPROVGESELLPA_VO : public fwc::DTAWINDOW {
    TARVIK_COMMANDS
public:
    explicit DTAPROVGESELLPA_VO(gui::Window* owner);
};

class DTAPROVGESELLPA : public DTAPROVGESELLPA_VO, public grid::BrowserOwner {
    TARVIK_COMMANDS
public:
    DTAPROVGESELLPA(gui::Window* owner, std::string dataFolder);
    ~DTAPROVGESELLPA() override;

    // False when the window could not open (no insurer agreements, no voucher table); it has
    // then unregistered and ended itself.
    bool opened() const { return opened_; }

    void PSHOK();
    void DESTRUCT();
    void EINLESENGESELL();
    void PSHNEU();
    void BELEGEANZEIGEN();
    void PSHBEARBEITEN();
    void PSHLOESCHEN();
    void PSHDRUCKEN() {}
    void PSHZUORDNEN();
    void PSHSUCHEN();
    void REFRESHFOOTER();
    void REFRESHBROWSER();
    void BELEGMARKIEREN();
    void FILTERSETZEN();
    // The tick of the server's current row: "ICOCHK_ON" when its allocation is complete, else
    // "ICOCHK_OFF".
    std::string SHOWICON();

    void CELLDOUBLECLICK(const grid::BrowserEvent& event) override;
    void LISTBOXSELECT(const gui::ControlEvent& event) override;
    void EDITFOCUSCHANGE(const gui::FocusChangeEvent& event) override;
    void RESIZE(const gui::ResizeEvent& event) override;
    void CLOSE(const gui::Event& event) override;

    grid::Browser* BBBELEGE() const;
    dbf::DbServer* vouchers() const { return vouchers_.get(); }
    const std::vector<std::string>& insurers() const { return insurers_; }
    const VoucherListChoice& choice() const { return choice_; }
    const VoucherTotals& totals() const { return totals_; }
    const fwc::LAYOUTTABLE& layout() const { return layout_; }

private:
    // Locks the current voucher; says so (with the action's wording) and answers false when
    // another user holds it.
    bool lockCurrent(const char* refusedAction);
    // Deletes the locked voucher (its record) when it still has no lines.
    void deleteVoucher(std::uint32_t record, std::uint32_t id);
    void readDateBounds();
    // Applies the filter when a choice differs from the one last applied.
    void filterWhenChanged();

    std::string dataFolder_;
    std::unique_ptr<dbf::DbServer> vouchers_;
    std::vector<std::string> insurers_;
    rt::Value lines_;
    VoucherListChoice choice_;
    VoucherListChoice applied_;
    // The range ending before it begins that the user took when asked; any other such range
    // keeps the list's bounds.
    std::pair<rt::Date, rt::Date> reversedTaken_;
    VoucherTotals totals_;
    fwc::LAYOUTTABLE layout_;
    bool opened_ = false;
    bool agreementsUnreadable_ = false;
};

}  // namespace prov
