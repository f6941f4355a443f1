#pragma once
// A master-data window made by its registered factory is handed to the main window only when
// its table could be opened: a window whose table another workstation holds has said so in its
// own words, and an empty list must not stay behind looking like "no data".

namespace gui {
class Window;
}

namespace prov {

// The window, deleted when it is destroyed; closed at once and nullptr when not opened.
gui::Window* shownWhenOpened(gui::Window* window, bool opened);

}  // namespace prov
