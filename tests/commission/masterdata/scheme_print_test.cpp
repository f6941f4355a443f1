// "&Drucken" of the commission scheme window: every row the window holds, edits not yet saved
// included, in key order with its percentages, as the preview shows it and as a PDF printed from
// the preview reads back.

#include <QAbstractItemModel>
#include <QImage>
#include <QPrinter>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "commission/masterdata/dtaprovschema.h"
#include "commission/masterdata/rptprovschema.h"
#include "framework/commission/trvstandard.h"
#include "platform/grid/browser.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/report/pagetarget.h"
#include "platform/report/previewwindow.h"
#include "schemetest.h"
#include "tests/platform/report/reporttest.h"
#include "tests/support/commissiondata.h"
#include "tests/support/screenshot.h"

namespace {

// Prints the scheme from a real window, once into a recorder that keeps each text with its
// position and once through the preview into a PDF. SetUp supplies three contracts without stored
// percentages and one scheme row that has them, and together they make the four printed rows.
// linesOf() turns a recorded page back into lines, and row() builds the line to compare with.
class SchemePrint : public schemetest::SchemeTest {
protected:
    void SetUp() override {
        SchemeTest::SetUp();
        // Risk key 2 is entered before 1, so a printout in entry order would fail the test.
        addContracts({{"Alpha", "Kfz", "2", "Zwei"},
                      {"Alpha", "Kfz", "1", "Eins"},
                      {"Beta", "Leben", "9", "Tod"}});
        // Only the first and the last of the ten percentages are filled, 7.5 and 2.25, so a
        // shifted column shows at either end of the line.
        appendRows("TabSchem.dbf", {{{"Gesell", rt::Value("Alpha")},
                                     {"Verssparte", rt::Value("Glas")},
                                     {"Risikonr", rt::Value("1")},
                                     {"AGProvP", rt::Value(7.5)},
                                     {"VProvP9", rt::Value(2.25)},
                                     {"Schluessel", rt::Value("ALPHAGLAS1")}}});
    }

    // The lines of a page, top to bottom, each its texts left to right.
    static std::vector<std::vector<std::string>> linesOf(const report::Page& page) {
        // The map is keyed by the vertical position, which puts the lines in order from top to
        // bottom. Texts count as one line only if their y is exactly equal.
        std::map<int, std::vector<const report::TextItem*>> byRow;
        for (const report::TextItem& t : page.texts()) byRow[t.y].push_back(&t);
        std::vector<std::vector<std::string>> lines;
        for (auto& [y, items] : byRow) {
            // Texts are recorded in the order they were drawn, which need not run from left to
            // right.
            std::sort(items.begin(), items.end(), [](auto* a, auto* b) { return a->x < b->x; });
            std::vector<std::string> line;
            for (const report::TextItem* t : items) line.push_back(t->text);
            lines.push_back(line);
        }
        return lines;
    }

