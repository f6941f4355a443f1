// Makes the broker agreements and commission scheme windows known by name.

#include "commission/masterdata/schemeregister.h"

#include "commission/masterdata/dtaprovschema.h"
#include "commission/masterdata/dtastammvermittler.h"
#include "commission/shell/shellvariables.h"
#include "commission/masterdata/openedwindow.h"
#include "framework/serviceregistry.h"
#include "platform/os/paths.h"

namespace prov {

// Ties two window names to factories. Each builds its window on the given owner and passes it with
// opened() through shownWhenOpened, so that a refused table yields nullptr instead of a window.
// The form without parameters supplies a folder lookup and delegates to the other. Each factory
// keeps its own copy of that function and calls it at every opening, so a folder that changes
// after registration still counts.
void registerSchemeServices() {
    registerSchemeServices([] {
        const std::string& folder = programFolder();
        return folder.empty() ? os::currentFolder() : folder;
    });
}

void registerSchemeServices(std::function<std::string()> programFolder) {
    fw::registerWindowClass("DTASTAMMVERMITTLER",
                            [programFolder](gui::Window& owner, const fw::Arguments&) {
                                auto* window = new DTASTAMMVERMITTLER(&owner, programFolder());
                                return shownWhenOpened(window, window->opened());
                            });
    fw::registerWindowClass("DTAPROVSCHEMA",
                            [programFolder](gui::Window& owner, const fw::Arguments&) {
                                auto* window = new DTAPROVSCHEMA(&owner, programFolder());
                                return shownWhenOpened(window, window->opened());
                            });
}

}  // namespace prov
