// The memo window's calendar printouts: today's and upcoming appointments, resubmissions, to-dos.
#include "main/reports/rptmemokalender.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/strings.h"

namespace reports {

namespace {

// Prints appointments, resubmissions and to-dos, either as a sheet for today or as a list grouped
// by day up to a horizon. Both reports read their table through readCalendar into entries_, sorted
// by day, and their build hands the page flow one drawing function and one room function per
// entry. The flow's functions refer to entries_, so that vector has to stay unchanged while they
// are in use. What is drawn and the room asked for are computed separately, in drawEntry and
// entryRoom, and have to be changed together.
constexpr double kRptmemokalenderRightEdge = 16;

// Only a capital X marks an entry as done; an empty field or any other text leaves it open.
bool openEntry(dbf::DbServer& table, const char* field) {
    return rt::trim(table.fieldText(field)) != "X";
}

std::string today() {
    return dateText(rt::clock().today());
}

// The line lies one character height plus 0.1 below the current row, that is, under the entry's
// last text line. entryRoom counts that 0.1.
void rule(fw::RPPRINTER& d) {
    const double row = d.PROW() + d.AVGCHARHEIGHT() + 0.1;
    d.DRAWLINE(row, 0, row, kRptmemokalenderRightEdge);
}

const char* tableOf(CalendarKind kind) {
    switch (kind) {
        case CalendarKind::Appointments:
            return "Datermin.dbf";
        case CalendarKind::Resubmissions:
            return "Datwv.dbf";
        case CalendarKind::ToDos:
            return "Datodo.dbf";
    }
    return "";
}

}  // namespace

// The last day is included for each kind, but the first day is checked for appointments alone, so
// callers pass an empty date for the others. A table that can't be opened gives an empty list, the
// same as one without matching entries.
std::vector<CalendarEntry> readCalendar(const std::string& folder, CalendarKind kind, rt::Date from,
                                        rt::Date to) {
    std::vector<CalendarEntry> entries;
    ReadTable table(folder, tableOf(kind));
    if (!table.isOpen()) return entries;
    dbf::DbServer& t = *table;
    for (t.goTop(); !t.eof(); t.skip(1)) {
        const rt::Date day = t.fieldGet("TAG").asDate();
        if (day > to) continue;
        // The two texts of an entry depend on the kind: time and appointment, resubmission and its
        // reason, or priority and to-do. The drawEntry methods rely on this order.
        switch (kind) {
            case CalendarKind::Appointments:
                // This break leaves the switch, not the loop, so reading goes on with the next
                // record. A record without a day is dropped here, before the comparison with the
                // first day.
                if (day.isEmpty() || day < from) break;
                // One record holds a whole day, with a pair of fields per hour from 08 to 21, so
                // it can give up to 14 entries. The two digits matter for the field names: hour 8
                // reads TERMIN08 and UHRZEIT08, and if the time is empty, "08:00" is used.
                for (int hour = 8; hour <= 21; ++hour) {
                    char slot[12];
                    std::snprintf(slot, sizeof slot, "%02d", hour);
                    const std::string text = t.fieldTrimmed(std::string("TERMIN") + slot);
                    if (text.empty()) continue;
                    std::string time = t.fieldTrimmed(std::string("UHRZEIT") + slot);
                    if (time.empty()) time = std::string(slot) + ":00";
                    entries.push_back({day, time, text});
                }
                break;
            case CalendarKind::Resubmissions:
                if (openEntry(t, "ERLEDIGT"))
                    entries.push_back({day, t.fieldText("WV"), t.fieldText("WVGRUND")});
                break;
            case CalendarKind::ToDos:
                if (openEntry(t, "ERLEDIGT"))
                    entries.push_back({day, t.fieldText("PRIORIT"), t.fieldText("TODO")});
                break;
        }
    }
    // Day order; the entries of one day keep the table's order (as its TAG index keeps them).
    std::stable_sort(entries.begin(), entries.end(),
                     [](const CalendarEntry& a, const CalendarEntry& b) { return a.day < b.day; });
    return entries;
}

// --- common ------------------------------------------------------------------------------------

MemoCalendarReport::MemoCalendarReport(gui::Window* owner, JobFrame job, MemoPageFrame page,
                                       CalendarKind kind)
    : MemoReport(owner, std::move(job), std::move(page)), kind_(kind) {}

// Character heights depend on the font set, so this has to run before an entry is measured or
// drawn.
void MemoCalendarReport::entryFont(fw::RPPRINTER& d) const {
    d.SETFONT("Arial", kind_ == CalendarKind::Appointments ? 12 : 11);
}

// Reserves the larger gap of 0.5 for each kind, the text lines, one more line and the rule's 0.1.
// With a character height of 0.5 a one-line entry asks for 0.5 + 2 * 0.5 + 0.1 = 1.6 and a
// resubmission, with two lines, for 2.1. As a side effect the entry font stays set.
double MemoCalendarReport::entryRoom(fw::RPPRINTER& d) const {
    entryFont(d);
    const int lines = kind_ == CalendarKind::Resubmissions ? 2 : 1;
    // The gap above an entry is 0.3 (0.5 for the to-dos of a list).
    return 0.5 + (lines + 1) * d.AVGCHARHEIGHT() + 0.1;
}

// --- the day reports ---------------------------------------------------------------------------

namespace {

// Takes the kind as an argument because it runs while the base class is still being built, when
// kind_ has no value yet. The same holds for dayPage.
JobFrame dayJob(CalendarKind kind) {
    switch (kind) {
        case CalendarKind::Appointments:
            return {.jobName = "rptMemoTermin", .title = "Report aktuelle Termine vom " + today()};
        case CalendarKind::Resubmissions:
            return {.jobName = "rptMemoWV",
                    .title = "Report aktuelle Wiedervorlagen vom " + today()};
        case CalendarKind::ToDos:
            return {.jobName = "rptMemoToDo", .title = "Report aktuelle to do's vom " + today()};
    }
    return {};
}

// Only the appointments set a footer offset of their own; the other two keep the default of
// MemoPageFrame.
MemoPageFrame dayPage(CalendarKind kind) {
    switch (kind) {
        case CalendarKind::Appointments:
            return {.headerTitle = "Memo Terminübersicht am " + today(), .footerOffset = 0};
        case CalendarKind::Resubmissions:
            return {.headerTitle = "Memo Wiedervorlagen bis " + today()};
        case CalendarKind::ToDos:
            return {.headerTitle = "Memo to do's bis " + today()};
    }
    return {};
}

// The day sheet at the top right of the first page.
void drawDateBlock(fw::RPPRINTER& d, rt::Date day) {
    d.DRAWRECTANGLE(d.NEXTPROW() + 0.3, 12.5, d.PROW() + 4.2, 16);
    d.SETFONT("Arial", 12, true);
    d.TEXTOUT(d.NEXTPROW() + 0.5, 12.8, rt::cdow(day));
    // The empty text moves on one row while the 12 point font is still set; the large day number
    // is then placed on that row.
    d.TEXTOUT(d.NEXTPROW(), 13, "");
    d.SETFONT("Arial", 48);
    d.TEXTOUT(d.PROW(), 13.2, std::to_string(day.day()) + ".");
    d.SETFONT("Arial", 12, true);
    // The extra 1.6 brings the month and year below the 48 point day number.
    d.TEXTOUT(d.NEXTPROW() + 1.6, 12.8, rt::cmonth(day) + " " + std::to_string(day.year()));
}

}  // namespace

// The job starts inside the constructor, so virtual calls made from start reach the versions of
// this class at most. An override in a class derived from it would not be used.
MemoDayReport::MemoDayReport(gui::Window* owner, int mode, CalendarKind kind)
    : MemoCalendarReport(owner, dayJob(kind), dayPage(kind), kind) {
    start(mode);
}

void MemoDayReport::build(PageFlow& flow) {
    const rt::Date day = rt::clock().today();
    // Appointments of today; resubmissions and to-dos that are due by today, overdue ones too.
    entries_ = readCalendar(shell::programFolders().addressFolder(), kind_,
                            kind_ == CalendarKind::Appointments ? day : rt::Date(), day);
    // The functions keep a reference to the entry, not a copy. Adding to or refilling entries_
    // after this loop would leave them pointing at freed memory.
    for (const CalendarEntry& entry : entries_)
        flow.add([this, &entry](fw::RPPRINTER& d) { drawEntry(d, entry); },
                 [this](fw::RPPRINTER& d) { return entryRoom(d); });
}

// The day sheet belongs to the first page, while the captions between two rules are repeated on
// each page. The entry font is set at the end, so the flow goes on with the right character
// height.
void MemoDayReport::pageTop(fw::RPPRINTER& d, bool first) {
    if (first) drawDateBlock(d, rt::clock().today());
    d.SETFONT("Arial", 12, true);
    d.TEXTOUT(d.NEXTPROW() + 0.7, 1, "");
    d.DRAWLINE(d.PROW() + 0.5, 0, d.PROW() + 0.5, kRptmemokalenderRightEdge);
    // The captions follow the columns of drawEntry, and the resubmissions take two caption lines
    // because their entries do. The priority is the exception: its caption starts at 2.5 and its
    // value at 3.2.
    switch (kind_) {
        case CalendarKind::Appointments:
            d.TEXTOUT(d.NEXTPROW() + 0.1, 0, "Uhrzeit");
            d.TEXTOUT(d.PROW(), 3, "Termin");
            break;
        case CalendarKind::Resubmissions:
            d.TEXTOUT(d.NEXTPROW() + 0.1, 0, "Datum");
            d.TEXTOUT(d.PROW(), 3, "Wiedervorlage/");
            d.TEXTOUT(d.NEXTPROW(), 3, "Grund");
            break;
        case CalendarKind::ToDos:
            d.TEXTOUT(d.NEXTPROW() + 0.1, 0, "Datum");
            d.TEXTOUT(d.PROW(), 2.5, "Priorität");
            d.TEXTOUT(d.PROW(), 4.5, "to do");
            break;
    }
    d.DRAWLINE(d.PROW() + 0.5, 0, d.PROW() + 0.5, kRptmemokalenderRightEdge);
    entryFont(d);
}

// Each entry starts 0.3 below the row before and ends with a rule. A further text line here needs
// a higher line count in entryRoom, or entries could run over the page's end.
void MemoDayReport::drawEntry(fw::RPPRINTER& d, const CalendarEntry& e) const {
    entryFont(d);
    switch (kind_) {
        case CalendarKind::Appointments:
            d.TEXTOUT(d.NEXTPROW() + 0.3, 0, e.first);
            d.TEXTOUT(d.PROW(), 3, e.second);
            break;
        case CalendarKind::Resubmissions:
            d.TEXTOUT(d.NEXTPROW() + 0.3, 0, dateText(e.day));
            d.TEXTOUT(d.PROW(), 3, e.first);
            d.TEXTOUT(d.NEXTPROW(), 3, e.second);
            break;
        case CalendarKind::ToDos:
            d.TEXTOUT(d.NEXTPROW() + 0.3, 0, dateText(e.day));
            d.TEXTOUT(d.PROW(), 3.2, e.first);
            d.TEXTOUT(d.PROW(), 4.5, e.second);
            break;
    }
    rule(d);
}

RPTMEMOTERMIN::RPTMEMOTERMIN(gui::Window* owner, int mode)
    : MemoDayReport(owner, mode, CalendarKind::Appointments) {}
RPTMEMOWV::RPTMEMOWV(gui::Window* owner, int mode)
    : MemoDayReport(owner, mode, CalendarKind::Resubmissions) {}
RPTMEMOTODO::RPTMEMOTODO(gui::Window* owner, int mode)
    : MemoDayReport(owner, mode, CalendarKind::ToDos) {}

// --- the lists up to the horizon ---------------------------------------------------------------

namespace {

JobFrame rangeJob(CalendarKind kind, int mode, rt::Date horizon) {
    const std::string range = today() + " bis " + dateText(horizon);
    JobFrame job;
    // A print goes out under the job name of every list, a preview under the report's own.
    switch (kind) {
        case CalendarKind::Appointments:
            job = {.jobName = "rptMemoTerminListeBis", .title = "Report Termin-Liste vom " + range};
            break;
        case CalendarKind::Resubmissions:
            job = {.jobName = "rptMemoWVListeBis",
                   .title = "Report Wiedervorlage-Liste vom " + range};
            break;
        case CalendarKind::ToDos:
            job = {
                .jobName = "rptMemoToDoListeBis",
                .title = (mode == 1 ? "Report to do - Liste vom " : "Report to do  - Liste vom ") +
                         range};
            break;
    }
    // Replaces the name the switch has just set: a resubmission list goes out as "rptListe" in
    // mode 1 and as "rptMemoWVListeBis" otherwise.
    if (mode == 1) job.jobName = "rptListe";
    return job;
}

// The titles match what build reads: appointments start today and name both dates, while the other
// two also hold open entries of earlier days and name the last day alone.
MemoPageFrame rangePage(CalendarKind kind, rt::Date horizon) {
    MemoPageFrame page{.titleSize = 14, .bodySize = 12, .footerOffset = 0.3};
    switch (kind) {
        case CalendarKind::Appointments:
            page.headerTitle = "Memo Termin-Liste vom " + today() + " bis " + dateText(horizon);
            break;
        case CalendarKind::Resubmissions:
            page.headerTitle = "Memo Wiedervorlage-Liste bis " + dateText(horizon);
            break;
        case CalendarKind::ToDos:
            page.headerTitle = "Memo to do - Liste bis " + dateText(horizon);
            break;
    }
    return page;
}

}  // namespace

// horizon goes to rangeJob and rangePage as an argument since both run before horizon_ is set.
// start comes last because build reads horizon_.
MemoRangeList::MemoRangeList(gui::Window* owner, int mode, CalendarKind kind, rt::Date horizon)
    : MemoCalendarReport(owner, rangeJob(kind, mode, horizon), rangePage(kind, horizon), kind),
      horizon_(horizon) {
    start(mode);
}

// Turns the sorted entries into one group per day. The first entry of a day draws the heading
// itself and asks for the room of both, so the two form one block. The heading registered with the
// flow is there for pages that continue the day.
void MemoRangeList::build(PageFlow& flow) {
    // Appointments from today on; open resubmissions and to-dos of earlier days too.
    const rt::Date day = rt::clock().today();
    entries_ = readCalendar(shell::programFolders().addressFolder(), kind_,
                            kind_ == CalendarKind::Appointments ? day : rt::Date(), horizon_);
    std::size_t i = 0;
    // Relies on the day order from readCalendar; unsorted entries would give a day several
    // headings. For the days 3, 3 and 5 the inner loop moves i from 0 to 2 and then to 3, so two
    // headings result.
    while (i < entries_.size()) {
        const rt::Date date = entries_[i].day;
        // The day's heading, drawn again on a page that continues the day.
        const int group =
            flow.addHeading([this, date](fw::RPPRINTER& d) { drawDayHeading(d, date); });
        bool first = true;
        for (; i < entries_.size() && entries_[i].day == date; ++i) {
            const CalendarEntry& entry = entries_[i];
            if (first) {
                // The heading stays with the day's first entry.
                flow.add(
                    [this, &entry](fw::RPPRINTER& d) {
                        drawDayHeading(d, entry.day);
                        drawEntry(d, entry);
                    },
                    [this](fw::RPPRINTER& d) { return dayHeadingRoom(d) + entryRoom(d); }, group);
                first = false;
            } else {
                flow.add([this, &entry](fw::RPPRINTER& d) { drawEntry(d, entry); },
                         [this](fw::RPPRINTER& d) { return entryRoom(d); }, group);
            }
        }
        // The spacer asks for no room and belongs to no group, so it neither claims space at the
        // end of a page nor counts as an entry of the day.
        if (kind_ == CalendarKind::Appointments)
            // A line's space between the days of the appointment list.
            flow.add([](fw::RPPRINTER& d) { d.TEXTOUT(d.NEXTPROW(), 0, ""); },
                     [](fw::RPPRINTER&) { return 0.0; });
    }
}

// The gaps of 1.5 above the date and of 0.2 or 0.1 above the captions, and the two caption lines
// of the resubmissions, are repeated in dayHeadingRoom. Change both together.
void MemoRangeList::drawDayHeading(fw::RPPRINTER& d, rt::Date day) const {
    d.SETFONT("Arial", 14, true);
    d.TEXTOUT(d.NEXTPROW() + 1.5, 0, dayHeadingText(day));
    d.SETFONT("Arial", 12, true);
    d.DRAWLINE(d.PROW() + 0.6, 0, d.PROW() + 0.6, kRptmemokalenderRightEdge);
    switch (kind_) {
        case CalendarKind::Appointments:
            d.TEXTOUT(d.NEXTPROW() + 0.2, 0, "Uhrzeit");
            d.TEXTOUT(d.PROW(), 3, "Termin");
            break;
        case CalendarKind::Resubmissions:
            d.TEXTOUT(d.NEXTPROW() + 0.1, 0, "Wiedervorlage/");
            d.TEXTOUT(d.NEXTPROW(), 0, "Grund");
            break;
        case CalendarKind::ToDos:
            d.TEXTOUT(d.NEXTPROW() + 0.1, 0, "Priorität");
            d.TEXTOUT(d.PROW(), 3, "to do");
            break;
    }
    d.DRAWLINE(d.PROW() + 0.5, 0, d.PROW() + 0.5, kRptmemokalenderRightEdge);
    entryFont(d);
}

// Each part is measured in the font it is drawn in. With heights of 0.6 at 14 point and 0.5 at 12
// point, appointments need 0.6 + 1.5 + 0.5 + 0.2 = 2.8 and resubmissions 0.6 + 1.5 + 1.0 + 0.1 =
// 3.2. The entry font is set again at the end.
double MemoRangeList::dayHeadingRoom(fw::RPPRINTER& d) const {
    d.SETFONT("Arial", 14, true);
    double room = d.AVGCHARHEIGHT() + 1.5;
    d.SETFONT("Arial", 12, true);
    const int titleLines = kind_ == CalendarKind::Resubmissions ? 2 : 1;
    room += titleLines * d.AVGCHARHEIGHT() + (kind_ == CalendarKind::Appointments ? 0.2 : 0.1);
    entryFont(d);
    return room;
}

void MemoRangeList::drawEntry(fw::RPPRINTER& d, const CalendarEntry& e) const {
    entryFont(d);
    switch (kind_) {
        case CalendarKind::Appointments:
            d.TEXTOUT(d.NEXTPROW() + 0.3, 0, e.first + " Uhr");
            d.TEXTOUT(d.PROW(), 3, e.second);
            break;
        case CalendarKind::Resubmissions:
            d.TEXTOUT(d.NEXTPROW() + 0.3, 0, e.first);
            d.TEXTOUT(d.NEXTPROW(), 0, e.second);
            break;
        case CalendarKind::ToDos:
            d.TEXTOUT(d.NEXTPROW() + 0.5, 0, e.first);
            d.TEXTOUT(d.PROW(), 3, e.second);
            break;
    }
    rule(d);
}

// This class and the two below only fix the kind; the horizon passes through as the last day the
// list includes.
RPTMEMOTERMINLISTEBIS::RPTMEMOTERMINLISTEBIS(gui::Window* owner, int mode, rt::Date horizon)
    : MemoRangeList(owner, mode, CalendarKind::Appointments, horizon) {}
RPTMEMOWVLISTEBIS::RPTMEMOWVLISTEBIS(gui::Window* owner, int mode, rt::Date horizon)
    : MemoRangeList(owner, mode, CalendarKind::Resubmissions, horizon) {}
RPTMEMOTODOLISTEBIS::RPTMEMOTODOLISTEBIS(gui::Window* owner, int mode, rt::Date horizon)
    : MemoRangeList(owner, mode, CalendarKind::ToDos, horizon) {}

}  // namespace reports
