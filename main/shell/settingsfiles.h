#pragma once
// The settings files of the main program, Tarvik.ini and Waehrung.ini, and the two entries it
// copies into win.ini: their names, and the rules by which the start routine and the start
// command turn entries into values.
//
// Both files lie in the program folder and are always opened there (settingsFile()), never by
// a bare name that would depend on whatever the current folder is. Entries are read through
// the INI file class (fw::INIFILE); a missing file or entry reads as "" and takes the default
// given with each rule below.

#include <string>
#include <string_view>

#include "platform/gui/color.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"

namespace fw {
class INIFILE;
}

namespace shell {

inline constexpr std::string_view kTarvikIni = "Tarvik.ini";
inline constexpr std::string_view kWaehrungIni = "Waehrung.ini";
// The section of win.ini in which the data browser of the runtime looks up its settings.
inline constexpr std::string_view kBrowserSection = "TarvikRuntime";

// The path of a settings file of the program folder (PROGRAMMPFAD unless a folder is given).
std::string settingsFile(std::string_view fileName, std::string_view programFolder = {});

// [Land] Country: "Österreich" for "Austria" (trimmed, exactly so), "Deutschland" otherwise.
std::string landNameFor(std::string_view country);
// [Darstellung] Anzeige: the number 1 shows amounts in the national currency ("ATS" in
// Österreich, "DM" elsewhere); any other number and a missing entry give "EURO".
std::string displayCurrencyFor(std::string_view anzeige, std::string_view landName);
// [Info] Anzeige: the info panel is shown unless the trimmed value is exactly "Nein".
bool infoPanelShown(std::string_view anzeige);
// [BBColor] R, G, B (trimmed texts as numbers, non-numbers 0): that colour, or (210, 210, 210)
// when all three are 0. Numbers beyond 0-255 keep their low byte, as the colour value does.
gui::Color gridBackgroundFor(std::string_view r, std::string_view g, std::string_view b);
// [System] LetzterZugriff: "dd.mm.yyyy um hh:mm:ss".
std::string lastAccessText(rt::Date date, const rt::TimeOfDay& time);

// The start window's look: "HIGH" when [Grafik] Hoch (trailing blanks removed, in capitals) is
// "JA" and the screen is at least 801 x 601 pixels, else "LOW".
std::string startDisplayMode(std::string_view hoch, int screenWidth, int screenHeight);

// First start: [System] BrowseGranularity is raised to 512 and BrowseMaximum to 32 when below,
// and both values (read again) are copied into win.ini's browser section.
void settleBrowseSettings(fw::INIFILE& tarvikIni, fw::INIFILE& winIni);

}  // namespace shell
