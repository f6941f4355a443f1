// Registers the customer search and the index seek dialog for the windows' search commands.
#include "main/search/seekregistration.h"

#include "main/search/dlgseek.h"
#include "main/search/dlgsuchadresse.h"
#include "main/shell/serviceregistry.h"

namespace search {

void registerSeekDialogs() {
    shell::registerDialog("DLGSUCHADRESSE", [](gui::Window* owner, const shell::Arguments&) {
        return runCustomerSearch(owner);
    });
    // The page passes its context name ("tabVertraege", "dtaGesell", "dtaVermittler",
    // "dtaTermin").
    shell::registerDialog("DLGSEEK", [](gui::Window* owner, const shell::Arguments& arguments) {
        const std::string context =
            !arguments.empty() && arguments[0].isString() ? arguments[0].asString() : "";
        return runIndexSeek(owner, context);
    });
}

}  // namespace search
