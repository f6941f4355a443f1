#pragma once
// DLGABOUT: the about box "INFO" — product icon, application title, version, copyright notice,
// and the free working memory and free system resources when it opens. The main window's
// HILFEUEBER creates it, assigns the three texts and shows it modally; "&OK" ends it.

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/memoryfigures.h"
#include "platform/gui/dialogwindow.h"

// The layout: form "dlgAbout_vo", 266 x 132 dialog units, "MS Sans Serif" 8 point.
class DLGABOUT_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGABOUT_VO(gui::Window* owner);
    // A handler for a button the form does not have; does nothing.
    void PUSHBUTTON1() {}
};

class DLGABOUT : public DLGABOUT_VO {
    TARVIK_COMMANDS
public:
    // Takes the two figures, builds the form and fills the figure fields.
    explicit DLGABOUT(gui::Window* owner);

    void APPLICATION(std::string_view text);
    void VERSION(std::string_view text);
    void COPYRIGHT(std::string_view text);
    // Ends the dialog.
    void PSHOK();
};

namespace shell {

// The about box's memory lines, shared with the commission program's about box.
using fw::freeMemoryText;
using fw::freeResourcesText;
using fw::MemoryFigures;
using fw::systemMemoryFigures;

}  // namespace shell
