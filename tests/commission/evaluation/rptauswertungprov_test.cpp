// The printed evaluation: "&Drucken" of the evaluation window after a run over real vouchers,
// the preview it shows printed to a PDF and read back, and the same pages recorded to check
// that every row and column of the grid is on them in full.

#include <QImage>
#include <QPrinter>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "commission/evaluation/dtaprovgesellaus.h"
#include "commission/evaluation/printcolumns.h"
#include "commission/evaluation/rptauswertungprov.h"
#include "evaluationtest.h"
#include "platform/grid/browser.h"
#include "platform/gui/combobox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/report/pagetarget.h"
#include "platform/report/previewwindow.h"
#include "platform/runtime/clock.h"
#include "tests/platform/report/reporttest.h"
#include "tests/support/commissiondata.h"
#include "tests/support/screenshot.h"

namespace {

using evaltest::day;

class EvaluationPrint : public evaltest::EvaluationWindowTest {
protected:
    void SetUp() override {
        EvaluationWindowTest::SetUp();
        clockGuard_ = std::make_unique<rt::ScopedClock>(clock_);
    }
    void TearDown() override {
        clockGuard_.reset();
        EvaluationWindowTest::TearDown();
    }

    gui::PushButton& drucken() { return *window_->control<gui::PushButton>("PSHDRUCKEN"); }

    // Clicks "&Drucken" and prints from the preview into a PDF; its text, "" when no preview
    // came up. The preview's first page goes to build/screenshots/<screenshot>.png.
    std::string printFromPreview(const std::string& name, const std::string& screenshot = {}) {
        const std::string pdf = (std::filesystem::path(data()) / (name + ".pdf")).string();
        std::vector<std::string> captions;
        report::ScopedChildPreviewRunner runner([&](report::PreviewChildWindow& preview) {
            captions.push_back(preview.caption());
            if (!screenshot.empty()) {
                const QImage page = preview.pane().renderedPage();
                EXPECT_FALSE(testsupport::isBlank(page)) << "the preview shows an empty page";
                EXPECT_TRUE(testsupport::saveScreenshot(page, screenshot));
            }
            gui::test::ModalScript script;
            script.expectPrinterSetup(true, [&](QPrinter& p) {
                p.setOutputFormat(QPrinter::PdfFormat);
                p.setOutputFileName(QString::fromStdString(pdf));
            });
            EXPECT_TRUE(preview.pane().print());
            preview.close();
        });
        drucken().click();
        processEvents();
        if (captions.empty()) return {};
        EXPECT_EQ(captions, std::vector<std::string>{"Auswertung"});
        return reporttest::pdfText(pdf);
    }

    // The printout of what the window shows, as a preview records it.
    report::Recorder record(std::vector<std::vector<std::size_t>>* parts = nullptr) {
        prov::RPTAUSWERTUNGPROV printout(window_->printSheet());
        report::Recorder recorder;
        fw::RPPRINTER device(nullptr, printout);
        prov::RPTAUSWERTUNGPROV::setUpDevice(device);
        EXPECT_TRUE(device.run(recorder, report::OutputKind::Preview, "rptAuswertungProv"));
        if (parts != nullptr) *parts = printout.parts();
        return recorder;
    }

