// The insurer record sheet over a working insurer list and the office table: which rows print,
// each with the office record of its own insurer and line, no password in clear, notes that run
// over pages, and one pagination for printing a later page only.

#include <QPrinter>

#include <gtest/gtest.h>

#include "main/reports/rptgesell1.h"
#include "platform/gui/modalscript.h"
#include "platform/runtime/strings.h"
#include "tests/main/reports/recordtest.h"
#include "tests/platform/report/reporttest.h"

namespace {

using recordtest::Fields;
using reports::RPTGESELL1;

// Checks the insurer record sheet by running RPTGESELL1 over four insurer rows and a crowded
// office table. The fixture fills both tables, standOn picks the current insurer, and the choice
// array made here says which rows print: its first three elements are the current row, the chosen
// rows and all rows, and its last one is the mode as a number. The report moves the same two
// servers the tests hold, so their positions after a run are checked too. Pages are read from a
// recorder, or from a PDF when real printing or export is the point.
rt::Value choiceRptgesell1(bool current, bool chosen, bool all, int mode = 2) {
    return rt::Value::array({rt::Value(current), rt::Value(chosen), rt::Value(all),
                             rt::Value(false), rt::Value(false), rt::Value(false),
                             rt::Value(double(mode))});
}

// The rows are picked so that mistakes in pairing show: two insurers share a line, one insurer has
// two lines, and one has an office record of a foreign line only.
class InsurerSheet : public recordtest::RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        // The working list is ordered by name and line together, and this order decides the order
        // of the printed pages.
        createLike("GesTemp.dbf", "Gesell.dbf", "GesTemp.ntx", "Gesell+Sparte");
        open(insurers_, "GesTemp.dbf", {"GesTemp.ntx"});
        // In index order: Alpha/LV, Alpha/Sach, Beta/Sach, Gamma/Sach.
        append(insurers_, {{"GESNR", "3"},
                           {"GESELL", "Beta"},
                           {"SPARTE", "Sach"},
                           {"AUSW", true},
                           {"HVFIRMA1", "Beta Versicherung AG"}});
        // Rows are appended out of key order on purpose: the numbers go in as 3, 1, 4, 2 and must
        // print as 1, 2, 3, 4. The two rows with AUSW set, Beta/Sach and Alpha/LV, are the ones
        // the choice of selected rows must find.
        append(insurers_, {{"GESNR", "1"},
                           {"GESELL", "Alpha"},
                           {"SPARTE", "LV"},
                           {"AUSW", true},
                           {"HVFIRMA1", "Alpha Leben AG"},
                           {"HVSTRASSE", "Ring 1"}});
        append(insurers_,
               {{"GESNR", "4"}, {"GESELL", "Gamma"}, {"SPARTE", "Sach"}, {"AUSW", false}});
        append(insurers_,
               {{"GESNR", "2"}, {"GESELL", "Alpha"}, {"SPARTE", "Sach"}, {"AUSW", false}});

        open(offices_, "GesellA.dbf", {"GesellA.ntx"});
        // Alpha's office rows of 120 other lines stand before its LV row in key order.
        offices_.beginBulk();
        // padL fills up to three digits, so the lines run from "A000" to "A119" and sort before
        // "LV". A lookup by name alone would stop at one of these rows instead of Alpha's LV row.
        for (int i = 0; i < 120; ++i)
            append(offices_, {{"GESELL", "Alpha"},
                              {"SPARTE", "A" + rt::padL(std::to_string(i), 3, U'0')},
                              {"VSFIRMA1", "Alpha Nebenstelle " + std::to_string(i)}});
        // The bulk phase ends before the rows the tests look for are appended.
        offices_.endBulk();
        // The full office record: its password must not show up in any output, and its notes are
        // replaced by long ones in the paging tests.
        append(offices_, {{"GESELL", "Alpha"},
                          {"SPARTE", "LV"},
                          {"VSFIRMA1", "Alpha Leben Verwaltung"},
                          {"AGENTURNR1", "AG-17"},
                          {"VSURLPW", "geheim17"},
                          {"ANRVER", "Herr"},
                          {"VERTRIEB", "Sommer"},
                          {"VERTEL", "089 1"},
                          {"NOTIZEN", "Kurze Notiz."}});
        append(offices_,
               {{"GESELL", "Alpha"}, {"SPARTE", "Sach"}, {"VSFIRMA1", "Alpha Sach Verwaltung"}});
        append(offices_,
               {{"GESELL", "Gamma"}, {"SPARTE", "Sach"}, {"VSFIRMA1", "Gamma Verwaltung"}});
        // Beta has an office row of another line only.
        append(offices_,
               {{"GESELL", "Beta"}, {"SPARTE", "KV"}, {"VSFIRMA1", "Beta Kranken Verwaltung"}});
    }

    // Puts the insurer server on the row of that name and line.
    void standOn(const std::string& gesell, const std::string& sparte) {
        // Fields come back padded with blanks, so they are trimmed before comparing. The return
        // leaves the server on the match; running off the end fails the test.
        for (insurers_.goTop(); !insurers_.eof(); insurers_.skip())
            if (rt::trim(insurers_.fieldGet("GESELL").asString()) == gesell &&
                rt::trim(insurers_.fieldGet("SPARTE").asString()) == sparte)
                return;
        FAIL() << gesell << "/" << sparte;
    }

    dbf::DbServer insurers_;
    dbf::DbServer offices_;
};

