#pragma once
// The program's help: the manual "Tarvik.hlp" (HILFEINDEX, F1, the start tile "Handbuch") and
// the notes on the current release "Tarvik_up.hlp" (HILFEUPDATE, the start tile
// "Neuerungen"), both in the program folder. They are HTML pages of our own that the program
// carries (resources/help) and writes into the program folder at start, and shows in a help
// window of its own: the desktop knows no handler for files of that kind.

#include <string>
#include <string_view>

#include "platform/gui/window.h"

namespace shell {

inline constexpr std::string_view kManualFile = "Tarvik.hlp";
inline constexpr std::string_view kReleaseNotesFile = "Tarvik_up.hlp";

// The program's own text of a help file (kManualFile or kReleaseNotesFile); empty for any
// other name.
std::string builtInHelp(std::string_view fileName);

// Writes each help file into the folder where it is missing or differs from the program's own
// (an older release's). A folder that cannot be written keeps what it has, without a word.
void installHelpFiles(const std::string& folder);

// The window that shows a help file. Made by showHelpFile, owned by the layer.
class HelpWindow : public gui::Window {
    TARVIK_COMMANDS
public:
    HelpWindow(gui::Window* owner, std::string path, std::string_view caption);
    const std::string& path() const { return path_; }
    // The text shown, as plain text.
    std::string text() const;

private:
    std::string path_;
};

// Shows the help file in its help window, which comes to the front when it is open already.
// A file that does not exist is reported in a box (and nothing else is shown). Returns the
// window, nullptr when the file is missing.
HelpWindow* showHelpFile(gui::Window* owner, const std::string& path, std::string_view caption);

}  // namespace shell
