#include "main/lines/lineclasses.h"

#include "main/contracts/linepages.h"
#include "main/lines/dlgglas.h"
#include "main/lines/dlghausrat.h"
#include "main/lines/dlgkfz3.h"
#include "main/lines/dlgtmv.h"

namespace lines {

void registerLineClasses() {
    // The third motor page works on the dialog's shared VKFZ.dbf; without it, it is left out.
    contracts::registerLinePage("DLGKFZ3", [](const contracts::LinePageContext& c) -> gui::Window* {
        if (c.motor == nullptr) return nullptr;
        return new DLGKFZ3(c);
    });
    // The glass page opens its own VGlas.dbf and VGlasP.dbf.
    contracts::registerLinePage("DLGGLAS", [](const contracts::LinePageContext& c) -> gui::Window* {
        return new DLGGLAS(c);
    });
    contracts::registerLinePage("DLGHAUSRAT", [](const contracts::LinePageContext& context) {
        return new DLGHAUSRAT(context);
    });
    contracts::registerLinePage(
        "DLGTMV", [](const contracts::LinePageContext& context) { return new DLGTMV(context); });
}

}  // namespace lines
