#pragma once
// Registers what the calendar offers by name: the window DTATERMIN (the main window's
// DATEITERMIN opens it) and the control classes of its forms.

namespace gui {
class Window;
}

namespace calendar {

void registerCalendarClasses();

// True when the three calendar tables (Datermin.dbf, Datwv.dbf, Datodo.dbf) are in the
// address-data folder. Missing ones of the program's own calendar are created there, empty;
// otherwise an information box owned by the window says which file is missing and what to do,
// and the answer is false.
bool calendarTablesReady(gui::Window& owner);

}  // namespace calendar
