#pragma once
// The windows, dialogs and routines of later subsystems that a program's shell opens or runs
// (the customer window DTAADRESS, the quick search DLGSCHNELLSUCHE, the contract renewal
// VERTRAGSVERLAENGERUNG ...). A shell is built before those subsystems and never includes
// them; each subsystem registers what it offers under the program's class or routine name at
// program start, and the shell's commands look the name up here. Each program keeps its own
// registrations (the main program and the commission program are separate processes).
//
// A command whose window, dialog or routine is not registered is not offered: its menu item
// and start tile are disabled (WINSHELL::commandAvailable) and the command itself does nothing.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/value.h"

namespace gui {
class Window;
}

namespace fw {

using Arguments = std::vector<rt::Value>;

// Creates a window of the class with the owner and the further arguments, not yet shown. The
// window is made with new and handed to the window layer (deleteWhenDestroyed).
using WindowFactory = std::function<gui::Window*(gui::Window& owner, const Arguments& arguments)>;
// Creates the dialog with the owner (nullptr: none) and the further arguments, shows it
// modally and returns its RESULT.
using DialogRunner = std::function<int(gui::Window* owner, const Arguments& arguments)>;
// A routine run with an owner window (the reminder rebuild, the contract renewal).
using Routine = std::function<void(gui::Window& owner)>;

// Registers under the name (any case); a later registration replaces an earlier one. An empty
// function removes the entry.
void registerWindowClass(std::string_view className, WindowFactory factory);
void registerDialog(std::string_view className, DialogRunner runner);
void registerRoutine(std::string_view name, Routine routine);

bool hasWindowClass(std::string_view className);
// The names of the registered window classes, in capitals, in name order.
std::vector<std::string> registeredWindowClasses();
bool hasDialog(std::string_view className);
bool hasRoutine(std::string_view name);

// nullptr when the class is not registered.
gui::Window* createWindow(std::string_view className, gui::Window& owner,
                          const Arguments& arguments = {});
// The dialog's RESULT; nothing when the dialog is not registered.
std::optional<int> runDialog(std::string_view className, gui::Window* owner,
                             const Arguments& arguments = {});
// False when the routine is not registered.
bool runRoutine(std::string_view name, gui::Window& owner);

// Removes every registration (for tests).
void clearServiceRegistry();

}  // namespace fw
