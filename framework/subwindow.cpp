// Sub-forms inside a data window, which show the focused control's description in the shell.
#include "framework/subwindow.h"

namespace fw {

TARVIK_COMMAND_TABLE(SUBWINDOW, DTAABSTRACT)

SUBWINDOW::SUBWINDOW(gui::Window* owner, int resourceId, dbf::DbServer* server)
    : DTAABSTRACT(owner, resourceId, server) {}

SUBWINDOW::~SUBWINDOW() = default;

void SUBWINDOW::EDITFOCUSCHANGE(const gui::FocusChangeEvent& event) {
    DTAABSTRACT::EDITFOCUSCHANGE(event);
    reportFocusedControl(event);
}

}  // namespace fw
