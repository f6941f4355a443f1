#include "main/contracts/dlgrisikoschluessel.h"

namespace contracts {

TARVIK_COMMAND_TABLE(DLGRISIKOSCHLUESSEL_VO, gui::DialogWindow)

DLGRISIKOSCHLUESSEL_VO::DLGRISIKOSCHLUESSEL_VO(gui::Window* owner) : gui::DialogWindow(owner) {
}

TARVIK_COMMAND_TABLE(DLGRISIKOSCHLUESSEL, DLGRISIKOSCHLUESSEL_VO)

DLGRISIKOSCHLUESSEL::DLGRISIKOSCHLUESSEL(gui::Window* owner, const std::string&, bool)
    : DLGRISIKOSCHLUESSEL_VO(owner) {
}

}  // namespace contracts
