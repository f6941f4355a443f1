// The calendar report through the recorder: one day record after the other in the range, the
// slots with their times, the day's resubmissions and to-dos, a day longer than a page going on
// on the next page, and the day table put back afterwards.

#include <gtest/gtest.h>

#include <algorithm>

#include "main/calendar/calendarrules.h"
#include "main/calendar/rpttermin.h"
#include "platform/dbf/dbserver.h"
#include "platform/report/pagetarget.h"
#include "tests/main/calendar/calendartest.h"

namespace {

using caltest::CalendarTest;

std::unique_ptr<report::Recorder> record(RPTTERMIN& report) {
    auto recorder = std::make_unique<report::Recorder>();
    EXPECT_TRUE(
        reports::runJob(report, RPTTERMIN::frame(), *recorder, report::OutputKind::Preview));
    return recorder;
}

bool has(const report::Page& page, const std::string& text) {
    return page.findText(text) != nullptr;
}

TEST_F(CalendarTest, ReportPrintsEachRecordedDayOfTheRange) {
    testdata::buildCalendarData(folder_, {.from = date(2026, 3, 10), .days = 3});
    testdata::addResubmission(folder_, {date(2026, 3, 11), "K 200001 Hans Muster", "Rückruf"});
    testdata::addResubmission(folder_, {date(2026, 3, 11), "erledigt", "alt", true});
    testdata::addToDo(folder_, {date(2026, 3, 11), "Angebot schreiben", "2"});
    testdata::addToDo(folder_, {date(2026, 3, 11), "ohne Priorität", ""});
    testdata::addToDo(folder_, {date(2026, 3, 14), "ohne Tag", "1"});
    dbf::DbServer days;
    ASSERT_TRUE(calendar::openDeclared(days, folder_, "Datermin.dbf"));
    ASSERT_TRUE(days.goBottom());

    RPTTERMIN report(days, date(2026, 3, 9), date(2026, 3, 14));
    auto pages = record(report);
    ASSERT_EQ(pages->pageCount(), 3);
    const report::Page& second = pages->page(2);
    EXPECT_TRUE(has(second, "Mittwoch, 11. März 2026"));
    EXPECT_TRUE(has(second, "08:00"));
    EXPECT_TRUE(has(second, "09:15"));
    EXPECT_TRUE(has(second, "Termin 11.03.2026 09"));
    EXPECT_TRUE(has(second, "K 200001 Hans Muster"));
    EXPECT_TRUE(has(second, "erledigt"));
    EXPECT_TRUE(has(second, "Angebot schreiben"));
    EXPECT_TRUE(has(second, "ohne Priorität"));
    EXPECT_FALSE(has(second, "ohne Tag"));
    EXPECT_NE(second.findTextContaining("Termine"), nullptr);
    // The headings of the resubmissions and to-dos stand out white on grey bands.
    const gui::Color grey{128, 128, 128};
    for (const char* heading : {"Wiedervorlagen", "WV-Grund", "To do Einträge", "Priorität"}) {
        const report::TextItem* text = second.findTextContaining(heading);
        ASSERT_NE(text, nullptr) << heading;
        EXPECT_EQ(text->color, gui::colors::white) << heading;
        const bool onGrey = std::any_of(
            second.shapes().begin(), second.shapes().end(), [&](const report::ShapeItem& s) {
                return s.brushStyle == report::brush::Solid && s.fillColor == grey &&
                       s.left <= text->x && text->x < s.right && s.top <= text->y &&
                       text->y < s.bottom;
            });
        EXPECT_TRUE(onGrey) << heading;
    }
    EXPECT_EQ(second.findTextContaining("K 200001 Hans Muster")->color, gui::colors::black);
    EXPECT_NE(second.findTextContaining("Druck: 17. März 2026"), nullptr);
    // The day table stands on the first day of the range again.
    EXPECT_EQ(calendar::dateText(days.fieldGet("TAG").asDate()), "10.03.2026");

    RPTTERMIN none(days, date(2027, 1, 1), date(2027, 1, 5));
    EXPECT_EQ(record(none)->pageCount(), 1);
}

// Regression: the entries of a day that did not fit on its page were dropped; the day now goes
// on on the next page.
TEST_F(CalendarTest, ReportContinuesALongDayOnTheNextPage) {
    testdata::buildCalendarData(folder_, {.from = date(2026, 3, 10), .days = 2});
    for (int i = 1; i <= 60; ++i)
        testdata::addToDo(folder_, {date(2026, 3, 10), "Aufgabe Nummer " + std::to_string(i), "1"});
    dbf::DbServer days;
    ASSERT_TRUE(calendar::openDeclared(days, folder_, "Datermin.dbf"));
    RPTTERMIN report(days, date(2026, 3, 10), date(2026, 3, 11));
    auto pages = record(report);
    ASSERT_EQ(pages->pageCount(), 3);
    EXPECT_TRUE(has(pages->page(1), "Aufgabe Nummer 1"));
    EXPECT_FALSE(has(pages->page(1), "Aufgabe Nummer 60"));
    EXPECT_TRUE(has(pages->page(2), "Aufgabe Nummer 60"));
    EXPECT_TRUE(has(pages->page(2), "Dienstag, 10. März 2026 (Fortsetzung)"));
    EXPECT_TRUE(has(pages->page(3), "Mittwoch, 11. März 2026"));
    int printed = 0;
    for (int page = 1; page <= 2; ++page)
        for (const report::TextItem& t : pages->page(page).texts())
            if (t.text.rfind("Aufgabe Nummer ", 0) == 0) ++printed;
    EXPECT_EQ(printed, 60);
}

}  // namespace
