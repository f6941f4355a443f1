#pragma once
// DLGABOUT: the about box of both programs. Each program gives its own form (the main program's
// "INFO", the commission program's "Info..." with the firm's logo) with the fields TXTAPP,
// TXTVERSION, TXTCOPYRIGHT, TXTFREEMEMORY, TXTFREERESSOURCES and the button PSHOK. The box shows
// the program icon, the three texts its main window assigns, and the free working memory and the
// free share of it when it opens; "&OK" ends it.

#include <string_view>

#include "platform/gui/dialogwindow.h"

namespace gui {
struct FormSpec;
}  // namespace gui

namespace fw {

// The layout: the program's form with the program icon. The pictures the form names besides the
// icon are registered by the program before.
class DLGABOUT_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    DLGABOUT_VO(gui::Window* owner, const gui::FormSpec& form);
    // A handler of the form editor that nothing calls; does nothing.
    void PUSHBUTTON1() {}
};

class DLGABOUT : public DLGABOUT_VO {
    TARVIK_COMMANDS
public:
    // Builds the form and fills the memory lines from the system's figures.
    DLGABOUT(gui::Window* owner, const gui::FormSpec& form);

    void APPLICATION(std::string_view text);
    void VERSION(std::string_view text);
    void COPYRIGHT(std::string_view text);
    // Ends the dialog.
    void PSHOK();
};

}  // namespace fw
