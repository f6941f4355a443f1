// The window-free start-up steps: table defaults, data folder, first tables, Selvane.ini settings.

#include "commission/shell/shellstartup.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include <sys/stat.h>

#include "commission/shell/dateien.h"
#include "commission/shell/shellvariables.h"
#include "commission/shell/tablescreators.h"
#include "commission/shell/tablesdecl.h"
#include "framework/brush.h"
#include "framework/officefolders.h"
#include "framework/declaredkeys.h"
#include "framework/hiddenrecordsnotice.h"
#include "framework/sharedtables.h"
#include "framework/commission/fwctlstartup.h"
#include "framework/firmname.h"
#include "framework/globalstore.h"
#include "framework/inifile.h"
#include "framework/setasidenotice.h"
#include "framework/programnames.h"
#include "framework/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/report/pdftarget.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

// A colour component; values outside 0..255 are held to the nearest end.
std::uint8_t entryNumber(std::string_view text) {
    std::string digits;
    for (char c : text)
        if (c != ' ') digits.push_back(c);
    return std::uint8_t(std::clamp(int(rt::val(digits)), 0, 255));
}

}  // namespace

void applyRuntimeDefaults() {
    dbf::dbSettings().hideDeleted = true;
    dbf::dbSettings().sharedByDefault = true;
    // An index with another key than its table declares is rebuilt or refused, and told; the
    // main program's tables this program opens are held to the keys they are declared with.
    fw::holdIndexesToDeclaredKeys(commissionTables(),
                                  schema::mainTablesTheCommissionProgramOpens());
    // Records a table's header does not count are named once, when the table is first opened.
    fw::tellHiddenRecords();
    // What stood in the way where the table engine makes a file is set aside and named.
    fw::tellSetAsideEntries();
}

std::string linkedDataFolder() {
    const std::string folder = dataFolder();
    std::string trimmed = folder;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    struct stat entry {};
    if (::lstat(trimmed.c_str(), &entry) != 0 || S_ISDIR(entry.st_mode)) return {};
    const std::string what =
        S_ISLNK(entry.st_mode) ? "eine symbolische Verknüpfung" : "kein Ordner";
    return "Der Provisionsordner „" + trimmed + "“ ist " + what +
           ".\r\nDie Provisionsdaten werden nur in einem Ordner geführt, der selbst im "
           "Programmordner liegt, damit nichts davon an einem anderen Ort geschrieben wird.\r\n"
           "Bitte legen Sie den Ordner dort an (oder lassen Sie ihn vom Programm anlegen). Das "
           "Programm wird beendet.";
}

bool prepareDataFolder(const fw::HeldOffice& office) {
    return office.made(fw::OfficePart::Commission) != nullptr;
}

bool mainProgramPresent() {
    // Beside the program folder's data or, where the programs are installed apart from the
    // data, beside this program's own executable.
    return os::fileExists(programFile(kMainProgramFile)) ||
           os::fileExists(fw::executablePath(kMainProgramFile));
}

void warnWhenMainProgramMissing() {
    if (mainProgramPresent()) return;
    gui::infoBox(nullptr, "Hinweis",
                 "Brimsel.Exe konnte nicht im aktuellen Verzeichnis gefunden werden!\r\n"
                 "Bitte installieren Sie zuerst eine aktuelle Tarvik-Version und\r\n"
                 "stellen Sie sicher, dass Quessa im selben Ordner wie Ihre \r\n"
                 "Tarvik-Anwendung installiert wird!");
}

bool createUserTablesWhenMissing() {
    if (prov::createUserTablesWhenMissing(dataFolder()) != UserTables::Missing) return true;
    gui::messageBox(nullptr, gui::BoxKind::Error, "Anwendertabelle fehlt",
                    "Im Datenordner\r\n" + dataFolder() +
                        "\r\nfehlt die Anwendertabelle ProvUser.dbf, obwohl dort bereits "
                        "Provisionsdaten liegen.\r\n\r\n"
                        "Bitte spielen Sie die Datei aus Ihrer Datensicherung zurück.\r\n"
                        "Das Programm wird jetzt beendet.");
    return false;
}

gui::Color colourOfEntries(std::string_view r, std::string_view g, std::string_view b) {
    const gui::Color colour{entryNumber(r), entryNumber(g), entryNumber(b)};
    if (colour.red == 0 && colour.green == 0 && colour.blue == 0) return kDefaultRowColour;
    return colour;
}

gui::Color settingsColour(const fw::INIFILE& ini, std::string_view section) {
    return colourOfEntries(ini.GETSTRING(section, "R"), ini.GETSTRING(section, "G"),
                           ini.GETSTRING(section, "B"));
}

// The tolerance is an amount in euros: whole cents, as the settings window shows and writes it,
// and never below nothing, so that an edited file cannot make it finer than the amounts it is
// compared with.
double toleranceOfText(std::string_view text) {
    return std::max(0.0, rt::round(rt::val(rt::alltrim(text)), 2));
}

void readProgramSettings() {
    const fw::INIFILE ini(dataFile("Selvane.ini"));
    SETGLOBAL("BRUSHFOCUS", BRUSH::make(settingsColour(ini, "SleColor")));
    SETGLOBAL("BRUSHBB", BRUSH::make(settingsColour(ini, "BBColor")));
    fwc::syncEditLook();
    BUCHUNGSDIFFERENZ = toleranceOfText(ini.GETSTRING("Buchungen", "Differenz"));
}

void provideFirstStartTable() {
    const std::string path = programFile("SteuP.dbf");
    // Seeded only by the start that made it: another start's table stays as it is.
    if (dbf::DbServer::createWhenMissing(path, {{"START", 'N', 1, 0}}) !=
        dbf::DbServer::Creation::Made)
        return;
    dbf::DbServer table;
    if (!table.open(path, /*shared=*/false)) return;
    if (table.append()) {
        table.fieldPut("START", 0);
        table.commit();
    }
    table.close();
}

fw::TableFolders mainProgramFolders() {
    return fw::officeOfRun(programFolder()).tableFolders();
}

void nameFirmAsDocumentAuthor() {
    report::setDocumentAuthorSource([] { return fw::firmName(mainProgramFolders()); });
}

}  // namespace prov