    // Builds the names, the agency percentage, eight zeros and the last percentage. Three names
    // give 13 texts, one for each column heading; a row that repeats its insurer and line passes
    // the risk key alone and gives 11.
    static std::vector<std::string> row(std::vector<std::string> names, const char* agency,
                                        const char* last) {
        names.push_back(agency);
        for (int n = 1; n <= 8; ++n) names.push_back("0,000");
        names.push_back(last);
        return names;
    }
};

TEST_F(SchemePrint, EveryRowIsPrintedInKeyOrderWithTheWindowsValues) {
    testdata::writeMainProgramFirm(program());
    prov::DTAPROVSCHEMA window(nullptr, program());
    fwc::TRVSTANDARD& tree = *window.TVGESELLSPARTE();
    // An edit not saved yet: Alpha, Kfz, risk key 1.
    for (int insurer : tree.childrenOf(tree.firstRootItem()))
        for (int line : tree.childrenOf(insurer))
            if (tree.itemText(line) == "Kfz") tree.chooseItem(line);
    grid::Browser& grid = *window.BBSCHEMA();
    // Makes sure the first grid row is risk key 1 before it is edited, as the contract with key 2
    // was added first.
    ASSERT_EQ(grid.cellText(1, 1), "1");
    // The value is entered through the grid's model with a decimal comma, and nothing saves it
    // afterwards. It must come out as "12,500" in the Kfz line.
    ASSERT_TRUE(grid.model()->setData(grid.model()->index(0, 2), "12,5", Qt::EditRole));

    // The rows are taken from the window's own row set and not from the table, which is how the
    // unsaved 12,5 gets into the printout.
    prov::RPTPROVSCHEMA printout(prov::schemePrintRows(*window.rowSet()));
    report::Recorder recorder;
    fw::RPPRINTER device(nullptr, printout);
    prov::RPTPROVSCHEMA::setUpDevice(device);
    ASSERT_TRUE(device.run(recorder, report::OutputKind::Preview, "rptProvSchema"));
    ASSERT_EQ(recorder.pageCount(), 1);
    const std::vector<std::vector<std::string>> lines = linesOf(recorder.page(1));
    // Nine lines are the title, the print line, two heading lines, four rows and the foot.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], std::vector<std::string>{"Provisionsschema"});
    // Only the start of the line is compared; rfind with position 0 succeeds just when the text
    // begins with "Druck: ".
    EXPECT_EQ(lines[1].front().rfind("Druck: ", 0), 0u);
    EXPECT_EQ(lines[2],
              (std::vector<std::string>{"Gesellschaft", "Sparte", "Risiko-", "Agentur", "Schema 1",
                                        "Schema 2", "Schema 3", "Schema 4", "Schema 5", "Schema 6",
                                        "Schema 7", "Schema 8", "Schema 9"}));
    EXPECT_EQ(lines[3].back(), "%");
    // The insurer and the line where they change; the risk key and ten percentages always.
    EXPECT_EQ(lines[4], row({"Alpha", "Glas", "1"}, "7,500", "2,250"));
    EXPECT_EQ(lines[5], row({"Alpha", "Kfz", "1"}, "12,500", "0,000"));
    EXPECT_EQ(lines[6], row({"2"}, "0,000", "0,000"));
    EXPECT_EQ(lines[7], row({"Beta", "Leben", "9"}, "0,000", "0,000"));
    // The foot names the firm that prints the scheme beside the page number.
    EXPECT_EQ(lines[8], (std::vector<std::string>{testdata::kMainFirmSender, "Seite: 1"}));
    window.PSHABBRECHEN();
}

TEST_F(SchemePrint, DruckenShowsThePreviewWhichPrintsThePdf) {
    testdata::writeMainProgramFirm(program());
    prov::DTAPROVSCHEMA window(nullptr, program());
    window.show();
    const std::string pdf = data() + "schema.pdf";
    std::vector<std::string> captions;
    {
        // The runner has to exist while the button is clicked, and the inner block ends its life
        // before the results are checked. The callback does the user's part: it looks at the page,
        // prints and closes the preview.
        report::ScopedChildPreviewRunner runner([&](report::PreviewChildWindow& preview) {
            captions.push_back(preview.caption());
            const QImage page = preview.pane().renderedPage();
            EXPECT_FALSE(testsupport::isBlank(page));
            EXPECT_TRUE(testsupport::saveScreenshot(page, "commission_scheme_print"));
            gui::test::ModalScript script;
            // The scripted printer setup is accepted and turns the output into a PDF file in the
            // scratch data folder, so no real printer is needed.
            script.expectPrinterSetup(true, [&](QPrinter& p) {
                p.setOutputFormat(QPrinter::PdfFormat);
                p.setOutputFileName(QString::fromStdString(pdf));
            });
            EXPECT_TRUE(preview.pane().print());
            preview.close();
        });
        window.control<gui::PushButton>("PSHDRUCKEN")->click();
        processEvents();
    }
    // The checks in the callback count only if it ran; exactly one caption proves that the button
    // opened one preview.
    ASSERT_EQ(captions, std::vector<std::string>{"Provisionsschema"});
    // Reading the text back from the file covers the way from preview to printer, which the
    // recorder in the test above does not touch.
    const std::string text = reporttest::pdfText(pdf);
    for (const char* expected : {"Provisionsschema", "Alpha", "Glas", "7,500", "2,250", "Beta",
                                 "Leben", "Seite: 1", testdata::kMainFirmSender})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    window.PSHABBRECHEN();
}

}  // namespace
