// Registers the calendar window and its controls; the window needs its three day tables to open.
#include "main/calendar/calendarclasses.h"

#include "framework/editclasses.h"
#include "main/calendar/dtatermin.h"
#include "main/calendar/rightclick.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"

namespace calendar {

void registerCalendarClasses() {
    fw::registerEditClasses();
    registerRightClickControls();
    // The calendar window, opened by the main window's DATEITERMIN with itself as owner. Where
    // the address data come from another program, the calendar tables are that program's: the
    // window does not open without them.
    shell::registerWindowClass("DTATERMIN", [](gui::Window& owner, const shell::Arguments&) {
        const std::string folder = shell::programFolders().addressFolder();
        for (const char* table : {"Datermin.dbf", "Datwv.dbf", "Datodo.dbf"}) {
            if (os::fileExists(os::joinPath(folder, table))) continue;
            gui::infoBox(&owner, "Hinweis",
                         std::string("Der Terminkalender kann nicht geöffnet werden: die Datei ") +
                             table + " fehlt im Ordner der Adressdaten (" + folder + ").");
            return static_cast<gui::Window*>(nullptr);
        }
        auto* window = new DTATERMIN(&owner);
        window->deleteWhenDestroyed();
        return static_cast<gui::Window*>(window);
    });
}

}  // namespace calendar
