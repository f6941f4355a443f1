// The printed broker settlement and its cover letter, over the commission tables of a scratch
// program folder: page breaks with carry-overs, group and total sums, the tax line and the
// reserve balance, the cover letter's template with its placeholders; read back from real PDF
// files and from the recorded pages.

#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "commission/allocation/allocationscheme.h"
#include "commission/settlement/rptabrechnunganschreiben.h"
#include "commission/settlement/rptabrechnungvermittler.h"
#include "commission/settlement/settlementcomputation.h"
#include "commission/settlement/settlementreports.h"
#include "commission/shell/shellvariables.h"
#include "commission/shell/tablescommon.h"
#include "main/schema/builders.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/arrayserver.h"
#include "platform/gui/modalscript.h"
#include "platform/report/pagetarget.h"
#include "platform/report/previewwindow.h"
#include "platform/report/units.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"
#include "tests/platform/report/reporttest.h"
#include "tests/support/commissiondata.h"
#include "tests/support/scratchfolder.h"
#include "tests/support/screenshot.h"

namespace {

namespace fs = std::filesystem;

// One allocation line of a settlement as the settlement window holds it.
struct PrintedLine {
    std::string sparte;
    int customer = 0;
    double vprovw = 0;
    double vstores = 0;
    double auszahl = 0;
    double bewSumme = 100;
    double netto = 50;
    double vprovp = 12.5;
    std::string risikobez = "Risiko";
};

std::string customerNumber(int customer) {
    return std::to_string(100000 + customer);
}

std::string customerName(int customer) {
    return "Kunde " + std::to_string(customer);
}

std::unique_ptr<grid::ArrayServer> itemsOf(const std::vector<PrintedLine>& lines,
                                           const std::string& broker = "V100") {
    auto items = prov::makeSettlementLineTable();
    for (const PrintedLine& l : lines) {
        items->append();
        items->fieldPut("Verssparte", rt::Value(rt::padR(l.sparte, 21)));
        items->fieldPut("Adressnr", rt::Value(customerNumber(l.customer)));
        items->fieldPut("Nname", rt::Value(rt::padR(customerName(l.customer), 15)));
        items->fieldPut("Gesell", rt::Value(rt::padR("Allsicher", 15)));
        items->fieldPut("Risikonr", rt::Value("R1"));
        items->fieldPut("Risikobez", rt::Value(rt::padR(l.risikobez, 45)));
        items->fieldPut("Vermittler", rt::Value(rt::padR(broker, 15)));
        items->fieldPut("BewSumme", rt::Value(l.bewSumme));
        items->fieldPut("Netto", rt::Value(l.netto));
        items->fieldPut("VProvP", rt::Value(l.vprovp));
        items->fieldPut("VProvW", rt::Value(l.vprovw));
        items->fieldPut("VStoRes", rt::Value(l.vstores));
        items->fieldPut("Auszahl", rt::Value(l.auszahl));
    }
    items->goTop();
    return items;
}

// n lines of one line of business for the customers from firstCustomer on; the line of
// customer c earns 10 + c, keeps 1 back and pays out 9 + c.
std::vector<PrintedLine> group(const std::string& sparte, int n, int firstCustomer = 1) {
    std::vector<PrintedLine> lines;
    for (int c = firstCustomer; c < firstCustomer + n; ++c)
        lines.push_back({sparte, c, 10.0 + c, 1.0, 9.0 + c});
    return lines;
}

std::string money(double value) {
    return prov::FORMNUMERIC(value, 2, false, 84);
}

// The texts of a recorded page in drawing order, trailing blanks removed, empty ones left out.
std::vector<std::string> textsOf(const report::Page& page) {
    std::vector<std::string> texts;
    for (const report::TextItem& t : page.texts())
        if (!rt::trim(t.text).empty()) texts.push_back(rt::trim(t.text));
    return texts;
}

bool has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The customers whose rows a page shows.
std::vector<int> customersOn(const report::Page& page) {
    std::vector<int> customers;
    for (const std::string& t : textsOf(page))
        if (t.size() > 7 && t.starts_with("1000") && t.find(" Kunde ") == 6)
            customers.push_back(std::stoi(t.substr(0, 6)) - 100000);
    return customers;
}

double cm(int units) {
    return units * 2.54 / report::kUnitsPerInch;
}

class CommissionPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch_ = std::make_unique<testsupport::ScratchFolder>("rpt");
        folder_ = scratch_->string();
        prov::resetShellVariables();
        prov::setProgramFolder(folder_.string());
        testdata::buildCommissionData(folder_.string());
        clockGuard_ = std::make_unique<rt::ScopedClock>(clock_);
    }
    void TearDown() override {
        clockGuard_.reset();
        prov::resetShellVariables();
        scratch_.reset();
    }

    std::string dataPath(const std::string& name) const {
        return (folder_ / "Prov" / name).string();
    }
    std::string pdfPath(const std::string& name) const { return (folder_ / name).string(); }

    // Appends a row to a table of the data folder, its indexes kept up to date.
    void appendTo(const std::string& table, const std::vector<std::string>& indexes,
                  const std::map<std::string, rt::Value>& fields) {
        dbf::DbServer t;
        ASSERT_TRUE(t.open(dataPath(table), true));
        for (const std::string& index : indexes) ASSERT_TRUE(t.setIndex(dataPath(index)));
        ASSERT_TRUE(t.append());
        for (const auto& [name, value] : fields) ASSERT_TRUE(t.fieldPut(name, value)) << name;
        ASSERT_TRUE(t.commit());
        t.close();
    }

    // The main program's firm settings in the program folder.
    void writeFirm() {
        schema::BuildContext ctx;
        ctx.programFolder = folder_.string();
        ctx.addressFolder = folder_.string();
        schema::STEUERDBF(ctx, "Voll");
        dbf::DbServer t;
        ASSERT_TRUE(t.open((folder_ / "Steuer.dbf").string(), true));
        t.goTop();
        t.fieldPut("Zeile1", rt::Value("Kranz Versicherungsmakler"));
        t.fieldPut("Zeile2", rt::Value("Inh. Maria Kranz"));
        t.fieldPut("Strasse", rt::Value("Hauptstraße 1"));
        t.fieldPut("PLZ", rt::Value("10115"));
        t.fieldPut("Ort", rt::Value("Berlin"));
        ASSERT_TRUE(t.commit());
    }
    static constexpr const char* kSender =
        "Kranz Versicherungsmakler · Hauptstraße 1 · 10115 Berlin";

    std::unique_ptr<testsupport::ScratchFolder> scratch_;
    fs::path folder_;
    rt::FixedClock clock_{rt::Date::fromYmd(2026, 4, 2), rt::TimeOfDay{10, 0, 0}};

private:
    std::unique_ptr<rt::ScopedClock> clockGuard_;
};

// --- the printed settlement ---------------------------------------------------------------------

class SettlementPrint : public CommissionPrintTest {
protected:
    void SetUp() override {
        CommissionPrintTest::SetUp();
        appendTo("ProvSV.dbf", {"ProvSV_1.ntx"},
                 {{"Vermittler", rt::Value("V100")},
                  {"Provision", rt::Value(true)},
                  {"StornoKto", rt::Value(1234.5)}});
        // A second settlement first, so that the header stands on a row other than the first.
        for (int n : {16, 17}) {
            appendTo("TabProA.dbf",
                     {"TabProA1.ntx", "TabProA2.ntx", "TabProA3.ntx", "TabProA4.ntx"},
                     {{"AbrechID", rt::Value(n - 11)},
                      {"AbrNummer", rt::Value(n)},
                      {"AbrDatum", rt::Value(rt::Date::fromYmd(2026, 3, 31))},
                      {"Vermittler", rt::Value("V100")},
                      {"StornoKto", rt::Value(1234.5)}});
        }
        ASSERT_TRUE(header_.open(dataPath("TabProA.dbf"), true));
        ASSERT_TRUE(header_.goTo(2));
    }
    void TearDown() override {
        header_.close();
        CommissionPrintTest::TearDown();
    }

