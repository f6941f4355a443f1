// The day planner page: fourteen hour slots of the current day beside a month grid of days.
#include "main/calendar/dtatermin1.h"

#include <algorithm>
#include <cstdio>

#include "framework/changedelsewhere.h"
#include "framework/inifile.h"
#include "main/calendar/calendarrules.h"
#include "main/calendar/rpttermin.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/cursor.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/pushbutton.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/strings.h"

namespace {

using K = gui::ControlKind;

// Builds the day planner's form from tables of names, ids and positions, then shows a month grid
// and the day table's current record. KALENDER fixes the shown month in first_ and cells_, colours
// the cells and ends, through KALENDERWOCHE, in a RecordChange notice; NOTIFY answers that notice
// with the day's title and default times. A day click goes from BUTTONCLICK to chooseDay, which
// moves the table, while the month arrows call KALENDER alone. first_ and cells_ belong together:
// clicks and week numbers are worked out from them, so both must describe the same month.
constexpr gui::FontSpec kHeading{"MS Sans Serif", 12, true};
constexpr gui::FontSpec kSmall{"MS Sans Serif", 8};

// The slots of the hours 08 to 21: list and edit ids, and the row.
struct Slot {
    int listId;
    int editId;
    int y;
    // Both names serve as control names and are compared with upper-cased field names of write
    // conflicts, so they stay in capitals. The text name needs its six-letter prefix, which the
    // label code cuts off to get the hour.
    const char* time;
    const char* text;
};
constexpr Slot kSlots[14] = {
    {101, 102, 15, "UHRZEIT08", "TERMIN08"},  {105, 106, 28, "UHRZEIT09", "TERMIN09"},
    {115, 116, 41, "UHRZEIT10", "TERMIN10"},  {117, 118, 54, "UHRZEIT11", "TERMIN11"},
    {135, 136, 67, "UHRZEIT12", "TERMIN12"},  {145, 146, 80, "UHRZEIT13", "TERMIN13"},
    {155, 156, 93, "UHRZEIT14", "TERMIN14"},  {165, 166, 105, "UHRZEIT15", "TERMIN15"},
    {175, 176, 119, "UHRZEIT16", "TERMIN16"}, {177, 178, 132, "UHRZEIT17", "TERMIN17"},
    {179, 180, 145, "UHRZEIT18", "TERMIN18"}, {181, 182, 158, "UHRZEIT19", "TERMIN19"},
    {183, 184, 171, "UHRZEIT20", "TERMIN20"}, {186, 187, 184, "UHRZEIT21", "TERMIN21"},
};

// The position gives the cell: index 0 is cell 1, in the same order as cells_ and kDayIds.
// BUTTONCLICK finds a clicked day by this index, so reordering the names would open the wrong
// date.
constexpr const char* kDayNames[42] = {
    "PSH1",  "PSH2",  "PSH3",  "PSH4",  "PSH5",  "PSH6",  "PSH7",  "PSH8",  "PSH9",
    "PSH10", "PSH11", "PSH12", "PSH13", "PSH14", "PSH15", "PSH16", "PSH17", "PSH18",
    "PSH19", "PSH20", "PSH21", "PSH22", "PSH23", "PSH24", "PSH25", "PSH26", "PSH27",
    "PSH28", "PSH29", "PSH30", "PSH31", "PSH32", "PSH33", "PSH34", "PSH35", "PSH36",
    "PSH37", "PSH38", "PSH39", "PSH40", "PSH41", "PSH42"};
constexpr int kDayIds[42] = {119, 120, 121, 122, 123, 124, 125, 127, 128, 129, 130, 131, 132, 133,
                             137, 138, 139, 140, 141, 142, 143, 147, 148, 149, 150, 151, 152, 153,
                             157, 158, 159, 160, 161, 162, 163, 167, 168, 169, 170, 171, 172, 173};
constexpr const char* kWeekNames[6] = {"PSHKW1", "PSHKW2", "PSHKW3", "PSHKW4", "PSHKW5", "PSHKW6"};
constexpr int kWeekIds[6] = {126, 134, 144, 154, 164, 174};
constexpr int kColumnX[7] = {239, 258, 277, 296, 315, 334, 353};
constexpr int kRowY[6] = {54, 67, 80, 93, 106, 119};
constexpr const char* kHeads[8] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So", "KW"};

std::vector<gui::ControlRow> buildRows() {
    std::vector<gui::ControlRow> rows;
    // The rows keep pointers to their fonts, so these must be constants that outlive the rows. The
    // texts for month, days and weeks are placeholders that the page overwrites.
    rows.push_back({.id = 100,
                    .kind = K::FixedText,
                    .name = "TXTTAG",
                    .text = "0",
                    .x = 4,
                    .y = 1,
                    .width = 186,
                    .height = 12,
                    .font = &kHeading});
    for (const Slot& s : kSlots) {
        rows.push_back({.id = s.listId,
                        .kind = K::ComboBox,
                        .name = s.time,
                        .x = 2,
                        .y = s.y,
                        .width = 38,
                        .height = 12,
                        .style = gui::style::Sorted});
        // The class name must match the string that registerRightClickControls registers, or the
        // slot would not get the edit that enters an address on a right click.
        rows.push_back({.id = s.editId,
                        .kind = K::SingleLineEdit,
                        .name = s.text,
                        .x = 42,
                        .y = s.y,
                        .width = 178,
                        .height = 11,
                        .maxLength = 50,
                        .className = "SLERIGHTTERMIN"});
    }
    rows.push_back({.id = 103,
                    .kind = K::PushButton,
                    .name = "PSHTODAY",
                    .text = "heute = 28.12.2026",
                    .x = 340,
                    .y = 19,
                    .width = 72,
                    .height = 12,
                    .font = &kSmall});
    rows.push_back({.id = 104,
                    .kind = K::FixedText,
                    .name = "TXTMONAT",
                    .text = "Monat Jahr",
                    .x = 259,
                    .y = 19,
                    .width = 58,
                    .height = 12,
                    .style = gui::style::AlignCenter});
    for (int i = 0; i < 8; ++i)
        rows.push_back({.id = 107 + i,
                        .kind = K::FixedText,
                        .text = kHeads[i],
                        .x = i < 7 ? kColumnX[i] + 3 : 394,
                        .y = 39,
                        .width = 14,
                        .height = 8});
    // Remainder and division turn the running number into column and row: i = 16 gives column 2
    // and row 2, so PSH17 with id 139 goes to x 277, y 80.
    for (int i = 0; i < 42; ++i)
        rows.push_back({.id = kDayIds[i],
                        .kind = K::PushButton,
                        .name = kDayNames[i],
                        .text = "31",
                        .x = kColumnX[i % 7],
                        .y = kRowY[i / 7],
                        .width = 18,
                        .height = 12});
    for (int r = 0; r < 6; ++r)
        rows.push_back({.id = kWeekIds[r],
                        .kind = K::PushButton,
                        .name = kWeekNames[r],
                        .text = "53",
                        .x = 391,
                        .y = kRowY[r],
                        .width = 20,
                        .height = 12});
    rows.push_back({.id = 185,
                    .kind = K::PushButton,
                    .name = "PSHOK",
                    .text = "&Schließen",
                    .x = 355,
                    .y = 180,
                    .width = 53,
                    .height = 12});
    rows.push_back({.id = 188,
                    .kind = K::PushButton,
                    .name = "PSHLINKS",
                    .text = "<",
                    .x = 239,
                    .y = 19,
                    .width = 19,
                    .height = 12});
    rows.push_back({.id = 189,
                    .kind = K::PushButton,
                    .name = "PSHRECHTS",
                    .text = ">",
                    .x = 318,
                    .y = 19,
                    .width = 19,
                    .height = 12});
    return rows;
}

const std::vector<gui::ControlRow>& rows() {
    static const std::vector<gui::ControlRow> r = buildRows();
    return r;
}

const gui::FormSpec& planForm() {
    static const gui::FormSpec kForm{.name = "dtaTermin1_vo",
                                     .caption = "Termine",
                                     .width = 415,
                                     .height = 198,
                                     .font = {"MS Sans Serif", 8},
                                     .controls = rows()};
    return kForm;
}

constexpr gui::Color kBlack{0, 0, 0};
constexpr gui::Color kRed{255, 0, 0};
// The today background: the stock light grey of a highlighted cell.
constexpr gui::Color kTodayBackground{255, 255, 160};

const gui::Font kBoldFont{"MS Sans Serif", 10, true};
const gui::Font kSmallFont{"MS Sans Serif", 8};
const gui::Font kTodayFont{"MS Sans Serif", 10, true, false, true};

// Pads to two digits, as the control names and times need: 8 gives 08, so UHRZEIT08, and 21 stays
// 21.
std::string twoDigits(int n) {
    char t[40];
    std::snprintf(t, sizeof t, "%02d", n);
    return t;
}

}  // namespace

