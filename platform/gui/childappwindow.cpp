#include "platform/gui/childappwindow.h"

namespace gui {

const CommandTable& ChildAppWindow::classCommands() {
    static const CommandTable table("CHILDAPPWINDOW", &Window::classCommands(), {});
    return table;
}

}  // namespace gui