    // The whole settlement into the recorder, as a preview records it.
    report::Recorder record(prov::SettlementPrintout& printout) {
        report::Recorder recorder;
        fw::RPPRINTER device(nullptr, printout);
        prov::SettlementPrintout::setUpDevice(device);
        EXPECT_TRUE(device.run(recorder, report::OutputKind::Preview, "rptAbrechnungVermittler"));
        return recorder;
    }
    report::Recorder record(grid::ArrayServer& items, const std::string& taxNumber = "12/345/67890",
                            const std::string& taxOffice = "Musterstadt") {
        prov::SettlementPrintout printout(header_, items, taxNumber, taxOffice);
        return record(printout);
    }
    // The settlement of one line into the recorder: the texts on the customer's row that end at
    // each of the right edges (in cm), in that order.
    std::vector<std::string> printedRow(const PrintedLine& line,
                                        const std::vector<double>& rightEdges) {
        auto items = itemsOf({line});
        const report::Recorder recorder = record(*items);
        std::vector<std::string> printed;
        if (recorder.pageCount() < 1) return printed;
        const report::Page& page = recorder.page(1);
        const report::TextItem* customer = page.findTextContaining("100001 Kunde 1");
        if (customer == nullptr) return printed;
        for (const double right : rightEdges)
            for (const report::TextItem& t : page.texts())
                if (t.y == customer->y && std::abs(cm(t.anchorX) - right) < 0.02)
                    printed.push_back(rt::trim(t.text));
        return printed;
    }
    // The settlement as a PDF file; its text as pdftotext reads it.
    std::string pdfText(grid::ArrayServer& items, const std::string& name,
                        const std::string& taxNumber = "12/345/67890",
                        const std::string& taxOffice = "Musterstadt") {
        prov::SettlementPrintout printout(header_, items, taxNumber, taxOffice);
        fw::RPPRINTER device(nullptr, printout);
        prov::SettlementPrintout::setUpDevice(device);
        const std::string pdf = pdfPath(name + ".pdf");
        std::string error;
        EXPECT_TRUE(device.exportPdf(pdf, "rptAbrechnungVermittler", &error)) << error;
        return reporttest::pdfText(pdf);
    }

    dbf::DbServer header_;
};

TEST_F(SettlementPrint, TheCalculationBaseIsTheOneTheCommissionWasComputedOn) {
    // The valuation sum for the lines paid on it, the net premium for all others, whichever of
    // the two is filled in.
    struct Case {
        const char* sparte;
        double bewSumme, netto;
        const char* base;
    };
    const Case cases[] = {
        {"Leben", 4567, 50, "4.567,00"},
        {"Leben", 0, 321.5, "0,00"},
        {"Fremd = keine Vers.", 800, 50, "800,00"},
        {"Hausrat", 4567, 321.5, "321,50"},
        {"Hausrat", 0, 321.5, "321,50"},
    };
    for (const Case& c : cases) {
        PrintedLine line{c.sparte, 1, 10, 0, 10};
        line.bewSumme = c.bewSumme;
        line.netto = c.netto;
        // The base column ends at 17.9 cm on the customer's row.
        EXPECT_EQ(printedRow(line, {17.9}), std::vector<std::string>{c.base})
            << c.sparte << " " << c.bewSumme;
    }
}

// The rate stands as the line stores it, with three decimals, so that the broker gets the
// commission printed beside it back from base and rate; where the commission was typed and no
// such rate gives it back, the rate is marked and the commission is what he is paid. The widest
// marked rate stands whole on the customer's row.
TEST_F(SettlementPrint, TheRateIsPrintedAsStoredAndMarkedWhereItDoesNotGiveTheCommission) {
    struct Case {
        const char* sparte;
        double bewSumme, netto, rate, commission;
        const char* printed;  // base, rate, commission
    };
    const Case cases[] = {
        {"Leben", 32000, 80, 1.563, 500.16, "32.000,00 1,563 500,16"},
        {"Hausrat", 0, 300, 3.333, 10.00, "300,00 3,333 10,00"},
        {"Rente-privat", 4567, 50, 2.125, 97.05, "4.567,00 2,125 97,05"},
        {"Hausrat", 0, 40, 10, 4, "40,00 10,000 4,00"},
        {"Leben", 32000, 80, 0.781, 250, "32.000,00 ≈ 0,781 250,00"},
        {"Hausrat", 0, 999999.99, -100, -999999.98, "999.999,99 ≈ -100,000 -999.999,98"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed);
        PrintedLine line{c.sparte, 1, c.commission, 0, c.commission};
        line.bewSumme = c.bewSumme;
        line.netto = c.netto;
        line.vprovp = c.rate;
        // Base, rate and commission end at 17.9, 19.9 and 21.9 cm on the customer's row.
        const std::vector<std::string> printed = printedRow(line, {17.9, 19.9, 21.9});
        ASSERT_EQ(printed.size(), 3u);
        EXPECT_EQ(printed[0] + " " + printed[1] + " " + printed[2], c.printed);
        const auto number = [](const std::string& text) {
            return rt::readTypedNumber(text).value_or(rt::TypedNumber{}).value;
        };
        if (printed[1].starts_with("≈")) {
            EXPECT_TRUE(prov::figuresAgree(number(printed[0]), c.rate, number(printed[2])));
            continue;
        }
        EXPECT_DOUBLE_EQ(rt::round(number(printed[0]) * number(printed[1]) / 100, 2),
                         number(printed[2]));
    }
}

TEST_F(SettlementPrint, OneLineOfBusinessPrintsHeadingRowsGroupSumAndEndBlock) {
    std::vector<PrintedLine> lines = group("Leben", 3);
    lines[2].bewSumme = 4567;
    lines[2].vprovp = 2.125;
    auto items = itemsOf(lines);
    const std::string text = pdfText(*items, "settlement");
    EXPECT_TRUE(
        testsupport::screenshotOfPdf(pdfPath("settlement.pdf"), "commission-settlement-print"));

    EXPECT_EQ(reporttest::pdfPageCount(text), 1) << text;
    EXPECT_NE(text.find("Provisionsabrechnung Nr. 17 für Vermittler V100 vom 31.03.2026"),
              std::string::npos)
        << text;
    for (const char* caption :
         {"Kunde:", "Gesellschaft:", "Risiko-", "Nummer:", "Risikobezeichnung:", "Berechnungs-",
          "basis:", "%-Satz", "Provision", "Stornoreserve", "Auszahlung", "in Euro:"})
        EXPECT_NE(text.find(caption), std::string::npos) << caption;
    EXPECT_NE(text.find("100001 Kunde 1"), std::string::npos) << text;
    EXPECT_NE(text.find("4.567,00"), std::string::npos);
    EXPECT_NE(text.find("12,50"), std::string::npos);
    EXPECT_NE(text.find("2,125"), std::string::npos) << "the percentage as stored";
    // 11 + 12 + 13 earned, 3 kept back, 10 + 11 + 12 paid out.
    const std::string sums = money(36) + " " + money(3) + " " + money(33);
    EXPECT_NE(text.find("Gesamt Leben"), std::string::npos);
    EXPECT_NE(text.find("Gesamt Abrechnung:"), std::string::npos);
    EXPECT_NE(text.find("Steuernummer 12/345/67890 beim Finanzamt Musterstadt"), std::string::npos);
    EXPECT_NE(text.find("Stand Stornoreservekonto kum.:"), std::string::npos);
    EXPECT_NE(text.find("1.234,50"), std::string::npos);
    EXPECT_NE(text.find("Seite: 1"), std::string::npos);

    // The group sum and the total are the same three amounts, each on its own framed line.
    const report::Recorder recorder = record(*items);
    ASSERT_EQ(recorder.pageCount(), 1);
    const report::Page& page = recorder.page(1);
    EXPECT_TRUE(page.setup().landscape);
    EXPECT_NEAR(cm(page.setup().areaLeft), 1.0, 0.02);
    const report::TextItem* groupSum = page.findText("Gesamt Leben");
    const report::TextItem* total = page.findText("Gesamt Abrechnung:");
    ASSERT_NE(groupSum, nullptr);
    ASSERT_NE(total, nullptr);
    EXPECT_LT(groupSum->y, total->y);
    for (const report::TextItem* line : {groupSum, total}) {
        std::vector<std::string> onLine;
        for (const report::TextItem& t : page.texts())
            if (t.y == line->y && t.x > line->x) onLine.push_back(t.text);
        EXPECT_EQ(onLine, (std::vector<std::string>{money(36), money(3), money(33)})) << sums;
    }
    // Amounts stand right-aligned in their columns: commission ends at 21.9 cm.
    const report::TextItem* commission = page.findText(money(11));
    ASSERT_NE(commission, nullptr);
    EXPECT_EQ(commission->align, report::TextAlign::Right);
    EXPECT_NEAR(cm(commission->anchorX), 21.9, 0.02);
    // The reserve balance stands in the reserve column on the tax line.
    const report::TextItem* balance = page.findText("1.234,50");
    const report::TextItem* tax = page.findTextContaining("Steuernummer");
    ASSERT_NE(balance, nullptr);
    ASSERT_NE(tax, nullptr);
    EXPECT_EQ(balance->y, tax->y);
    EXPECT_NEAR(cm(balance->anchorX), 24.4, 0.02);
}

