#pragma once
// The right mouse button of the calendar enters the customer, prospect, broker or insurer last
// shown in its window (the value store's TERMINADRESSE) instead of typed text:
// - LSTRIGHTWV, the text column of the resubmission page, adds a resubmission for the day;
// - SLERIGHTTERMIN, each hour slot of the day planner and the to-do text, pastes the text at
//   the caret (through the clipboard) and, for a customer, enters the day as his appointment
//   date in the open customer windows. A day in the past takes no paste.
// Both react to the right button instead of showing a context menu.

#include "platform/gui/listbox.h"
#include "platform/gui/singlelineedit.h"

namespace calendar {

class LSTRIGHTWV : public gui::ListBox {
public:
    LSTRIGHTWV(gui::Window& owner, int id, std::string_view name = {});
    void MOUSEBUTTONDOWN(const gui::MouseEvent& event) override;
};

class SLERIGHTTERMIN : public gui::SingleLineEdit {
public:
    SLERIGHTTERMIN(gui::Window& owner, int id, std::string_view name = {});
    void MOUSEBUTTONDOWN(const gui::MouseEvent& event) override;
    // The entry of the right button (also for tests and the keyboard).
    void ENTERADDRESS();
};

// Lets form rows name the two classes.
void registerRightClickControls();

}  // namespace calendar
