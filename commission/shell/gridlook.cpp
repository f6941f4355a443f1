// The colours, count text and sums every commission grid's headings and footers share.

#include "commission/shell/gridlook.h"

#include "commission/shell/tablescommon.h"
#include "framework/brush.h"
#include "framework/globalstore.h"

namespace prov {

// Supplies the headings and footers of the grids with their colours and wording; each colour is
// read from the value store at every call, the literal beside the key being its fallback.
gui::Color headlineColour() {
    return shell::colorOf(GETGLOBAL("COLORFGHEADLINE"), {0, 0, 147});
}

gui::Color sortColour() {
    return shell::colorOf(GETGLOBAL("COLORFGSORTIERUNG"), {255, 0, 0});
}

gui::Color footerTextColour() {
    return shell::colorOf(GETGLOBAL("COLORFGFOOTER"), {0, 0, 147});
}

gui::Color footerBackColour() {
    return shell::colorOf(GETGLOBAL("COLORBGFOOTER"), {222, 222, 222});
}

// Zero and one have wording of their own, because the plural form fits only from 2 on: 2 gives "2
// Vorgänge".
std::string countText(std::uint64_t count) {
    if (count == 0) return "keine Vorgänge";
    if (count == 1) return "1 Vorgang";
    return std::to_string(count) + " Vorgänge";
}

std::string footerSum(double sum) {
    return FORMNUMERIC(sum, 2, false, 84);
}

}  // namespace prov