TEST_F(SettlementPrint, GroupsComeSortedByLineOfBusinessEachWithItsOwnSum) {
    std::vector<PrintedLine> lines;
    for (const auto& [sparte, n, first] : std::vector<std::tuple<std::string, int, int>>{
             {"Sach", 2, 1}, {"Leben", 3, 3}, {"Kranken-PKV", 1, 6}})
        for (const PrintedLine& l : group(sparte, n, first)) lines.push_back(l);
    // Interleave the lines as the allocation stored them.
    std::swap(lines[1], lines[3]);
    auto items = itemsOf(lines);
    const std::string text = pdfText(*items, "groups");

    const std::size_t kranken = text.find("Gesamt Kranken-PKV");
    const std::size_t leben = text.find("Gesamt Leben");
    const std::size_t sach = text.find("Gesamt Sach");
    ASSERT_NE(kranken, std::string::npos) << text;
    ASSERT_NE(leben, std::string::npos);
    ASSERT_NE(sach, std::string::npos);
    EXPECT_LT(kranken, leben);
    EXPECT_LT(leben, sach);

    const report::Recorder recorder = record(*items);
    ASSERT_EQ(recorder.pageCount(), 1);
    const report::Page& page = recorder.page(1);
    const auto sumsOf = [&](const std::string& caption) {
        std::vector<std::string> onLine;
        const report::TextItem* line = page.findText(caption);
        EXPECT_NE(line, nullptr) << caption;
        if (line == nullptr) return onLine;
        for (const report::TextItem& t : page.texts())
            if (t.y == line->y && t.x > line->x) onLine.push_back(t.text);
        return onLine;
    };
    // Customer 6 (Kranken-PKV): 16, 1, 15. Customers 3-5 (Leben): 13 + 14 + 15. 1-2 (Sach):
    // 11 + 12.
    EXPECT_EQ(sumsOf("Gesamt Kranken-PKV"),
              (std::vector<std::string>{money(16), money(1), money(15)}));
    EXPECT_EQ(sumsOf("Gesamt Leben"), (std::vector<std::string>{money(42), money(3), money(39)}));
    EXPECT_EQ(sumsOf("Gesamt Sach"), (std::vector<std::string>{money(23), money(2), money(21)}));
    EXPECT_EQ(sumsOf("Gesamt Abrechnung:"),
              (std::vector<std::string>{money(81), money(6), money(75)}));
    // Rows follow their group, in their own order within it.
    EXPECT_EQ(customersOn(page), (std::vector<int>{6, 4, 3, 5, 1, 2}));
    // The order stays on the rows, which stand on the first row again.
    EXPECT_EQ(rt::trim(items->fieldGet("Verssparte").asString()), "Kranken-PKV");
    EXPECT_EQ(items->suspended(), 0);
}

// A big broker's amounts and sums are wider than their columns: each stands whole on its row's
// line inside its column, never broken between its digits or run into its neighbour.
TEST_F(SettlementPrint, AmountsWiderThanTheirColumnsStandWholeOnTheirLine) {
    std::vector<PrintedLine> lines;
    for (int c = 1; c <= 3; ++c)
        lines.push_back({"Sach", c, 9999999.99, 999999.99, 9999999.99, 99999999.99, 9999999.99});
    auto items = itemsOf(lines);
    const report::Recorder recorder = record(*items);
    ASSERT_EQ(recorder.pageCount(), 1);
    const report::Page& page = recorder.page(1);
    const std::vector<std::string> texts = textsOf(page);
    for (const std::string& figure :
         {money(9999999.99), money(999999.99), money(29999999.97), money(2999999.97)})
        EXPECT_TRUE(has(texts, figure)) << figure;
    EXPECT_EQ(reporttest::overlappingTexts(page), std::vector<std::string>{});
    const report::TextItem* total = page.findText("Gesamt Abrechnung:");
    ASSERT_NE(total, nullptr);
    int onTotalLine = 0;
    for (const report::TextItem& t : page.texts())
        if (t.y + t.ascent == total->y + total->ascent && t.text == money(29999999.97))
            ++onTotalLine;
    EXPECT_EQ(onTotalLine, 2) << "commission and payout";
}

TEST_F(SettlementPrint, AWrappedRiskDescriptionKeepsTheRowsAmountsOnItsLine) {
    std::vector<PrintedLine> lines = group("Leben", 2);
    lines[0].risikobez = "WOHNGEBÄUDE GLEITENDER NEUWERT MIT ELEMENTAR";
    auto items = itemsOf(lines);
    const report::Recorder recorder = record(*items);
    const report::Page& page = recorder.page(1);
    const report::TextItem* customer = page.findTextContaining("100001 Kunde 1");
    const report::TextItem* description = page.findTextContaining("WOHNGEBÄUDE");
    const report::TextItem* commission = page.findText(money(11));
    const report::TextItem* payout = page.findText(money(10));
    const report::TextItem* next = page.findTextContaining("100002 Kunde 2");
    ASSERT_TRUE(customer && description && commission && payout && next);
    ASSERT_NE(rt::trim(description->text), lines[0].risikobez) << "the description must wrap";
    const report::TextItem* rest = page.findTextContaining("ELEMENTAR");
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(description->y, customer->y);
    EXPECT_EQ(commission->y, customer->y);
    EXPECT_EQ(payout->y, customer->y);
    EXPECT_GT(rest->y, customer->y);
    EXPECT_GT(next->y, rest->y);
}

