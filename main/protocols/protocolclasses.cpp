// Registers the protocol page, the archive dialog and the text-block editor by name.
#include "main/protocols/protocolclasses.h"

#include "framework/dbowner.h"
#include "framework/tabstandard.h"
#include "main/protocols/dlgarchivzeigen.h"
#include "main/protocols/protocoldialogs.h"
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
    // The text-block editor for a row of another table (the cover order's blocks): {table path,
    // record number, block number, general}. It works on a server of its own on that row.
    shell::registerDialog("DLGTEXTEDIT", [](gui::Window* owner, const shell::Arguments& a) {
        if (a.size() < 3 || !a[0].isString() || !a[1].isNumber() || !a[2].isNumber()) return 0;
        dbf::DbServer table;
        if (!table.open(a[0].asString(), true)) return 0;
        if (!table.goTo(std::uint32_t(a[1].asNumber())) || table.eof()) return 0;
        const bool general = a.size() < 4 || !a[3].isLogic() || a[3].asLogic();
        DLGTEXTEDIT dialog(owner, table, long(a[2].asNumber()), general);
        dialog.show();
        const int result = dialog.result();
        table.close();
        return result;
    });
}

}  // namespace protocols
