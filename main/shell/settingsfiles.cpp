// The rules that turn entries of Tarvik.ini and Waehrung.ini into the program's settings.
#include "main/shell/settingsfiles.h"

#include <cstdio>

#include "framework/inifile.h"
#include "main/shell/programvariables.h"
#include "platform/os/paths.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace shell {

std::string settingsFile(std::string_view fileName, std::string_view programFolder) {
    // PROGRAMMPFAD is read at each call, so a path built before start-up has set it does not point
    // into the program folder.
    return os::joinPath(programFolder.empty() ? std::string_view(PROGRAMMPFAD) : programFolder,
                        fileName);
}

std::string landNameFor(std::string_view country) {
    return rt::alltrim(country) == "Austria" ? "Österreich" : "Deutschland";
}

std::string displayCurrencyFor(std::string_view anzeige, std::string_view landName) {
    if (rt::val(rt::alltrim(anzeige)) != 1) return "EURO";
    // Expects the result of landNameFor, not the raw entry: "Austria" itself would give "DM".
    return rt::trim(landName) == "Österreich" ? "ATS" : "DM";
}

bool infoPanelShown(std::string_view anzeige) {
    return rt::alltrim(anzeige) != "Nein";
}

gui::Color gridBackgroundFor(std::string_view r, std::string_view g, std::string_view b) {
    const auto component = [](std::string_view text) {
        // Becomes a whole number before the low byte is taken: 300 gives 44, 256 gives 0 and -1
        // gives 255.
        return static_cast<std::uint8_t>(static_cast<long long>(rt::val(rt::alltrim(text))) & 0xFF);
    };
    const gui::Color color{component(r), component(g), component(b)};
    // Tested after the cut to one byte, so 256, 256, 256 also ends up as the grey.
    if (color == gui::Color{0, 0, 0}) return {210, 210, 210};
    return color;
}

std::string lastAccessText(rt::Date date, const rt::TimeOfDay& time) {
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", time.hour, time.minute, time.second);
    return rt::dtoc(date) + " um " + clock;
}

std::string startDisplayMode(std::string_view hoch, int screenWidth, int screenHeight) {
    // The screen is tested first: at 800 x 600 the answer is "LOW" even when the entry says "JA".
    if (screenWidth < 801 || screenHeight < 601) return "LOW";
    return rt::upper(rt::trim(hoch)) == "JA" ? "HIGH" : "LOW";
}

void settleBrowseSettings(fw::INIFILE& ini, fw::INIFILE& win) {
    if (ini.GETINT("System", "BrowseGranularity") < 512)
        ini.WRITEINT("System", "BrowseGranularity", 512);
    if (ini.GETINT("System", "BrowseMaximum") < 32) ini.WRITEINT("System", "BrowseMaximum", 32);
    // Must follow the two raises above, so that win.ini receives the settled values: 100 arrives
    // as 512, while 1024 is carried over unchanged.
    win.WRITEINT(kBrowserSection, "BrowseGranularity", ini.GETINT("System", "BrowseGranularity"));
    win.WRITEINT(kBrowserSection, "BrowseMaximum", ini.GETINT("System", "BrowseMaximum"));
}

}  // namespace shell
