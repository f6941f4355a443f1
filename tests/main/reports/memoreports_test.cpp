// The reminder reports of the memo window: the landscape lists over the rows a reminder page
// holds (Memo.dbf as the reminder engine generates it from the shared test data), the calendar
// day reports and range lists over the calendar tables, their page breaks, sums and currency
// words, the reports by name, and one day report and one list as PDF.

#include <gtest/gtest.h>

#include <QPrinter>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "main/reports/memoreportregistrations.h"
#include "main/reports/rptmemokalender.h"
#include "main/reports/rptmemolisten.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"
#include "platform/dbf/dbclient.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/arrayserver.h"
#include "platform/grid/arrayserverobject.h"
#include "platform/gui/modalscript.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"
#include "tests/main/memo/memotest.h"
#include "tests/main/reports/reporttest.h"
#include "tests/platform/report/reporttest.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"

namespace {

using reports::MemoListArgs;
using rpttest::pageHas;
using rpttest::recordOf;
using rpttest::textsOf;

class MemoReportTest : public memotest::MemoTest {
protected:
    void SetUp() override {
        MemoTest::SetUp();
        PROGRAMMPFAD = folder_;
        DATENPFAD = folder_;
        WAEHRUNGSANZEIGE = "EURO";
    }

    // The rows of one kind of Memo.dbf as a reminder page holds them: every field of the table,
    // in record order, and the page's own columns of the birthday page.
    std::unique_ptr<grid::ArrayServer> page(int kind) {
        dbf::DbServer memo;
        EXPECT_TRUE(memo.open(file("Memo.dbf")));
        std::vector<grid::ArrayField> fields;
        for (const dbf::FieldSpec& f : memo.structure())
            fields.push_back({rt::upper(f.name), f.type, f.length, f.decimals});
        fields.push_back({"ALTER", 'C', 3, 0});
        fields.push_back({"FIRMA", 'C', 65, 0});
        std::vector<std::vector<rt::Value>> rows;
        for (memo.goTop(); !memo.eof(); memo.skip(1)) {
            if (memo.fieldGet("MEMOITEM").asNumber() != kind) continue;
            std::vector<rt::Value> row;
            for (int pos = 1; pos <= memo.fCount(); ++pos) row.push_back(memo.fieldGet(pos));
            row.push_back(rt::Value("1"));  // a wrong age: the report computes its own
            row.push_back(rt::Value(rt::alltrim(memo.fieldGet("FIRMA1").asString()) + " " +
                                    rt::alltrim(memo.fieldGet("FIRMA2").asString())));
            rows.push_back(std::move(row));
        }
        return std::make_unique<grid::ArrayServer>(std::move(fields), std::move(rows));
    }

