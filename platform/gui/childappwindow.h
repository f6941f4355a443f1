#pragma once
// ChildAppWindow: a document window in the shell's MDI area without a table of its own (a
// window for a letter, a preview). Without a shell up the owner chain it is a window of its
// own on the desktop.

#include "platform/gui/window.h"

namespace gui {

class ChildAppWindow : public Window {
public:
    explicit ChildAppWindow(Window* owner) : Window(owner, Placement::MdiChild) {}
    const CommandTable& commands() const override { return classCommands(); }
    static const CommandTable& classCommands();
};

}  // namespace gui
