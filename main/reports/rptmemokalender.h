#pragma once
// The calendar printouts of the memo window, portrait, each reading its own calendar table of
// the address-data folder (Datermin.dbf, Datwv.dbf, Datodo.dbf):
//
//   RPTMEMOTERMIN          today's appointments (the day record of today, hours 08 to 21)
//   RPTMEMOWV              open resubmissions due up to today, overdue ones first
//   RPTMEMOTODO            open to-dos due up to today, overdue ones first
//   RPTMEMOTERMINLISTEBIS  appointments from today up to the horizon, by day
//   RPTMEMOWVLISTEBIS      open resubmissions up to the horizon (overdue ones too), by day
//   RPTMEMOTODOLISTEBIS    open to-dos up to the horizon (overdue ones too), by day
//
// An entry is open unless its ERLEDIGT holds "X". The day reports put a day sheet (weekday, day,
// month and year) at the top of their first page and the column headings on every page; the
// lists head every day with its date and column titles, again on a page that continues a day.
// Entries that do not fit go to the next page.

#include <string>
#include <vector>

#include "main/reports/memoreportframe.h"

namespace reports {

// One entry of a calendar printout: its day and its texts (time and appointment, resubmission
// and reason, priority and task).
struct CalendarEntry {
    rt::Date day;
    std::string first;
    std::string second;
};

enum class CalendarKind { Appointments, Resubmissions, ToDos };

// The entries of a calendar table in the address-data folder `folder`, in day order (entries
// of one day in the table's order): appointments of the days from..to with their time text
// ("9:30" or "09:00" for an empty time); open resubmissions and to-dos up to `to`. A table that
// is missing gives no entries.
std::vector<CalendarEntry> readCalendar(const std::string& folder, CalendarKind kind, rt::Date from,
                                        rt::Date to);

class MemoCalendarReport : public MemoReport {
public:
    CalendarKind kind() const { return kind_; }

protected:
    MemoCalendarReport(gui::Window* owner, JobFrame job, MemoPageFrame page, CalendarKind kind);

    // The entry font and the height one entry takes below the current row, with its rule.
    void entryFont(fw::RPPRINTER& device) const;
    double entryRoom(fw::RPPRINTER& device) const;

    CalendarKind kind_;
};

// The day reports.
class MemoDayReport : public MemoCalendarReport {
protected:
    MemoDayReport(gui::Window* owner, int mode, CalendarKind kind);

    void build(PageFlow& flow) override;
    void pageTop(fw::RPPRINTER& device, bool first) override;

private:
    void drawEntry(fw::RPPRINTER& device, const CalendarEntry& entry) const;
    std::vector<CalendarEntry> entries_;
};

class RPTMEMOTERMIN : public MemoDayReport {
public:
    RPTMEMOTERMIN(gui::Window* owner, int mode);
};
class RPTMEMOWV : public MemoDayReport {
public:
    RPTMEMOWV(gui::Window* owner, int mode);
};
class RPTMEMOTODO : public MemoDayReport {
public:
    RPTMEMOTODO(gui::Window* owner, int mode);
};

// The lists up to the horizon (the memo window's MEMOBISDATUM, handed over).
class MemoRangeList : public MemoCalendarReport {
public:
    rt::Date horizon() const { return horizon_; }

protected:
    MemoRangeList(gui::Window* owner, int mode, CalendarKind kind, rt::Date horizon);

    void build(PageFlow& flow) override;
    void pageTop(fw::RPPRINTER&, bool) override {}

private:
    void drawDayHeading(fw::RPPRINTER& device, rt::Date day) const;
    double dayHeadingRoom(fw::RPPRINTER& device) const;
    void drawEntry(fw::RPPRINTER& device, const CalendarEntry& entry) const;

    rt::Date horizon_;
    std::vector<CalendarEntry> entries_;
};

class RPTMEMOTERMINLISTEBIS : public MemoRangeList {
public:
    RPTMEMOTERMINLISTEBIS(gui::Window* owner, int mode, rt::Date horizon);
};
class RPTMEMOWVLISTEBIS : public MemoRangeList {
public:
    RPTMEMOWVLISTEBIS(gui::Window* owner, int mode, rt::Date horizon);
};
class RPTMEMOTODOLISTEBIS : public MemoRangeList {
public:
    RPTMEMOTODOLISTEBIS(gui::Window* owner, int mode, rt::Date horizon);
};

}  // namespace reports