    void contract(memotest::Row values) {
        values.emplace("ADRESSNR", "200001");
        values.emplace("NNAME", "Müller");
        values.emplace("VERSSPARTE", "Hausrat");
        values.emplace("WAEHRUNG", "EUR");
        add("Vertrag.dbf", values);
    }
};

bool begins(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0;
}

// Every text of every page, in page order.
std::vector<std::string> allTexts(const report::Recorder& rec) {
    std::vector<std::string> texts;
    for (int p = 1; p <= rec.pageCount(); ++p)
        for (const std::string& t : textsOf(rec.page(p))) texts.push_back(t);
    return texts;
}

// Nothing of the page lies below its print area.
void expectInsidePrintArea(const report::Page& page) {
    const int bottom = page.setup().areaLength;
    for (const report::TextItem& t : page.texts()) {
        if (begins(t.text, "Druck: ")) continue;  // the footer stands below it
        EXPECT_LE(t.y + t.height, bottom) << "page " << page.number() << ": " << t.text;
    }
    for (const report::LineItem& l : page.lines())
        EXPECT_LE(std::max(l.y1, l.y2), bottom) << "page " << page.number();
}

// --- the landscape lists -------------------------------------------------------------------------

// Forty contracts at risk of lapse: the list breaks over pages, repeats the selection block and
// the headings on each, prints every row once in the page's order, never below the print area,
// and ends with the total on the last page.
TEST_F(MemoReportTest, LongListBreaksOverPagesWithItsHeadingsAndEndsWithTheTotal) {
    empty("Vertrag.dbf");
    switchOn({7});
    for (int i = 1; i <= 40; ++i)
        contract({{"VERTRAG", "Stornogefahr"},
                  {"VERSNR", "P-" + std::to_string(1000 + i)},
                  {"BEITRAG", std::to_string(10 * i) + ".25"},
                  {"GESELL", "Nordstern"}});
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    auto rows = page(7);
    ASSERT_EQ(rows->lastRec(), 40u);
    rows->CreateOrder("VERSNR", {}, {}, true);  // the page sorted by a column caption

    reports::RPTMEMOSTORNO list(nullptr, 0,
                                {.rows = rows.get(), .gesell = "Nordstern", .premiumSum = 8210.0});
    const report::Recorder rec = recordOf(list);
    ASSERT_GE(rec.pageCount(), 3);
    std::vector<std::string> printed;
    for (int p = 1; p <= rec.pageCount(); ++p) {
        const report::Page& pg = rec.page(p);
        EXPECT_TRUE(pg.setup().landscape);
        EXPECT_NE(pg.findText("Memo stornogefährdete Verträge "), nullptr) << p;
        EXPECT_NE(pg.findText("Seite " + std::to_string(p)), nullptr) << p;
        EXPECT_NE(pg.findText("aktuelle Selektion:"), nullptr) << p;
        EXPECT_NE(pg.findText("Nordstern"), nullptr) << p;
        EXPECT_NE(pg.findText("Beitrag in EUR"), nullptr) << p;
        EXPECT_NE(pg.findText("Risikobezeichnung"), nullptr) << p;
        // The print date right-aligned at the right edge of the landscape page (25 cm).
        const report::TextItem* printDate = pg.findText("Druck: 17. März 2026");
        ASSERT_NE(printDate, nullptr) << p;
        EXPECT_NEAR(rpttest::cm(printDate->x + printDate->width), 25.0, 0.1) << p;
        expectInsidePrintArea(pg);
        for (const std::string& t : textsOf(pg))
            if (begins(t, "P-")) printed.push_back(rt::trim(t));
        EXPECT_EQ(pg.findTextContaining("Summe") != nullptr, p == rec.pageCount()) << p;
    }
    std::vector<std::string> expected;
    for (int i = 40; i >= 1; --i) expected.push_back("P-" + std::to_string(1000 + i));
    EXPECT_EQ(printed, expected);
    // The total handed over by the page, not a sum of what was printed.
    EXPECT_NE(rec.page(rec.pageCount()).findText("Summe Beitrag in EUR: 8.210,00"), nullptr);
    // The amount stands right-aligned in ten places.
    EXPECT_NE(rec.page(1).findText("    400,25"), nullptr);
    // The page's rows were not moved or reordered.
    EXPECT_EQ(rows->order(), 1);
}

// A big office's totals stand whole between their place and the right edge, on one line each,
// whatever their size: the premium sum a page hands over and the arrears summed from the rows.
TEST_F(MemoReportTest, ABigTotalStandsWholeBeforeTheRightEdge) {
    empty("Vertrag.dbf");
    switchOn({13});
    for (int i = 0; i < 3; ++i)
        contract({{"BEITRAG", "9999999999.99"},
                  {"RUECKSTAND", "999999.99"},
                  {"RUECKDAT", "20260201"},
                  {"VERSNR", "R-" + std::to_string(i)}});
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    auto rows = page(13);
    reports::RPTMEMOPRAEMIE list(nullptr, 0,
                                 {.rows = rows.get(), .premiumSum = 123456789012345.67});
    const report::Recorder rec = recordOf(list);
    const report::Page& pg = rec.page(rec.pageCount());
    for (const char* total :
         {"Summe Beitrag in EUR:123.456.789.012.345,67", "Summe Rückstand in EUR: 2.999.999,97"}) {
        const report::TextItem* t = pg.findText(total);
        ASSERT_NE(t, nullptr) << total;
        EXPECT_LE(rpttest::cm(t->x + t->width), 25.0 + 0.01) << total;
    }
    EXPECT_EQ(reporttest::overlappingTexts(pg), std::vector<std::string>{});
}

// The amounts are named by the display currency, in the headings and the totals; a total the
// page leaves out is the sum of the rows.
TEST_F(MemoReportTest, AmountsAreNamedByTheDisplayCurrency) {
    empty("Vertrag.dbf");
    switchOn({13});
    contract(
        {{"BEITRAG", "120"}, {"RUECKSTAND", "30"}, {"RUECKDAT", "20260201"}, {"VERSNR", "R-1"}});
    contract({{"BEITRAG", "80.5"},
              {"RUECKSTAND", "12.25"},
              {"RUECKDAT", "20260115"},
              {"VERSNR", "R-2"}});
    struct Case {
        const char* display;
        const char* word;
    };
    for (const Case c : {Case{"EURO", "EUR"}, Case{"DM", "DM"}, Case{"ATS", "ATS"}}) {
        WAEHRUNGSANZEIGE = c.display;
        ASSERT_EQ(run(c.display).outcome, memo::Replacement::Replaced);
        auto rows = page(13);
        reports::RPTMEMOPRAEMIE list(nullptr, 0, {.rows = rows.get()});
        const report::Recorder rec = recordOf(list);
        ASSERT_EQ(rec.pageCount(), 1) << c.display;
        const report::Page& pg = rec.page(1);
        const std::string w = c.word;
        EXPECT_NE(pg.findText("Beitrag in " + w), nullptr) << c.display;
        EXPECT_NE(pg.findText("Rückstand in " + w), nullptr) << c.display;
        EXPECT_EQ(pg.findTextContaining("in DM") != nullptr, w == "DM") << c.display;
        // Amounts arrive converted by the engine; the totals add up what the rows hold.
        const report::TextItem* total = pg.findTextContaining("Summe Beitrag in " + w + ":");
        ASSERT_NE(total, nullptr) << c.display;
        const report::TextItem* arrears = pg.findTextContaining("Summe Rückstand in " + w + ": ");
        ASSERT_NE(arrears, nullptr) << c.display;
        if (w == "EUR") {
            EXPECT_EQ(total->text, "Summe Beitrag in EUR:200,50");
            EXPECT_EQ(arrears->text, "Summe Rückstand in EUR: 42,25");
        }
        EXPECT_NE(pg.findText("01.02.2026"), nullptr) << c.display;
    }
}

TEST_F(MemoReportTest, ContractStateTextOfTheCancellationLists) {
    struct Case {
        std::array<bool, 6> states;
        const char* text;
    };
    const Case cases[] = {
        {{true, true, true, false, false, true}, "<Alle>"},
        {{false, true, true, false, false, false}, "Eigen , Fremd"},
        {{false, false, false, false, true, true}, "ruht-beitragsfrei, Stornogefahr"},
        {{false, false, true, true, false, false}, "Fremd, ruht-Anwartschaft"},
        {{false, false, false, false, false, false}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(reports::contractStateText(c.states), c.text);
}

// Kinds 6 and 14 from the engine: the same layout under their own titles, the end date first,
// the states chosen in the selection block.
TEST_F(MemoReportTest, CancellationListsPrintTheEndDateAndTheChosenStates) {
    setToday(2004, 1, 15);
    empty("Vertrag.dbf");
    switchOn({6, 14});
    writeIni("Memo.ini", "Vertrag", "Kuendigung", "2 Wochen");
    contract({{"VERSNR", "gekündigt"},
              {"ENDE", "20040429"},
              {"VERTRAG", "Eigen"},
              {"GEKUENDIGT", "T"},
              {"KUEFRIST", "3"},
              {"V_NR", "1"},
              {"BEITRAG", "50"}});
    contract({{"VERSNR", "abgelaufen"},
              {"ENDE", "19990101"},
              {"VERTRAG", "Stornogefahr"},
              {"GEKUENDIGT", "F"},
              {"KUEFRIST", "3"},
              {"V_NR", "2"},
              {"BEITRAG", "70"}});
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    auto upcoming = page(6);
    auto expired = page(14);
    reports::RPTMEMOKUEND kuend(
        nullptr, 0, {.rows = upcoming.get(), .states = {false, true, true, false, false, false}});
    reports::RPTMEMOABLKUEND ablKuend(nullptr, 0, {.rows = expired.get()});
    const report::Recorder a = recordOf(kuend);
    const report::Recorder b = recordOf(ablKuend);
    ASSERT_EQ(a.pageCount(), 1);
    ASSERT_EQ(b.pageCount(), 1);
    EXPECT_NE(a.page(1).findText("Memo anstehende Kündigungen"), nullptr);
    EXPECT_NE(a.page(1).findText("Eigen , Fremd"), nullptr);
    EXPECT_NE(a.page(1).findText("29.04.2004"), nullptr);
    EXPECT_NE(a.page(1).findText("Summe Beiträge in EUR: 50,00"), nullptr);
    EXPECT_NE(b.page(1).findText("Memo nicht gekündigte/nicht verlängerte Verträge"), nullptr);
    EXPECT_NE(b.page(1).findText("<Alle>"), nullptr);
    EXPECT_NE(b.page(1).findText("01.01.1999"), nullptr);
    EXPECT_NE(b.page(1).findText("Summe Beiträge in EUR: 70,00"), nullptr);
    EXPECT_EQ(kuend.frame().title, "Report anstehende Kündigungen ");
    EXPECT_EQ(ablKuend.frame().jobName, "rptMemoAblKuend");
}

// The cover notes, running applications and cover orders and the open claims of the shared
// test data: titles, headings and each row's cells.
TEST_F(MemoReportTest, ContractAndClaimListsOfTheSharedTestData) {
    const testdata::ContractDataSpec spec{.contracts = 30, .customers = 6};
    testdata::buildContractData(folder_, spec);
    contract({{"VORLDECKB", "20260320"},
              {"VORLDECKV", "20260301"},
              {"VORLDECKAM", "20260228"},
              {"RISIKOBEZ", "Deckung"},
              {"GESELL", "Nordstern"},
              {"VERMITTLER", "V100"}});
    switchOn({4, 8, 9, 12});
    horizonDays(10);
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);

    auto cover = page(4);
    reports::RPTMEMOABLDECK ablDeck(
        nullptr, 0,
        {.rows = cover.get(), .vermittler = "V100", .endDate = rt::makeDate(2026, 3, 27)});
    const report::Recorder a = recordOf(ablDeck);
    EXPECT_NE(a.page(1).findText("Memo Ablauf vorläufige Deckungszusagen bis 27.03.2026"), nullptr);
    EXPECT_EQ(ablDeck.frame().title, "Report Ablauf vorl. Deckungszusagen bis 27.03.2026");
    EXPECT_NE(a.page(1).findText("Vermittler = "), nullptr);
    for (const char* cell : {"20.03.2026", "01.03.2026", "28.02.2026"})
        EXPECT_NE(a.page(1).findText(cell), nullptr) << cell;

    std::size_t running = 0;
    for (int kind : {8, 9}) {
        auto rows = page(kind);
        running += rows->lastRec();
        std::unique_ptr<reports::MemoList> list;
        if (kind == 8)
            list = std::make_unique<reports::RPTMEMOLFDANTRAG>(nullptr, 0,
                                                               MemoListArgs{.rows = rows.get()});
        else
            list = std::make_unique<reports::RPTMEMOLFDDECK>(nullptr, 0,
                                                             MemoListArgs{.rows = rows.get()});
        const report::Recorder rec = recordOf(*list);
        const std::vector<std::string> texts = allTexts(rec);
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "Beginn"), rec.pageCount()) << kind;
        if (rows->lastRec() > 0) {
            rows->goTop();
            const std::string sparte = rt::trim(rows->fieldGet("VERSSPARTE").asString());
            EXPECT_NE(std::find(texts.begin(), texts.end(), sparte), texts.end()) << kind;
        }
    }
    EXPECT_GT(running, 0u);

