#pragma once
// TABLAND: the page "  Währung  " of the settings window: the country variant (Germany or
// Austria), whether amounts are shown in the national currency or in euro, and the official
// euro rates (shown, not typed): those of Waehrung.ini, or the fixed rates 1.95583 DEM and
// 13.7603 ATS where it holds none.
//
// Storing (PSHOK) sets LANDNAME and WAEHRUNGSANZEIGE at once, deletes the reminder table
// Memo.DBF of the program folder (so that the next memo window builds the reminders anew in the
// new currency; a table held open elsewhere stays and nothing is reported), and writes
// [Kurs] EuroDM, [Kurs] EuroATS, [Darstellung] Anzeige and [Land] Country of Waehrung.ini in the
// program folder. The settings window refreshes the main window's status bar afterwards.

#include "main/shell/settingspage.h"

class TABLAND_VO : public shell::SettingsPage {
    TARVIK_COMMANDS
public:
    explicit TABLAND_VO(gui::Window& owner);
    static const gui::FormSpec& form();
};

class TABLAND : public TABLAND_VO {
    TARVIK_COMMANDS
public:
    explicit TABLAND(gui::Window& owner);

    bool PSHOK() override;
    void BUTTONCLICK(const gui::ControlEvent& event) override;

private:
    void showCountry(bool austria);
};
