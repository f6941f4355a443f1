#pragma once
// DLGRISIKOSCHLUESSEL: the firm's own risk keys of one line of insurance, added, edited and
// deleted; opened from the general contract page.

#include <string>

#include "platform/gui/dialogwindow.h"

namespace contracts {

class DLGRISIKOSCHLUESSEL_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGRISIKOSCHLUESSEL_VO(gui::Window* owner);
};

class DLGRISIKOSCHLUESSEL : public DLGRISIKOSCHLUESSEL_VO {
    TARVIK_COMMANDS
public:
    // line: the general page's line of insurance. Shown modally by the caller.
    DLGRISIKOSCHLUESSEL(gui::Window* owner, const std::string& line, bool fromContract);
};

}  // namespace contracts
