// Registers the customer window, its pages and dialogs by the names the rest of the program uses.
#include "main/customers/customerclasses.h"

#include "framework/tabstandard.h"
#include "main/customers/dlgdruckauswahl1mail.h"
#include "main/customers/dtaadress.h"
#include "main/customers/pagesregistry.h"
#include "main/customers/subvergleich.h"
#include "main/customers/tabfirma.h"
#include "main/customers/tabadress1.h"
#include "main/shell/serviceregistry.h"

namespace customers {

void registerCustomerClasses() {
    shell::registerWindowClass("DTAADRESS", [](gui::Window& owner, const shell::Arguments& args) {
        auto* window = new DTAADRESS(&owner, args.empty() ? rt::Value() : args.front());
        window->deleteWhenDestroyed();
        return static_cast<gui::Window*>(window);
    });
    fw::registerPageClass<TABADRESS1>("TABADRESS1");
    // The main window's comparison command shows the notice.
    shell::registerDialog("DLGMELDUNG", [](gui::Window* owner, const shell::Arguments&) {
        DLGMELDUNG dialog(owner);
        dialog.show();
        return dialog.result();
    });
    registerPageClasses();
    registerFirmClasses();
    registerLetterChoiceDialog();
}

}  // namespace customers
