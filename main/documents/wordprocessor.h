#pragma once
// Opening a file in the word processor from any window, as the main window's command
// DATEITEXTVERARBEITUNG does: through the main window when there is one, else (a window that
// lives without the main window) as a window of its own.

#include <string>
#include <string_view>

namespace gui {
class Window;
}

namespace documents {

// The editor window the file opened in; nullptr when none could be made. title: what the
// document is, for the window's title and its printouts (RTFEDITOR).
gui::Window* openInWordProcessor(gui::Window& caller, const std::string& path,
                                 const std::string& title = {});
// The title of a letter: "Brief an Erika Mustermann", with " - " and the subject when there is
// one.
std::string letterTitle(std::string_view recipient, std::string_view subject = {});

}  // namespace documents
