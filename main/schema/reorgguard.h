#pragma once
// The guard in front of every reorganisation run and every restore: nothing may rebuild or
// replace tables while a data window works on them or while another copy of the program runs.
//
// A run is refused when
//   - a data window is open: a window registered with the main window other than the start
//     window (DTASTART), which holds no table, and the settings window (TABEINSTELL), which
//     lets go of its tables while a run goes on;
//   - the user counter (USER of SteuB.dbf in the program folder) is above 1, or SteuB.dbf is
//     there but cannot be read;
//   - Adressen.dbf of the address-data folder exists and cannot be opened exclusively;
//   - any other table the caller is about to replace exists and cannot be opened exclusively:
//     held by a window of this program all the same (the table viewer registers nowhere), by
//     another workstation or by another xBase program (a table open only for a colleague's
//     save is waited for a moment). This look spares the clerk a half run; what keeps everyone
//     out of a table while it is rebuilt is the builder's own hold on it. The warning names
//     the tables in German after the run's own words.
// A missing SteuB.dbf counts no user and a missing table is held by nobody, so the first run on
// an empty folder is not refused. The guard holds no lock afterwards.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/buildcontext.h"

namespace gui {
class Window;
}

namespace schema {

inline constexpr std::string_view kReorgWarningTitle = "Reorganisation";
inline constexpr std::string_view kReorgWarningText =
    "Achtung zur Reorganisation dürfen weder Datei-Fenster geöffnet sein, noch andere User an "
    "anderen Rechnern angemeldet sein!  ";

// The number of running copies of the program: USER of SteuB.dbf in the program folder,
// trimmed, as a number. 0 when the table is missing (no copy counted); nothing when it exists
// but cannot be opened (its failure went to the error handler).
std::optional<int> readUserCounter(const BuildContext& ctx);

// The data windows registered with the main window that owns `owner` (or is it); the start and
// settings windows are not counted. 0 when no main window is found.
int openDataWindows(gui::Window* owner);

enum class GuardRefusal { None, DataWindowsOpen, OtherUsers, AddressesInUse, TablesInUse };

// The guard's verdict, without showing anything. replaced: the table files the caller is about
// to replace (the reorganisation run: tablesOfRun); empty for none beyond Adressen.dbf.
// heldTable, when given, receives the file of the table in use (AddressesInUse, TablesInUse).
GuardRefusal checkReorganisationGuard(const BuildContext& ctx, gui::Window* owner,
                                      std::span<const std::string> replaced = {},
                                      std::string* heldTable = nullptr);
// The same, with every table in use in held: empty unless the verdict is AddressesInUse or
// TablesInUse, or OtherUsers for a caller that names the tables it replaces.
GuardRefusal checkReorganisationGuard(const BuildContext& ctx, gui::Window* owner,
                                      std::span<const std::string> replaced,
                                      std::vector<std::string>& held);

// The tables of the run that someone else holds open now (the address table first, then
// those of replaced, each once): a window of this program, another workstation, another program.
// A table open only for a colleague's moment is looked at again until the table engine's lock
// wait (DbSettings::lockWaitMilliseconds) runs out.
std::vector<std::string> tablesHeldElsewhere(const BuildContext& ctx,
                                             std::span<const std::string> replaced);

// "Das Programm ist noch an einem weiteren Arbeitsplatz angemeldet." / "… an 2 weiteren
// Arbeitsplätzen …".
std::string otherWorkstationsText(int others);

// The guard's words on refusal, "" when nothing stands in the way: the run's own words, below
// them each table someone else holds (schema::tableInUseText); for a caller that names the tables
// it replaces (the reorganisation run) also beside other workstations, with how many other copies
// of the program are counted. Nothing is shown, so that a run that holds the office while it looks
// lets go of it before the clerk reads why it does not take place.
std::string reorganisationRefusalText(const BuildContext& ctx, gui::Window* owner,
                                      std::span<const std::string> replaced = {});

// The guard: on refusal the warning box "Reorganisation" with the owner as parent showing
// reorganisationRefusalText, and false.
bool reorganisationGuard(const BuildContext& ctx, gui::Window* owner,
                         std::span<const std::string> replaced = {});

}  // namespace schema
