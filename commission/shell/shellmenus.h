#pragma once
// The main window's two menus and their keys.
//
// MENSHELL_VO, the short menu, stands from the main window's creation until a user has logged
// in: System (Anmelden, Programmende) and Hilfe. MENDATA, the full menu, replaces it after a
// successful login: System, Stammdaten, Abrechnungen, Auswertungen, Einstellungen, Fenster (the
// list of open windows) and Hilfe; it greys the entries of the areas the user may not view.
// Every item names the main-window method (WINSHELL) it runs; Alt+F4 and F1 work in both.

#include <vector>

#include "platform/gui/accelerator.h"
#include "platform/gui/menu.h"

namespace gui {
class Window;
}

namespace prov {

namespace menshell {
inline constexpr int SYSTEM = 20917;
inline constexpr int SYSTEMANMELDEN = 20918;
inline constexpr int SYSTEMENDE = 20920;
inline constexpr int HILFE = 20921;
inline constexpr int HILFEINDEX = 20922;
inline constexpr int HILFEUPDATE = 20923;
inline constexpr int HILFEUEBER = 20925;
}  // namespace menshell

namespace mendata {
inline constexpr int SYSTEM = 26672;
inline constexpr int SYSTEMANMELDEN = 26673;
inline constexpr int SYSTEMPRINTERSETUP = 26675;
inline constexpr int SYSTEMREORGANISATION = 26676;
inline constexpr int SYSTEMENDE = 26678;
inline constexpr int STAMMDATEN = 26679;
inline constexpr int STAMMANWENDER = 26680;
inline constexpr int STAMMKONTO = 26681;
inline constexpr int STAMMDATEN_GESELLSCHAFTEN = 26682;
inline constexpr int STAMMGESELL = 26683;
inline constexpr int STAMMDATEN_VERMITTLER = 26684;
inline constexpr int STAMMVERMITTLER = 26685;
inline constexpr int STAMMDATEN_AGENTUR = 26686;
inline constexpr int STAMMAGENTURPROVISIONSSCHEMA = 26687;
inline constexpr int ABRECHNUNGEN = 26688;
inline constexpr int ABRECHNUNGEN_GESELLSCHAFTEN = 26689;
inline constexpr int ABRECHNUNGGESELLPA = 26690;
inline constexpr int ABRECHNUNGGESELLPE = 26691;
inline constexpr int ABRECHNUNGEN_VERMITTLER = 26692;
inline constexpr int ABRECHNUNGVERMITTLER = 26693;
inline constexpr int AUSWERTUNGEN = 26694;
inline constexpr int AUSWERTUNGEN_GESELLSCHAFTEN = 26695;
inline constexpr int ABRECHNUNGGESELLAUS = 26696;
inline constexpr int EINSTELLUNGEN = 26697;
inline constexpr int OPTIONENEINSTELLUNGEN = 26698;
inline constexpr int DATEIFARBEINSTELLUNGEN = 26699;
inline constexpr int OPTIONENFARBEEINGABE = 26700;
inline constexpr int OPTIONENFARBEBROWSER = 26701;
inline constexpr int EINSTELLUNGENSTORNORESERVE = 26702;
inline constexpr int FENSTER = 26703;
inline constexpr int FENSTERNEBENEINANDER = 26704;
inline constexpr int FENSTERUNTEREINANDER = 26705;
inline constexpr int FENSTERALLESCHLIESSEN = 26706;
inline constexpr int HELP = 26707;
inline constexpr int HILFEINDEX = 26708;
inline constexpr int HILFEUPDATE = 26709;
inline constexpr int HILFEUEBER = 32031;
// The pop-up "&Fenster", at whose end the open windows are listed.
inline constexpr int kWindowListPosition = 5;
}  // namespace mendata

// Alt+F4 and F1 of the short menu.
class MENSHELL_VO_ACCELERATOR : public gui::Accelerator {
public:
    MENSHELL_VO_ACCELERATOR();
};

class MENSHELL_VO : public gui::Menu {
public:
    // owner: the main window (the window the menu is set on binds it).
    explicit MENSHELL_VO(gui::Window* owner = nullptr);
};

// Alt+F4 and F1 of the full menu.
class MENDATA_VO_ACCELERATOR : public gui::Accelerator {
public:
    MENDATA_VO_ACCELERATOR();
};

class MENDATA_VO : public gui::Menu {
public:
    explicit MENDATA_VO(gui::Window* owner = nullptr);
};

class MENDATA : public MENDATA_VO {
public:
    // The full menu, greyed after the logged-in user's rights at this moment.
    explicit MENDATA(gui::Window* owner = nullptr);
    // Greys "&Anmelden" and every entry of an area the user may not view (right FR).
    void INITMENUEANZEIGE();
    // The entry was greyed by INITMENUEANZEIGE.
    bool greyedByRights(int id) const;

private:
    std::vector<int> greyed_;
};

}  // namespace prov
