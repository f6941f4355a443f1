// Tells the open customer and broker windows that a date they show has changed.
#include "main/calendar/windowlinks.h"

#include <string>

#include "framework/shellhooks.h"
#include "main/customers/dtaadress.h"
#include "platform/gui/window.h"
#include "platform/runtime/strings.h"

namespace calendar {

// Climbs the owner chain, starting with the given window itself, to the nearest window that has
// shell hooks and searches only that window's registered children. Class names are compared
// without regard to case. The result is empty when no window in the chain has hooks.
std::vector<gui::Window*> registeredWindows(gui::Window& from, std::string_view className) {
    std::vector<gui::Window*> found;
    for (gui::Window* w = &from; w != nullptr; w = w->owner()) {
        if (fw::ShellHooks* hooks = fw::shellHooks(w)) {
            // A copy: a refreshed window may register or unregister windows meanwhile.
            const std::vector<gui::Window*> children = hooks->registeredChildren();
            for (gui::Window* child : children)
                if (child != nullptr && rt::upper(child->className()) == rt::upper(className))
                    found.push_back(child);
            break;
        }
    }
    return found;
}

// The date goes in before REFRESHNEU, so the refresh already works with it. Without a date the
// number is not used and the windows are only refreshed. A window that has the class name but is
// not a DTAADRESS is passed over.
void refreshCustomerWindows(gui::Window& from, std::optional<rt::Date> wv,
                            std::string_view number) {
    for (gui::Window* w : registeredWindows(from, "DTAADRESS")) {
        auto* customer = dynamic_cast<DTAADRESS*>(w);
        if (customer == nullptr) continue;
        if (wv) customer->ADRESSWVEINTRAGEN(rt::Value(*wv), rt::Value(std::string(number)));
        customer->REFRESHNEU();
    }
}

// Unlike the resubmission date, the day is not optional here: each customer window found receives
// it, together with the number, before it refreshes.
void enterAppointment(gui::Window& from, rt::Date day, std::string_view number) {
    for (gui::Window* w : registeredWindows(from, "DTAADRESS")) {
        auto* customer = dynamic_cast<DTAADRESS*>(w);
        if (customer == nullptr) continue;
        customer->ADRESSTERMINEINTRAGEN(rt::Value(day), rt::Value(std::string(number)));
        customer->REFRESHNEU();
    }
}

void refreshBrokerWindows(gui::Window& from) {
    for (gui::Window* w : registeredWindows(from, "DTAVERMITTLER")) w->runCommand("REFRESHNEU");
}

}  // namespace calendar
