// Kinds 1 to 3: appointments, resubmissions and to-dos of the calendar tables.

#include "tests/main/memo/memotest.h"

namespace {

using memotest::Row;

// Checks how rows of the appointment, resubmission and to-do tables turn into reminder rows and
// into counts. Each test adds source rows, calls run(), then reads the result through rows() for
// one kind and key() for the totals. Source rows stay in place between two runs of one test, so
// the second run sees the earlier ones plus whatever was added. The expected days hang on the test
// date 17.03.2026 and on the ten-day horizon from SetUp, which the last test replaces through the
// INI keys before it runs.
class CalendarReminders : public memotest::MemoTest {
protected:
    void SetUp() override {
        MemoTest::SetUp();
        switchOn({1, 2, 3});
        horizonDays(10);  // today 17.03.2026: up to 27.03.2026
    }
};

// There is no day record for today; the appointments of the days after must come all the same.
TEST_F(CalendarReminders, AppointmentsFromTheFirstDayOnOrAfterToday) {
    add("Datermin.dbf", {{"TAG", "20260316"}, {"TERMIN09", "gestern"}});
    // One day record holds many appointments, one per numbered slot. UHRZEIT08 gives slot 08 its
    // time of 08:30, slot 14 has no time and falls back to its number as 14:00, and the blank text
    // in slot 10 must give no row.
    add("Datermin.dbf", {{"TAG", "20260318"},
                         {"UHRZEIT08", "08:30"},
                         {"TERMIN08", "Zahnarzt"},
                         {"TERMIN10", "   "},
                         {"TERMIN14", "K 200001 Jürgen Müller Beratung"}});
    add("Datermin.dbf", {{"TAG", "20260319"}, {"UHRZEIT21", "21:15"}, {"TERMIN21", "Abend"}});
    add("Datermin.dbf", {{"TAG", "20260327"}, {"TERMIN12", "Horizont"}});
    add("Datermin.dbf", {{"TAG", "20260328"}, {"TERMIN12", "danach"}});
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    const std::vector<Row> expected{
        {{"TAG", "20260318"}, {"UHRZEIT", "08:30"}, {"TERMIN", "Zahnarzt"}},
        {{"TAG", "20260318"}, {"UHRZEIT", "14:00"}, {"TERMIN", "K 200001 Jürgen Müller Beratung"}},
        {{"TAG", "20260319"}, {"UHRZEIT", "21:15"}, {"TERMIN", "Abend"}},
        {{"TAG", "20260327"}, {"UHRZEIT", "12:00"}, {"TERMIN", "Horizont"}},
    };
    EXPECT_EQ(rows(1, {"TAG", "UHRZEIT", "TERMIN"}), expected);
    EXPECT_EQ(key("TermineHeute"), "0");
    EXPECT_EQ(key("TermineMorgen"), "2");
    EXPECT_EQ(key("TermineUeberMorgen"), "1");
    // The total covers the whole span up to and including the horizon: two on the 18th, one on the
    // 19th and one on the 27th make 4.
    EXPECT_EQ(key("TermineBis"), "4");

    // The second run must replace the first set, not add to it: 4 old appointments and the new one
    // give 5, and today's now comes first.
    add("Datermin.dbf", {{"TAG", "20260317"}, {"TERMIN11", "heute"}});
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    EXPECT_EQ(rows(1, {"TERMIN"}).front().at("TERMIN"), "heute");
    EXPECT_EQ(key("TermineHeute"), "1");
    EXPECT_EQ(key("TermineBis"), "5");
}

TEST_F(CalendarReminders, OpenResubmissionsOverdueOnesUnderToday) {
    // The columns are TAG, ERLEDIGT and WV. The order is mixed on purpose, so that the sorted
    // result below can't come from the order of entry.
    const char* const entries[][3] = {
        {"20260319", "", "übermorgen"}, {"20260224", "", "alt"},    {"20260317", "X", "erledigt"},
        {"", "", "ohne Datum"},         {"20260318", "", "morgen"}, {"20260317", "", "heute"},
        {"20260327", "", "Horizont"},   {"20260328", "", "danach"},
    };
    for (const auto& e : entries)
        add("Datwv.dbf", {{"TAG", e[0]},
                          {"ERLEDIGT", e[1]},
                          {"WV", e[2]},
                          {"WVGRUND", "Rückruf"},
                          {"DABLAGE", "Texte/Kunden/brief.rtf"}});
    add("Datodo.dbf", {{"TAG", "20260301"}, {"PRIORIT", "1"}, {"TODO", "Akte prüfen"}});
    add("Datodo.dbf", {{"TAG", "20260320"}, {"ERLEDIGT", "X"}, {"TODO", "erledigt"}});
    add("Datodo.dbf", {{"TAG", "20260320"}, {"PRIORIT", "3"}, {"TODO", "Angebot"}});
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);

