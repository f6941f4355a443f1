#pragma once
// DLGABOUT: the commission program's about box "Info...": logo, program icon, the application,
// version and copyright texts the main window assigns, the free working memory and the free
// share of it when it opens. The main window's help command creates it, assigns the three texts
// and shows it modally; "&OK" ends it.

#include <string_view>

#include "platform/gui/dialogwindow.h"

namespace prov {

// Form "dlgAbout_vo", 266 x 132 dialog units, "MS Sans Serif" 8 point.
class DLGABOUT_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGABOUT_VO(gui::Window* owner);
    // A handler of the form editor that nothing calls; does nothing.
    void PUSHBUTTON1() {}
};

class DLGABOUT : public DLGABOUT_VO {
    TARVIK_COMMANDS
public:
    // Builds the form and fills the memory lines from the system's figures.
    explicit DLGABOUT(gui::Window* owner);

    void APPLICATION(std::string_view text);
    void COPYRIGHT(std::string_view text);
    void VERSION(std::string_view text);
    void PSHOK();
};

}  // namespace prov