// A group run over one or more pages, for every length from short to three pages: every page
// opens with the title; a page that ends inside the group ends with the carry-over box holding
// the sums of the rows so far, and the next page repeats the heading with those sums as its
// first row; the end block goes onto a page of its own when it no longer fits.
TEST_F(SettlementPrint, LongGroupsCarryTheirSumsOverPageBreaks) {
    bool carried = false;
    bool endBlockAlone = false;
    for (int n = 20; n <= 75; ++n) {
        SCOPED_TRACE("rows " + std::to_string(n));
        auto items = itemsOf(group("Leben", n));
        const report::Recorder recorder = record(*items);
        ASSERT_GE(recorder.pageCount(), 1);
        double commission = 0;
        double reserve = 0;
        double payout = 0;
        std::vector<int> printed;
        for (int p = 1; p <= recorder.pageCount(); ++p) {
            const report::Page& page = recorder.page(p);
            const std::vector<std::string> texts = textsOf(page);
            ASSERT_FALSE(texts.empty());
            EXPECT_EQ(texts.front(),
                      "Provisionsabrechnung Nr. 17 für Vermittler V100 vom 31.03.2026");
            EXPECT_TRUE(has(texts, "Seite: " + std::to_string(p)));
            const std::vector<int> rows = customersOn(page);
            if (p > 1 && !rows.empty()) {
                // A continued group: heading, then the carry-over row with the sums so far.
                EXPECT_TRUE(has(texts, "Leben"));
                EXPECT_TRUE(has(texts, "Übertrag:"));
                const auto at = std::find(texts.begin(), texts.end(), "Übertrag:");
                ASSERT_LE(at + 3, texts.end() - 1);
                EXPECT_EQ(*(at + 1), money(commission));
                EXPECT_EQ(*(at + 2), money(reserve));
                EXPECT_EQ(*(at + 3), money(payout));
            }
            for (int c : rows) {
                printed.push_back(c);
                commission += 10 + c;
                reserve += 1;
                payout += 9 + c;
            }
            const bool last = p == recorder.pageCount();
            if (!last && !rows.empty() && printed.size() < std::size_t(n)) {
                carried = true;
                const auto at = std::find(texts.begin(), texts.end(), "Übertrag Leben");
                ASSERT_NE(at, texts.end());
                ASSERT_LE(at + 3, texts.end() - 1);
                EXPECT_EQ(*(at + 1), money(commission));
                EXPECT_EQ(*(at + 2), money(reserve));
                EXPECT_EQ(*(at + 3), money(payout));
            }
            if (last && rows.empty()) {
                // The end block alone: no heading, no carry-over, just the totals.
                endBlockAlone = true;
                EXPECT_FALSE(has(texts, "Leben"));
                EXPECT_FALSE(has(texts, "Übertrag:"));
            }
            EXPECT_EQ(has(texts, "Gesamt Abrechnung:"), last);
        }
        std::vector<int> all(n);
        for (int i = 0; i < n; ++i) all[i] = i + 1;
        EXPECT_EQ(printed, all);
        const std::vector<std::string> lastTexts = textsOf(recorder.page(recorder.pageCount()));
        const auto total = std::find(lastTexts.begin(), lastTexts.end(), "Gesamt Abrechnung:");
        ASSERT_NE(total, lastTexts.end());
        EXPECT_EQ(*(total + 1), money(commission));
        EXPECT_EQ(*(total + 3), money(payout));
        // The group sum over all its pages equals the total.
        bool groupSumSeen = false;
        for (int p = 1; p <= recorder.pageCount(); ++p) {
            const std::vector<std::string> texts = textsOf(recorder.page(p));
            const auto sum = std::find(texts.begin(), texts.end(), "Gesamt Leben");
            if (sum == texts.end()) continue;
            groupSumSeen = true;
            EXPECT_EQ(*(sum + 1), money(commission));
        }
        EXPECT_TRUE(groupSumSeen);
    }
    EXPECT_TRUE(carried);
    EXPECT_TRUE(endBlockAlone);
}

TEST_F(SettlementPrint, CarryOverReadsTheSameInThePdf) {
    auto items = itemsOf(group("Leben", 45));
    const report::Recorder recorder = record(*items);
    ASSERT_EQ(recorder.pageCount(), 2);
    double commission = 0;
    for (int c : customersOn(recorder.page(1))) commission += 10 + c;
    const std::string text = pdfText(*items, "carryover");
    ASSERT_EQ(reporttest::pdfPageCount(text), 2) << text;
    const std::string first = text.substr(0, text.find('\f'));
    const std::string second = text.substr(text.find('\f') + 1);
    EXPECT_NE(first.find("Übertrag Leben"), std::string::npos) << first;
    EXPECT_NE(first.find(money(commission)), std::string::npos);
    EXPECT_EQ(first.find("Gesamt Leben"), std::string::npos);
    EXPECT_NE(second.find("Provisionsabrechnung Nr. 17"), std::string::npos);
    EXPECT_NE(second.find("Übertrag:"), std::string::npos) << second;
    EXPECT_NE(second.find(money(commission)), std::string::npos);
    EXPECT_NE(second.find("Gesamt Leben"), std::string::npos);
    EXPECT_NE(second.find("Seite: 2"), std::string::npos);
}

// A device that jumps: where the kit asks for page 2 it positions the report on page 3, so
// that the report runs through page 2 without drawing it.
class SkippingDevice : public fw::RPPRINTER {
public:
    using fw::RPPRINTER::RPPRINTER;

protected:
    long callPrintSetPage(int page) override {
        if (page != 2) return fw::RPPRINTER::callPrintSetPage(page);
        return CALLPRINTSETPAGE(3) == 3 ? 2 : -1;
    }
};

TEST_F(SettlementPrint, PositioningOnALaterPageRunsThroughTheOnesBefore) {
    auto items = itemsOf(group("Leben", 95));
    const report::Recorder all = record(*items);
    ASSERT_GE(all.pageCount(), 3);
    prov::SettlementPrintout printout(header_, *items, "1", "2");
    SkippingDevice device(nullptr, printout);
    prov::SettlementPrintout::setUpDevice(device);
    report::Recorder skipped;
    ASSERT_TRUE(device.run(skipped, report::OutputKind::Preview, "rptAbrechnungVermittler"));
    ASSERT_GE(skipped.pageCount(), 2);
    EXPECT_EQ(customersOn(skipped.page(2)), customersOn(all.page(3)));
    std::vector<std::string> expected = textsOf(all.page(3));
    std::vector<std::string> got = textsOf(skipped.page(2));
    // The carry-over row at the head of the page brings the sums of pages 1 and 2.
    const auto carried = [](const std::vector<std::string>& texts) {
        const auto at = std::find(texts.begin(), texts.end(), "Übertrag:");
        return at == texts.end() ? std::string() : *(at + 1);
    };
    EXPECT_FALSE(carried(expected).empty());
    EXPECT_EQ(carried(got), carried(expected));
}

// When a line of business ends so low on a page that the next one's heading does not fit, the
// next group starts on the following page: no carry-over there, and nothing is lost.
TEST_F(SettlementPrint, AGroupThatNoLongerFitsStartsOnTheNextPageWithoutCarryOver) {
    bool found = false;
    for (int n = 25; n <= 45 && !found; ++n) {
        std::vector<PrintedLine> lines = group("Leben", n);
        for (const PrintedLine& l : group("Sach", 2, 80)) lines.push_back(l);
        auto items = itemsOf(lines);
        const report::Recorder recorder = record(*items);
        if (recorder.pageCount() < 2) continue;
        const std::vector<std::string> first = textsOf(recorder.page(1));
        const std::vector<std::string> second = textsOf(recorder.page(2));
        if (!has(first, "Gesamt Leben") || has(first, "Sach")) continue;
        found = true;
        SCOPED_TRACE("rows " + std::to_string(n));
        EXPECT_FALSE(has(first, "Übertrag Leben"));
        EXPECT_TRUE(has(second, "Sach"));
        EXPECT_FALSE(has(second, "Übertrag:"));
        EXPECT_EQ(customersOn(recorder.page(2)), (std::vector<int>{80, 81}));
        EXPECT_EQ(customersOn(recorder.page(1)).size(), std::size_t(n));
    }
    EXPECT_TRUE(found);
}