    auto claims = page(12);
    ASSERT_GT(claims->lastRec(), 0u);
    reports::RPTMEMOSCHADEN schaden(nullptr, 0, {.rows = claims.get(), .sparte = "Hausrat"});
    const report::Recorder s = recordOf(schaden);
    const std::vector<std::string> texts = allTexts(s);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Art des Schadens"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Hausrat"), texts.end());
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "zuständig"), s.pageCount());
}

// Birthdays from 20 December to 10 January: the age is the one reached at the birthday listed,
// January birthdays included; a person born this year is listed with the age 0. The page's
// filter, order and position stay as the page had them, and its grid hears nothing.
TEST_F(MemoReportTest, BirthdayListAgesAndThePagesStateKept) {
    empty("Adressen.dbf");
    empty("AdressG.dbf");
    empty("Vermitt.dbf");
    setToday(2026, 12, 20);
    switchOn({5});
    writeIni("Memo.ini", "Kalender", "Datum", "Ja");
    writeIni("Memo.ini", "Kalender", "Datumbis", "10.01.2027");
    add("Adressen.dbf", {{"ADRESSNR", "300001"},
                         {"TITEL", "Dr."},
                         {"VNAME", "Hans"},
                         {"NNAME", "Jäger"},
                         {"ORT", "Fürth"},
                         {"BETREUNR", "B7"},
                         {"GEBDAT", "19701220"},
                         {"EHEGATTE", "Erna"},
                         {"EHEGEBDAT", "19720110"},
                         {"KIND1", "Max"},
                         {"KIND1GEB", "20261224"}});
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    auto rows = page(5);
    ASSERT_EQ(rows->lastRec(), 3u);

    struct Watcher : dbf::DbClient {
        int heard = 0;
        bool notify(dbf::Notification, const rt::Value&) override {
            ++heard;
            return true;
        }
    } watcher;
    ASSERT_TRUE(rows->CreateOrder("VNAME"));
    ASSERT_TRUE(rows->setFilter(".NOT. EMPTY(GEBDAT)"));
    rows->goTo(2);
    const std::uint32_t at = rows->recNo();
    rows->registerClient(&watcher);

    reports::RPTMEMOGEBURT list(nullptr, 0,
                                {.rows = rows.get(), .endDate = rt::makeDate(2027, 1, 10)});
    const report::Recorder rec = recordOf(list);
    rows->unregisterClient(&watcher);
    ASSERT_EQ(rec.pageCount(), 1);
    const report::Page& pg = rec.page(1);
    EXPECT_NE(pg.findText("Memo Geburtstage vom 20.12.2026 bis 10.01.2027"), nullptr);
    // "<Alle>" reads "alle".
    const std::vector<std::string> texts = textsOf(pg);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "alle"), 2);
    const auto has = [&](const char* t) {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    };
    EXPECT_TRUE(has("10.01."));      // listed in December for January
    EXPECT_TRUE(has("10.01.1972"));  // born on
    EXPECT_TRUE(has("55"));          // Erna: 55 on 10 January 2027
    EXPECT_TRUE(has("56"));          // Hans: 56 on 20 December 2026
    EXPECT_TRUE(has("24.12.2026"));  // Max, born this year
    EXPECT_TRUE(has("0"));
    EXPECT_FALSE(has("1"));  // the page's stale age column is not printed
    EXPECT_EQ(reports::ageAtListedBirthday(rt::makeDate(1972, 1, 10), rt::makeDate(2026, 12, 20)),
              55);
    EXPECT_EQ(reports::ageAtListedBirthday(rt::makeDate(1970, 12, 20), rt::makeDate(2026, 12, 20)),
              56);

    EXPECT_EQ(rows->order(), 1);
    EXPECT_EQ(rows->filterText(), ".NOT. EMPTY(GEBDAT)");
    EXPECT_EQ(rows->recNo(), at);
    EXPECT_EQ(watcher.heard, 0);
}

