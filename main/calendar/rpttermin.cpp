// The calendar report: each day with its hour slots, resubmissions and to-dos, nothing left out.
#include "main/calendar/rpttermin.h"

#include "main/calendar/calendarrules.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"

namespace calendar {

namespace {

const reports::FontChoice kArial10{"Arial", 10, false};
const reports::FontChoice kArial12{"Arial", 12, false};
const reports::FontChoice kBand{"Courier New", 12, true};

// A heading band: white on grey, as wide as its text padded to `width` characters.
reports::Cell band(double column, const char* text, std::size_t width) {
    return {.column = column,
            .text = rt::padR(text, width),
            .color = gui::colors::white,
            .background = gui::Color{128, 128, 128}};
}

rt::Date tagOf(dbf::DbServer& table) {
    return dateField(table, "TAG");
}

}  // namespace

const reports::JobFrame& RPTTERMIN::frame() {
    static const reports::JobFrame f{"rptTermin", "Report Termine/Wiedervorlagen/Todos"};
    return f;
}

// The report opens the resubmission and to-do tables itself, each with its index, while `days`
// belongs to the caller. rewind() runs last, so the day table already stands on the first record
// of the range when PRINTSTART notes the position.
RPTTERMIN::RPTTERMIN(dbf::DbServer& days, rt::Date first, rt::Date last)
    : days_(days),
      first_(first),
      last_(last),
      resubmissions_(shell::programFolders().addressFolder(), "Datwv.dbf", {"Datwv.ntx"}),
      todos_(shell::programFolders().addressFolder(), "Datodo.dbf", {"Datodo.ntx"}) {
    rewind();
}

RPTTERMIN::RPTTERMIN(gui::Window* owner, dbf::DbServer& days, rt::Date first, rt::Date last,
                     int mode)
    : RPTTERMIN(days, first, last) {
    reports::startJob(owner, *this, mode, frame());
}

RPTTERMIN::~RPTTERMIN() {
    // Covers a report destroyed between PRINTSTART and PRINTEND: without this the day table would
    // stay silent for its other users.
    if (suspended_) days_.resetNotification();
}

void RPTTERMIN::rewind() {
    // The soft seek lands on the next later day when `first_` has no record. With days 3, 5 and 6
    // and a range from 4 to 5, printing starts at 5 and atEnd() stops it at 6.
    days_.seek(rt::Value(first_), /*soft=*/true);
}

bool RPTTERMIN::atEnd() {
    return days_.eof() || tagOf(days_) > last_;
}

bool RPTTERMIN::advance() {
    days_.skip();
    return !atEnd();
}

long RPTTERMIN::PRINTSTART(fw::RPPRINTER& device) {
    // Suspends once, even when PRINTSTART runs again before PRINTEND, so one resetNotification is
    // enough to undo it.
    if (!suspended_) days_.suspendNotification();
    suspended_ = true;
    savedRecord_ = days_.recNo();
    return FlowReport::PRINTSTART(device);
}

long RPTTERMIN::PRINTEND() {
    // The record is restored while notifications are still held back, so the move is not
    // announced. Clearing suspended_ keeps the destructor from resetting a second time.
    if (savedRecord_ != 0) days_.goTo(savedRecord_);
    if (suspended_) days_.resetNotification();
    suspended_ = false;
    return -1;
}

long RPTTERMIN::PRINTPAGEHEADER(fw::RPPRINTER& device, bool) {
    reports::drawSheetHeader(device, rt::padR("Termine", 51), "Courier New");
    return -1;
}

long RPTTERMIN::PRINTPAGEFOOTER(fw::RPPRINTER& device) {
    device.SETFONT("Arial", 8);
    reports::drawPrintDate(device, 15.927);
    return -1;
}

void RPTTERMIN::buildRecord(reports::RowFlow& flow) {
    const rt::Date day = tagOf(days_);
    flow.add(0.3, kArial12, {{0, dayTitle(day)}});
    for (int hour = 8; hour <= 21; ++hour) {
        // The field names carry two digits: hour 8 reads UHRZEIT08 and TERMIN08, hour 21 reads
        // UHRZEIT21 and TERMIN21.
        const std::string hh = (hour < 10 ? "0" : "") + std::to_string(hour);
        std::string time = rt::trim(days_.fieldText("UHRZEIT" + hh));
        if (time.empty()) time = hh + ":00";
        flow.add(hour == 8 ? 0.3 : 0, kArial10,
                 {{0, time}, {2, rt::trim(days_.fieldText("TERMIN" + hh))}});
    }

    flow.add(0.5, kBand, {band(0, "Wiedervorlagen", 33), band(8, "WV-Grund", 21)}).keepWithNext =
        true;
    // keepWithNext on both the band and this blank row ties the heading to what follows, so it is
    // not left alone at the foot of a page.
    flow.add(0, kBand, {{0, ""}}).keepWithNext = true;
    if (resubmissions_.isOpen()) {
        dbf::DbServer& t = *resubmissions_;
        // Entries of one day lie next to each other in the index, so the loop ends at the first
        // other date; a day without entries adds no row.
        for (t.seek(rt::Value(day)); !t.eof() && tagOf(t) == day; t.skip())
            flow.add(0, kArial10,
                     {{0, rt::trim(t.fieldText("WV"))}, {8, rt::trim(t.fieldText("WVGRUND"))}});
    }

    flow.add(0.5, kBand, {band(0, "To do Einträge", 33), band(8, "Priorität", 22)}).keepWithNext =
        true;
    flow.add(0, kBand, {{0, ""}}).keepWithNext = true;
    if (todos_.isOpen()) {
        dbf::DbServer& t = *todos_;
        for (t.seek(rt::Value(day)); !t.eof() && tagOf(t) == day; t.skip())
            flow.add(0, kArial10,
                     {{0, rt::trim(t.fieldText("TODO"))}, {8, rt::trim(t.fieldText("PRIORIT"))}});
    }
}

void RPTTERMIN::pageTop(reports::RowFlow& top, int page, std::size_t) {
    // A day that goes on: its title again, marked as continued.
    if (page > 1) top.add(0.3, kArial12, {{0, dayTitle(tagOf(days_)) + " (Fortsetzung)"}});
}

}  // namespace calendar
