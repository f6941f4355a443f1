// Registers the contract list pages, the claims and cover-order dialogs and the daily renewal.
#include "main/contracts/contractclasses.h"

#include "framework/tabstandard.h"
#include "main/contracts/dlgdeckungsauftrag.h"
#include "main/contracts/dlgtabschaden.h"
#include "main/contracts/dlgvertraege1.h"
#include "main/contracts/tabvertraege.h"
#include "main/contracts/verticalspinner.h"
#include "main/contracts/vertragsverlaengerung.h"
#include "main/shell/serviceregistry.h"
#include "platform/runtime/clock.h"

namespace contracts {

namespace {

// The claims dialog on the contract list page's claims server, with the contract's key data:
// address number, name, birth date, line, contract number, insurer, policy number, currency, and
// the claim to show first (SCHADZAHL; none: the contract's first).
int runClaimsDialog(gui::Window* owner, const shell::Arguments& a) {
    auto* page = dynamic_cast<TABVERTRAEGE*>(owner);
    if (page == nullptr || a.size() < 8) return 0;
    const auto text = [&](std::size_t n) {
        return a[n].isString() ? a[n].asString() : std::string();
    };
    ClaimKey key{text(0),
                 text(1),
                 a[2].isDate() ? a[2].asDate() : rt::today(),
                 text(3),
                 a[4].isNumber() ? a[4].asNumber() : 0,
                 text(5),
                 text(6),
                 a[7].isSymbol() ? a[7].asSymbol() : rt::Symbol(text(7))};
    if (a.size() > 8 && a[8].isNumber()) key.shownClaim = static_cast<int>(a[8].asNumber());
    DLGTABSCHADEN dialog(page, page->DBSCHADEN(), std::move(key));
    dialog.show();
    return dialog.result();
}

// The cover order of the contract the general contract page shows (address number, contract
// number).
int runCoverOrderDialog(gui::Window* owner, const shell::Arguments& a) {
    auto* page = dynamic_cast<DLGVERTRAEGE1*>(owner);
    if (page == nullptr || a.size() < 2) return 0;
    DLGDECKUNGSAUFTRAG dialog(page, page->contractServer(),
                              a[0].isString() ? a[0].asString() : std::string(),
                              a[1].isNumber() ? a[1].asNumber() : 0);
    dialog.show();
    return dialog.result();
}

}  // namespace

void registerContractClasses() {
    shell::registerDialog("DLGDECKUNGSAUFTRAG", &runCoverOrderDialog);
    shell::registerDialog("DLGTABSCHADEN", &runClaimsDialog);
    fw::registerPageClass<TABVERTRAEGE>("TABVERTRAEGE");
    fw::registerPageClass<TABVERTRAEGES>("TABVERTRAEGES");
    shell::registerRoutine("VERTRAGSVERLAENGERUNG", &VERTRAGSVERLAENGERUNG);
    registerSpinnerClass();
}

}  // namespace contracts
