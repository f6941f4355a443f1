#pragma once
// DTATERMIN1: the day planner, first page of the calendar window. One record of Datermin.dbf
// per day holds fourteen hour slots from 08 to 21, each a quarter-hour time (UHRZEIT08 ...) and
// a line of text (TERMIN08 ...), bound to the day table's current record. Beside them a month
// grid of 42 day buttons with ISO 8601 week numbers chooses the day; days of Datermin.ini
// [Feiertage] Tag1 ... Tag40 and Sundays are red, today's cell is highlighted. Choosing a day
// that has no record creates it; opening the page creates the records of today - 10 to
// today + 9.
//
// The month buttons change only the grid; the current day follows day clicks, "heute" and the
// calendar window's record commands.
//
// Several workstations book one day without holding its record: leaving the day writes only the
// slots typed here, so that what another clerk booked meanwhile stays; a slot both filled keeps
// the other booking, and the user is told what was not saved.

#include <array>
#include <string>
#include <vector>

#include "framework/tabwindow.h"
#include "platform/gui/form.h"
#include "platform/runtime/date.h"

namespace gui {
class PushButton;
}

class DTATERMIN1_VO : public fw::TABWINDOW {
    TARVIK_COMMANDS
public:
    explicit DTATERMIN1_VO(gui::Window* owner, int id = 0);
    static const gui::FormSpec& form();
};

class DTATERMIN1 : public DTATERMIN1_VO {
    TARVIK_COMMANDS
public:
    // owner: the calendar window; days: its day table (not owned).
    DTATERMIN1(gui::Window* owner, int id, dbf::DbServer& days);

    void BUTTONCLICK(const gui::ControlEvent& event) override;
    bool NOTIFY(dbf::Notification code, const rt::Value& description) override;

    // Draws the month of the date in the grid.
    void KALENDER(rt::Date day);
    // The week numbers of the shown month.
    void KALENDERWOCHE();

    void PSHLINKS();
    void PSHRECHTS();
    void PSHTODAY();
    void PSHOK();

    void SKIPNEXT();
    void DATENSATZSUCHEN();
    // The calendar report of the range; mode 1 prints, 2 previews.
    void DATENSATZDRUCKEN(rt::Date first, rt::Date last, int mode);

    // Writes what was typed into the day now and says which slots another workstation had
    // filled meanwhile (theirs stay). The calendar window calls it before it closes or prints.
    void saveDay();

    // The first day of the shown month.
    rt::Date shownMonth() const { return first_; }
    const std::vector<std::string>& holidays() const { return holidays_; }
    // The date of grid cell n (1 to 42).
    rt::Date cellDate(int n) const;

protected:
    // Names the slots by their hour.
    void tellChangedElsewhere(const std::vector<dbf::WriteConflict>& conflicts) override;

private:
    void chooseDay(rt::Date day);

    dbf::DbServer& days_;
    std::vector<std::string> holidays_;
    rt::Date first_;
    std::array<rt::Date, 42> cells_{};
};