// --- DTATERMIN1_VO -------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DTATERMIN1_VO, fw::TABWINDOW)

const gui::FormSpec& DTATERMIN1_VO::form() {
    return planForm();
}

DTATERMIN1_VO::DTATERMIN1_VO(gui::Window* owner, int id) : fw::TABWINDOW(owner, id) {
    gui::buildForm(*this, planForm());
}

// --- DTATERMIN1 ----------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DTATERMIN1, DTATERMIN1_VO, {"PSHLINKS", &DTATERMIN1::PSHLINKS},
                     {"PSHRECHTS", &DTATERMIN1::PSHRECHTS}, {"PSHTODAY", &DTATERMIN1::PSHTODAY},
                     {"PSHOK", &DTATERMIN1::PSHOK}, {"SKIPNEXT", &DTATERMIN1::SKIPNEXT},
                     {"DATENSATZSUCHEN", &DTATERMIN1::DATENSATZSUCHEN})

DTATERMIN1::DTATERMIN1(gui::Window* owner, int id, dbf::DbServer& days)
    : DTATERMIN1_VO(owner, id), days_(days) {
    // The bounds must agree with kSlots. Each hour offers its four quarters, for 8 the times
    // 08:00, 08:15, 08:30 and 08:45; the full hour sorts first, and NOTIFY relies on that for its
    // default.
    for (int hour = 8; hour <= 21; ++hour) {
        auto* list = control<gui::ComboBox>("UHRZEIT" + twoDigits(hour));
        if (list == nullptr) continue;
        for (const char* minutes : {":00", ":15", ":30", ":45"})
            list->addItem(twoDigits(hour) + minutes);
        // The form labels a slot by its time list alone: a notice names it by its hour.
        if (gui::Control* slot = control("TERMIN" + twoDigits(hour)))
            slot->hyperLabel().caption = "Termin " + std::to_string(hour) + " Uhr";
    }
    // The holiday list of the program folder: read once per opening; the file is never written.
    fw::INIFILE ini(shell::programFolders().inProgram("Datermin.ini"));
    // Blank entries are kept, so the list has 40 elements and Tag1 is element 0. The trimming
    // matters because KALENDER compares the whole text with holidayText.
    for (int i = 1; i <= 40; ++i)
        holidays_.push_back(rt::alltrim(ini.GETSTRING("Feiertage", "Tag" + std::to_string(i))));

    // One reading of the date serves all the steps, so they agree even around midnight. The order
    // counts: the records must exist before the seek, and the seek must come before KALENDER,
    // whose closing notice makes the page show the current record.
    const rt::Date today = rt::today();
    calendar::ensureDays(days_, today - 10, today + 9);
    control("PSHTODAY")->setBackground(kTodayBackground);
    control("PSHTODAY")->setText("heute = " + calendar::dateText(today));
    days_.seek(rt::Value(today));
    KALENDER(today);
}

