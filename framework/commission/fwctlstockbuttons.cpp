// Gives each stock push button its icons for the normal, pressed and disabled states.

#include "framework/commission/fwctlstockbuttons.h"

#include "framework/commission/fwctlresources.h"

namespace fwc {

namespace {

// The icons of the three states (the up icon also serves focus and hover), at 16 x 16.
template <class Up, class Down, class Disabled>
void equip(MLPUSHBUTTONICON& button) {
    button.ICONUP(Up().pixmap());
    button.ICONDOWN(Down().pixmap());
    button.ICONDISABLED(Disabled().pixmap());
    button.ALLOWICONRESIZE(false);
    button.ICONSIZE({16, 16});
}

}  // namespace

#define TARVIK_STOCK_PUSHBUTTON_INIT(Class, Up, Down, Disabled)     \
    Class::Class(gui::Window& owner, int id, std::string_view name) \
        : MLPUSHBUTTONICON(owner, id, name) {                       \
        equip<Up, Down, Disabled>(*this);                           \
    }

TARVIK_STOCK_PUSHBUTTON_INIT(OKPUSHBUTTON, ICOOKUP, ICOOKDOWN, ICOOKDISABLED)
TARVIK_STOCK_PUSHBUTTON_INIT(NOPUSHBUTTON, ICONOUP, ICONODOWN, ICONODISABLED)
TARVIK_STOCK_PUSHBUTTON_INIT(CANCELPUSHBUTTON, ICOCANCELUP, ICOCANCELDOWN, ICOCANCELDISABLED)
TARVIK_STOCK_PUSHBUTTON_INIT(HELPPUSHBUTTON, ICOHELPUP, ICOHELPDOWN, ICOHELPDISABLED)
TARVIK_STOCK_PUSHBUTTON_INIT(NEWPUSHBUTTON, ICONEWUP, ICONEWDOWN, ICONEWDISABLED)
TARVIK_STOCK_PUSHBUTTON_INIT(EDITPUSHBUTTON, ICOEDITUP, ICOEDITDOWN, ICOEDITDISABLED)
TARVIK_STOCK_PUSHBUTTON_INIT(DELETEPUSHBUTTON, ICODELETE, ICODELETE, ICODELETEDISABLED)

}  // namespace fwc
