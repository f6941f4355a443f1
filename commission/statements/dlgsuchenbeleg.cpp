// The voucher search dialog: finds a voucher among the owner's listed rows and shows it there.

#include "commission/statements/dlgsuchenbeleg.h"

#include "commission/statements/statementsforms.h"
#include "commission/statements/voucherrules.h"
#include "framework/mltitel.h"
#include "framework/slenumeric.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/singlelineedit.h"
#include "platform/runtime/date.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace prov {

// Gathers the entries of the form into a VoucherSearch, lets searchVoucher look for a record and
// moves the opener's own server to the hit. The server is borrowed by pointer, so its position is
// what carries the result back: BELEGMARKIEREN of the voucher list, run once the dialog has ended,
// reads the record number from it. A hit and PSHSCHLIESSEN both pass through DESTRUCT, after which
// a further search returns at once.
TARVIK_COMMAND_TABLE(DLGSUCHENBELEG_VO, gui::DialogWindow)
TARVIK_COMMAND_TABLE(DLGSUCHENBELEG, DLGSUCHENBELEG_VO, {"PSHSUCHEN", &DLGSUCHENBELEG::PSHSUCHEN},
                     {"PSHSCHLIESSEN", &DLGSUCHENBELEG::PSHSCHLIESSEN})

DLGSUCHENBELEG_VO::DLGSUCHENBELEG_VO(gui::Window* owner) : gui::DialogWindow(owner, true) {
    fw::registerTitleBarClasses();
    gui::buildForm(*this, detail::dlgSuchenBelegForm());
    setResizable(false);
}

// The server is kept as a pointer and must outlive the dialog; the insurer names are copied.
DLGSUCHENBELEG::DLGSUCHENBELEG(gui::Window* owner, dbf::DbServer& vouchers,
                               const std::vector<std::string>& insurers, Mode mode)
    : DLGSUCHENBELEG_VO(owner), vouchers_(&vouchers), insurers_(insurers), mode_(mode) {
    fw::setTitleBar(*this, "CCUEBERSCHRIFT", "Suchen [Provisionsbeleg]");
    if (auto* list = control<gui::ComboBox>("CMBGESELL")) {
        for (const std::string& name : insurers_) list->addItem(name);
        list->setCurrentItem(list->findItem(std::string(kAlle)));
    }
    if (auto* id = control<gui::SingleLineEdit>("SLEBELEGID")) {
        id->setPicture("9999999");
        id->setMaxLength(7);
    }
    control("SLEGESDATUM")->setText(rt::dtoc(rt::Date()));
    if (auto* amount = control<fw::SLENUMERIC>("SLEPROVBETRAG")) {
        amount->SETLEN(12, 2);
        amount->NEGATIVE(true);  // a statement's sum may be negative
        amount->VALUE(0.0);
    }
}

void DLGSUCHENBELEG::PSHSUCHEN() {
    if (vouchers_ == nullptr) return;
    VoucherSearch search;
    search.id = rt::alltrim(control("SLEBELEGID")->text());
    // With nothing selected the insurer keeps the default of VoucherSearch.
    if (const auto* list = control<gui::ComboBox>("CMBGESELL"); list && list->currentItem() >= 0)
        search.insurer = list->itemText(list->currentItem());
    search.number = control("SLEGESBELEGNR")->text();
    // A number no voucher can carry is said as such, not searched for in vain.
    if (const std::optional<std::string> refusal = scrambledTextRefusal(
            *vouchers_, "GesBelegNr", "Belegnummer", rt::alltrim(search.number))) {
        gui::infoBox(this, "Hinweis", *refusal);
        control("SLEGESBELEGNR")->setFocus();
        return;
    }
    search.date = rt::ctod(control("SLEGESDATUM")->text());
    if (const auto* amount = control<fw::SLENUMERIC>("SLEPROVBETRAG"))
        search.amount = amount->VALUE();

    const VoucherSearchResult result = searchVoucher(*vouchers_, search);
    // An unknown id does not end the search here: the result can still carry a hit, which is then
    // shown, and without one the second notice follows. The id is named as a number, so an entry
    // of 0012 reads 12.
    if (result.idNotFound) {
        gui::infoBox(this, "Hinweis",
                     "Der gesuchte Beleg mit der ID-Nr. " +
                         std::to_string(std::int64_t(rt::val(search.id))) + "\r\n" +
                         "konnte nicht gefunden werden!");
    }
    // Record numbers start at 1, so 0 stands for no hit; the dialog stays open with its entries.
    if (result.hit == 0) {
        gui::infoBox(this, "Hinweis",
                     "Es konnte kein Beleg mit übereinstimmenden Daten gefunden werden!");
        return;
    }
    // Must come before DESTRUCT, which clears the pointer, and before the owner's command, which
    // relies on this position.
    vouchers_->goTo(result.hit);
    gui::Window* window = owner();
    const char* command = mode_ == Mode::ABRECHNUNG ? "BELEGMARKIEREN" : "REFRESHSUCHE";
    DESTRUCT();
    endDialog(1);
    // An owner without the command is left alone, though its server has moved.
    if (window != nullptr && window->hasCommand(command)) window->runCommand(command);
}

void DLGSUCHENBELEG::PSHSCHLIESSEN() {
    DESTRUCT();
    endDialog(2);
}

// Only lets go of the server, which stays open for its owner; a repeated call changes nothing.
void DLGSUCHENBELEG::DESTRUCT() {
    vouchers_ = nullptr;
    insurers_.clear();
}

}  // namespace prov