TEST_F(MemoReportTest, MandateAndProtocolListsWithTheirSelection) {
    switchOn({10, 11});
    add("Adressen.dbf", {{"ADRESSNR", "400001"},
                         {"NNAME", "Zeller"},
                         {"VNAME", "Maximiliane Annabell Friederik"},
                         {"MAKLERAUF", "fehlt"},
                         {"STRASSE", "Lindenweg 3"},
                         {"PLZ", "80331"},
                         {"ORT", "München"},
                         {"BETREUNR", "B1"}});
    const testdata::Customer a = testdata::customerAt(0, 6);
    add("ProtoA.dbf",
        {{"ADRESSNR", a.number}, {"NNAME", "Name"}, {"DATUM", "20260301"}, {"VERMITTNR", "V10A"}});
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    auto mandates = page(10);
    auto protocols = page(11);
    reports::RPTMEMOFEHLMAKLER fehlMakler(nullptr, 0, {.rows = mandates.get()});
    reports::RPTMEMOFEHLPROT fehlProt(nullptr, 0, {.rows = protocols.get(), .vermittler = "V10A"});
    const report::Page m = recordOf(fehlMakler).page(1);
    const report::Page p = recordOf(fehlProt).page(1);
    EXPECT_NE(m.findText("Memo Fehlende Makleraufträge "), nullptr);
    EXPECT_NE(m.findText("<Alle>"), nullptr);
    EXPECT_NE(m.findText("Maximiliane Annabell Frie"), nullptr);           // cut to 25 characters
    EXPECT_NE(m.findText("Lindenweg 3" + std::string(19, ' ')), nullptr);  // as stored
    EXPECT_NE(p.findText("Memo Fehlende Protokolle "), nullptr);
    EXPECT_NE(p.findText("V10A"), nullptr);
    EXPECT_NE(p.findText("01.03.2026"), nullptr);
}

