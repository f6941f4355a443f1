// The rules of the reminder settings: month end, horizon, notice lead time, kind switches, and
// the birthday window over the year end.

#include <gtest/gtest.h>

#include "main/memo/collectors.h"
#include "framework/inifile.h"
#include "main/memo/memosettings.h"
#include "platform/runtime/clock.h"
#include "tests/support/scratchfolder.h"

namespace {

// Checks the date and switch rules directly, without a dialog or a window. Most tests are tables
// of inputs and expected results, walked by one loop that names the failing case. The horizon and
// birthday rules get the current day as an argument; the month end falls back on the program
// clock, so its test puts a fixed one in place. Only the last test works on files: it writes the
// choices made so far, lets the program propose the rest and reads the result back through the
// same functions that the other tests check.
rt::Date d(int y, int m, int day) {
    return rt::makeDate(y, m, day);
}

TEST(MemoSettings, MonthEnd) {
    // February shows the leap year, 29 days in 2004 and 28 in 2003; a date that already is the
    // last of its month stays as it is.
    EXPECT_EQ(EOM(rt::Value(d(2004, 2, 15))), d(2004, 2, 29));
    EXPECT_EQ(EOM(rt::Value(d(2003, 2, 15))), d(2003, 2, 28));
    EXPECT_EQ(EOM(rt::Value(d(2026, 12, 31))), d(2026, 12, 31));
    // Needed only for the two calls below. A value that is no date and a missing argument both
    // mean the current month, so 9 April gives 30 April. The fixed clock is declared first because
    // the scope refers to it until the test ends.
    rt::FixedClock fixed(d(2026, 4, 9), {});
    rt::ScopedClock clock(fixed);
    EXPECT_EQ(EOM(rt::Value("kein Datum")), d(2026, 4, 30));
    EXPECT_EQ(EOM(), d(2026, 4, 30));
}

TEST(MemoSettings, HorizonTheLastRuleSaidJaWins) {
    const rt::Date today = d(2026, 3, 17);
    struct Case {
        // In the order Standard, Datum, the date itself, PersAuswahl, and the number of days.
        memo::HorizonSettings keys;
        rt::Date horizon;
    };
    // The rules are taken in the order of the keys and a later "Ja" replaces an earlier result:
    // with all three set, 17 March plus 7 days gives 24 March, not the month end or 1 May. "30
    // Tage" counts by its leading number, and "x" counts as 0 days, which is today. Trailing
    // blanks are ignored, but "ja" in small letters is not a "Ja". A date that does not exist,
    // such as 31 February, leaves no horizon.
    const Case cases[] = {
        {{"Ja", "Nein", "", "Nein", ""}, d(2026, 3, 31)},
        {{"Ja", "Ja", "01.05.2026", "Nein", ""}, d(2026, 5, 1)},
        {{"Ja", "Ja", "01.05.2026", "Ja", "7"}, d(2026, 3, 24)},
        {{"Nein", "Nein", "", "Ja", "30 Tage"}, d(2026, 4, 16)},
        {{"Nein", "Nein", "", "Ja", "x"}, today},
        {{"Ja   ", "Nein", "", "Nein", ""}, d(2026, 3, 31)},
        {{"ja", "Nein", "", "Nein", ""}, rt::Date()},
        {{"Nein", "Ja", "31.02.2026", "Nein", ""}, rt::Date()},
        {{"", "", "", "", ""}, rt::Date()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(memo::horizonDate(c.keys, today), c.horizon)
            << c.keys.standard << "/" << c.keys.datum << "/" << c.keys.persAuswahl;
}

TEST(MemoSettings, NoticeLeadTimeAndSwitches) {
    // The leading number counts as days, or times seven when the unit is weeks: "8 Wochen" is 56.
    // Without a number the lead time is 0, even if a unit is given.
    EXPECT_EQ(memo::noticeLeadDays("3 Tage"), 3);
    EXPECT_EQ(memo::noticeLeadDays("1 Tag"), 1);
    EXPECT_EQ(memo::noticeLeadDays("1 Woche"), 7);
    EXPECT_EQ(memo::noticeLeadDays("8 Wochen"), 56);
    EXPECT_EQ(memo::noticeLeadDays(""), 0);
    EXPECT_EQ(memo::noticeLeadDays("Woche"), 0);
    // More lenient than the horizon keys: case and surrounding blanks do not matter, but the word
    // must be complete.
    EXPECT_TRUE(memo::kindSwitchedOn("JA"));
    EXPECT_TRUE(memo::kindSwitchedOn(" ja "));
    EXPECT_FALSE(memo::kindSwitchedOn("J"));
    EXPECT_FALSE(memo::kindSwitchedOn("NEIN"));
    EXPECT_FALSE(memo::kindSwitchedOn(""));
    // The number is padded to two digits.
    EXPECT_EQ(memo::switchKey(5), "Top05");
    EXPECT_EQ(memo::switchKey(14), "Top14");
}

TEST(BirthdayWindow, MonthAndDayBetweenTodayAndTheHorizon) {
    struct Case {
        const char* what;
        rt::Date today, horizon, birth;
        bool in;
    };
    // The year of birth plays no part, and both ends belong to the window: from 20 December to 10
    // January, 31 December and 10 January are in and 19 December is out. From 5 March 2026 to 3
    // March 2027 only 4 March is left over, so that birthday is out; two days more and every
    // birthday is in. An empty birth date stays out even then.
    const Case cases[] = {
        {"year end, December", d(2026, 12, 20), d(2027, 1, 10), d(1970, 12, 31), true},
        {"year end, January", d(2026, 12, 20), d(2027, 1, 10), d(1970, 1, 10), true},
        {"year end, after", d(2026, 12, 20), d(2027, 1, 11), d(1970, 1, 12), false},
        {"year end, before today", d(2026, 12, 20), d(2027, 1, 10), d(1970, 12, 19), false},
        // Not only December to January wraps.
        {"wrap into February", d(2026, 12, 20), d(2027, 2, 10), d(1980, 2, 1), true},
        {"wrap from November", d(2026, 11, 20), d(2027, 1, 5), d(1980, 12, 24), true},
        {"wrap, outside", d(2026, 11, 20), d(2027, 1, 5), d(1980, 3, 1), false},
        {"plain", d(2026, 3, 5), d(2026, 3, 31), d(1950, 3, 31), true},
        {"plain, outside", d(2026, 3, 5), d(2026, 3, 31), d(1950, 4, 1), false},
        {"29 February", d(2027, 2, 28), d(2027, 3, 1), d(1988, 2, 29), true},
        {"a year ahead takes all", d(2026, 3, 5), d(2027, 3, 5), d(1950, 3, 4), true},
        {"more than a year", d(2026, 3, 5), d(2028, 1, 1), d(1950, 3, 4), true},
        {"just under a year", d(2026, 3, 5), d(2027, 3, 3), d(1950, 3, 4), false},
        {"empty horizon", d(2026, 3, 5), rt::Date(), d(1950, 3, 5), false},
        {"horizon before today", d(2026, 3, 5), d(2026, 3, 1), d(1950, 3, 5), false},
        {"empty birth date", d(2026, 3, 5), d(2027, 3, 5), rt::Date(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(memo::detail::BirthdayWindow(c.today, c.horizon).contains(c.birth), c.in)
            << c.what;
}

// A new installation used to count nothing until two settings were found: every area off and
// the horizon 01.01.2002. The first start proposes them; a choice already made stays.
TEST(MemoSettings, TheFirstStartProposesAreasAndHorizonWhereNoneWasChosen) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> areas;    // MemoAus.ini [Katalog]
        std::vector<std::pair<std::string, std::string>> horizon;  // Memo.ini [Kalender]
        bool allAreasOn;
        rt::Date expectedHorizon;
    };
    const rt::Date today = d(2026, 3, 17);
    const Case cases[] = {
        {"nothing chosen", {}, {}, true, d(2026, 3, 31)},
        {"areas chosen", {{"Top05", "NEIN"}, {"Top01", "JA"}}, {}, false, d(2026, 3, 31)},
        {"all areas off", {{"Top01", "NEIN"}}, {}, false, d(2026, 3, 31)},
        {"horizon chosen", {}, {{"PersAuswahl", "Ja"}, {"Auswahl", "7"}}, true, d(2026, 3, 24)},
        {"horizon said no", {}, {{"Standard", "Nein"}}, true, rt::Date()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so no setting from the case before can pass for a choice
        // already made.
        testsupport::ScratchFolder folder("memopropose");
        const std::string memoIni = (folder.path() / "Memo.ini").string();
        const std::string memoAusIni = (folder.path() / "MemoAus.ini").string();
        // With an empty list the file is not even created, which is the state of a new
        // installation.
        for (const auto& [key, value] : c.areas)
            fw::INIFILE(memoAusIni).WRITESTRING("Katalog", key, value);
        for (const auto& [key, value] : c.horizon)
            fw::INIFILE(memoIni).WRITESTRING("Kalender", key, value);
        memo::proposeSettings(memoIni, memoAusIni);

        // Indexed by kind, so 15 entries serve the kinds 1 to 14 and entry 0 is not looked at.
        const std::array<bool, 15> on = memo::readKindSwitches(memoAusIni);
        if (c.allAreasOn) {
            for (int kind = 1; kind <= 14; ++kind) EXPECT_TRUE(on[kind]) << kind;
        } else {
            // A single stored area is enough to stop the proposal, even a "NEIN". Kind 14 is
            // written by none of the cases, so finding it off shows that the gaps were not filled
            // in.
            for (const auto& [key, value] : c.areas)
                EXPECT_EQ(fw::INIFILE(memoAusIni).GETSTRING("Katalog", key), value);
            EXPECT_FALSE(on[14]);
        }
        // Areas and horizon are proposed separately: chosen areas still get the month end, and a
        // "Nein" for the standard counts as a choice and leaves the horizon empty.
        EXPECT_EQ(memo::horizonDate(memo::readHorizonSettings(memoIni), today), c.expectedHorizon);
    }
}

}  // namespace
