// The list of vouchers awaiting payment, narrowed by insurer, where a payment receipt is booked.

#include "commission/statements/dtaprovgesellpe.h"

#include <algorithm>

#include "commission/masterdata/mastertables.h"
#include "commission/shell/loginrights.h"
#include "commission/shell/tableerrors.h"
#include "commission/statements/dlgprovgesell.h"
#include "commission/statements/dlgsuchenbeleg.h"
#include "commission/statements/statementsforms.h"
#include "commission/statements/vouchergrid.h"
#include "framework/globalstore.h"
#include "framework/mltitel.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/strings.h"

namespace prov {

// Shows the unpaid vouchers in a grid and books the payment receipt of the current one.
// FILTERSETZEN is the hub: it narrows the server vouchers_ to insurer_, keeps the sums in totals_
// and has OFFENEBELEGEANZEIGEN rebuild the grid. Choosing an insurer, starting a search and
// refreshing after a booking go through it. Grid and dialogs share that one server, so its current
// record is the voucher acted on. When the table does not open, vouchers_ stays null and the
// methods that need it do nothing.
TARVIK_COMMAND_TABLE(DTAPROVGESELLPE_VO, fwc::DTAWINDOW)
TARVIK_COMMAND_TABLE(DTAPROVGESELLPE, DTAPROVGESELLPE_VO, {"PSHOK", &DTAPROVGESELLPE::PSHOK},
                     {"PSHBUCHEN", &DTAPROVGESELLPE::PSHBUCHEN},
                     {"PSHMAHNUNG", &DTAPROVGESELLPE::PSHMAHNUNG},
                     {"PSHDRUCKEN", &DTAPROVGESELLPE::PSHDRUCKEN},
                     {"PSHSUCHEN", &DTAPROVGESELLPE::PSHSUCHEN},
                     {"REFRESHBROWSER", &DTAPROVGESELLPE::REFRESHBROWSER},
                     {"REFRESHSUCHE", &DTAPROVGESELLPE::REFRESHSUCHE},
                     {"FILTERSETZEN", &DTAPROVGESELLPE::FILTERSETZEN})

DTAPROVGESELLPE_VO::DTAPROVGESELLPE_VO(gui::Window* owner) : fwc::DTAWINDOW(owner) {
    fw::registerTitleBarClasses();
    grid::registerGridClasses();
    gui::buildForm(*this, detail::dtaProvGesellPeForm());
}

DTAPROVGESELLPE::DTAPROVGESELLPE(gui::Window* owner, std::string dataFolder)
    : DTAPROVGESELLPE_VO(owner), dataFolder_(std::move(dataFolder)) {
    fw::setTitleBar(*this, "CCUEBERSCHRIFT", "Ausstehende Zahlungseingänge");
    PLACEINAREAWHENSHOWN();
    vouchers_ = std::make_unique<dbf::DbServer>();
    if (!openVoucherTable(*vouchers_, dataFolder_, kOrderEingang)) {
        // A table held elsewhere must not look like a list without open payments.
        tellTableUnavailable(this, masterTableRefusal("ProvGB.dbf"));
        // Leaves vouchers_ null, which makes opened() false; handOver then destroys the window
        // instead of handing it out.
        vouchers_.reset();
        return;
    }
    // Gathered before the first filter and not again on a refresh, so an insurer stays in the box
    // after its last unpaid voucher is booked.
    EINLESENOFFENEGESELL();
    if (auto* list = control<gui::ComboBox>("CMBGESELL")) {
        for (const std::string& name : insurers_) list->addItem(name);
        // Item 0 has to stand for kAlle: insurer_ starts with that value, and PSHSUCHEN sets the
        // two together.
        list->setCurrentItem(0);
    }
    layout_.add(control("CCUEBERSCHRIFT"), false, true, true, false);
    layout_.add(control("BBBELEGE"), false, true, true, true);
    for (const char* name : {"TXTGESELL", "CMBGESELL"})
        layout_.add(control(name), true, true, false, false);
    for (const char* name :
         {"GRPZAHLUNGSEINGANG", "PSHBUCHEN", "PSHMAHNUNG", "PSHSUCHEN", "PSHDRUCKEN"})
        layout_.add(control(name), false, false, false, false);
    layout_.add(control("PSHOK"), true, false, false, false);
    layout_.recordSize(*this);
    FILTERSETZEN();
}

DTAPROVGESELLPE::~DTAPROVGESELLPE() {
    // CLOSE may have run DESTRUCT already; a second run finds vouchers_ null and the lists empty.
    DESTRUCT();
}

grid::Browser* DTAPROVGESELLPE::BBBELEGE() const {
    return control<grid::Browser>("BBBELEGE");
}

void DTAPROVGESELLPE::EINLESENOFFENEGESELL() {
    if (vouchers_) insurers_ = insurersWithUnpaidVouchers(*vouchers_);
}

void DTAPROVGESELLPE::FILTERSETZEN() {
    if (!vouchers_) return;
    totals_ = applyVoucherFilter(*vouchers_, unpaidVoucherFilter(insurer_));
    OFFENEBELEGEANZEIGEN();
}

void DTAPROVGESELLPE::OFFENEBELEGEANZEIGEN() {
    if (grid::Browser* browser = BBBELEGE(); browser != nullptr && vouchers_)
        buildVoucherGrid(*browser, *vouchers_, paymentReceiptColumns(), totals_,
                         {insurers_, choiceListOf(GETGLOBAL("BUCHUNGSSPARTEN"))});
    // Booking needs a listed voucher.
    if (gui::Control* book = control("PSHBUCHEN")) book->setEnabled(vouchers_ && totals_.count > 0);
}

void DTAPROVGESELLPE::REFRESHBROWSER() {
    grid::Browser* browser = BBBELEGE();
    if (browser == nullptr || !vouchers_) return;
    // A booked voucher leaves the list: the rows are gathered and counted again, and the row
    // that takes its place becomes current rather than the top of the list.
    const int row = browser->CurrentRow();
    FILTERSETZEN();
    const int rows = browser->rowCount();
    // With row 4 of 4 booked, three rows remain and min(4, 3) picks the new last one; with row 2
    // of 4 booked, row 2 now shows the former third. An empty list gets no row.
    if (rows > 0 && row > 1) browser->SetCurrentRow(std::min(row, rows));
}

void DTAPROVGESELLPE::PSHBUCHEN() {
    if (!CHECKRECHTE("PROVGESELLPE", "FW")) {
        KEINZUGRIFF(this, "Buchen von Gesellschafts-Provisionsabrechnungen");
        return;
    }
    // An empty list has no voucher to book.
    if (!vouchers_ || vouchers_->eof()) return;
    // Kept because the dialog shares the server and a refresh after the booking can move it; the
    // unlock below must name the voucher that was locked, not the one then current.
    const std::uint32_t record = vouchers_->recNo();
    if (!vouchers_->rlock()) {
        gui::infoBox(this, "Netzwerkmeldung",
                     "Der aktuelle Datensatz wird gerade durch einen anderen\r\n"
                     "Benutzer bearbeitet und kann daher nicht geöffnet werden!");
        return;
    }
    {
        DLGPROVGESELL dialog(this, *vouchers_, textListValue(insurers_), rt::Value(),
                             DLGPROVGESELL::Mode::BUCHEN, dataFolder_);
        dialog.show();
    }
    vouchers_->unlock(record);
}

// A double click does not pass through the disabled button, so PSHBUCHEN has to check the rights
// and an empty list itself.
void DTAPROVGESELLPE::CELLDOUBLECLICK(const grid::BrowserEvent&) {
    PSHBUCHEN();
}

void DTAPROVGESELLPE::PSHSUCHEN() {
    if (!vouchers_) return;
    if (auto* list = control<gui::ComboBox>("CMBGESELL")) list->setCurrentItem(0);
    // insurer_ is set along with the box, and the filter is applied before the dialog is made, so
    // the search covers the unpaid vouchers of all insurers.
    insurer_ = std::string(kAlle);
    FILTERSETZEN();
    DLGSUCHENBELEG dialog(this, *vouchers_, insurers_, DLGSUCHENBELEG::Mode::BELEG);
    dialog.show();
}

void DTAPROVGESELLPE::REFRESHSUCHE() {
    grid::Browser* browser = BBBELEGE();
    if (browser == nullptr || !vouchers_) return;
    // The server's current record is the target; it is read before Refresh so that its grid row
    // can be looked up afterwards.
    const std::uint32_t record = vouchers_->recNo();
    browser->Refresh();
    browser->SetCurrentRow(browser->rowOfRecNo(record));
}

void DTAPROVGESELLPE::LISTBOXSELECT(const gui::ControlEvent& event) {
    if (rt::upper(event.name()) == "CMBGESELL") {
        if (auto* list = dynamic_cast<gui::ComboBox*>(event.control)) {
            insurer_ = list->text();
            FILTERSETZEN();
        }
    }
    DTAPROVGESELLPE_VO::LISTBOXSELECT(event);
}

void DTAPROVGESELLPE::RESIZE(const gui::ResizeEvent& event) {
    DTAPROVGESELLPE_VO::RESIZE(event);
    if (!vouchers_) return;
    if (layout_.apply(*this)) {
        if (auto* title = control<fw::MLTITEL>("CCUEBERSCHRIFT")) title->REFRESH();
        if (grid::Browser* browser = BBBELEGE()) {
            browser->Recalculate();
            browser->Refresh();
        }
    }
}

void DTAPROVGESELLPE::PSHOK() {
    ENDWINDOW();
}

void DTAPROVGESELLPE::CLOSE(const gui::Event& event) {
    DESTRUCT();
    DTAPROVGESELLPE_VO::CLOSE(event);
}

void DTAPROVGESELLPE::DESTRUCT() {
    // The grid holds a pointer to the server and its columns read through it, so it lets go before
    // the server is closed and freed.
    if (grid::Browser* browser = BBBELEGE()) browser->Use(static_cast<dbf::DbServer*>(nullptr));
    if (vouchers_) {
        vouchers_->clearFilter();
        vouchers_->close();
    }
    vouchers_.reset();
    insurers_.clear();
    layout_.clear();
}

}  // namespace prov
