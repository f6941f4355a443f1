#pragma once
// How the calendar tells the open customer and broker windows that a date they show changed.
// The windows are found in the main window's list of registered data windows by class name;
// the broker window is reached by its command name only.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/runtime/date.h"

namespace gui {
class Window;
}

namespace calendar {

// The registered windows of the class, in registration order; `from` is any window whose owner
// chain leads to the main window.
std::vector<gui::Window*> registeredWindows(gui::Window& from, std::string_view className);

// Every open customer window: when `wv` is given, enters it as the resubmission date of the
// customer with the number when that customer is shown; then refreshes the window.
void refreshCustomerWindows(gui::Window& from, std::optional<rt::Date> wv, std::string_view number);
// Every open customer window enters the day as the appointment date of the customer with the
// number when it shows him, then refreshes.
void enterAppointment(gui::Window& from, rt::Date day, std::string_view number);
// Every open broker window refreshes (REFRESHNEU).
void refreshBrokerWindows(gui::Window& from);

}  // namespace calendar
