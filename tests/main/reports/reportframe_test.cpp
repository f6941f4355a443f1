// The frame every printout shares: the currency word of a record and the print date.

#include <gtest/gtest.h>

#include "main/reports/reportframe.h"
#include "main/shell/programvariables.h"

namespace {

TEST(ReportFrame, TheCurrencyWordNamesTheRecordsOwnCurrency) {
    struct Case {
        const char* waehrung;
        const char* national;
        const char* word;
    };
    const Case cases[] = {
        {"EUR", "DM", "EUR"},  {"euro ", "DM", "EUR"}, {"DEM", "DM", "DM"},  {"", "DM", "DM"},
        {"   ", "ATS", "ATS"}, {"ATS", "DM", "ATS"},   {"DEM", "ATS", "DM"}, {"EUR", "ATS", "EUR"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reports::currencyWord(c.waehrung, c.national), c.word)
            << "'" << c.waehrung << "' " << c.national;

    // An Austrian installation labels amounts without a currency as schillings.
    LANDNAME = "Österreich";
    EXPECT_EQ(reports::nationalCurrencyWord(), "ATS");
    LANDNAME = "Deutschland";
    WAEHRUNGSANZEIGE = "ATS";
    EXPECT_EQ(reports::nationalCurrencyWord(), "ATS");
    shell::resetProgramVariables();
    EXPECT_EQ(reports::nationalCurrencyWord(), "DM");
}

TEST(ReportFrame, PrintDateAndValues) {
    EXPECT_EQ(reports::printDateText(rt::makeDate(2026, 12, 12)), "Druck: 12. Dezember 2026");
    EXPECT_EQ(reports::printDateText(rt::makeDate(2027, 3, 5)), "Druck: 5. März 2027");
    EXPECT_EQ(reports::dateText(rt::makeDate(2026, 1, 2)), "02.01.2026");
    EXPECT_EQ(reports::dateText(rt::Date()), "");
    EXPECT_EQ(reports::yesNo(true), "Ja");
    EXPECT_EQ(reports::numberText(1250, 9, 2), " 1.250,00");
}

// An empty time or agency number leaves no stray colon, "Uhr" or semicolon on the paper.
TEST(ReportFrame, EmptyPartsOfACombinedValuePrintNothing) {
    struct Case {
        const char* day;
        const char* time;
        const char* printed;
    };
    for (const Case& c :
         {Case{"10.12.2026", "14:30", "10.12.2026  14:30 Uhr"},
          Case{"10.12.2026", "  :  ", "10.12.2026"}, Case{"10.12.2026", "", "10.12.2026"},
          Case{"", "08:05", "08:05 Uhr"}, Case{"", " : ", ""}})
        EXPECT_EQ(reports::dayAndTimeText(c.day, c.time), c.printed) << c.day << "|" << c.time;
    EXPECT_EQ(reports::filledList({"4711 ", " 0815"}), "4711; 0815");
    EXPECT_EQ(reports::filledList({"", "0815"}), "0815");
    EXPECT_EQ(reports::filledList({"   ", ""}), "");
}

}  // namespace
