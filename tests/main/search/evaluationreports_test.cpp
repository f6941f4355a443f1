// The printed evaluations over row sets made in the test: the statistics list with its line
// blocks, totals running on over a page end, the selection and the currency in its frame; the
// cross-selling summary and its combinations, the most frequent first. For both: a page reached
// by a jump (pages passed over laid out, not drawn) is the same page as in a full run.

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "framework/rpprinter.h"
#include "main/search/rptauswertung1.h"
#include "main/search/rptauswertung2.h"
#include "platform/report/pagetarget.h"
#include "platform/runtime/clock.h"
#include "tests/platform/report/reporttest.h"
#include "tests/support/screenshot.h"

namespace {

using search::CrossSellingFigures;
using search::RPTAUSWERTUNG1;
using search::RPTAUSWERTUNG2;
using search::StatisticsRow;

report::Recorder fullRun(reports::ReportJob& job) {
    report::Recorder rec;
    EXPECT_TRUE(job.record(rec));
    return rec;
}

std::vector<std::string> texts(const report::Page& page) {
    std::vector<std::string> all;
    for (const report::TextItem& t : page.texts()) all.push_back(t.text);
    return all;
}

bool has(const report::Page& page, const std::string& text) {
    for (const report::TextItem& t : page.texts())
        if (t.text == text) return true;
    return false;
}

std::string withoutLeadingBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// The texts on the row of the first text that is `text` (leading blanks aside), from the left,
// each without its leading blanks. A row's texts share their base line (a figure its cell holds
// only in a smaller size too).
std::vector<std::string> rowOf(const report::Page& page, const std::string& text) {
    int base = -1;
    for (const report::TextItem& t : page.texts())
        if (withoutLeadingBlanks(t.text) == text && base < 0) base = t.y + t.ascent;
    std::vector<std::string> row;
    for (const report::TextItem& t : page.texts())
        if (base >= 0 && std::abs(t.y + t.ascent - base) < 20 && !t.text.empty())
            row.push_back(withoutLeadingBlanks(t.text));
    return row;
}

// Runs the report with the device asking for page `page` first: the report passes over the
// pages before it and the device draws that one page.
class FromPage : public fw::PageCallbacks {
public:
    FromPage(reports::ReportJob& job, long page) : job_(job), page_(page) {}
    long PRINTSTART(fw::RPPRINTER& d) override { return job_.PRINTSTART(d); }
    long PRINTSETPAGE(fw::RPPRINTER& d, long) override {
        reached = job_.PRINTSETPAGE(d, page_);
        return reached == page_ ? 1 : -1;
    }
    long PRINTPAGEHEADER(fw::RPPRINTER& d, bool draw) override {
        return job_.PRINTPAGEHEADER(d, draw);
    }
    long PRINTPAGEBODY(fw::RPPRINTER& d, bool draw) override {
        job_.PRINTPAGEBODY(d, draw);
        return -2;
    }
    long PRINTPAGEFOOTER(fw::RPPRINTER& d) override { return job_.PRINTPAGEFOOTER(d); }
    long PRINTEND() override { return job_.PRINTEND(); }
    long reached = 0;

private:
    reports::ReportJob& job_;
    long page_;
};

report::Recorder jumpTo(reports::ReportJob& job, long page, long& reached) {
    FromPage jump(job, page);
    fw::RPPRINTER device(nullptr, jump);
    reports::setUpDevice(device, job.frame());
    report::Recorder rec;
    EXPECT_TRUE(device.run(rec, report::OutputKind::Preview));
    reached = jump.reached;
    return rec;
}

void expectSamePage(const report::Page& a, const report::Page& b) {
    ASSERT_EQ(a.texts().size(), b.texts().size());
    for (std::size_t i = 0; i < a.texts().size(); ++i) {
        const report::TextItem& x = a.texts()[i];
        const report::TextItem& y = b.texts()[i];
        EXPECT_EQ(x.text, y.text) << i;
        EXPECT_EQ(x.x, y.x) << x.text;
        EXPECT_EQ(x.y, y.y) << x.text;
        EXPECT_EQ(x.font.bold, y.font.bold) << x.text;
    }
    EXPECT_EQ(a.lines().size(), b.lines().size());
}

// Every page of the report reached by a jump equals the page of the full run; a page beyond the
// last is not reached.
void expectJumpsEqualFullRun(reports::ReportJob& job, const report::Recorder& full) {
    for (long page = full.pageCount(); page >= 1; --page) {
        SCOPED_TRACE(page);
        long reached = 0;
        const report::Recorder one = jumpTo(job, page, reached);
        EXPECT_EQ(reached, page);
        ASSERT_EQ(one.pageCount(), 1);
        expectSamePage(one.page(1), full.page(int(page)));
    }
    long reached = 0;
    const report::Recorder beyond = jumpTo(job, full.pageCount() + 2, reached);
    EXPECT_EQ(reached, full.pageCount());
    EXPECT_EQ(beyond.pageCount(), 0);
}

StatisticsRow row(const std::string& line, const std::string& key, const std::string& text,
                  std::int64_t contracts, double net) {
    StatisticsRow r{.line = line, .riskKey = key, .riskText = text};
    r.contracts = contracts;
    r.cancelled = 1;
    r.inMonth = contracts - 1;
    r.netCancelled = 10;
    r.grossCancelled = 12;
    r.netMonth = net / 2;
    r.grossMonth = net / 2 + 1;
    r.netYear = net;
    r.grossYear = net + 5;
    return r;
}

class EvaluationReports : public ::testing::Test {
protected:
    rt::FixedClock clock_{rt::makeDate(2026, 3, 17), rt::TimeOfDay{9, 30, 0}};
    rt::ScopedClock guard_{clock_};
};

TEST_F(EvaluationReports, StatisticsPrintLineBlocksWithTheirTotalsAndTheSelection) {
    const std::vector<StatisticsRow> rows = {
        row("Hausrat", "40100", "Hausrat Basis mit sehr langer Bezeichnung", 3, 100.25),
        row("Hausrat", "40200", "Hausrat Komfort", 2, 200.50),
        row("Unfall", "45000", "Unfall Einzel", 1, 30),
    };
    RPTAUSWERTUNG1 report(nullptr, 0,
                          {.month = 3,
                           .state = "Eigen",
                           .lineGroup = "Sachversicherer",
                           .insurer = "Alle",
                           .broker = "V100"},
                          rows, "EURO");
    const report::Recorder rec = fullRun(report);
    ASSERT_EQ(rec.pageCount(), 1);
    const report::Page& page = rec.page(1);
    EXPECT_TRUE(has(page, "Vertragsstatistik nach Versicherungssparten"));
    EXPECT_TRUE(has(page, "Seite 1"));
    EXPECT_TRUE(has(page, "Sachversicherer"));
    EXPECT_TRUE(has(page, "V100"));
    EXPECT_TRUE(has(page, "Vertragsstatus: \"Eigen\""));
    EXPECT_TRUE(has(page, "Vertragsbeginn im Monat \"März\""));
    EXPECT_TRUE(has(page, "davon Status \"gekündigt\""));
    EXPECT_TRUE(has(page, "HAUSRAT"));
    EXPECT_TRUE(has(page, "UNFALL"));
    // The description cut to 24 characters.
    EXPECT_TRUE(has(page, "Hausrat Basis mit sehr l"));
    EXPECT_EQ(rowOf(page, "40200"),
              (std::vector<std::string>{"2", "1", "10,00", "12,00", "1", "100,25", "101,25",
                                        "200,50", "205,50", "40200", "Hausrat Komfort"}));
    EXPECT_EQ(rowOf(page, "Gesamt Hausrat"),
              (std::vector<std::string>{"5", "2", "20,00", "24,00", "3", "150,38", "152,38",
                                        "300,75", "310,75", "Gesamt Hausrat"}));
    EXPECT_EQ(rowOf(page, "Gesamt Unfall").at(0), "1");
    // Under the last line, the total of every line.
    EXPECT_EQ(rowOf(page, "Gesamt alle Sparten"),
              (std::vector<std::string>{"6", "3", "30,00", "36,00", "3", "165,38", "168,38",
                                        "330,75", "345,75", "Gesamt alle Sparten"}));
    EXPECT_TRUE(has(page, "alle Werte in EURO"));
    EXPECT_TRUE(has(page, "Druck: 17. März 2026"));
    // The blocks come in the order of the rows: the first line's total before the second.
    const auto all = texts(page);
    const auto at = [&](const std::string& t) { return std::find(all.begin(), all.end(), t); };
    EXPECT_LT(at("Gesamt Hausrat"), at("UNFALL"));
    EXPECT_LT(at("UNFALL"), at("Gesamt Unfall"));
    EXPECT_LT(at("Gesamt Unfall"), at("Gesamt alle Sparten"));
}

// The footer names the currency the amounts were converted into.
TEST_F(EvaluationReports, FooterNamesTheCurrencyUsed) {
    struct Case {
        const char* currency;
        const char* footer;
    };
    for (const Case& c : {Case{"EURO", "alle Werte in EURO"}, Case{"DM", "alle Werte in DM"},
                          Case{"ATS", "alle Werte in ATS"}}) {
        RPTAUSWERTUNG1 report(nullptr, 0, {}, {}, c.currency);
        const report::Recorder rec = fullRun(report);
        ASSERT_EQ(rec.pageCount(), 1);
        EXPECT_TRUE(has(rec.page(1), c.footer)) << c.currency;
    }
}

TEST_F(EvaluationReports, EmptyStatisticsPrintOnePageWithAZeroTotal) {
    RPTAUSWERTUNG1 report(nullptr, 0, {.month = 7}, {}, "EURO");
    const report::Recorder rec = fullRun(report);
    ASSERT_EQ(rec.pageCount(), 1);
    EXPECT_EQ(rowOf(rec.page(1), "Gesamt "),
              (std::vector<std::string>{"0", "0", "0,00", "0,00", "0", "0,00", "0,00", "0,00",
                                        "0,00", "Gesamt "}));
    EXPECT_TRUE(has(rec.page(1), "Vertragsbeginn im Monat \"Juli\""));
}

TEST_F(EvaluationReports, StatisticsOverSeveralPagesContinueTheirLineAndJumpLikeAFullRun) {
    std::vector<StatisticsRow> rows;
    rows.reserve(75);
    for (int i = 0; i < 45; ++i)
        rows.push_back(
            row("Hausrat", std::to_string(40000 + i), "Risiko " + std::to_string(i), 1, 10));
    for (int i = 0; i < 30; ++i)
        rows.push_back(
            row("Kraftfahrt", std::to_string(50000 + i), "Kfz " + std::to_string(i), 2, 1));
    RPTAUSWERTUNG1 report(nullptr, 0, {.month = 3}, rows, "DM");
    const report::Recorder full = fullRun(report);
    ASSERT_GE(full.pageCount(), 3);
    // The line running over the page end is headed again and its total counts all its rows.
    EXPECT_TRUE(has(full.page(2), "HAUSRAT") || has(full.page(2), "KRAFTFAHRT"));
    int totals = 0;
    for (int p = 1; p <= full.pageCount(); ++p) {
        if (has(full.page(p), "Gesamt Hausrat")) {
            EXPECT_EQ(rowOf(full.page(p), "Gesamt Hausrat").at(0), "45");
            EXPECT_EQ(rowOf(full.page(p), "Gesamt Hausrat").at(7), "450,00");
            ++totals;
        }
        if (has(full.page(p), "Gesamt Kraftfahrt")) {
            EXPECT_EQ(rowOf(full.page(p), "Gesamt Kraftfahrt").at(0), "60");
            ++totals;
        }
    }
    EXPECT_EQ(totals, 2);
    const report::Page& last = full.page(full.pageCount());
    ASSERT_TRUE(has(last, "Gesamt alle Sparten"));
    EXPECT_EQ(rowOf(last, "Gesamt alle Sparten").at(0), "105");
    for (int p = 1; p < full.pageCount(); ++p)
        EXPECT_FALSE(has(full.page(p), "Gesamt alle Sparten"));
    expectJumpsEqualFullRun(report, full);
    // Back to page 1 after a later page: the same first page, the same totals.
    const report::Recorder again = fullRun(report);
    ASSERT_EQ(again.pageCount(), full.pageCount());
    expectSamePage(again.page(full.pageCount()), full.page(full.pageCount()));
}

// A big office's figures stand whole in their cells: counts of 200,000 and 1,234,567 contracts
// and their total with thousands points, sums as wide as the premium fields hold and beyond,
// none cut and none over its neighbour, in the preview and the PDF alike.
TEST_F(EvaluationReports, StatisticsOfABigOfficeShowEveryFigureWhole) {
    StatisticsRow big = row("Hausrat", "40100", "Hausrat Basis", 200000, 9999999999.99);
    big.cancelled = 123456789;
    big.inMonth = 199999;
    big.netCancelled = 12345678.9;
    StatisticsRow bigger = row("Hausrat", "40200", "Hausrat Komfort", 1234567, 1234567.5);
    bigger.lacking.grossYear = 1;
    bigger.unreadable = {"Vertrag 7, Kunde 200001 Erika Muster: Jahresbrutto nicht lesbar"};
    RPTAUSWERTUNG1 report(nullptr, 0, {.month = 3}, {big, bigger}, "EURO");
    const report::Recorder rec = fullRun(report);
    ASSERT_EQ(rec.pageCount(), 1);
    const report::Page& page = rec.page(1);
    EXPECT_EQ(
        rowOf(page, "40100"),
        (std::vector<std::string>{"200.000", "123.456.789", "12.345.678,90", "12,00", "199.999",
                                  "5.000.000.000,00", "5.000.000.001,00", "9.999.999.999,99",
                                  "10.000.000.004,99", "40100", "Hausrat Basis"}));
    EXPECT_EQ(rowOf(page, "40200").at(0), "1.234.567");
    EXPECT_EQ(rowOf(page, "40200").at(8), "1.234.572,50*");
    const std::vector<std::string> total = rowOf(page, "Gesamt alle Sparten");
    EXPECT_EQ(total.at(0), "1.434.567");
    EXPECT_EQ(total.at(8), "10.001.234.577,49*");
    EXPECT_EQ(reporttest::overlappingTexts(page), std::vector<std::string>{});
    // Each figure within the rules of its column.
    std::vector<int> rules;
    for (const report::LineItem& l : page.lines())
        if (l.x1 == l.x2) rules.push_back(l.x1);
    for (const report::TextItem& t : page.texts()) {
        if (t.align != report::TextAlign::Right || t.text.find_first_of("0123456789") != 0)
            continue;
        int left = 0;
        for (int rule : rules)
            if (rule < t.x + t.width && rule > left) left = rule;
        EXPECT_GE(t.x, left) << t.text << " crosses the rule left of its column";
    }
    // The PDF holds the same figures.
    const std::string pdf = (testsupport::screenshotFolder() / "evaluation_bigoffice.pdf").string();
    std::string error;
    ASSERT_TRUE(report.exportPdf(pdf, &error)) << error;
    const std::string text = reporttest::pdfText(pdf);
    for (const char* figure : {"200.000", "1.234.567", "1.434.567", "123.456.789",
                               "10.000.000.004,99", "10.001.234.577,49*"})
        EXPECT_NE(text.find(figure), std::string::npos) << figure;
}

CrossSellingFigures figures(int combinations) {
    CrossSellingFigures f;
    f.customers = 12;
    f.ownContracts = 20;
    f.withoutOwn = 4;
    f.withContracts = {3, 2, 1, 0, 0, 0, 0, 0, 0, 1};
    f.moreThanTen = 1;
    const std::string letters = "KLNUHPRWZEBS";
    for (int i = 0; i < combinations; ++i) {
        std::string combination;
        for (int bit = 0; bit < 12; ++bit)
            if ((i + 1) & (1 << bit)) combination += letters[std::size_t(bit)];
        f.combinations.emplace_back(combination, 1 + i % 5);
    }
    return f;
}

TEST_F(EvaluationReports, CrossSellingSummaryFirstThenCombinationsMostFrequentFirst) {
    CrossSellingFigures f = figures(0);
    f.combinations = {{"H", 2}, {"", 4}, {"HP", 5}, {"L", 2}};
    RPTAUSWERTUNG2 report(nullptr, 0, f);
    const report::Recorder rec = fullRun(report);
    ASSERT_EQ(rec.pageCount(), 2);
    const report::Page& summary = rec.page(1);
    EXPECT_TRUE(has(summary, "Cross-Selling Auswertung QUENDOR"));
    EXPECT_EQ(rowOf(summary, "Gesamtanzahl Kunden/Interessenten:"),
              (std::vector<std::string>{"Gesamtanzahl Kunden/Interessenten:", "12"}));
    EXPECT_EQ(rowOf(summary, "Gesamtanzahl Verträge(Eigen):").at(1), "20");
    EXPECT_EQ(rowOf(summary, "keinen Vertrag"),
              (std::vector<std::string>{"keinen Vertrag", "-", "4"}));
    EXPECT_EQ(rowOf(summary, "1 Vertrag").at(2), "3");
    EXPECT_EQ(rowOf(summary, "10 Verträge").at(2), "1");
    EXPECT_EQ(rowOf(summary, ">10 Verträge").at(2), "1");
    EXPECT_FALSE(has(summary, "Vorhandene Spartenkombinationen"));
    EXPECT_TRUE(has(summary, "Druck: 17. März 2026"));

    const report::Page& list = rec.page(2);
    std::vector<std::string> printed;
    for (const std::string& t : texts(list))
        if (t.rfind("Kombination:", 0) == 0) printed.push_back(t);
    // Most customers first; equal numbers in the order first met.
    EXPECT_EQ(printed, (std::vector<std::string>{"Kombination:  (HR)  (PHV) ", "Kombination: ",
                                                 "Kombination:  (HR) ", "Kombination:  (LV) "}));
    EXPECT_EQ(rowOf(list, "Kombination:  (HR)  (PHV) ").at(1), "5");
}

// A big office's cross-selling: its counts whole with thousands points, a combination of every
// line wrapping before its count, and nothing running into anything.
TEST_F(EvaluationReports, CrossSellingOfABigOfficeShowsEveryCountWhole) {
    CrossSellingFigures f = figures(0);
    f.customers = 1234567;
    f.ownContracts = 200000;
    f.withoutOwn = 123456789;
    f.combinations = {{"KLNUHPRWZEBS", 200000}, {"H", 1234567}, {"HP", 7}};
    RPTAUSWERTUNG2 report(nullptr, 0, f);
    const report::Recorder rec = fullRun(report);
    ASSERT_EQ(rec.pageCount(), 2);
    const report::Page& summary = rec.page(1);
    EXPECT_EQ(rowOf(summary, "Gesamtanzahl Kunden/Interessenten:").at(1), "1.234.567");
    EXPECT_EQ(rowOf(summary, "Gesamtanzahl Verträge(Eigen):").at(1), "200.000");
    EXPECT_EQ(rowOf(summary, "keinen Vertrag").at(2), "123.456.789");
    const report::Page& list = rec.page(2);
    EXPECT_TRUE(has(list, "1.234.567"));
    EXPECT_TRUE(has(list, "200.000"));
    for (const report::Page* page : {&summary, &list})
        EXPECT_EQ(reporttest::overlappingTexts(*page), std::vector<std::string>{});
}

TEST_F(EvaluationReports, CrossSellingWithoutContractsHasAnEmptySecondPage) {
    RPTAUSWERTUNG2 report(nullptr, 0, CrossSellingFigures{});
    const report::Recorder rec = fullRun(report);
    ASSERT_EQ(rec.pageCount(), 2);
    EXPECT_EQ(rowOf(rec.page(1), "keinen Vertrag").at(2), "0");
    EXPECT_TRUE(has(rec.page(2), "Vorhandene Spartenkombinationen"));
    EXPECT_FALSE(has(rec.page(2), "Kombination: "));
}

// Regression: pages passed over on the way to a later page were not laid out, so a jump in the
// preview showed the combinations of page 2 again.
TEST_F(EvaluationReports, CrossSellingPagesReachedByAJumpEqualAFullRun) {
    RPTAUSWERTUNG2 report(nullptr, 0, figures(120));
    const report::Recorder full = fullRun(report);
    ASSERT_GE(full.pageCount(), 4);
    expectJumpsEqualFullRun(report, full);
}

// Both reports as real PDF files (kept in build/screenshots for a look), read back: the title
// and the rows are in the file.
TEST_F(EvaluationReports, BothReportsWriteAPdf) {
    const std::filesystem::path dir = testsupport::screenshotFolder();
    RPTAUSWERTUNG1 statistics(nullptr, 0, {.month = 3},
                              {row("Hausrat", "40100", "Hausrat Basis", 3, 100)}, "EURO");
    RPTAUSWERTUNG2 crossSelling(nullptr, 0, figures(30));
    struct Case {
        reports::ReportJob& job;
        const char* file;
        std::vector<const char*> texts;
    };
    for (const Case& c :
         {Case{statistics,
               "evaluation_statistics.pdf",
               {"Vertragsstatistik nach Versicherungssparten", "HAUSRAT", "Hausrat Basis"}},
          Case{crossSelling, "evaluation_crossselling.pdf", {"Cross-Selling Auswertung"}}}) {
        const std::string path = (dir / c.file).string();
        std::string error;
        ASSERT_TRUE(c.job.exportPdf(path, &error)) << error;
        EXPECT_GT(std::filesystem::file_size(path), 1000u) << c.file;
        const std::string text = reporttest::pdfText(path);
        EXPECT_GE(reporttest::pdfPageCount(text), 1) << c.file;
        for (const char* part : c.texts)
            EXPECT_NE(text.find(part), std::string::npos) << c.file << ": " << part;
    }
}

}  // namespace
