// Clicks a dialog's push button as the user does (nothing happens while it is disabled).
#pragma once

#include "platform/gui/dialogwindow.h"
#include "platform/gui/pushbutton.h"

namespace testsupport {

inline void press(gui::DialogWindow& d, const char* button) {
    d.control<gui::PushButton>(button)->click();
}

}  // namespace testsupport
