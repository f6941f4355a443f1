#pragma once
// MEMODATENERZEUGEN: the reminder rebuild. generateReminders is the engine, callable without
// windows; MEMODATENERZEUGEN runs it behind the progress dialog "Memoanzeige vorbereiten..."
// for the shell's memo commands (registered under that name).
//
// A run, in this order:
//   1. Memo.ini and MemoAus.ini of the program folder are read: the horizon (memosettings.h),
//      the notice lead time and the fourteen switches.
//   2. An empty Memo.dbf with its three indexes is made in a private work folder of the
//      program folder (".memoneu-<computer>-<process>", made fresh and held open; whatever
//      stood at that name is set aside and named), and the collectors of the kinds switched on
//      append their rows to it in the order of the kinds (7 to 9 share one collector and one step).
//   3. The new table replaces the shared one (memoreplace.h). Only then are the count keys of
//      the collected kinds and StandTag, StandZeit and Aktuell written into Memo.ini [Daten]:
//      the counts of kinds switched off keep their values. When the shared table is held
//      open elsewhere, the old rows and all keys stay as they were.
//   4. The work folder is removed with everything in it through its handle. Nothing else is
//      removed: a folder a run left behind when it died stays until the clerk removes it.

#include <functional>
#include <string>
#include <string_view>

#include "main/customers/portfoliototals.h"
#include "main/memo/memoreplace.h"

namespace gui {
class Window;
}

namespace memo {

struct GenerationOptions {
    // Native folders ending in "/"; an empty address folder is the program folder.
    std::string programFolder;
    std::string addressFolder;
    customers::DisplayCurrency currency;
    // Called with the step (1 to 13) and its text before each step that runs.
    std::function<void(int step, std::string_view text)> progress;
};

// Today and the time of day come from the program's clock (rt::clock()).
ReplaceResult generateReminders(const GenerationOptions& options);

// The rebuild as the shell runs it: program folder and address-data folder of the program,
// its display currency, the progress dialog owned by owner; tells the user when the data could
// not be replaced.
void MEMODATENERZEUGEN(gui::Window& owner);

// The text shown when another workstation holds the reminder table.
inline constexpr std::string_view kBusyText =
    "Die Memodaten werden gerade an einem anderen Arbeitsplatz angezeigt und konnten nicht "
    "neu erstellt werden.\nEs bleiben die bisherigen Daten erhalten.";

}  // namespace memo