// --- the calendar reports ------------------------------------------------------------------------

class MemoCalendarTest : public MemoReportTest {
protected:
    void SetUp() override {
        MemoReportTest::SetUp();
        empty("Datermin.dbf");
        empty("Datwv.dbf");
        empty("Datodo.dbf");
    }
};

// Today's appointments come from the day record of today, whatever row set the page that
// started the print holds (the resubmission page's rows have no time and no text).
TEST_F(MemoCalendarTest, TodaysAppointmentsFromTheCalendarTable) {
    add("Datermin.dbf", {{"TAG", "20260316"}, {"TERMIN09", "gestern"}});
    add("Datermin.dbf", {{"TAG", "20260317"},
                         {"UHRZEIT08", " 8:30"},
                         {"TERMIN08", "Zahnarzt"},
                         {"TERMIN14", "K 200001 Beratung"}});
    add("Datermin.dbf", {{"TAG", "20260318"}, {"TERMIN10", "morgen"}});
    add("Datwv.dbf", {{"TAG", "20260317"}, {"WV", "Police prüfen"}});
    switchOn({2});
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    auto resubmissions = page(2);

    shell::clearServiceRegistry();
    reports::registerMemoReports();
    EXPECT_EQ(shell::runDialog("RPTMEMOTERMIN", nullptr,
                               {0, grid::asValue(*resubmissions), rt::makeDate(2026, 3, 17),
                                rt::Value(rt::Symbol("HEUTE"))}),
              0);

    reports::RPTMEMOTERMIN report(nullptr, 0);
    const report::Recorder rec = recordOf(report);
    ASSERT_EQ(rec.pageCount(), 1);
    const report::Page& pg = rec.page(1);
    EXPECT_EQ(report.frame().title, "Report aktuelle Termine vom 17.03.2026");
    EXPECT_NE(pg.findText("Memo Terminübersicht am 17.03.2026"), nullptr);
    // The day sheet.
    EXPECT_NE(pg.findText("Dienstag"), nullptr);
    EXPECT_NE(pg.findText("17."), nullptr);
    EXPECT_NE(pg.findText("März 2026"), nullptr);
    EXPECT_EQ(pg.findText("17.")->font.height, -400);  // 48 points
    EXPECT_EQ(pg.shapes().size(), 1u);
    const std::vector<std::string> texts = textsOf(pg);
    const std::vector<std::string> body(std::find(texts.begin(), texts.end(), "Uhrzeit"),
                                        texts.end());
    EXPECT_EQ(body, (std::vector<std::string>{"Uhrzeit", "Termin", "8:30", "Zahnarzt", "14:00",
                                              "K 200001 Beratung", "Druck: 17. März 2026"}));
}