rt::Date DTATERMIN1::cellDate(int n) const {
    // Cells count from 1 and the array from 0; a number outside 1 to 42 gives an empty date
    // instead of a read past the array.
    if (n < 1 || n > 42) return {};
    return cells_[static_cast<std::size_t>(n - 1)];
}

void DTATERMIN1::KALENDER(rt::Date day) {
    // Any day of the month will do as argument, since it is cut back to the first: the 17th
    // becomes the 1st. The month arrows depend on this.
    first_ = rt::makeDate(day.year(), day.month(), 1);
    cells_ = calendar::monthGrid(first_);
    control("TXTMONAT")
        ->setText(std::string(rt::monthName(first_.month())) + " " + std::to_string(first_.year()));
    const rt::Date today = rt::today();
    for (int i = 0; i < 42; ++i) {
        gui::Control* cell = control(kDayNames[i]);
        if (cell == nullptr) continue;
        const rt::Date date = cells_[static_cast<std::size_t>(i)];
        const bool inMonth = date.month() == first_.month();
        cell->setText(std::to_string(date.day()));
        const bool holiday = std::find(holidays_.begin(), holidays_.end(),
                                       calendar::holidayText(date)) != holidays_.end();
        const bool sunday = date.dow() == 1;
        cell->setFont(!inMonth ? kSmallFont : (date == today ? kTodayFont : kBoldFont));
        cell->setTextColor(holiday || sunday ? kRed : kBlack);
        // Red wins over the highlight: today on a Sunday or a holiday keeps red text without the
        // coloured background. The empty value must be set for the other cells, because the same
        // 42 buttons are reused and would otherwise carry the highlight into the next month shown.
        cell->setBackground(date == today && !holiday && !sunday
                                ? std::optional<gui::Color>(kTodayBackground)
                                : std::nullopt);
    }
    KALENDERWOCHE();
}

void DTATERMIN1::KALENDERWOCHE() {
    const std::array<int, 6> weeks = calendar::gridWeeks(first_);
    for (int r = 0; r < 6; ++r)
        if (gui::Control* c = control(kWeekNames[r])) c->setText(std::to_string(weeks[r]));
    // Goes out on each redraw, even when only the month changed and the record did not move;
    // NOTIFY then renews the title and the default times.
    days_.notify(dbf::Notification::RecordChange);
}

