// The items of the mark context menu and the window methods they call.

#include "commission/masterdata/menmarkierung.h"

namespace prov {

namespace {

constexpr gui::MenuRow kMarkmenuRows[] = {
    {.level = 0, .id = 910, .text = "menMarkierung", .command = "_MENMARKIERUNG"},
    {.level = 1, .id = 911, .text = "Markierung se&tzen", .command = "PSHMARK"},
    {.level = 1, .id = 912, .text = "Markierung &aufheben", .command = "PSHDEMARK"},
    {.level = 1},
    {.level = 1, .id = 914, .text = "alle setzen", .command = "PSHMARKALL"},
    {.level = 1, .id = 915, .text = "alle aufheben", .command = "PSHDEMARKALL"},
};

}  // namespace

MENMARKIERUNG_VO::MENMARKIERUNG_VO() : gui::Menu(kMarkmenuRows) {}

}  // namespace prov
