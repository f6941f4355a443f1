// Registers the calendar window and its controls; the window needs its three day tables to open.
#include "main/calendar/calendarclasses.h"

#include "framework/editclasses.h"
#include "main/calendar/dtatermin.h"
#include "main/calendar/rightclick.h"
#include "main/schema/builders.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"

namespace calendar {

namespace {

constexpr const char* kCalendarclassesTables[] = {"Datermin.dbf", "Datwv.dbf", "Datodo.dbf"};

std::string firstMissingCalendarTable(const std::string& folder) {
    for (const char* table : kCalendarclassesTables)
        if (!os::fileExists(os::joinPath(folder, table))) return table;
    return {};
}

}  // namespace

bool calendarTablesReady(gui::Window& owner) {
    const std::string folder = shell::programFolders().addressFolder();
    std::string missing = firstMissingCalendarTable(folder);
    if (missing.empty()) return true;
    if (shell::isProgramFolder(folder)) {
        // The program's own calendar, never created (a run that took the address data for
        // another program's): made now, empty, as the reorganisation makes it.
        schema::BuildContext ctx;
        ctx.programFolder = shell::programFolders().programFolder();
        schema::DATERMINDBF(ctx, "Index");
        schema::DATWVDBF(ctx, "Index");
        schema::DATODODBF(ctx, "Index");
        missing = firstMissingCalendarTable(folder);
        if (missing.empty()) return true;
        gui::infoBox(&owner, "Hinweis",
                     "Der Terminkalender kann nicht geöffnet werden: die Datei " + missing +
                         " fehlt im Programmverzeichnis (" + folder +
                         ") und konnte nicht angelegt werden.\r\nBitte prüfen Sie, ob Sie in "
                         "diesem Verzeichnis Dateien anlegen dürfen, und führen Sie dann die "
                         "Reorganisation (F9) aus.");
        return false;
    }
    // The calendar of the comparison program, whose folder the paths settings name.
    gui::infoBox(&owner, "Hinweis",
                 "Der Terminkalender kann nicht geöffnet werden: die Datei " + missing +
                     " fehlt im Ordner der Adressdaten (" + folder +
                     ").\r\nDer Terminkalender liegt dort, weil die Adreßdaten des "
                     "Vergleichsprogramms Orvath verwendet werden. Bitte prüfen Sie unter "
                     "\"Einstellungen\" auf der Seite \"Pfade\" den Ordner, oder nehmen Sie dort "
                     "das Häkchen heraus, damit das Programm seinen eigenen Terminkalender "
                     "anlegt.");
    return false;
}

void registerCalendarClasses() {
    fw::registerEditClasses();
    registerRightClickControls();
    // The calendar window, opened by the main window's DATEITERMIN with itself as owner.
    shell::registerWindowClass("DTATERMIN", [](gui::Window& owner, const shell::Arguments&) {
        if (!calendarTablesReady(owner)) return static_cast<gui::Window*>(nullptr);
        auto* window = new DTATERMIN(&owner);
        window->deleteWhenDestroyed();
        return static_cast<gui::Window*>(window);
    });
}

}  // namespace calendar