    rt::FixedClock clock_{day(2, 4, 2026), rt::TimeOfDay{10, 0, 0}};

private:
    std::unique_ptr<rt::ScopedClock> clockGuard_;
};

// The texts on the line of a text that starts a line (a row's insurer, "Gesamtsumme"), left to
// right.
std::vector<std::string> lineOf(const report::Page& page, const report::TextItem& first) {
    std::vector<const report::TextItem*> onLine;
    for (const report::TextItem& t : page.texts())
        if (t.y == first.y && t.x >= first.x) onLine.push_back(&t);
    std::sort(onLine.begin(), onLine.end(), [](auto* a, auto* b) { return a->x < b->x; });
    std::vector<std::string> texts;
    texts.reserve(onLine.size());
    for (const report::TextItem* t : onLine) texts.push_back(t->text);
    return texts;
}

// A row put together from all pages that print a part of it: the first text of each line is
// the insurer (or "Gesamtsumme"), kept once.
std::vector<std::string> printedRow(const report::Recorder& recorder, const std::string& first) {
    std::vector<std::string> row;
    for (int p = 1; p <= recorder.pageCount(); ++p) {
        const report::Page& page = recorder.page(p);
        for (const report::TextItem& t : page.texts()) {
            if (t.text != first || t.x > 600) continue;  // the insurer column's cell only
            const std::vector<std::string> line = lineOf(page, t);
            row.insert(row.end(), line.begin() + (row.empty() ? 0 : 1), line.end());
        }
    }
    return row;
}

// A text as pdftotext reads it: runs of blanks become one.
std::string squeezed(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ' || out.empty() || out.back() != ' ') out.push_back(c);
    return out;
}

// Every text lies inside the print area and clear of its neighbour on the same line.
void expectNothingCutOrOverlapping(const report::Recorder& recorder) {
    for (int p = 1; p <= recorder.pageCount(); ++p) {
        const report::Page& page = recorder.page(p);
        std::map<int, std::vector<const report::TextItem*>> lines;
        for (const report::TextItem& t : page.texts()) {
            EXPECT_GE(t.x, 0) << t.text;
            // A text set right against the area's edge may end one device unit beyond it, the
            // box's position and width being rounded each on its own.
            EXPECT_LE(t.x + t.width, page.setup().areaWidth + 1) << t.text << " on page " << p;
            lines[t.y].push_back(&t);
        }
        for (auto& [y, items] : lines) {
            std::sort(items.begin(), items.end(), [](auto* a, auto* b) { return a->x < b->x; });
            for (std::size_t i = 1; i < items.size(); ++i)
                EXPECT_LE(items[i - 1]->x + items[i - 1]->width, items[i]->x)
                    << items[i - 1]->text << " runs into " << items[i]->text;
        }
    }
}

TEST_F(EvaluationPrint, DruckenIsOfferedOnceARunHasFilledTheGrid) {
    addVouchers({{"Alsenia", "KV", 10, day(5, 3, 2024)}});
    open();
    EXPECT_FALSE(drucken().isEnabled());
    EXPECT_EQ(printFromPreview("before"), "") << "a disabled button shows no preview";

    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "gültige Datumswerte");
        period("01.03.    ", "31.03.2024");
        start();
    }
    EXPECT_FALSE(drucken().isEnabled()) << "a refused period fills no grid";

    period("01.03.2024", "31.03.2024");
    start();
    EXPECT_TRUE(drucken().isEnabled());

    // A run that finds nothing leaves the last grid, which can still be printed.
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "konnten keine Provisionszahlungen");
        period("01.03.2020", "31.03.2020");
        start();
    }
    EXPECT_TRUE(drucken().isEnabled());
    const std::string text = printFromPreview("kept");
    EXPECT_NE(text.find("Zeitraum: 01.03.2024 bis 31.03.2024"), std::string::npos)
        << "the selection of the run the grid shows\n"
        << text;
}