// A settlement booked before its balance was kept with it shows the balance of today from the
// broker's agreement, matched on the trimmed broker, and says of which day; the tax line keeps
// its words when the numbers are missing.
TEST_F(SettlementPrint, ReserveBalanceAndTaxLine) {
    ASSERT_TRUE(header_.fieldPutRaw("StornoKto", ""));
    ASSERT_TRUE(header_.commit());
    appendTo("ProvSV.dbf", {"ProvSV_1.ntx"},
             {{"Vermittler", rt::Value("  V200")}, {"StornoKto", rt::Value(77.25)}});
    appendTo("ProvSV.dbf", {"ProvSV_1.ntx"},
             {{"Vermittler", rt::Value("V2000")}, {"StornoKto", rt::Value(5.0)}});
    struct Case {
        std::string broker;
        std::string balance;
    };
    const Case cases[] = {{"V100", "1.234,50"}, {"V200", "77,25"}, {"V300", "0,00"}};
    for (const Case& c : cases) {
        auto items = itemsOf(group("Leben", 1), c.broker);
        prov::SettlementPrintout printout(header_, *items, "", "");
        EXPECT_EQ(money(printout.reserveBalance()), c.balance) << c.broker;
        const report::Recorder recorder = record(printout);
        const report::Page& page = recorder.page(1);
        const report::TextItem* tax = page.findTextContaining("Steuernummer");
        ASSERT_NE(tax, nullptr);
        EXPECT_EQ(rt::trim(tax->text), "Steuernummer  beim Finanzamt");
        const report::TextItem* label =
            page.findText("Stand Stornoreservekonto kum. am 02.04.2026:");
        ASSERT_NE(label, nullptr);
        std::string onLine;
        for (const report::TextItem& t : page.texts())
            if (t.y == label->y && t.x > label->x) onLine = t.text;
        EXPECT_EQ(onLine, c.balance) << c.broker;
    }
    // Without the agreements table the balance is 0.
    fs::remove(dataPath("ProvSV.dbf"));
    auto items = itemsOf(group("Leben", 1));
    const std::string text = pdfText(*items, "noagreements", "", "");
    EXPECT_NE(text.find("Stand Stornoreservekonto kum. am 02.04.2026:"), std::string::npos) << text;
    EXPECT_NE(text.find("Steuernummer"), std::string::npos) << text;
    EXPECT_NE(text.find("beim Finanzamt"), std::string::npos) << text;
    EXPECT_NE(text.find("0,00"), std::string::npos) << text;
}

// The balance booked with the settlement is its figure, whatever the account holds today; a
// settlement without one whose agreements cannot be read says so instead of printing 0,00.
TEST_F(SettlementPrint, TheBalanceBookedWithTheSettlementIsPrintedNotTodays) {
    ASSERT_TRUE(header_.fieldPut("StornoKto", rt::Value(27.0)));
    ASSERT_TRUE(header_.commit());
    auto items = itemsOf(group("Leben", 1));
    {
        const std::vector<std::string> texts = textsOf(record(*items).page(1));
        const auto label = std::find(texts.begin(), texts.end(), "Stand Stornoreservekonto kum.:");
        ASSERT_NE(label, texts.end());
        EXPECT_EQ(*(label + 1), "27,00");
    }
    ASSERT_TRUE(header_.fieldPutRaw("StornoKto", ""));
    ASSERT_TRUE(header_.commit());
    dbf::DbServer holder;
    ASSERT_TRUE(holder.open(dataPath("ProvSV.dbf"), false));
    std::vector<std::string> previewed;
    report::ScopedChildPreviewRunner runner([&](report::PreviewChildWindow& preview) {
        previewed.push_back(preview.caption());
        preview.close();
    });
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "ProvSV.dbf kann zur Zeit nicht geöffnet werden");
    prov::RPTABRECHNUNGVERMITTLER(nullptr, 2, header_, *items, "1", "2");
    EXPECT_EQ(previewed.size(), 1u);
    prov::SettlementPrintout printout(header_, *items, "1", "2");
    EXPECT_FALSE(printout.balanceReadable());
    const std::vector<std::string> texts = textsOf(record(printout).page(1));
    EXPECT_TRUE(has(texts, "nicht lesbar"));
    EXPECT_FALSE(has(texts, "0,00"));
}

// Every page of the settlement names the sending firm in its foot, beside the page number.
TEST_F(SettlementPrint, EveryPageNamesTheSendingFirm) {
    writeFirm();
    auto items = itemsOf(group("Leben", 45));
    const report::Recorder recorder = record(*items);
    ASSERT_EQ(recorder.pageCount(), 2);
    for (int p = 1; p <= 2; ++p) {
        const report::Page& page = recorder.page(p);
        const report::TextItem* firm = page.findText(kSender);
        const report::TextItem* number = page.findText("Seite: " + std::to_string(p));
        ASSERT_NE(firm, nullptr) << p;
        ASSERT_NE(number, nullptr) << p;
        EXPECT_EQ(firm->y, number->y);
        EXPECT_LT(firm->x + firm->width, number->x);
    }
    EXPECT_NE(pdfText(*items, "firm").find("Kranz Versicherungsmakler"), std::string::npos);
}

TEST_F(SettlementPrint, AnEmptySettlementPrintsTitleAndZeroTotals) {
    auto items = itemsOf({});
    const report::Recorder recorder = record(*items);
    ASSERT_EQ(recorder.pageCount(), 1);
    const std::vector<std::string> texts = textsOf(recorder.page(1));
    const auto total = std::find(texts.begin(), texts.end(), "Gesamt Abrechnung:");
    ASSERT_NE(total, texts.end());
    EXPECT_EQ(*(total + 1), "0,00");
    EXPECT_FALSE(has(texts, "Kunde:"));
}

// The window's call: the preview shows the pages; printing from it runs the report again from
// the first page and prints the same sums; afterwards the rows notify their grid again and the
// header stands where it stood.
TEST_F(SettlementPrint, PreviewAndPrintFromThePreviewShowTheSameSums) {
    auto items = itemsOf(group("Leben", 45));
    const std::string pdf = pdfPath("fromPreview.pdf");
    int previews = 0;
    int pages = 0;
    std::string caption;
    std::vector<std::string> previewTexts;
    gui::test::ModalScript script;
    script.expectPrinterSetup(true, [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(pdf));
    });
    report::ScopedChildPreviewRunner runner([&](report::PreviewChildWindow& preview) {
        ++previews;
        caption = preview.caption();
        pages = preview.pane().pageCount();
        // Someone moves the settlements meanwhile; the print still shows the settlement asked
        // for.
        header_.goTo(1);
        EXPECT_TRUE(preview.pane().print());
        preview.close();
    });
    prov::RPTABRECHNUNGVERMITTLER(nullptr, 2, header_, *items, "12/345/67890", "Musterstadt");
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(caption, "Abrechnung");
    EXPECT_EQ(pages, 2);
    const std::string text = reporttest::pdfText(pdf);
    ASSERT_EQ(reporttest::pdfPageCount(text), 2) << text;
    double commission = 0;
    for (int c = 1; c <= 45; ++c) commission += 10 + c;
    EXPECT_NE(text.find(money(commission)), std::string::npos) << text;
    EXPECT_NE(text.find("Provisionsabrechnung Nr. 17"), std::string::npos);
    // Printed twice (preview, then print): the first page of the print starts at the first row.
    EXPECT_NE(text.substr(0, text.find('\f')).find("100001 Kunde 1 "), std::string::npos);
    EXPECT_EQ(items->suspended(), 0);
    EXPECT_EQ(header_.recNo(), 2u);
    EXPECT_EQ(items->recNo(), 1u);
}

