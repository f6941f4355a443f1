#pragma once
// MENSHELL_VO: the main window's menu — "&Datei" with the program-wide commands and "&Hilfe" —
// and its function keys (MENSHELL_VO_ACCELERATOR). Every item names a main-window method
// (WINSHELL); choosing the item, pressing its key or a start tile all run that method.
//
// "Datei neu" (DATEI_DATEI_NEU) opens a new text in the word processor (WINSHELL::DATEINEU), as
// the manual says. The main window disables "&Datei öffnen" outside the developer mode and every
// item whose window belongs to a subsystem that is not there (WINSHELL::updateCommandItems).

#include "platform/gui/accelerator.h"
#include "platform/gui/menu.h"

namespace gui {
class Window;
}

namespace menshell {
inline constexpr int FILE = 24561;
inline constexpr int DATEIOEFFNEN = 24562;
inline constexpr int DATEI_DATEI_NEU = 24563;
inline constexpr int DATEISTART = 24565;
inline constexpr int DATEIADRESSEN = 24567;
inline constexpr int DATEIADRESSENSELEKTION = 24568;
inline constexpr int DATEIGESELLSCHAFTEN = 24569;
inline constexpr int DATEITERMIN = 24570;
inline constexpr int DATEIVERMITTLER = 24571;
inline constexpr int DATEISCHNELLSUCHE = 24572;
inline constexpr int DATEIVEXPORT = 24573;
inline constexpr int DATEIEINSTELLUNGEN = 24575;
inline constexpr int DATEIPRINTERSETUP = 24576;
inline constexpr int DATEIREORGANISATION = 24578;
inline constexpr int DATEIENDE = 24580;
inline constexpr int HELP = 24581;
inline constexpr int HILFEINDEX = 24582;
inline constexpr int HILFEUEBER = 32031;
}  // namespace menshell

// Ctrl+D, F3, F5, F7, F2, F9, F12, Alt+F4 and F1.
class MENSHELL_VO_ACCELERATOR : public gui::Accelerator {
public:
    MENSHELL_VO_ACCELERATOR();
};

class MENSHELL_VO : public gui::Menu {
public:
    // owner: the main window; handed over by convention and not used (Window::setMenu binds).
    explicit MENSHELL_VO(gui::Window* owner = nullptr);
};
