#pragma once
// DLGCALENDAR: the date picker a date field opens on a double-click. A small modal dialog
// ("QUENDOR Kalender") holding a month calendar (CALENDARCONTROL), placed with its top edge on
// the field's bottom edge, at the field's left edge (or right edge, when the field's PICKERLEFT
// is false). The calendar starts at today's date, whatever the field holds; a double-click on a
// day ends the dialog with that day in DSELECTED. Closing it in any other way leaves DSELECTED
// empty.
//
// Made on the stack by the field for one double-click, shown (modally, through the modal
// driver), read once and dropped.

#include <memory>

#include "framework/calendarcontrol.h"
#include "platform/gui/commandtable.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

namespace gui {
class Control;
}  // namespace gui

namespace fw {

class DLGCALENDAR : public gui::DialogWindow, public CalendarOwner {
    TARVIK_COMMANDS
public:
    // INIT: the dialog from its form, the calendar on the form's place 100, caption and icon;
    // then POSTINIT.
    DLGCALENDAR(gui::Window& owner, gui::Control& field);
    ~DLGCALENDAR() override;

    // Places the dialog below the field.
    void POSTINIT(gui::Window& owner, gui::Control& field);

    // The day chosen by a double-click; empty otherwise. Written by the calendar.
    rt::Date DSELECTED() const { return dSelected_; }
    void DSELECTED(rt::Date date) override { dSelected_ = date; }

    CALENDARCONTROL& calendar() const { return *calendar_; }

    // The form "dlgCalendar": 135 by 88 dialog units, one custom-control place (id 100).
    static const gui::FormSpec& form();

private:
    std::unique_ptr<CALENDARCONTROL> calendar_;
    rt::Date dSelected_;
};

}  // namespace fw