// Both views of the grid: all line groups (36 columns, wider than the page: printed in parts)
// and one line group of one insurer (11 columns, one part). The PDF names the selection and
// holds every figure; the recorded pages hold each grid row and the totals exactly as the grid
// shows them, nothing outside the page and nothing running into the next column.
TEST_F(EvaluationPrint, PrintsTheSelectionAndEveryRowAndTotalAsTheGridShowsThem) {
    addVouchers({{"Alsenia", "KV", 1234.5, day(5, 3, 2024)},
                 {"Alsenia", "LV", 100, day(5, 3, 2023)},
                 {"Alsenia", "KV", 99.99, day(6, 3, 2024)},
                 {"Borsum", "Sach", 200, day(31, 3, 2024)},
                 {"Borsum", "Sach", 300, day(1, 3, 2023)},
                 {"Corvin", "Bauspar", 75.25, day(10, 3, 2024)},
                 {"Corvin", "ohne Spartentrennung", 12, day(10, 3, 2024)}});
    struct Case {
        const char* name;
        int line;
        int insurer;
        int columns;
        const char* lineText;
        const char* insurerText;
        std::vector<std::string> insurers;
    };
    const Case cases[] = {
        {"all", 0, 0, 36, "Sparte: alle", "Gesellschaft: alle", {"Alsenia", "Borsum", "Corvin"}},
        {"kv", 2, 1, 11, "Sparte: KV", "Gesellschaft: Alsenia", {"Alsenia"}},
    };
    auto& window = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.control<gui::ComboBox>("CMBSPARTE")->setCurrentItem(c.line);
        window.control<gui::ComboBox>("CMBGESELL")->setCurrentItem(c.insurer);
        period("01.03.2024", "31.03.2024");
        start();
        ASSERT_EQ(grid().ColumnCount(), c.columns);
        ASSERT_EQ(grid().rowCount(), int(c.insurers.size()));

        const std::string text =
            printFromPreview(c.name, std::string("dtaprovgesellaus-print-") + c.name);
        ASSERT_FALSE(text.empty());
        for (const char* expected :
             {"Auswertung Provisionseingang", "Druck: 2. April 2026",
              "Zeitraum: 01.03.2024 bis 31.03.2024", "Vorjahreszeitraum: 01.03.2023 bis 31.03.2023",
              c.lineText, c.insurerText, "Seite: 1", "Gesamtsumme"})
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
        const std::string read = squeezed(text);
        for (int r = 1; r <= grid().rowCount(); ++r)
            for (int col = 1; col <= grid().ColumnCount(); ++col)
                EXPECT_NE(read.find(squeezed(grid().cellText(r, col))), std::string::npos)
                    << "row " << r << " column " << col;

        std::vector<std::vector<std::size_t>> parts;
        const report::Recorder recorder = record(&parts);
        ASSERT_GE(recorder.pageCount(), 1);
        EXPECT_EQ(recorder.pageCount(), int(parts.size())) << "a short list: one page a part";
        EXPECT_EQ(reporttest::pdfPageCount(text), recorder.pageCount());
        EXPECT_TRUE(recorder.page(1).setup().landscape);
        for (int r = 1; r <= grid().rowCount(); ++r) {
            std::vector<std::string> shown;
            for (int col = 1; col <= grid().ColumnCount(); ++col)
                shown.push_back(grid().cellText(r, col));
            EXPECT_EQ(printedRow(recorder, c.insurers[std::size_t(r - 1)]), shown) << "row " << r;
        }
        std::vector<std::string> totals{"Gesamtsumme"};
        for (int col = 2; col <= grid().ColumnCount(); ++col)
            totals.push_back(grid().footerText(col));
        EXPECT_EQ(printedRow(recorder, "Gesamtsumme"), totals);
        // Every column's caption once: the line group's name over each of its five columns.
        std::map<std::string, int> groupCaptions;
        for (int p = 1; p <= recorder.pageCount(); ++p)
            for (const report::TextItem& t : recorder.page(p).texts()) ++groupCaptions[t.text];
        EXPECT_EQ(groupCaptions["Gesamt"], 5);
        EXPECT_EQ(groupCaptions["Gesellschaft"], recorder.pageCount());
        EXPECT_EQ(groupCaptions["Trend"], (c.columns - 1) / 5);
        expectNothingCutOrOverlapping(recorder);
        if (c.columns == 36) {
            EXPECT_GT(parts.size(), 1u) << "35 figures do not fit one landscape page";
            for (const char* group : {"KV", "LV", "Sach", "Invest", "Bauspar", "ohne Sparte"})
                EXPECT_EQ(groupCaptions[group], 5) << group;
            EXPECT_NE(text.find("Teil 1 von " + std::to_string(parts.size())), std::string::npos);
        } else {
            EXPECT_EQ(parts.size(), 1u);
            EXPECT_EQ(text.find("Teil 1"), std::string::npos);
        }
    }
}

