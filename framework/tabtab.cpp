// Tab pages that bind their table only while shown, and let go of it when hidden.
#include "framework/tabtab.h"

#include "platform/runtime/error.h"

namespace fw {

TARVIK_COMMAND_TABLE(TABTAB, TABWINDOW)

TABTAB::TABTAB(gui::Window* owner, int resourceId, dbf::DbServer* server)
    : TABWINDOW(owner, resourceId, server) {}

TABTAB::~TABTAB() = default;

// Showing and hiding a page bind and release its table: each names itself in the activation
// stack, so that an error log tells which page was at work.
void TABTAB::hide() {
    RT_ACTIVATION(className() + ":HIDE");
    use(nullptr);
    TABWINDOW::hide();
}

void TABTAB::show(gui::ShowState state) {
    RT_ACTIVATION(className() + ":SHOW");
    LINKSERVER();
    TABWINDOW::show(state);
}

}  // namespace fw
