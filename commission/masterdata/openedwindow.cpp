// Hands a master-data window to the main window only when its table could be opened.

#include "commission/masterdata/openedwindow.h"

#include "platform/gui/window.h"

namespace prov {

gui::Window* shownWhenOpened(gui::Window* window, bool opened) {
    window->deleteWhenDestroyed();
    if (opened) return window;
    window->close();
    return nullptr;
}

}  // namespace prov
