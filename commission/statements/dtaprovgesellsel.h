#pragma once
// DTAPROVGESELLSEL: the selection window of the insurer statements ("Gesellschaft
// [Selektion]"), which only the area chooser leads to. A data window that registers with its
// owner like every window of the program and closes with "&Schliessen"; it offers no selection
// of its own yet.

#include "framework/commission/dtawindow.h"

namespace prov {

class DTAPROVGESELLSEL_VO : public fwc::DTAWINDOW {
    TARVIK_COMMANDS
public:
    explicit DTAPROVGESELLSEL_VO(gui::Window* owner);
};

class DTAPROVGESELLSEL : public DTAPROVGESELLSEL_VO {
    TARVIK_COMMANDS
public:
    explicit DTAPROVGESELLSEL(gui::Window* owner);
    void PSHOK();
};

}  // namespace prov