TEST_F(SettlementPrint, PrintWithoutPreviewAndOtherModes) {
    auto items = itemsOf(group("Leben", 3));
    {
        const std::string pdf = pdfPath("printed.pdf");
        gui::test::ModalScript script;
        script.expectPrinterSetup(true, [&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(QString::fromStdString(pdf));
        });
        prov::RPTABRECHNUNGVERMITTLER(nullptr, 1, header_, *items, "1", "2");
        const std::string text = reporttest::pdfText(pdf);
        EXPECT_EQ(reporttest::pdfPageCount(text), 1);
        EXPECT_NE(text.find("Gesamt Abrechnung:"), std::string::npos) << text;
    }
    // Any other mode outputs nothing: no printer asked for, no preview.
    int previews = 0;
    report::ScopedChildPreviewRunner runner([&](report::PreviewChildWindow& preview) {
        ++previews;
        preview.close();
    });
    for (int mode : {0, 3, -1}) {
        gui::test::ModalScript script;
        prov::RPTABRECHNUNGVERMITTLER(nullptr, mode, header_, *items, "1", "2");
    }
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(items->suspended(), 0);
}

// Printing only the first page of several stops the report before its end block; the rows
// still notify their grid afterwards.
TEST_F(SettlementPrint, APrintedPageRangeLeavesTheRowsNotifyingAgain) {
    auto items = itemsOf(group("Leben", 45));
    const std::string pdf = pdfPath("range.pdf");
    gui::test::ModalScript script;
    script.expectPrinterSetup(true, [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(pdf));
        p.setPrintRange(QPrinter::PageRange);
        p.setFromTo(1, 1);
    });
    prov::RPTABRECHNUNGVERMITTLER(nullptr, 1, header_, *items, "1", "2");
    const std::string text = reporttest::pdfText(pdf);
    EXPECT_EQ(reporttest::pdfPageCount(text), 1) << text;
    EXPECT_NE(text.find("Übertrag Leben"), std::string::npos);
    EXPECT_EQ(items->suspended(), 0);
}

// --- the cover letter ---------------------------------------------------------------------------

class CoverLetterPrint : public CommissionPrintTest {
protected:
    // Writes the template (lines joined with CR LF) into the data folder.
    void writeTemplate(const std::vector<std::string>& lines) {
        std::ofstream out(dataPath("AnschreibenAbrechnung.txt"), std::ios::binary);
        for (const std::string& l : lines) out << l << "\r\n";
    }
    static std::vector<std::string> broker(const std::string& anrede = "Herr ",
                                           const std::string& abwInh = "") {
        return {anrede,        "Hans ",           "Müller ",    "Lindenweg 4", "12345 ",
                "Musterstadt", "Sparkasse Nord ", "90040000  ", "1234567890",  abwInh};
    }
    report::Recorder record(prov::CoverLetter& letter) {
        report::Recorder recorder;
        fw::RPPRINTER device(nullptr, letter);
        prov::CoverLetter::setUpDevice(device);
        EXPECT_TRUE(device.run(recorder, report::OutputKind::Preview, "rptAbrechnungAnschreiben"));
        return recorder;
    }
    std::string pdfText(prov::CoverLetter& letter, const std::string& name) {
        fw::RPPRINTER device(nullptr, letter);
        prov::CoverLetter::setUpDevice(device);
        const std::string pdf = pdfPath(name + ".pdf");
        std::string error;
        EXPECT_TRUE(device.exportPdf(pdf, "rptAbrechnungAnschreiben", &error)) << error;
        return reporttest::pdfText(pdf);
    }
};

TEST_F(CoverLetterPrint, TheTemplateGetsSalutationBankDetailsAndHolder) {
    writeTemplate({
        "<<Anrede>>,",
        "",
        "   anbei Ihre Abrechnung. Wir überweisen den Betrag auf Ihr Konto",
        "<<Kontonr>> bei der <<Bankname>> (BLZ <<BLZ>>), Konto <<Kontonr>>.",
        "Kontoinhaber: <<Inhaber>>",
        "Unverändert: <<kontonr>> <<Sonstiges>>",
        "Mit freundlichen Grüßen",
    });
    prov::CoverLetter letter(prov::CoverLetter::brokerOf(broker()));
    const std::string text = pdfText(letter, "coverletter");
    EXPECT_TRUE(testsupport::screenshotOfPdf(pdfPath("coverletter.pdf"),
                                             "commission-settlement-coverletter"));
    EXPECT_EQ(reporttest::pdfPageCount(text), 1);
    for (const char* expected :
         {"Herr", "Hans Müller", "Lindenweg 4", "12345 Musterstadt", "Datum: 02.04.2026",
          "Sehr geehrter Herr Müller,", "anbei Ihre Abrechnung.",
          "1234567890 bei der Sparkasse Nord (BLZ 90040000), Konto 1234567890.",
          "Kontoinhaber: Hans Müller", "Unverändert: <<kontonr>> <<Sonstiges>>",
          "Mit freundlichen Grüßen"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;

    // Positions: the address starts 3.5 cm down, the date ends at 16.5 cm, every template line
    // starts at the left margin, leading blanks dropped.
    const report::Recorder recorder = record(letter);
    ASSERT_EQ(recorder.pageCount(), 1);
    const report::Page& page = recorder.page(1);
    EXPECT_FALSE(page.setup().landscape);
    EXPECT_NEAR(cm(page.setup().areaLeft), 2.2, 0.02);
    EXPECT_NEAR(cm(page.setup().paperWidth - page.setup().areaLeft - page.setup().areaWidth), 2.0,
                0.02);
    const report::TextItem* anrede = page.findText("Herr");
    ASSERT_NE(anrede, nullptr);
    EXPECT_NEAR(cm(anrede->y), 3.5, 0.02);
    const report::TextItem* date = page.findText("Datum: 02.04.2026");
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->align, report::TextAlign::Right);
    EXPECT_NEAR(cm(date->anchorX), 16.5, 0.02);
    const report::TextItem* body = page.findTextContaining("anbei Ihre Abrechnung");
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->text.starts_with("anbei"));
    EXPECT_EQ(body->x, anrede->x);
    EXPECT_GT(body->y, date->y);
}

TEST_F(CoverLetterPrint, SalutationAndAccountHolderFollowTheBroker) {
    struct Case {
        std::string anrede;
        std::string abwInh;
        std::string salutation;
        std::string holder;
    };
    const Case cases[] = {
        {"Herr ", "", "Sehr geehrter Herr Müller", "Hans Müller"},
        {"Herrn", "", "Sehr geehrter Herr Müller", "Hans Müller"},
        {"Frau ", " Erika Müller ", "Sehr geehrte Frau Müller", "Erika Müller"},
        {"Firma", "Müller GmbH", "Sehr geehrte Damen und Herren", "Müller GmbH"},
        {"", "", "Sehr geehrte Damen und Herren", "Hans Müller"},
        {"herr", "", "Sehr geehrte Damen und Herren", "Hans Müller"},
    };
    writeTemplate({"<<Anrede>>", "<<Inhaber>>"});
    for (const Case& c : cases) {
        prov::CoverLetter letter(prov::CoverLetter::brokerOf(broker(c.anrede, c.abwInh)));
        letter.READTEXTFILE();
        EXPECT_EQ(letter.templateLines(), (std::vector<std::string>{c.salutation, c.holder}))
            << "'" << c.anrede << "'";
    }
    // A broker the main program does not know: ten empty texts.
    prov::CoverLetter unknown(prov::CoverLetter::brokerOf(std::vector<std::string>(10)));
    unknown.READTEXTFILE();
    EXPECT_EQ(unknown.templateLines(),
              (std::vector<std::string>{"Sehr geehrte Damen und Herren", ""}));
    const report::Recorder recorder = record(unknown);
    EXPECT_TRUE(has(textsOf(recorder.page(1)), "Sehr geehrte Damen und Herren"));
}

