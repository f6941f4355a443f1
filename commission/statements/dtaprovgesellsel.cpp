// The insurer statements' selection window, which so far only opens and closes.

#include "commission/statements/dtaprovgesellsel.h"

#include "commission/statements/statementsforms.h"
#include "framework/mltitel.h"

namespace prov {

// Builds the form, sets its title and ends the window on PSHOK, the one command it adds. It opens
// no table, so unlike the two list windows it has no opened() to ask and nothing of its own to
// release.
TARVIK_COMMAND_TABLE(DTAPROVGESELLSEL_VO, fwc::DTAWINDOW)
TARVIK_COMMAND_TABLE(DTAPROVGESELLSEL, DTAPROVGESELLSEL_VO, {"PSHOK", &DTAPROVGESELLSEL::PSHOK})

DTAPROVGESELLSEL_VO::DTAPROVGESELLSEL_VO(gui::Window* owner) : fwc::DTAWINDOW(owner) {
    fw::registerTitleBarClasses();
    gui::buildForm(*this, detail::dtaProvGesellSelForm());
}

DTAPROVGESELLSEL::DTAPROVGESELLSEL(gui::Window* owner) : DTAPROVGESELLSEL_VO(owner) {
    fw::setTitleBar(*this, "CCUEBERSCHRIFT", "Gesellschaft [Selektion]");
}

void DTAPROVGESELLSEL::PSHOK() {
    ENDWINDOW();
}

}  // namespace prov
