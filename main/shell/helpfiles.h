#pragma once
// The program's help: the manual "Tarvik.hlp" (HILFEINDEX, F1, the start tile "Handbuch") and
// the notes on the current release "Tarvik_up.hlp" (HILFEUPDATE, the start tile
// "Neuerungen"), both in the program folder, shown in the help window (framework/helpwindow.h).

#include <string>
#include <string_view>

#include "framework/helpwindow.h"

namespace shell {

inline constexpr std::string_view kManualFile = "Tarvik.hlp";
inline constexpr std::string_view kReleaseNotesFile = "Tarvik_up.hlp";

// The program's own text of a help file (kManualFile or kReleaseNotesFile); empty for any
// other name.
std::string builtInHelp(std::string_view fileName);

// Writes each help file into the folder where it is missing or differs from the program's own.
void installHelpFiles(const std::string& folder);
// Shows the help file of the folder in the help window (fw::showHelpFile); nullptr when it is
// missing.
fw::HelpWindow* showHelpFile(gui::Window* owner, const std::string& folder,
                             std::string_view fileName, std::string_view caption,
                             std::string_view anchor = {});

// The manual's chapter (the name of its anchor) for a help context that the program's menus
// and windows give (F1 on an item of the word processor's menu); empty for a context the
// manual has no chapter for, which shows the manual from its start.
std::string manualChapter(std::string_view helpContext);

// The manual's chapter on the window of the class (DTAADRESS: the customers' chapter), which F1
// shows in that window; empty for the start window and a window without a chapter of its own,
// which show the manual from its start.
std::string windowChapter(std::string_view windowClass);

}  // namespace shell