TEST_F(CoverLetterPrint, LongTemplatesAreCutAtTwoHundredLinesAndLongLinesGoOn) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 250; ++i) lines.push_back("Zeile " + std::to_string(i));
    lines[1] = std::string(100, 'i') + std::string(30, 'b');
    writeTemplate(lines);
    prov::CoverLetter letter(prov::CoverLetter::brokerOf(broker()));
    letter.READTEXTFILE();
    const std::vector<std::string>& read = letter.templateLines();
    ASSERT_EQ(read.size(), 200u);
    EXPECT_EQ(read[0], "Zeile 1");
    EXPECT_EQ(read[1], std::string(100, 'i'));
    EXPECT_EQ(read[2], std::string(30, 'b'));
    EXPECT_EQ(read[3], "Zeile 3");
    EXPECT_EQ(read[199], "Zeile 199");
    // What does not fit on the first page goes on at the top of the next one; every line
    // lands inside the print area, in the template's order.
    const report::Recorder recorder = record(letter);
    ASSERT_GE(recorder.pageCount(), 2);
    std::vector<std::string> printed;
    for (const report::Page& page : recorder.pages()) {
        for (const report::TextItem& t : page.texts()) {
            EXPECT_LE(t.y + t.height, page.setup().areaLength) << t.text;
            EXPECT_LE(t.x + t.width, page.setup().areaWidth + 1) << t.text;
            if (!t.text.empty() && t.text != "Herr" && !t.text.starts_with("Hans") &&
                !t.text.starts_with("Lindenweg") && !t.text.starts_with("12345") &&
                !t.text.starts_with("Datum"))
                printed.push_back(t.text);
        }
    }
    std::vector<std::string> expected = read;
    EXPECT_EQ(printed, expected);
    const std::vector<std::string> second = textsOf(recorder.page(2));
    ASSERT_FALSE(second.empty());
    EXPECT_TRUE(second.front().starts_with("Zeile "));
    EXPECT_NEAR(cm(recorder.page(2).texts().front().y), 0.0, 0.01);
}

// A line as long as a read can be, in wide letters, wraps inside the print area instead of
// running into the right margin.
TEST_F(CoverLetterPrint, AWideTemplateLineWrapsInsideThePrintArea) {
    writeTemplate({std::string(100, 'W')});
    prov::CoverLetter letter(prov::CoverLetter::brokerOf(broker()));
    const report::Recorder recorder = record(letter);
    const report::Page& page = recorder.page(1);
    int parts = 0;
    for (const report::TextItem& t : page.texts()) {
        if (!t.text.starts_with("W")) continue;
        ++parts;
        EXPECT_LE(t.x + t.width, page.setup().areaWidth + 1);
    }
    EXPECT_GE(parts, 2);
}

TEST_F(CoverLetterPrint, WithoutTemplateTheShippedLetterIsWrittenAndPrinted) {
    const std::string path = dataPath("AnschreibenAbrechnung.txt");
    ASSERT_FALSE(fs::exists(path));
    prov::CoverLetter letter(prov::CoverLetter::brokerOf(broker()));
    const report::Recorder recorder = record(letter);
    ASSERT_EQ(recorder.pageCount(), 1);
    const std::vector<std::string> texts = textsOf(recorder.page(1));
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 5),
              (std::vector<std::string>{"Herr", "Hans Müller", "Lindenweg 4", "12345 Musterstadt",
                                        "Datum: 02.04.2026"}));
    EXPECT_TRUE(has(texts, "Sehr geehrter Herr Müller,")) << ::testing::PrintToString(texts);
    EXPECT_TRUE(has(texts,
                    "Nr. 1234567890 bei der Sparkasse Nord (BLZ 90040000), "
                    "Kontoinhaber Hans Müller."))
        << ::testing::PrintToString(texts);
    EXPECT_TRUE(has(texts, "Mit freundlichen Grüßen"));
    // The firm finds the text in the folder to adapt, and its own text is never overwritten.
    ASSERT_TRUE(fs::exists(path));
    writeTemplate({"Eigener Text"});
    const std::vector<std::string> own = textsOf(record(letter).page(1));
    EXPECT_TRUE(has(own, "Eigener Text"));
    EXPECT_FALSE(has(own, "Mit freundlichen Grüßen"));
}

// What the shipped letter says about the money follows the settlement and the broker's bank
// connection: a transfer onto a complete account, a request for the account, the amount the
// broker owes, or no payout at all; never "Nr.  bei der  (BLZ )" or a transfer of a debt.
TEST_F(CoverLetterPrint, ThePaymentParagraphFitsTheSettlement) {
    struct Case {
        bool bank;
        std::optional<double> payout;
        std::vector<std::string> paragraph;
    };
    const std::vector<std::string> transfer = {
        "Den Auszahlungsbetrag überweisen wir in den nächsten Tagen auf Ihr Konto",
        "Nr. 1234567890 bei der Sparkasse Nord (BLZ 90040000), Kontoinhaber Hans Müller."};
    const std::vector<std::string> owed = {
        "Aus dieser Abrechnung ergibt sich ein Betrag von 1.234,56 EUR zu unseren Gunsten,",
        "da die Rückbelastungen Ihre Provisionsansprüche übersteigen.",
        "Bitte überweisen Sie uns diesen Betrag innerhalb von 14 Tagen."};
    const std::vector<std::string> ask = {
        "Für die Überweisung des Auszahlungsbetrags von 243,00 EUR fehlt uns Ihre",
        "vollständige Bankverbindung. Bitte teilen Sie uns Kontonummer, Bank und",
        "Bankleitzahl mit; wir überweisen den Betrag umgehend nach Eingang Ihrer Angaben."};
    const Case cases[] = {
        {true, 243.0, transfer},
        {true, std::nullopt, transfer},
        {false, 243.0, ask},
        {true, -1234.56, owed},
        {false, -1234.56, owed},
        {false, 0.0, {"Aus dieser Abrechnung ergibt sich kein Auszahlungsbetrag."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bank ? "bank " : "no bank ") +
                     (c.payout ? std::to_string(*c.payout) : "-"));
        std::vector<std::string> texts = broker();
        if (!c.bank) texts[6] = texts[7] = texts[8] = "";
        prov::CoverLetter letter(prov::CoverLetter::brokerOf(texts), c.payout);
        const std::vector<std::string> printed = textsOf(record(letter).page(1));
        std::vector<std::string> expected = {"Herr",
                                             "Hans Müller",
                                             "Lindenweg 4",
                                             "12345 Musterstadt",
                                             "Datum: 02.04.2026",
                                             "Sehr geehrter Herr Müller,",
                                             "anbei erhalten Sie Ihre Provisionsabrechnung."};
        expected.insert(expected.end(), c.paragraph.begin(), c.paragraph.end());
        expected.push_back(
            "Bitte prüfen Sie die Abrechnung und teilen Sie uns Abweichungen umgehend mit.");
        expected.push_back("Mit freundlichen Grüßen");
        EXPECT_EQ(printed, expected);
    }
    // The firm's own template: its paragraph naming the account gives way in the same way, the
    // rest of its text stays.
    writeTemplate({"<<Anrede>>,", "", "Ihre Abrechnung liegt bei.", "Der Betrag geht an",
                   "Konto <<Kontonr>>", "(<<Bankname>>).", "Gruß"});
    prov::CoverLetter letter(prov::CoverLetter::brokerOf(broker()), -1234.56);
    letter.READTEXTFILE();
    std::vector<std::string> expected = {"Sehr geehrter Herr Müller,", "",
                                         "Ihre Abrechnung liegt bei."};
    expected.insert(expected.end(), owed.begin(), owed.end());
    expected.insert(expected.end(), {"Gruß"});
    EXPECT_EQ(letter.templateLines(), expected);
    const std::string text = pdfText(letter, "owed");
    EXPECT_NE(text.find("1.234,56 EUR zu unseren Gunsten"), std::string::npos) << text;
    EXPECT_EQ(text.find("1234567890"), std::string::npos) << text;

    // With a main account in the commission settings the request names it; another account
    // that is not the main account is never named.
    const auto account = [this](int konto, const char* nr, const char* blz, const char* bank,
                                bool main) {
        appendTo("ProvKto.dbf", {"ProvKto1.ntx", "ProvKto2.ntx"},
                 {{"Konto", rt::Value(konto)},
                  {"KontoNr", rt::Value(nr)},
                  {"KontoBLZ", rt::Value(blz)},
                  {"Institut", rt::Value(bank)},
                  {"Bezeich", rt::Value(std::string(bank) + " Konto")},
                  {"HauptKonto", rt::Value(main)}});
    };
    account(1, "55501", "10020030", "Nebenbank", false);
    account(2, "7654321", "54321000", "Lindentaler Sparkasse", true);
    prov::CoverLetter named(prov::CoverLetter::brokerOf(broker()), -1234.56);
    named.READTEXTFILE();
    expected = {"Sehr geehrter Herr Müller,", "", "Ihre Abrechnung liegt bei."};
    expected.insert(expected.end(), owed.begin(), owed.end() - 1);
    expected.insert(expected.end(),
                    {"Bitte überweisen Sie uns diesen Betrag innerhalb von 14 Tagen auf unser",
                     "Konto Nr. 7654321 bei der Lindentaler Sparkasse (BLZ 54321000).", "Gruß"});
    EXPECT_EQ(named.templateLines(), expected);
    EXPECT_EQ(pdfText(named, "owednamed").find("55501"), std::string::npos);
}

