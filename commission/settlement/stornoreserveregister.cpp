// Makes the cancellation-reserve lines dialog known by name, on the program's or a given folder.

#include "commission/settlement/stornoreserveregister.h"

#include <functional>

#include "commission/masterdata/mastertables.h"
#include "commission/settlement/dlgstornoreserve.h"
#include "commission/shell/shellvariables.h"
#include "commission/shell/tableerrors.h"
#include "framework/serviceregistry.h"
#include "platform/gui/modaldriver.h"

namespace prov {

namespace {

void registerWith(const std::function<std::string()>& folder) {
    fw::registerDialog("DLGSTORNORESERVE", [folder](gui::Window* owner, const fw::Arguments&) {
        DLGSTORNORESERVE dialog(owner, folder());
        // A table that cannot be read is said, not shown as a checklist without lines.
        if (!dialog.tableOpened()) {
            tellTableUnavailable(owner, masterTableRefusal("TabSR.dbf"));
            return 2;
        }
        dialog.show();
        return dialog.result();
    });
}

}  // namespace

void registerStornoReserveServices() {
    registerWith([] { return dataFolder(); });
}

void registerStornoReserveServices(const std::string& dataFolder) {
    registerWith([dataFolder] { return dataFolder; });
}

}  // namespace prov
