#pragma once
// DLGPROVGESELL: the modal dialog "Gesellschaft Provisionsbeleg" of one insurer commission
// statement (voucher), on the voucher table server of the window that opens it (the voucher
// list, the payment receipts, the evaluation). It owns no voucher table of its own.
//
// Modes:
//   NEU         a new voucher; the caller gives a server without a filter. "&OK" appends it
//               with the next voucher number.
//   BEARBEITEN  the current voucher; the caller holds its record lock while the dialog is open.
//   BUCHEN      the payment receipt of the current voucher (date, account, bank statement);
//               the voucher's own data is shown but cannot be changed, the amounts and the
//               note can.
// Once a voucher's payment is booked or a broker settlement paid one of its lines, its three
// amounts are shown read-only, whichever window opened the dialog, and a text beside them says
// why; saving then keeps the stored amounts and allocation state.
// A payment date, voucher date or receipt date typed after today is asked about first ("liegt in
// der Zukunft", No preselected); No leaves the dialog open with the date for correcting.
// A stored date or amount that is no date or number shows as unreadable, named once, and stays
// as stored unless the user types a new value over it; while the commission sum or the amount
// shows so, the other is not saved changed either (the rest to allocate follows from both).
// Only "&OK" writes, after its checks passed and every value was found to fit its field (a value
// that does not is named in a notice, nothing is written and the entries stay); a write the
// table refuses is taken back whole and told. After a save the owner's REFRESHBROWSER runs
// (when the owner has one), and so does every other open window of the main window that has
// one, so that each list shows the change; the dialog ends with result 1. "&Abbrechen" and the
// close box write nothing (result 2 and 0).
//
// Reached by name: fw::runDialog("DLGPROVGESELL", owner, {SERVEROBJECT of the voucher table,
// insurer list (array of texts), line list or nil (not used: the lines come from the value
// store's BUCHUNGSSPARTEN), mode symbol NEU | BEARBEITEN | BUCHEN}).

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commission/statements/voucherrules.h"
#include "platform/gui/commandtable.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/unreadablefield.h"

namespace dbf {
class DbServer;
}

namespace prov {

class DLGPROVGESELL_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGPROVGESELL_VO(gui::Window* owner);
};

class DLGPROVGESELL : public DLGPROVGESELL_VO {
    TARVIK_COMMANDS
public:
    enum class Mode { NEU, BEARBEITEN, BUCHEN };
    // The mode of a symbol or text (any case); nothing for another name.
    static std::optional<Mode> modeOf(const rt::Value& value);

    // insurers: the caller's insurer list ("<alle>" becomes the blank entry of the dialog's
    // copy). dataFolder: where ProvKto.dbf lies.
    DLGPROVGESELL(gui::Window* owner, dbf::DbServer& vouchers, const rt::Value& insurers,
                  const rt::Value& lines, Mode mode, const std::string& dataFolder);
    ~DLGPROVGESELL() override;

    void BELEGEINLESEN();
    void BELEGSPEICHERN();
    void PSHOK();
    void PSHABBRECHEN();
    void DESTRUCT();
    void EDITFOCUSCHANGE(const gui::FocusChangeEvent& event) override;

    Mode mode() const { return mode_; }
    // The dialog's copies of the lists, as shown.
    const std::vector<std::string>& insurerList() const { return insurers_; }
    const std::vector<std::string>& lineList() const { return lines_; }
    const AccountList& accountList() const { return accounts_; }
    // The number the last save gave a new voucher (0 while none).
    std::uint32_t newId() const { return newId_; }

private:
    // The entry from the controls, with the "keep" flags of list fields that show nothing and
    // cannot be changed in this mode.
    VoucherEntry entryOfControls() const;
    // Shows the first failed check and focuses its control; true when every check passes.
    bool checksPass();
    // Reads why the amounts can no longer change, shows it and locks the amount edits.
    void showFrozenAmounts();
    // Tells the owner and the main window's other windows that the voucher was written.
    void refreshLists();
    void selectText(std::string_view control, std::string_view text);
    void setAmount(std::string_view control, double amount);
    double amount(std::string_view control) const;
    rt::Date dateIn(std::string_view control) const;
    void setDate(std::string_view control, rt::Date date);

    Mode mode_;
    std::string dataFolder_;
    dbf::DbServer* vouchers_;
    std::vector<std::string> insurers_;
    std::vector<std::string> lines_;
    AccountList accounts_;
    std::uint32_t newId_ = 0;
    bool saved_ = false;
    // Why the amounts cannot change; nothing while they can.
    std::optional<std::string> frozen_;
    // The amounts as the dialog showed them on reading the voucher.
    std::vector<std::pair<std::string, std::string>> shownAmounts_;
    gui::UnreadableFieldsNotice unreadableTold_;
};

}  // namespace prov