TEST_F(InsurerSheet, EveryRowPrintsWithTheOfficeRecordOfItsOwnLineOrNone) {
    // Gamma/Sach is the last row in index order, neither where a run starts nor past the end, so
    // coming back to it has to be done deliberately.
    standOn("Gamma", "Sach");
    const std::uint32_t shown = insurers_.recNo();
    RPTGESELL1 sheet(insurers_, offices_, choiceRptgesell1(false, false, true));
    const auto rec = record(sheet, RPTGESELL1::frame());
    ASSERT_EQ(rec->pageCount(), 4);
    // Both arrays follow the index order, one entry per page. The empty office name stands for
    // Beta, whose line has no office record.
    const char* const titles[] = {"1/Alpha", "2/Alpha", "3/Beta", "4/Gamma"};
    const char* const offices[] = {"Alpha Leben Verwaltung", "Alpha Sach Verwaltung", "",
                                   "Gamma Verwaltung"};
    for (int n = 1; n <= 4; ++n) {
        const report::Page& page = rec->page(n);
        // The title pads number and name with blanks. With all blanks removed, "1   /Alpha"
        // becomes "1/Alpha" and can be compared without knowing the widths.
        EXPECT_NE(rt::strTran(recordtest::textOf(page), " ", "")
                      .find("Gesellschafts-Stammdaten" + std::string(titles[n - 1])),
                  std::string::npos)
            << n;
        const std::string text = recordtest::textOf(page);
        // An empty string would be found in every text, so the page without an office is left to
        // the check after the loop.
        if (*offices[n - 1] != '\0') {
            EXPECT_NE(text.find(offices[n - 1]), std::string::npos) << n;
        }
        // Never the office of another insurer or line.
        for (const char* other : {"Nebenstelle", "Kranken Verwaltung"})
            EXPECT_EQ(text.find(other), std::string::npos) << n;
    }
    // The match is case-sensitive, so the label "verwaltende Stelle:" does not count; only an
    // office name could bring this word onto Beta's page.
    EXPECT_EQ(recordtest::textOf(rec->page(3)).find("Verwaltung"), std::string::npos);
    // The window shows the row it showed before, with that row's office record.
    EXPECT_EQ(insurers_.recNo(), shown);
    // The office server must have followed the insurer back, not stayed on the last office looked
    // up.
    EXPECT_EQ(rt::trim(offices_.fieldGet("VSFIRMA1").asString()), "Gamma Verwaltung");
    // The run must not leave the insurer server suspended.
    EXPECT_EQ(insurers_.suspended(), 0);
}

TEST_F(InsurerSheet, PrintsLabelsAndValuesAtTheirColumnsAndNoPassword) {
    standOn("Alpha", "LV");
    // Current row and all rows are both asked for; the current row takes precedence, hence the
    // single page.
    RPTGESELL1 sheet(insurers_, offices_, choiceRptgesell1(true, false, true));
    const auto rec = record(sheet, RPTGESELL1::frame());
    ASSERT_EQ(rec->pageCount(), 1);
    const report::Page& page = rec->page(1);
    // Here the title is looked up with its padding, so the widths of number and name count as well
    // as the words.
    const report::TextItem& title = recordtest::item(
        page, "Gesellschafts-Stammdaten 1   /Alpha          " + std::string(12, ' '));
    EXPECT_EQ(title.font.face, "Courier New");
    EXPECT_TRUE(title.font.bold);
    EXPECT_NEAR(title.font.pointSize, 14, 0.01);
    EXPECT_NEAR(recordtest::cm(page.setup().areaLeft), 1.5, 0.01);

    const report::TextItem& office = recordtest::item(page, "verwaltende Stelle:");
    EXPECT_EQ(office.font.face, "Arial");
    EXPECT_NEAR(office.font.pointSize, 10, 0.01);
    const report::TextItem* firm = page.findTextContaining("Alpha Leben Verwaltung");
    ASSERT_NE(firm, nullptr);
    EXPECT_NEAR(recordtest::cm(firm->x), 6.7, 0.02);
    // Label and value share one y, so the office name stands on the line of "verwaltende Stelle:",
    // in the column at 6.7 cm.
    EXPECT_EQ(firm->y, office.y);
    EXPECT_NEAR(recordtest::cm(recordtest::item(page, "Vertrieb:").x), 3.5, 0.02);
    EXPECT_NE(page.findTextContaining("Herr"), nullptr);
    EXPECT_NEAR(recordtest::cm(recordtest::item(page, "Notizen:").x), 0, 0.01);
    EXPECT_NE(page.findText("Kurze Notiz."), nullptr);
    // The head office from the insurer row.
    EXPECT_NE(page.findTextContaining("Alpha Leben AG"), nullptr);

    const std::string text = recordtest::textOf(page);
    // Both checks are needed: the missing password alone would also pass if the row were not
    // printed at all, and the mask shows that it was.
    EXPECT_EQ(text.find("geheim17"), std::string::npos);
    EXPECT_NE(page.findText(std::string(reports::kPasswordMask)), nullptr);
    const report::TextItem& printed = recordtest::item(page, "Druck: 17. März 2026");
    EXPECT_NEAR(printed.font.pointSize, 8, 0.01);
    // The print date is a footer: its y lies past the length of the print area, where record lines
    // may not go.
    EXPECT_GT(printed.y, page.setup().areaLength);
}