// Open resubmissions due by today, overdue ones first; done ones ("X") left out, a lower-case
// "x" counts as open; the first one after today ends the report. A long day breaks over pages,
// which repeat the column headings but not the day sheet.
TEST_F(MemoCalendarTest, DueResubmissionsAndToDosBreakOverPages) {
    add("Datwv.dbf", {{"TAG", "20260317"}, {"WV", "heute"}, {"WVGRUND", "Grund heute"}});
    add("Datwv.dbf", {{"TAG", "20260310"}, {"WV", "überfällig"}});
    add("Datwv.dbf", {{"TAG", "20260317"}, {"WV", "erledigt"}, {"ERLEDIGT", "X"}});
    add("Datwv.dbf", {{"TAG", "20260317"}, {"WV", "klein x"}, {"ERLEDIGT", "x"}});
    add("Datwv.dbf", {{"TAG", "20260318"}, {"WV", "morgen"}});
    reports::RPTMEMOWV wv(nullptr, 0);
    const report::Recorder a = recordOf(wv);
    ASSERT_EQ(a.pageCount(), 1);
    std::vector<std::string> subjects;
    for (const std::string& t : textsOf(a.page(1)))
        if (rt::length(t) == 40) subjects.push_back(rt::trim(t));
    EXPECT_EQ(subjects, (std::vector<std::string>{"überfällig", "heute", "klein x"}));
    EXPECT_NE(a.page(1).findText("10.03.2026"), nullptr);
    EXPECT_NE(a.page(1).findText("Wiedervorlage/"), nullptr);

    for (int i = 0; i < 45; ++i)
        add("Datodo.dbf", {{"TAG", "20260317"},
                           {"PRIORIT", std::to_string(i % 3 + 1)},
                           {"TODO", "Aufgabe " + std::to_string(i)}});
    reports::RPTMEMOTODO todo(nullptr, 0);
    const report::Recorder b = recordOf(todo);
    ASSERT_GE(b.pageCount(), 2);
    int tasks = 0;
    for (int p = 1; p <= b.pageCount(); ++p) {
        const report::Page& pg = b.page(p);
        EXPECT_NE(pg.findText("Memo to do's bis 17.03.2026"), nullptr);
        EXPECT_NE(pg.findText("Priorität"), nullptr) << p;
        EXPECT_EQ(pg.shapes().size(), p == 1 ? 1u : 0u) << p;  // the day sheet on page 1 only
        expectInsidePrintArea(pg);
        for (const std::string& t : textsOf(pg)) tasks += begins(t, "Aufgabe ");
    }
    EXPECT_EQ(tasks, 45);
}

