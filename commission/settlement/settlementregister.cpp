// Makes the settlement window known by name; a window that refused to open is not handed out.

#include "commission/settlement/settlementregister.h"

#include "commission/settlement/dtaprovvermittlerpa.h"
#include "commission/shell/shellvariables.h"
#include "framework/serviceregistry.h"

namespace prov {

void registerSettlementServices() {
    fw::registerWindowClass("DTAPROVVERMITTLERPA", [](gui::Window& owner, const fw::Arguments&) {
        auto* window = new DTAPROVVERMITTLERPA(&owner, dataFolder(), programFolder());
        window->deleteWhenDestroyed();
        if (window->closedAtStart()) {
            // It has said why; it leaves the main window's list and goes without being shown.
            window->close();
            return static_cast<gui::Window*>(nullptr);
        }
        return static_cast<gui::Window*>(window);
    });
}

}  // namespace prov
