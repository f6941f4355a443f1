// Registers every line page under the class name by which the contract dialog makes it.
#include "main/lines/lineclasses.h"

#include "main/contracts/linepages.h"
#include "main/lines/dlgbausp.h"
#include "main/lines/dlgbuselb.h"
#include "main/lines/dlgfonds.h"
#include "main/lines/dlgglas.h"
#include "main/lines/dlghausrat.h"
#include "main/lines/dlgkfz.h"
#include "main/lines/dlgkfz2.h"
#include "main/lines/dlgkfz3.h"
#include "main/lines/dlgkranken.h"
#include "main/lines/dlgleben.h"
#include "main/lines/dlgphv.h"
#include "main/lines/dlgrenteg.h"
#include "main/lines/dlgrs.h"
#include "main/lines/dlgunfall.h"
#include "main/lines/dlgtmv.h"
#include "main/lines/dlgwohn.h"

namespace lines {

// Ties each page's class name to a small function that makes the page from a contract context. No
// page is made here; a page and its tables come into being only when its function is called. The
// names are the lookup keys, so they must stay equal to those by which the contract dialog asks.
// The functions capture nothing and take all they need from the context passed at the call.
void registerLineClasses() {
    // The third motor page works on the dialog's shared VKFZ.dbf; without it, it is left out.
    contracts::registerLinePage("DLGKFZ3", [](const contracts::LinePageContext& c) -> gui::Window* {
        // The two returns have different types, nullptr and DLGKFZ3*, so the lambda has to name
        // gui::Window* as its result.
        if (c.motor == nullptr) return nullptr;
        return new DLGKFZ3(c);
    });
    // The glass page opens its own VGlas.dbf and VGlasP.dbf.
    contracts::registerLinePage("DLGGLAS", [](const contracts::LinePageContext& c) -> gui::Window* {
        return new DLGGLAS(c);
    });
    // Without a stated result type this lambda returns DLGHAUSRAT*, which a plain pointer to a
    // function returning gui::Window* would not accept; keep that in mind when changing the
    // parameter of registerLinePage.
    contracts::registerLinePage("DLGHAUSRAT", [](const contracts::LinePageContext& context) {
        return new DLGHAUSRAT(context);
    });
    // One class serves both "Leben" and "Rente-privat"; the line text decides through
    // unusedLifeControls which controls take no input.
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
    // Making this page already touches data: its constructor opens VWohn.dbf and appends a row
    // when the contract has none.
    contracts::registerLinePage(
        "DLGWOHN", [](const contracts::LinePageContext& context) { return new DLGWOHN(context); });
    contracts::registerLinePage("DLGKRANKEN", [](const contracts::LinePageContext& context) {
        return new DLGKRANKEN(context);
    });
    contracts::registerLinePage("DLGBAUSP", [](const contracts::LinePageContext& context) {
        return new DLGBAUSP(context);
    });
    contracts::registerLinePage("DLGRENTEG", [](const contracts::LinePageContext& context) {
        return new DLGRENTEG(context);
    });
    contracts::registerLinePage("DLGFONDS", [](const contracts::LinePageContext& context) {
        return new DLGFONDS(context);
    });
    contracts::registerLinePage(
        "DLGTMV", [](const contracts::LinePageContext& context) { return new DLGTMV(context); });
    // The motor pages share the dialog's VKFZ.dbf; without it they are left out.
    contracts::registerLinePage("DLGKFZ", [](const contracts::LinePageContext& c) -> gui::Window* {
        // This test must stay ahead of the next line, which dereferences the pointer to pass the
        // table by reference.
        if (c.motor == nullptr) return nullptr;
        return new DLGKFZ(c, *c.motor);
    });
    contracts::registerLinePage("DLGKFZ2", [](const contracts::LinePageContext& c) -> gui::Window* {
        if (c.motor == nullptr) return nullptr;
        return new DLGKFZ2(c, *c.motor);
    });
}

}  // namespace lines