bool DTATERMIN1::NOTIFY(dbf::Notification code, const rt::Value& description) {
    const bool answer = DTATERMIN1_VO::NOTIFY(code, description);
    switch (code) {
        case dbf::Notification::RecordChange:
        case dbf::Notification::GoTop:
        case dbf::Notification::GoBottom:
        case dbf::Notification::Append: {
            const rt::Value tag = days_.fieldGet("TAG");
            // Without a valid date in TAG the title keeps its former text.
            if (tag.isDate() && !tag.asDate().isEmpty())
                control("TXTTAG")->setText(calendar::dayTitle(tag.asDate()));
            for (int hour = 8; hour <= 21; ++hour) {
                auto* list = control<gui::ComboBox>("UHRZEIT" + twoDigits(hour));
                // A list with no line chosen is set to its first, the full hour: a record without
                // a time for 14 shows 14:00. A time already chosen stays.
                if (list != nullptr && list->currentItem() < 0) list->setCurrentItem(0);
            }
            break;
        }
        default:
            break;
    }
    return answer;
}

void DTATERMIN1::BUTTONCLICK(const gui::ControlEvent& event) {
    const std::string name = rt::upper(event.name());
    if (name.rfind("PSHKW", 0) == 0) {
        gui::infoBox(this, "QUENDOR",
                     "Die Anzeige der Kalenderwochen folgt in einer der nächsten Versionen!");
        return;
    }
    for (int n = 1; n <= 42; ++n) {
        if (name != kDayNames[n - 1]) continue;
        // The date is read before KALENDER replaces cells_. A click on a cell of a neighbouring
        // month turns the grid to that month, so the chosen day lies in the month shown; within
        // the month no redraw is needed.
        const rt::Date day = cellDate(n);
        if (day.month() != first_.month() || day.year() != first_.year()) KALENDER(day);
        chooseDay(day);
        return;
    }
    DTATERMIN1_VO::BUTTONCLICK(event);
}

void DTATERMIN1::chooseDay(rt::Date day) {
    calendar::seekOrAppendDay(days_, day);
    days_.notify(dbf::Notification::RecordChange);
    if (gui::Control* c = control("TERMIN08")) c->setFocus();
}

void DTATERMIN1::PSHLINKS() {
    // Two days before the 1st always lies in the previous month, and KALENDER goes back to its
    // first day. The day table is not moved.
    KALENDER(first_ - 2);
}

void DTATERMIN1::PSHRECHTS() {
    // From the 1st, 32 days reach the next month and never the one after: past a month of 31 days
    // it is the 2nd, past a February of 28 the 5th.
    KALENDER(first_ + 32);
}

void DTATERMIN1::PSHTODAY() {
    const rt::Date today = rt::today();
    days_.seek(rt::Value(today));
    KALENDER(today);
    if (gui::Control* c = control("TERMIN08")) c->setFocus();
}

void DTATERMIN1::PSHOK() {
    if (owner() != nullptr) owner()->runCommand("FENSTERSCHLIESSEN");
}

void DTATERMIN1::SKIPNEXT() {
    // Stops at the last key instead of skipping past the end; a key count of 0 gives the same
    // message.
    if (days_.orderKeyNo() >= days_.orderKeyCount()) {
        gui::infoBox(
            this, "Terminverwaltung",
            "Letzter Datensatz erreicht\r\nneuen Tag anlegen durch Klick auf den Kalender");
        return;
    }
    skip(1);
}

void DTATERMIN1::saveDay() {
    if (days_.commit()) tellWriteConflicts(days_);
}

void DTATERMIN1::tellChangedElsewhere(const std::vector<dbf::WriteConflict>& conflicts) {
    const auto label = [](std::string_view field) {
        const std::string name = rt::upper(field);
        for (const Slot& s : kSlots) {
            // Dropping the six letters of TERMIN leaves the hour: TERMIN08 gives "08 Uhr" and
            // UHRZEIT08 gives "Uhrzeit 08 Uhr". A field that belongs to no slot is told under its
            // own name.
            std::string hour = std::string(s.text).substr(6) + " Uhr";
            if (name == s.text) return hour;
            if (name == s.time) return "Uhrzeit " + hour;
        }
        return std::string(field);
    };
    const rt::Value tag = days_.fieldGet("TAG");
    const std::string day =
        tag.isDate() && !tag.asDate().isEmpty() ? calendar::dayTitle(tag.asDate()) : "";
    fw::reportChangedElsewhere(this, "Terminverwaltung", "Der Tag " + day,
                               fw::lostInputs(conflicts, label));
}

void DTATERMIN1::DATENSATZSUCHEN() {
    shell::runDialog("DLGSEEK", this, {rt::Value("dtaTermin")});
}

void DTATERMIN1::DATENSATZDRUCKEN(rt::Date first, rt::Date last, int mode) {
    // The cursor object stands first, so it is destroyed last and the wait cursor lasts until the
    // report is finished and gone.
    gui::ScopedWaitCursor wait;
    RPTTERMIN report(this, days_, first, last, mode);
}
