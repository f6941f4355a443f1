// Hands a chosen quick-search hit via the main window to the customer, insurer or broker window.
#include "main/search/quickhandover.h"

#include "main/customers/dtaadress.h"

#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "main/shell/winshell.h"

namespace search {

namespace {

WINSHELL* mainWindowOf(gui::Window& from) {
    if (auto* shell = dynamic_cast<WINSHELL*>(from.owner())) return shell;
    return dynamic_cast<WINSHELL*>(from.shell());
}

}  // namespace

bool handOverHit(gui::Window& from, const QuickHandOver& hit) {
    WINSHELL* shell = mainWindowOf(from);
    if (shell == nullptr) return false;
    switch (hit.target) {
        case QuickTarget::Customer:
            GETSETGLOBAL("GESELLADRESSNR", hit.key);
            if (hit.nameOrder) SCHNELLSUCHEADRESSE = 1;
            if (hit.contract > 0) SCHNELLSUCHEVERTRAG = hit.contract;
            SCHNELLSUCHESCHADEN = hit.contract > 0 ? hit.claim : 0;
            shell->DATEIADRESSEN(rt::Value(hit.page));
            // A customer window that was open already keeps the page it showed; the contract
            // is opened from the contract page, so bring that page to the front.
            if (hit.contract > 0 && SCHNELLSUCHEVERTRAG != 0)
                if (auto* customers = dynamic_cast<DTAADRESS*>(shell->FINDCHILDCLASS("DTAADRESS")))
                    customers->selectPage("TABVERTRAEGE");
            break;
        case QuickTarget::Insurer:
            GETSETGLOBAL("GESELLSCHAFT", hit.key);
            shell->DATEIGESELLSCHAFTEN(rt::Value(hit.page));
            break;
        case QuickTarget::Broker:
            GETSETGLOBAL("VERMITTLERADRESSE", hit.key);
            shell->DATEIVERMITTLER(rt::Value(hit.page));
            break;
    }
    return true;
}

}  // namespace search
