#pragma once
// MENDATA: the menu of the program's data windows — "&Datei", "Daten&satz", "&Fenster" and
// "&Hilfe", their keys and a flat button bar with tooltips. The customer, broker, insurer and
// calendar windows and the table viewer carry it as their window menu; list pages and print
// dialogs give it to a list as its context menu.
//
// Every item carries the name of a command method; menu item, key and button of a command send
// the same item id, so all three reach the same method: the window's method of that name, else
// its owner's, else the main window's (gui::Window::runMenuItem). The menu holds no behaviour
// beyond its layout. Who answers what:
// - the main window: DATEISTART, DATEIADRESSEN, DATEIGESELLSCHAFTEN, DATEIVERMITTLER,
//   DATEISCHNELLSUCHE, DATEIEINSTELLUNGEN, DATEIPRINTERSETUP, DATEIENDE, FENSTERUNTEREINANDER,
//   FENSTERNEBENEINANDER, FENSTERALLESCHLIESSEN, HILFEINDEX, HILFEUEBER, and DATEITERMIN and
//   DATEITEXTVERARBEITUNG where the window has none;
// - the window: DATEIFILTER and DATEISELEKTION (the customer window only), DATENSATZNEU,
//   DATENSATZLOESCHEN, DATENSATZDRUCKEN, DATENSATZSUCHEN, FENSTERSCHLIESSEN and the record
//   moves GOTOP, SKIPPREVIOUS, SKIPNEXT, GOBOTTOM;
// - nobody: DATEIINFO ("Info&system", F4) does nothing.
// The list of open document windows follows the items of "&Fenster".
//
// MENDATA_VO and MENDATA add no state to gui::Menu, so the window that owns one may delete it
// as a gui::Menu.

#include "platform/gui/accelerator.h"
#include "platform/gui/menu.h"

namespace gui {
class Window;
}  // namespace gui

namespace fw {

class TOOLBAR97;

// The item ids of the menu (pop-ups included).
namespace mendata {
inline constexpr int FILE = 26997;
inline constexpr int DATEIFILTER = 26998;
inline constexpr int DATEISELEKTION = 26999;
inline constexpr int DATEISTART = 27000;
inline constexpr int DATEIADRESSEN = 27002;
inline constexpr int DATEIINFO = 27003;
inline constexpr int DATEIGESELLSCHAFTEN = 27004;
inline constexpr int DATEITERMIN = 27005;
inline constexpr int DATEIVERMITTLER = 27006;
inline constexpr int DATEISCHNELLSUCHE = 27007;
inline constexpr int DATEITEXTVERARBEITUNG = 27009;
inline constexpr int DATEIEINSTELLUNGEN = 27011;
inline constexpr int DATEIPRINTERSETUP = 27012;
inline constexpr int DATEIENDE = 27014;
inline constexpr int EDIT = 27015;
inline constexpr int DATENSATZNEU = 27016;
inline constexpr int DATENSATZLOESCHEN = 27017;
inline constexpr int DATENSATZDRUCKEN = 27018;
inline constexpr int DATENSATZSUCHEN = 27019;
inline constexpr int GOTOP = 27021;
inline constexpr int SKIPPREVIOUS = 27022;
inline constexpr int SKIPNEXT = 27023;
inline constexpr int GOBOTTOM = 27024;
inline constexpr int WINDOW = 27025;
inline constexpr int FENSTERUNTEREINANDER = 27026;
inline constexpr int FENSTERNEBENEINANDER = 27027;
inline constexpr int FENSTERSCHLIESSEN = 27028;
inline constexpr int FENSTERALLESCHLIESSEN = 27029;
inline constexpr int HELP = 27030;
inline constexpr int HILFEINDEX = 27031;
inline constexpr int HILFEUEBER = 32031;
}  // namespace mendata

// The keys of the menu ("F3" sends 27002 ...).
class MENDATA_VO_ACCELERATOR : public gui::Accelerator {
public:
    MENDATA_VO_ACCELERATOR();
};

// The layout: the four pop-ups with their items, the keys, the window list in "&Fenster".
class MENDATA_VO : public gui::Menu {
public:
    // owner: the window that uses the menu; handed over by convention and not used.
    explicit MENDATA_VO(gui::Window* owner = nullptr);
};

// The layout with its button bar: a flat TOOLBAR97 with the pictures of BMPTOOLBAR, buttons of
// 20 x 16 pixels.
class MENDATA : public MENDATA_VO {
public:
    explicit MENDATA(gui::Window* owner = nullptr);
    TOOLBAR97* toolBar97() const;
};

}  // namespace fw