    std::vector<std::string> texts;
    for (const Row& r : rows(2, {"TAG", "WV"})) texts.push_back(r.at("TAG") + " " + r.at("WV"));
    // An empty TAG sorts before every date, so the undated entry leads. The entry marked X and the
    // one a day past the horizon are left out.
    EXPECT_EQ(texts, (std::vector<std::string>{" ohne Datum", "20260224 alt", "20260317 heute",
                                               "20260318 morgen", "20260319 übermorgen",
                                               "20260327 Horizont"}));
    const Row first = rows(2, {"WVGRUND", "DABLAGE"}).front();
    EXPECT_EQ(first.at("WVGRUND"), "Rückruf");
    EXPECT_EQ(first.at("DABLAGE"), "Texte/Kunden/brief.rtf");
    // Today's count takes in the undated entry, the overdue one of 24.02. and today's own, which
    // makes 3. With one each for tomorrow, the day after and the horizon day, the total is 6.
    EXPECT_EQ(key("WVHeute"), "3");
    EXPECT_EQ(key("WVMorgen"), "1");
    EXPECT_EQ(key("WVUeberMorgen"), "1");
    EXPECT_EQ(key("WVBis"), "6");

    const std::vector<Row> todos{{{"TAG", "20260301"}, {"PRIORIT", "1"}, {"TODO", "Akte prüfen"}},
                                 {{"TAG", "20260320"}, {"PRIORIT", "3"}, {"TODO", "Angebot"}}};
    EXPECT_EQ(rows(3, {"TAG", "PRIORIT", "TODO"}), todos);
    EXPECT_EQ(key("ToDoHeute"), "1");
    EXPECT_EQ(key("ToDoBis"), "2");
    EXPECT_EQ(kinds(), "2,2,2,2,2,2,3,3");
}

// A horizon before today still lists the open entries up to it, all under today, and no
// appointment; an empty horizon leaves only the undated entries.
TEST_F(CalendarReminders, HorizonBeforeTodayAndEmptyHorizon) {
    add("Datermin.dbf", {{"TAG", "20260317"}, {"TERMIN08", "heute"}});
    add("Datwv.dbf", {{"TAG", ""}, {"WV", "ohne Datum"}});
    add("Datwv.dbf", {{"TAG", "20260305"}, {"WV", "März"}});
    // This entry is overdue as seen from today, yet lies two days past the horizon of 10.03., and
    // the horizon decides.
    add("Datwv.dbf", {{"TAG", "20260312"}, {"WV", "nach dem Horizont"}});
    writeIni("Memo.ini", "Kalender", "PersAuswahl", "Nein");
    writeIni("Memo.ini", "Kalender", "Datum", "Ja");
    writeIni("Memo.ini", "Kalender", "Datumbis", "10.03.2026");
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    EXPECT_EQ(rows(2, {"WV"}).size(), 2u);
    EXPECT_EQ(key("WVHeute"), "2");
    EXPECT_EQ(key("WVBis"), "2");
    EXPECT_EQ(key("TermineBis"), "0");

    // With both PersAuswahl and Datum at Nein no horizon applies, although Datumbis still holds
    // 10.03.2026. The entry of 05.03. therefore drops out and only the undated one remains.
    writeIni("Memo.ini", "Kalender", "Datum", "Nein");
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    EXPECT_EQ(rows(2, {"WV"}), (std::vector<Row>{{{"WV", "ohne Datum"}}}));
    EXPECT_EQ(key("WVHeute"), "1");
    EXPECT_EQ(key("TermineBis"), "0");
}

}  // namespace