// The lists up to the horizon: one heading per day, repeated on a page that continues the day;
// appointments from today on, open resubmissions of earlier days too; entries of the horizon's
// day included, later ones not.
TEST_F(MemoCalendarTest, RangeListsByDayUpToTheHorizon) {
    const rt::Date horizon = rt::makeDate(2026, 3, 27);
    add("Datermin.dbf", {{"TAG", "20260316"}, {"TERMIN09", "gestern"}});
    memotest::Row busy{{"TAG", "20260318"}};
    for (int hour = 8; hour <= 21; ++hour) {
        char slot[3];
        std::snprintf(slot, sizeof slot, "%02d", hour);
        busy[std::string("TERMIN") + slot] = "Termin um " + std::string(slot);
    }
    busy["UHRZEIT09"] = "9:30";
    add("Datermin.dbf", busy);
    add("Datermin.dbf", {{"TAG", "20260319"}});  // no appointment: no heading
    memotest::Row second = busy;
    second["TAG"] = "20260320";
    add("Datermin.dbf", second);
    add("Datermin.dbf", {{"TAG", "20260327"}, {"TERMIN12", "Horizont"}});
    add("Datermin.dbf", {{"TAG", "20260328"}, {"TERMIN12", "danach"}});

    reports::RPTMEMOTERMINLISTEBIS list(nullptr, 0, horizon);
    EXPECT_EQ(list.frame().title, "Report Termin-Liste vom 17.03.2026 bis 27.03.2026");
    const report::Recorder rec = recordOf(list);
    ASSERT_GE(rec.pageCount(), 2);
    const std::vector<std::string> texts = allTexts(rec);
    const auto count = [&](const std::string& t) {
        return std::count(texts.begin(), texts.end(), t);
    };
    EXPECT_EQ(count("gestern"), 0);
    EXPECT_EQ(count("danach"), 0);
    EXPECT_EQ(count("Horizont"), 1);
    EXPECT_EQ(count("09:30 Uhr") + count("9:30 Uhr"), 2);
    EXPECT_EQ(count("08:00 Uhr"), 2);
    EXPECT_EQ(count("Donnerstag, 19. März 2026"), 0);
    EXPECT_EQ(count("Freitag, 27. März 2026"), 1);
    // Every page that goes on with a day heads it again, and nothing runs past the print area.
    for (int p = 1; p <= rec.pageCount(); ++p) {
        const report::Page& pg = rec.page(p);
        expectInsidePrintArea(pg);
        EXPECT_NE(pg.findText("Memo Termin-Liste vom 17.03.2026 bis 27.03.2026"), nullptr);
        // A day heading ("Mittwoch, 18. März 2026"), not only the print date of the footer.
        const bool headed = std::any_of(pg.texts().begin(), pg.texts().end(), [](const auto& t) {
            return t.text.find(", ") != std::string::npos && !begins(t.text, "Druck");
        });
        EXPECT_TRUE(headed) << p;
    }
    EXPECT_GE(count("Mittwoch, 18. März 2026") + count("Freitag, 20. März 2026"), 3);

    add("Datwv.dbf", {{"TAG", "20260301"}, {"WV", "alt und offen"}, {"WVGRUND", "Mahnung"}});
    add("Datwv.dbf", {{"TAG", "20260327"}, {"WV", "am Horizont"}});
    add("Datwv.dbf", {{"TAG", "20260328"}, {"WV", "danach"}});
    add("Datwv.dbf", {{"TAG", "20260320"}, {"WV", "erledigt"}, {"ERLEDIGT", "X"}});
    reports::RPTMEMOWVLISTEBIS wv(nullptr, 0, horizon);
    const std::vector<std::string> w = allTexts(recordOf(wv));
    const auto has = [&](const std::string& t) {
        return std::find_if(w.begin(), w.end(),
                            [&](const std::string& s) { return rt::trim(s) == t; }) != w.end();
    };
    EXPECT_TRUE(has("Sonntag, 1. März 2026"));
    EXPECT_TRUE(has("alt und offen"));
    EXPECT_TRUE(has("am Horizont"));
    EXPECT_FALSE(has("danach"));
    EXPECT_FALSE(has("erledigt"));
    EXPECT_FALSE(has("Freitag, 20. März 2026"));
    EXPECT_TRUE(has("Memo Wiedervorlage-Liste bis 27.03.2026"));

    // Printed (mode 1) through the printer set-up into a PDF, under the job name of the lists.
    add("Datodo.dbf", {{"TAG", "20260326"}, {"PRIORIT", "1"}, {"TODO", "Angebot schreiben"}});
    const testsupport::ScratchFolder scratch;
    const std::string pdf = scratch / "todo.pdf";
    gui::test::ModalScript script;
    script.expectPrinterSetup(true, [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(pdf));
    });
    reports::RPTMEMOTODOLISTEBIS todo(nullptr, 1, horizon);
    EXPECT_EQ(todo.frame().jobName, "rptListe");
    EXPECT_EQ(todo.frame().title, "Report to do - Liste vom 17.03.2026 bis 27.03.2026");
    const std::string printed = reporttest::pdfText(pdf);
    for (const char* part : {"Memo to do - Liste bis 27.03.2026", "Donnerstag, 26. März 2026",
                             "Priorität", "Angebot schreiben"})
        EXPECT_NE(printed.find(part), std::string::npos) << part;
    reports::RPTMEMOTODOLISTEBIS preview(nullptr, 0, horizon);
    EXPECT_EQ(preview.frame().title, "Report to do  - Liste vom 17.03.2026 bis 27.03.2026");
}

