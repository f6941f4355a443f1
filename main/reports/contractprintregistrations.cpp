// The claim and contract printouts that the contract list page starts by name.
#include "main/reports/contractprintregistrations.h"

#include "main/reports/dlgschadenauswahl.h"
#include "main/reports/registrationargs.h"
#include "main/reports/rptbestuber.h"
#include "main/reports/rptdeckbest.h"
#include "main/reports/rptkuend.h"
#include "main/reports/rptpolicenversand.h"
#include "main/reports/rptschaden.h"
#include "main/reports/rptschadenanzeige.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"

namespace reports {

namespace {

// The claim notice for one claim of the open claims table.
void printClaimNotice(gui::Window* owner, int mode, dbf::DbServer& claims, const rt::Value& kind,
                      bool headOffice, int claimNumber) {
    // Nothing is called on the letter after its construction, so its whole work lies within the
    // lifetime of this local object, and the claims table must stay open that long.
    RPTSCHADENANZEIGE letter(owner, mode, claims, kind, headOffice, claimNumber);
}

// Arguments: mode, claims table, kind. A table that does not open gives 0; otherwise the mode
// comes back, which does not tell whether a page was printed.
int claimSheets(gui::Window* owner, const shell::Arguments& a) {
    dbf::DbServer claims;
    if (!claims.open(text(a, 1), true, true)) return 0;
    // The sheet closes the copy at the end of its job.
    RPTSCHADEN sheet(owner, number(a, 0), claims, argument(a, 2));
    return number(a, 0);
}

int claimChooser(gui::Window* owner, const shell::Arguments& a) {
    dbf::DbServer claims;
    if (!claims.open(text(a, 1), true, true)) return 0;
    int result = 0;
    int chosen = 0;
    {
        // The dialog lives in its own block so that it is destroyed before the notice starts; its
        // result and the chosen claim number are therefore copied out first. The claims server is
        // declared outside, as dialog and notice both use it.
        DLGSCHADENAUSWAHL chooser(owner, number(a, 0), claims, argument(a, 2), logic(a, 3));
        chooser.show();
        result = chooser.result();
        chosen = chooser.SCHADENZAHL();
    }
    if (result == 1)
        printClaimNotice(owner, number(a, 0), claims, argument(a, 2), logic(a, 3), chosen);
    // Unlike the other printouts here, this one returns the dialog's result and not the mode, even
    // after a notice was made.
    return result;
}

int claimNotice(gui::Window* owner, const shell::Arguments& a) {
    dbf::DbServer claims;
    if (!claims.open(text(a, 1), true, true)) return 0;
    // Takes the claim number straight from argument 4, where the chooser lets the user pick it;
    // arguments 0 to 3 have the same meaning in both.
    printClaimNotice(owner, number(a, 0), claims, argument(a, 2), logic(a, 3), number(a, 4));
    return number(a, 0);
}

int policyLetter(gui::Window* owner, const shell::Arguments& a) {
    const std::string customer = rt::trim(text(a, 1));
    dbf::DbServer address;
    dbf::DbServer contract;
    // The contract is opened only if the customer was. Both servers are declared before the letter
    // and so outlive it, as locals are destroyed in reverse order.
    if (!openCustomer(address, customer) || !openContract(contract, customer, number(a, 2)))
        return 0;
    RPTPOLICENVERSAND letter(owner, address, number(a, 0), contract);
    return number(a, 0);
}

// The contract letters: arguments mode, customer number, contract number, then each letter's
// own flags.
int cancellation(gui::Window* owner, const shell::Arguments& a) {
    const std::string customer = rt::trim(text(a, 1));
    dbf::DbServer address;
    dbf::DbServer contract;
    // Printed, the letter marks its contract (KUENDSCHR).
    if (!openCustomer(address, customer) || !openContract(contract, customer, number(a, 2), false))
        return 0;
    // Arguments 3 to 5 are this letter's own flags. A call with 1, "4711", 12, true, false, false
    // runs mode 1 for contract 12 of customer 4711 with only the first flag set.
    RPTKUEND letter(owner, address, number(a, 0), contract, logic(a, 3), logic(a, 4), logic(a, 5));
    return number(a, 0);
}

int coverConfirmation(gui::Window* owner, const shell::Arguments& a) {
    const std::string customer = rt::trim(text(a, 1));
    dbf::DbServer address;
    dbf::DbServer contract;
    if (!openCustomer(address, customer) || !openContract(contract, customer, number(a, 2)))
        return 0;
    // Has one flag of its own, argument 3, after the three common arguments.
    RPTDECKBEST letter(owner, address, number(a, 0), contract, logic(a, 3));
    return number(a, 0);
}

int portfolioTransfer(gui::Window* owner, const shell::Arguments& a) {
    const std::string customer = rt::trim(text(a, 1));
    dbf::DbServer address;
    dbf::DbServer contract;
    if (!openCustomer(address, customer) || !openContract(contract, customer, number(a, 2)))
        return 0;
    RPTBESTUBER letter(owner, address, number(a, 0), contract);
    return number(a, 0);
}

}  // namespace

// Must run before a page starts one of these printouts by name. The names are plain text and the
// arguments go by position, so the compiler notices neither a changed name nor a changed argument
// order; the callers must be changed along with them.
void registerContractPrints() {
    shell::registerDialog("RPTKUEND", &cancellation);
    shell::registerDialog("RPTDECKBEST", &coverConfirmation);
    shell::registerDialog("RPTBESTUBER", &portfolioTransfer);
    shell::registerDialog("RPTSCHADEN", &claimSheets);
    shell::registerDialog("DLGSCHADENAUSWAHL", &claimChooser);
    shell::registerDialog("RPTSCHADENANZEIGE", &claimNotice);
    shell::registerDialog("RPTPOLICENVERSAND", &policyLetter);
}

}  // namespace reports