TEST_F(InsurerSheet, TheChoiceNamesTheRows) {
    struct Case {
        rt::Value choice;
        std::vector<std::string> titles;
    };
    // The order of precedence is current row, selected rows, all rows. In the second case all rows
    // are asked for too, yet only the two with AUSW set print.
    const Case cases[] = {
        {choiceRptgesell1(true, true, true), {"3/Beta"}},              // the current row wins
        {choiceRptgesell1(false, true, true), {"1/Alpha", "3/Beta"}},  // the selected rows
        {choiceRptgesell1(false, false, false), {}},                   // nothing asked for
    };
    for (const Case& c : cases) {
        // Set again for each case, because the first case depends on the current row being
        // Beta/Sach and a run moves the server.
        standOn("Beta", "Sach");
        RPTGESELL1 sheet(insurers_, offices_, c.choice);
        const auto rec = record(sheet, RPTGESELL1::frame());
        std::vector<std::string> titles;
        for (const report::Page& page : rec->pages()) {
            // The searched text is 25 characters long, so the part from character 26 on, counted
            // from 1, is number and name: "3   /Beta" with its padding.
            const report::TextItem* t = page.findTextContaining("Gesellschafts-Stammdaten ");
            // A page counts as a record only if it has the notes heading as well as a title, so a
            // page without a record adds nothing to the list.
            if (t != nullptr && page.findText("Notizen:") != nullptr)
                titles.push_back(rt::alltrim(rt::substr(t->text, 26)));
        }
        // Takes out the blanks inside the title too, which alltrim leaves: "3   /Beta" becomes
        // "3/Beta".
        for (std::string& t : titles) t = rt::strTran(t, " ", "");
        std::vector<std::string> expected;
        for (const std::string& t : c.titles) expected.push_back(t);
        EXPECT_EQ(titles, expected);
    }
}

TEST_F(InsurerSheet, LongNotesGoOnOnFurtherPagesWithoutLosingALine) {
    std::string notes;
    for (int i = 1; i <= 90; ++i) notes += "Notizzeile " + std::to_string(i) + "\r\n";
    // Only one office row has the line "LV", so walking from the top ends on Alpha's LV record;
    // the sheet then prints these notes for the first insurer.
    offices_.goTop();
    while (!offices_.eof() && rt::trim(offices_.fieldGet("SPARTE").asString()) != "LV")
        offices_.skip();
    put(offices_, {{"NOTIZEN", notes}});
    standOn("Alpha", "LV");
    RPTGESELL1 sheet(insurers_, offices_, choiceRptgesell1(false, false, true));
    const auto rec = record(sheet, RPTGESELL1::frame());
    // The three other insurers take one page each, so six pages mean that the 90 lines spread over
    // at least three.
    ASSERT_GE(rec->pageCount(), 6);
    const std::string all = recordtest::textOf(*rec);
    for (int i = 1; i <= 90; ++i) {
        // The line breaks on both sides keep "Notizzeile 1" from matching inside "Notizzeile 10".
        const std::string line = "\nNotizzeile " + std::to_string(i) + "\n";
        const auto first = all.find(line);
        ASSERT_NE(first, std::string::npos) << i;
        // The second search starts one character after the first hit, so it finds only a
        // repetition of the line.
        EXPECT_EQ(all.find(line, first + 1), std::string::npos) << i;
    }
    // The continued page: the title, "Notizen:" and the further lines; no record block.
    const report::Page& second = rec->page(2);
    EXPECT_NE(second.findTextContaining("Gesellschafts-Stammdaten 1"), nullptr);
    EXPECT_NE(second.findText("Notizen:"), nullptr);
    // The office label belongs to the record block, which is printed once, on the insurer's first
    // page.
    EXPECT_EQ(second.findText("verwaltende Stelle:"), nullptr);
    // Nothing but the footer below the print area.
    for (const report::TextItem& t : second.texts()) {
        // The footer is set in 8 points and may stand below the area; the larger texts are the
        // sheet's own and must end inside it.
        if (t.font.pointSize > 9) {
            EXPECT_LE(t.y, second.setup().areaLength) << t.text;
        }
    }
}