// --- by name
// ---------------------------------------------------------------------------------------

// Every report is registered under its class name; mode 0 prints nothing; a row set that is not
// an array server is refused through the error handler.
TEST_F(MemoReportTest, ReportsByNameAndARowSetOfTheWrongKindRefused) {
    shell::clearServiceRegistry();
    reports::registerMemoReports();
    grid::ArrayServer none({{"ADRESSNR", 'C', 6, 0}});
    for (const char* name :
         {"RPTMEMOTERMIN", "RPTMEMOWV", "RPTMEMOTODO", "RPTMEMOTERMINLISTEBIS", "RPTMEMOWVLISTEBIS",
          "RPTMEMOTODOLISTEBIS", "RPTMEMOABLDECK", "RPTMEMOGEBURT", "RPTMEMOKUEND", "RPTMEMOSTORNO",
          "RPTMEMOLFDANTRAG", "RPTMEMOLFDDECK", "RPTMEMOFEHLMAKLER", "RPTMEMOFEHLPROT",
          "RPTMEMOSCHADEN", "RPTMEMOPRAEMIE", "RPTMEMOABLKUEND"}) {
        ASSERT_TRUE(shell::hasDialog(name)) << name;
        EXPECT_EQ(shell::runDialog(name, nullptr, {0, grid::asValue(none)}), 0) << name;
    }
    std::vector<std::string> refused;
    const rt::ErrorHandler previous = rt::setErrorHandler([&](rt::ErrorObject& e) {
        refused.push_back(e.operation);
        return rt::ErrorAnswer::byDefault();
    });
    EXPECT_EQ(shell::runDialog("RPTMEMOKUEND", nullptr, {2, rt::Value("keine Zeilen")}), 0);
    rt::setErrorHandler(previous);
    EXPECT_EQ(refused, (std::vector<std::string>{"RPTMEMOKUEND:Init"}));
    EXPECT_EQ(grid::arrayServerOf(grid::asValue(none)), &none);
    EXPECT_EQ(grid::arrayServerOf(rt::Value(3)), nullptr);
}

// --- as PDF
// ------------------------------------------------------------------------------------------

TEST_F(MemoCalendarTest, DayReportAndListAsPdf) {
    add("Datermin.dbf", {{"TAG", "20260317"},
                         {"UHRZEIT10", "10:15"},
                         {"TERMIN10", "Kundentermin Jäger"},
                         {"TERMIN16", "Rückruf Versicherer"}});
    rpttest::writeFirm(folder_);
    reports::RPTMEMOTERMIN day(nullptr, 0);
    const std::string text = rpttest::pdfOf(day, "memo-day-report");
    for (const char* part : {"Memo Terminübersicht am 17.03.2026", "Seite 1", "Dienstag",
                             "März 2026", "Uhrzeit", "10:15", "Kundentermin Jäger", "16:00",
                             "Rückruf Versicherer", "Druck: 17. März 2026", rpttest::kFirmSender})
        EXPECT_NE(text.find(part), std::string::npos) << part;

    empty("Vertrag.dbf");
    switchOn({7});
    contract({{"VERTRAG", "Stornogefahr"}, {"VERSNR", "P-77"}, {"BEITRAG", "1234.5"}});
    ASSERT_EQ(run().outcome, memo::Replacement::Replaced);
    auto rows = page(7);
    reports::RPTMEMOSTORNO list(nullptr, 0, {.rows = rows.get()});
    const std::string listText = rpttest::pdfOf(list, "memo-storno-list");
    for (const char* part : {"Memo stornogefährdete Verträge",
                             "aktuelle Selektion:", "Gesellschaft =", "Beitrag in EUR", "P-77",
                             "1.234,50", "Summe Beitrag in EUR: 1.234,50", rpttest::kFirmSender})
        EXPECT_NE(listText.find(part), std::string::npos) << part;
}

}  // namespace
