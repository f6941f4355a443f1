#pragma once
// The main program's about box "INFO": product icon, application title, version, copyright
// notice, and the free working memory and free system resources when it opens. The main window's
// HILFEUEBER shows it as fw::DLGABOUT over this form.

#include "framework/memoryfigures.h"

namespace gui {
struct FormSpec;
}  // namespace gui

namespace shell {

// Form "dlgAbout_vo", 266 x 132 dialog units, "MS Sans Serif" 8 point; the shell's pictures it
// names are registered when it is asked for.
const gui::FormSpec& aboutForm();

// The about box's memory lines, shared with the commission program's about box.
using fw::freeMemoryText;
using fw::freeResourcesText;
using fw::MemoryFigures;
using fw::systemMemoryFigures;

}  // namespace shell