// The letter names the sending firm: letterhead at the top, sender line above the address.
TEST_F(CoverLetterPrint, TheLetterNamesTheSendingFirm) {
    writeFirm();
    writeTemplate({"<<Anrede>>,"});
    prov::CoverLetter letter(prov::CoverLetter::brokerOf(broker()), 10.0);
    const report::Recorder recorder = record(letter);
    const report::Page& page = recorder.page(1);
    const std::vector<std::string> texts = textsOf(page);
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 4),
              (std::vector<std::string>{"Kranz Versicherungsmakler", "Inh. Maria Kranz",
                                        "Hauptstraße 1 · 10115 Berlin", kSender}));
    const report::TextItem* sender = page.findText(kSender);
    const report::TextItem* anrede = page.findText("Herr");
    ASSERT_TRUE(sender && anrede);
    EXPECT_LT(sender->y, anrede->y);
    EXPECT_NEAR(cm(anrede->y), 3.5, 0.02);
    EXPECT_EQ(letter.firm().name, "Kranz Versicherungsmakler");
}

// What a letter lacks is told before it is printed: the firm's letterhead, the broker's
// address or (for a payout) his bank connection, a template that cannot be read.
TEST_F(CoverLetterPrint, WhatALetterLacksIsNamed) {
    const prov::CoverLetterBroker complete = prov::CoverLetter::brokerOf(broker());
    fw::FirmLetterhead firm;
    firm.readable = true;
    firm.name = "Kranz";
    prov::FirmAccount account;
    account.found = true;
    account.kontonr = "7654321";
    account.institut = "Lindentaler Sparkasse";
    account.blz = "54321000";
    EXPECT_TRUE(prov::coverLetterGaps(complete, true, firm, 10, false, {}).empty());
    prov::CoverLetterBroker noBank = complete;
    noBank.kontonr.clear();
    EXPECT_TRUE(prov::coverLetterGaps(noBank, true, firm, -10, false, account).empty());
    const auto gaps = prov::coverLetterGaps(noBank, true, fw::FirmLetterhead{}, 10, true, {});
    ASSERT_EQ(gaps.size(), 3u);
    EXPECT_NE(gaps[0].find("Firmenangaben"), std::string::npos);
    EXPECT_NE(gaps[1].find("Bankverbindung"), std::string::npos);
    EXPECT_NE(gaps[2].find("AnschreibenAbrechnung.txt"), std::string::npos);
    // A broker who owes money needs the firm's main account, complete, to transfer to.
    const struct {
        bool readable, found;
        const char* kontonr;
        const char* why;
    } accountGaps[] = {{true, false, "", "kein Konto ist als Hauptkonto geführt"},
                       {true, true, "", "beim Hauptkonto fehlen Kontonummer, Bank oder BLZ"},
                       {false, false, "", "ProvKto.dbf ist nicht lesbar"}};
    for (const auto& c : accountGaps) {
        prov::FirmAccount lacking = account;
        lacking.readable = c.readable;
        lacking.found = c.found;
        lacking.kontonr = c.kontonr;
        const auto owes = prov::coverLetterGaps(complete, true, firm, -10, false, lacking);
        ASSERT_EQ(owes.size(), 1u) << c.why;
        EXPECT_NE(owes[0].find("das Konto der Firma"), std::string::npos);
        EXPECT_NE(owes[0].find(c.why), std::string::npos) << owes[0];
        EXPECT_TRUE(prov::coverLetterGaps(complete, true, firm, 10, false, lacking).empty());
    }
    const auto unknown =
        prov::coverLetterGaps(prov::CoverLetterBroker{}, false, firm, 10, false, {});
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_NE(unknown[0].find("nicht erfasst"), std::string::npos);

    // A template that is there but cannot be read (larger than any letter): the shipped text
    // stands in, and it is said.
    {
        std::ofstream huge(dataPath("AnschreibenAbrechnung.txt"), std::ios::binary);
        huge << std::string(2u << 20, 'x');
    }
    EXPECT_TRUE(prov::readCoverLetterTemplate().unreadable);
    prov::CoverLetter letter(prov::CoverLetter::brokerOf(broker()));
    EXPECT_TRUE(has(textsOf(record(letter).page(1)), "Mit freundlichen Grüßen"));
}

// The template is read each time the page is drawn; one written by a Windows editor (ANSI)
// prints its umlauts as well as one saved as UTF-8.
TEST_F(CoverLetterPrint, EveryDrawingReadsTheTemplateAfresh) {
    prov::CoverLetter letter(prov::CoverLetter::brokerOf(broker()));
    writeTemplate({"Erste Fassung"});
    EXPECT_TRUE(has(textsOf(record(letter).page(1)), "Erste Fassung"));
    writeTemplate({rt::fromUtf8("Zweite Fassung mit Grüßen", rt::CodePage::Ansi1252)});
    const std::vector<std::string> texts = textsOf(record(letter).page(1));
    EXPECT_TRUE(has(texts, "Zweite Fassung mit Grüßen"));
    EXPECT_FALSE(has(texts, "Erste Fassung"));
}

TEST_F(CoverLetterPrint, TheWindowsCallPreviewsOrPrints) {
    writeTemplate({"<<Anrede>>,", "anbei die Abrechnung."});
    int previews = 0;
    int pages = 0;
    std::string caption;
    report::ScopedChildPreviewRunner runner([&](report::PreviewChildWindow& preview) {
        ++previews;
        caption = preview.caption();
        pages = preview.pane().pageCount();
        preview.close();
    });
    prov::RPTABRECHNUNGANSCHREIBEN(nullptr, 2, broker("Frau"));
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(caption, "Anschreiben");
    EXPECT_EQ(pages, 1);

    const std::string pdf = pdfPath("letterprinted.pdf");
    {
        gui::test::ModalScript script;
        script.expectPrinterSetup(true, [&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(QString::fromStdString(pdf));
        });
        prov::RPTABRECHNUNGANSCHREIBEN(nullptr, 1, broker("Frau"));
    }
    const std::string text = reporttest::pdfText(pdf);
    EXPECT_NE(text.find("Sehr geehrte Frau Müller,"), std::string::npos) << text;
    {
        gui::test::ModalScript script;
        prov::RPTABRECHNUNGANSCHREIBEN(nullptr, 0, broker());
    }
    EXPECT_EQ(previews, 1);
}

}  // namespace
