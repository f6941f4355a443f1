// Tab pages: linking a table into the page and its sub-forms, validity, focus on show.
#include "framework/tabwindow.h"

#include "platform/gui/control.h"

namespace fw {

// Ties a tab page to its surroundings: a server is linked into the page before its sub-forms, and
// the validity flag travels up to the window that owns it.
TARVIK_COMMAND_TABLE(TABWINDOW, DTAABSTRACT)

TABWINDOW::TABWINDOW(gui::Window* owner, int resourceId, dbf::DbServer* server)
    : DTAABSTRACT(owner, resourceId, server) {}

TABWINDOW::~TABWINDOW() = default;

void TABWINDOW::EDITFOCUSCHANGE(const gui::FocusChangeEvent& event) {
    DTAABSTRACT::EDITFOCUSCHANGE(event);
    reportFocusedControl(event);
}

void TABWINDOW::VALID(bool valid) {
    DTAABSTRACT::VALID(valid);
    // The cast gives null for an owner that is no FieldOwner, and the flag then stops at this
    // page.
    if (auto* fields = dynamic_cast<FieldOwner*>(owner())) fields->VALID(valid);
}

void TABWINDOW::UNLINKSERVER() {
    use(nullptr);
    for (gui::DataWindow* sub : SUBFORMS()) sub->use(nullptr);
}

void TABWINDOW::LINKSERVER(dbf::DbServer* server) {
    use(server);
    for (gui::DataWindow* sub : SUBFORMS()) sub->use(server);
}

void TABWINDOW::show(gui::ShowState) {
    DTAABSTRACT::show(gui::ShowState::Normal);
    const std::vector<gui::Control*> list = controls();
    // A page may have no controls, and front() on an empty list is undefined.
    if (!list.empty()) list.front()->setFocus();
}

}  // namespace fw
