#include "main/protocols/protocolclasses.h"

#include "framework/dbowner.h"
#include "framework/tabstandard.h"
#include "main/protocols/dlgarchivzeigen.h"
#include "main/protocols/tabprotokoll.h"
#include "main/shell/serviceregistry.h"
#include "platform/dbf/dbserver.h"

namespace protocols {

void registerProtocolClasses() {
    fw::registerPageClass<TABPROTOKOLL>("TABPROTOKOLL");
    // The customer window's protocol button: {address number, show flag}; the address server is
    // the owner's.
    shell::registerDialog("DLGARCHIVZEIGEN", [](gui::Window* owner, const shell::Arguments& a) {
        auto* owns = dynamic_cast<fw::DbOwner*>(owner);
        dbf::DbServer* address = owns != nullptr ? owns->DB() : nullptr;
        const std::string number = !a.empty() && a[0].isString() ? a[0].asString() : std::string();
        const int show = a.size() > 1 && a[1].isNumber() ? int(a[1].asNumber()) : 0;
        DLGARCHIVZEIGEN dialog(owner, number, address, show);
        dialog.show();
        return dialog.result();
    });
}

}  // namespace protocols