// Printing from page 3 on passes over pages 1 and 2 without drawing them; it must reach the same
// page 3 as printing everything (the first row's notes fill two pages).
TEST_F(InsurerSheet, PrintingALaterPageReachesThePageThatFullPrintingMakes) {
    std::string notes;
    // Sixty lines make the notes of Alpha's LV row end on page 2, so page 3 is the first page of
    // the next row, Alpha/Sach.
    for (int i = 1; i <= 60; ++i) notes += "Notizzeile " + std::to_string(i) + "\r\n";
    offices_.goTop();
    while (!offices_.eof() && rt::trim(offices_.fieldGet("SPARTE").asString()) != "LV")
        offices_.skip();
    put(offices_, {{"NOTIZEN", notes}});
    standOn("Alpha", "LV");
    RPTGESELL1 reference(insurers_, offices_, choiceRptgesell1(false, false, true));
    const auto rec = record(reference, RPTGESELL1::frame());
    ASSERT_GE(rec->pageCount(), 3);
    // The office name on recorded page 3 is the mark to look for in the printed PDF. It tells the
    // insurers apart, while labels would be the same on any record.
    const report::TextItem* office = rec->page(3).findTextContaining("Verwaltung");
    ASSERT_NE(office, nullptr);

    const std::string pdf = file("seite3.pdf");
    gui::test::ModalScript script;
    // Registered before the report is made, since the setup dialog appears during construction.
    // The lambda refers to pdf by reference, so that string has to outlive the script's use of it.
    script.expectPrinterSetup(true, [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(pdf));
        p.setPrintRange(QPrinter::PageRange);
        p.setFromTo(3, 3);
    });
    // This constructor takes the 1 that makes it print at once, so the file is complete when the
    // next line reads it; the mode in the choice is 1 as well.
    RPTGESELL1 printed(nullptr, 1, insurers_, offices_, choiceRptgesell1(false, false, true, 1));
    const std::string text = reporttest::pdfText(pdf);
    EXPECT_EQ(reporttest::pdfPageCount(text), 1);
    // The recorded text may carry field padding that does not survive in the PDF's text, so it is
    // trimmed before the search.
    EXPECT_NE(text.find(rt::trim(office->text)), std::string::npos) << text;
}

TEST_F(InsurerSheet, APageWithoutRoomForOneLineEndsTheJobWithAMessage) {
    standOn("Alpha", "LV");
    RPTGESELL1 sheet(insurers_, offices_, choiceRptgesell1(false, false, true));
    gui::test::ModalScript script;
    // The message must be expected before the run, because the box opens in the middle of the
    // recording.
    script.expectBox(gui::BoxAnswer::Ok, "kein Platz");
    const auto rec =
        record(sheet, RPTGESELL1::frame(), report::OutputKind::Preview, [](fw::RPPRINTER& d) {
            // The margins add up to 28.5 and leave too little height for even one line. A sheet
            // that kept starting new pages in search of room would not come to an end.
            d.TOPMARGIN(14);
            d.BOTTOMMARGIN(14.5);
        });
    // Four rows were asked for, but the job stops on the first page instead of showing the message
    // for each row.
    EXPECT_EQ(rec->pageCount(), 1);
}

TEST_F(InsurerSheet, ThePdfHoldsTheSheet) {
    standOn("Alpha", "LV");
    RPTGESELL1 sheet(insurers_, offices_, choiceRptgesell1(false, false, true));
    const std::string text = pdfOf(sheet, RPTGESELL1::frame(), "rptgesell1_page1");
    // One page per insurer, the same count as in the recorder with these short notes.
    EXPECT_EQ(reporttest::pdfPageCount(text), 4);
    EXPECT_NE(text.find("Gesellschafts-Stammdaten"), std::string::npos);
    EXPECT_NE(text.find("Alpha Leben Verwaltung"), std::string::npos);
    EXPECT_NE(text.find("Druck: 17. März 2026"), std::string::npos);
    // The password must be absent from the file's text as well, not only from the recorded pages.
    EXPECT_EQ(text.find("geheim17"), std::string::npos);
}

}  // namespace
