#include "main/lines/lineclasses.h"

#include "main/contracts/linepages.h"
#include "main/lines/dlghausrat.h"
#include "main/lines/dlgtmv.h"

namespace lines {

void registerLineClasses() {
    contracts::registerLinePage("DLGHAUSRAT", [](const contracts::LinePageContext& context) {
        return new DLGHAUSRAT(context);
    });
    contracts::registerLinePage(
        "DLGTMV", [](const contracts::LinePageContext& context) { return new DLGTMV(context); });
}

}  // namespace lines
