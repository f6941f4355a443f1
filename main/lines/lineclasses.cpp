#include "main/lines/lineclasses.h"

#include "main/contracts/linepages.h"
#include "main/lines/dlghausrat.h"

namespace lines {

void registerLineClasses() {
    contracts::registerLinePage("DLGHAUSRAT", [](const contracts::LinePageContext& context) {
        return new DLGHAUSRAT(context);
    });
}

}  // namespace lines
