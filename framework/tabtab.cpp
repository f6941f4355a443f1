#include "framework/tabtab.h"

namespace fw {

TARVIK_COMMAND_TABLE(TABTAB, TABWINDOW)

TABTAB::TABTAB(gui::Window* owner, int resourceId, dbf::DbServer* server)
    : TABWINDOW(owner, resourceId, server) {}

TABTAB::~TABTAB() = default;

void TABTAB::hide() {
    use(nullptr);
    TABWINDOW::hide();
}

void TABTAB::show(gui::ShowState state) {
    LINKSERVER();
    TABWINDOW::show(state);
}

}  // namespace fw