TEST_F(EvaluationPrint, AListLongerThanAPageGoesOnUnderRepeatedHeadings) {
    std::vector<evaltest::Voucher> vouchers;
    const auto name = [](int n) {
        char text[32];
        std::snprintf(text, sizeof text, "Versicherer %02d", n);
        return std::string(text);
    };
    for (int n = 1; n <= 70; ++n) vouchers.push_back({name(n), "KV", 10.0 * n, day(5, 3, 2024)});
    addVouchers(vouchers);
    testdata::writeMainProgramFirm(program());
    auto& window = open();
    window.control<gui::ComboBox>("CMBSPARTE")->setCurrentItem(2);  // KV
    period("01.03.2024", "31.03.2024");
    start();
    ASSERT_EQ(grid().rowCount(), 70);

    const std::string text = printFromPreview("long");
    const int pages = reporttest::pdfPageCount(text);
    ASSERT_GE(pages, 2) << text;
    std::vector<std::string> pageTexts;
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t end = text.find('\f', from);
        pageTexts.push_back(text.substr(from, end - from));
        if (end == std::string::npos) break;
        from = end + 1;
    }
    // Each page: the head, the captions, the firm that prints it and its page number; the
    // totals on the last only.
    for (int p = 1; p <= pages; ++p) {
        const std::string& page = pageTexts[std::size_t(p - 1)];
        SCOPED_TRACE("page " + std::to_string(p));
        for (const std::string& expected :
             {std::string("Auswertung Provisionseingang"), std::string("Sparte: KV"),
              std::string("Gesellschaft"), std::string("Aktuell"), std::string("Vorjahr"),
              std::string(testdata::kMainFirmSender), "Seite: " + std::to_string(p)})
            EXPECT_NE(page.find(expected), std::string::npos) << expected << "\n" << page;
        EXPECT_EQ(page.find("Gesamtsumme") != std::string::npos, p == pages);
    }
    EXPECT_NE(pageTexts.back().find(grid().footerText(3)), std::string::npos);  // 24.850,00
    // Every insurer once, in the grid's order, the second page going on where the first ended.
    std::size_t last = 0;
    int onFirst = 0;
    for (int n = 1; n <= 70; ++n) {
        const std::size_t at = text.find(name(n));
        ASSERT_NE(at, std::string::npos) << name(n);
        EXPECT_EQ(text.find(name(n), at + 1), std::string::npos) << name(n);
        EXPECT_GT(at, last) << name(n);
        last = at;
        if (at < text.find('\f')) ++onFirst;
    }
    EXPECT_GT(onFirst, 0);
    EXPECT_NE(pageTexts[1].find(name(onFirst + 1)), std::string::npos);
    expectNothingCutOrOverlapping(record());
}

// The parts of a list too wide for its page, for widths in centimetres: the first column opens
// every part, blocks stay together while they fit, a block wider than the page alone is split
// column by column, and a part never stays without a column of its own.
TEST(EvaluationPrintColumns, SplitsIntoPartsThatOpenWithTheFirstColumn) {
    using Parts = std::vector<std::vector<std::size_t>>;
    struct Case {
        const char* name;
        std::vector<prov::PrintColumn> columns;
        double available;
        Parts parts;
    };
    const Case cases[] = {
        {"all fit", {{3, 0}, {2, 1}, {2, 1}, {2, 2}}, 10, {{0, 1, 2, 3}}},
        {"exactly the width", {{3, 0}, {2, 1}, {2, 1}, {3, 2}}, 10, {{0, 1, 2, 3}}},
        {"blocks together", {{3, 0}, {2, 1}, {2, 1}, {2, 2}, {2, 2}}, 10, {{0, 1, 2}, {0, 3, 4}}},
        {"a block wider than the page",
         {{3, 0}, {1, 1}, {4, 2}, {4, 2}, {4, 2}, {1, 3}},
         10,
         {{0, 1}, {0, 2}, {0, 3}, {0, 4, 5}}},
        {"a column wider than the page", {{3, 0}, {12, 1}, {2, 2}}, 10, {{0, 1}, {0, 2}}},
        {"only the first column", {{3, 0}}, 10, {{0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(prov::splitColumns(c.columns, c.available), c.parts) << c.name;
}

}  // namespace
