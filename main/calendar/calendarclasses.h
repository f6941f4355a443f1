#pragma once
// Registers what the calendar offers by name: the window DTATERMIN (the main window's
// DATEITERMIN opens it) and the control classes of its forms.

namespace calendar {

void registerCalendarClasses();

}  // namespace calendar
