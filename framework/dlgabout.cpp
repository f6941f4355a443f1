// The about box both programs show over their own forms: icon, texts and the free memory.
#include "framework/dlgabout.h"

#include "framework/aatarvik.h"
#include "framework/memoryfigures.h"
#include "platform/gui/form.h"

namespace fw {

TARVIK_COMMAND_TABLE(DLGABOUT_VO, gui::DialogWindow, {"PUSHBUTTON1", &DLGABOUT_VO::PUSHBUTTON1})
TARVIK_COMMAND_TABLE(DLGABOUT, DLGABOUT_VO, {"PSHOK", &DLGABOUT::PSHOK})

DLGABOUT_VO::DLGABOUT_VO(gui::Window* owner, const gui::FormSpec& form)
    : gui::DialogWindow(owner, /*modal=*/true) {
    const AATARVIK icon;  // registers the program icon's picture, which the forms name
    gui::buildForm(*this, form);
    icon.applyTo(*this);
}

DLGABOUT::DLGABOUT(gui::Window* owner, const gui::FormSpec& form) : DLGABOUT_VO(owner, form) {
    showMemoryFigures(*this);
}

void DLGABOUT::APPLICATION(std::string_view text) {
    setAboutText(*this, "TXTAPP", text);
}

void DLGABOUT::VERSION(std::string_view text) {
    setAboutText(*this, "TXTVERSION", text);
}

void DLGABOUT::COPYRIGHT(std::string_view text) {
    setAboutText(*this, "TXTCOPYRIGHT", text);
}

void DLGABOUT::PSHOK() {
    endDialog(1);
}

}  // namespace fw
