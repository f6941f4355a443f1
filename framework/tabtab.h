#pragma once
// TABTAB: the direct base of every tab page's layout class. A page holds its table server only
// while it is the visible page: shown, it links its server first (LINKSERVER); hidden, it lets
// go of it, so that it hears the server's notifications only while the user sees it.

#include "framework/tabwindow.h"

namespace fw {

class TABTAB : public TABWINDOW {
    TARVIK_COMMANDS
public:
    explicit TABTAB(gui::Window* owner, int resourceId = 0, dbf::DbServer* server = nullptr);
    ~TABTAB() override;

    // Detaches the page (not its sub-forms) from its server, then hides it.
    void hide() override;
    // The page's LINKSERVER, then TABWINDOW's show.
    void show(gui::ShowState state = gui::ShowState::Normal) override;
};

}  // namespace fw
