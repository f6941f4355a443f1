#pragma once
// Opening a file in the word processor from any window, as the main window's command
// DATEITEXTVERARBEITUNG does: through the main window when there is one, else (a window that
// lives without the main window) as a window of its own.

#include <string>

namespace gui {
class Window;
}

namespace documents {

// The editor window the file opened in; nullptr when none could be made.
gui::Window* openInWordProcessor(gui::Window& caller, const std::string& path);

}  // namespace documents
