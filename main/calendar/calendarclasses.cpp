#include "main/calendar/calendarclasses.h"

#include "framework/editclasses.h"
#include "main/calendar/dtatermin.h"
#include "main/calendar/rightclick.h"
#include "main/shell/serviceregistry.h"

namespace calendar {

void registerCalendarClasses() {
    fw::registerEditClasses();
    registerRightClickControls();
    // The calendar window, opened by the main window's DATEITERMIN with itself as owner.
    shell::registerWindowClass("DTATERMIN", [](gui::Window& owner, const shell::Arguments&) {
        auto* window = new DTATERMIN(&owner);
        window->deleteWhenDestroyed();
        return static_cast<gui::Window*>(window);
    });
}

}  // namespace calendar
