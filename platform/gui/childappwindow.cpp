// The command table of document windows without a table, which adds nothing to Window's.
#include "platform/gui/childappwindow.h"

namespace gui {

const CommandTable& ChildAppWindow::classCommands() {
    static const CommandTable table("CHILDAPPWINDOW", &Window::classCommands(), {});
    return table;
}

}  // namespace gui
