// The calendar's rules without a window: ISO 8601 week numbers of the month grid, holiday
// texts, and the address links of resubmissions with the master records' dates they keep.

#include <gtest/gtest.h>

#include "main/calendar/calendarrules.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "tests/main/calendar/calendartest.h"

namespace {

using calendar::LinkKind;
using caltest::CalendarTest;

// The rows of the grid as the day planner shows them, a German calendar's week numbers.
TEST(CalendarWeeks, GridRowsCarryIsoWeekNumbers) {
    struct Case {
        int year, month;
        std::array<int, 6> weeks;
    };
    const Case cases[] = {
        {2004, 1, {1, 2, 3, 4, 5, 6}},        {2004, 3, {10, 11, 12, 13, 14, 15}},
        {2004, 4, {14, 15, 16, 17, 18, 19}},  {2004, 12, {49, 50, 51, 52, 53, 1}},
        {2020, 12, {49, 50, 51, 52, 53, 1}},  {2021, 1, {53, 1, 2, 3, 4, 5}},
        {2020, 3, {9, 10, 11, 12, 13, 14}},   {2026, 12, {49, 50, 51, 52, 53, 1}},
        {2027, 1, {53, 1, 2, 3, 4, 5}},       {2026, 2, {5, 6, 7, 8, 9, 10}},
        {2018, 10, {40, 41, 42, 43, 44, 45}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.year));
        EXPECT_EQ(calendar::gridWeeks(rt::makeDate(c.year, c.month, 15)), c.weeks);
    }
}

TEST(CalendarWeeks, GridStartsOnTheMondayOnOrBeforeTheFirst) {
    // April 2004 begins on a Thursday, February 2004 on a Sunday, March 2004 on a Monday.
    auto april = calendar::monthGrid(rt::makeDate(2004, 4, 1));
    EXPECT_EQ(april[0], rt::makeDate(2004, 3, 29));
    EXPECT_EQ(april[3], rt::makeDate(2004, 4, 1));
    EXPECT_EQ(april[41], rt::makeDate(2004, 5, 9));
    EXPECT_EQ(calendar::monthGrid(rt::makeDate(2004, 2, 10))[6], rt::makeDate(2004, 2, 1));
    EXPECT_EQ(calendar::monthGrid(rt::makeDate(2004, 3, 31))[0], rt::makeDate(2004, 3, 1));
}

TEST(CalendarTexts, HolidayAndDateTexts) {
    EXPECT_EQ(calendar::holidayText(rt::makeDate(2004, 5, 1)), "1.5.2004");
    EXPECT_EQ(calendar::dateText(rt::makeDate(2004, 5, 1)), "01.05.2004");
    EXPECT_EQ(calendar::dateText(rt::Date{}), "  .  .    ");
    EXPECT_EQ(calendar::dayTitle(rt::makeDate(2004, 4, 1)), "Donnerstag, 1. April 2004");
    EXPECT_EQ(calendar::dateOfText("29.02.2004"), rt::makeDate(2004, 2, 29));
    EXPECT_TRUE(calendar::dateOfText("30.02.2004").isEmpty());
    EXPECT_TRUE(calendar::dateOfText("  .  .    ").isEmpty());
}

// Regression: links were made from characters 3 to 8 alone, so a ten-character broker number
// matched by its first six, the kind letter did not count, and any text beginning with "K" or
// "I" was taken for an address number.
TEST(AddressLinks, KindAndWholeKeyUpToTheBlank) {
    struct Case {
        const char* text;
        LinkKind kind;
        const char* key;
    };
    const Case cases[] = {
        {"K 200001 Hans Muster", LinkKind::Customer, "200001"},
        {"I 200002 Eva Berg", LinkKind::Customer, "200002"},
        {"V 4711000012 Jan Vogt", LinkKind::Broker, "4711000012"},
        {"V 4711 Jan Vogt", LinkKind::Broker, "4711"},
        {"G 0815 Nordsee Versicherung", LinkKind::Insurer, "0815"},
        {"K200001_0001.RTF", LinkKind::None, ""},
        {"Kundengespräch", LinkKind::None, ""},
        {"K 2000 zu kurz", LinkKind::None, ""},
        {"X 200001 Hans", LinkKind::None, ""},
        {"", LinkKind::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const calendar::AddressLink link = calendar::parseAddressLink(c.text);
        EXPECT_EQ(link.kind, c.kind);
        EXPECT_EQ(link.key, c.key);
    }
}

TEST_F(CalendarTest, MasterDatesFollowTheEarliestOpenEntryOfTheirOwnKey) {
    testdata::addBroker(folder_, "4711000012", "Jan", "Vogt");
    testdata::addBroker(folder_, "4711000099", "Ute", "Vogt");
    testdata::addResubmission(folder_, {date(2026, 5, 10), "V 4711000012 Jan Vogt", "Termin"});
    testdata::addResubmission(folder_, {date(2026, 5, 3), "V 4711000099 Ute Vogt", "Anruf"});
    testdata::addResubmission(folder_, {date(2026, 4, 1), "V 4711000012 Jan Vogt", "alt", true});
    // A customer entry with the broker's first six digits and a document name do not count.
    testdata::addResubmission(folder_, {date(2026, 4, 2), "K 471100 Niemand", "x"});
    testdata::addResubmission(folder_, {date(2026, 4, 3), "K200001_0001.RTF", "Brief"});
    testdata::addResubmission(folder_, {date(2026, 4, 20), "K 200001 Hans", "Rückruf"});

    dbf::DbServer wv;
    ASSERT_TRUE(calendar::openDeclared(wv, folder_, "Datwv.dbf"));
    const fw::TableFolders folders = shell::programFolders();
    EXPECT_EQ(calendar::updateBrokerWv(folders, wv, "4711000012"), date(2026, 5, 10));
    EXPECT_EQ(brokerField("4711000012", "WV"), "10.05.2026");
    EXPECT_EQ(brokerField("4711000012", "WVGRUND"), "Termin");
    EXPECT_EQ(brokerField("4711000099", "WV"), "");
    EXPECT_EQ(calendar::updateCustomerWv(folders, wv, "200001"), date(2026, 4, 20));
    EXPECT_EQ(customerField("200001", "WV"), "20.04.2026");
    EXPECT_FALSE(calendar::updateCustomerWv(folders, wv, "471100").has_value());
    EXPECT_FALSE(calendar::updateBrokerWv(folders, wv, "471100").has_value());
}

}  // namespace
