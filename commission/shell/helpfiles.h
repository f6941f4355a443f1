#pragma once
// The commission program's help: the manual "Selvane.hlp" (HILFEINDEX, F1, "Dokumentation" of
// the help menu) and the notes on the current release "Selvup.hlp" (HILFEUPDATE,
// "Updateinformationen"), both in the program folder, shown in the help window
// (framework/helpwindow.h).

#include <string>
#include <string_view>

#include "framework/helpwindow.h"

namespace prov {

inline constexpr std::string_view kManualFile = "Selvane.hlp";
inline constexpr std::string_view kReleaseNotesFile = "Selvup.hlp";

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

}  // namespace prov
