#include "main/lines/lineclasses.h"

#include "main/contracts/linepages.h"
#include "main/lines/dlgbuselb.h"
#include "main/lines/dlghausrat.h"
#include "main/lines/dlgleben.h"
#include "main/lines/dlgphv.h"
#include "main/lines/dlgrs.h"
#include "main/lines/dlgunfall.h"
#include "main/lines/dlgtmv.h"

namespace lines {

void registerLineClasses() {
    contracts::registerLinePage("DLGHAUSRAT", [](const contracts::LinePageContext& context) {
        return new DLGHAUSRAT(context);
    });
    contracts::registerLinePage("DLGLEBEN", [](const contracts::LinePageContext& context) {
        return new DLGLEBEN(context);
    });
    contracts::registerLinePage(
        "DLGPHV", [](const contracts::LinePageContext& context) { return new DLGPHV(context); });
    contracts::registerLinePage("DLGUNFALL", [](const contracts::LinePageContext& context) {
        return new DLGUNFALL(context);
    });
    contracts::registerLinePage(
        "DLGRS", [](const contracts::LinePageContext& context) { return new DLGRS(context); });
    contracts::registerLinePage("DLGBUSELB", [](const contracts::LinePageContext& context) {
        return new DLGBUSELB(context);
    });
    contracts::registerLinePage(
        "DLGTMV", [](const contracts::LinePageContext& context) { return new DLGTMV(context); });
}

}  // namespace lines
