// The customer record sheet: its two pages per address, a firm's page, a run over a selection,
// notes running over several pages, and a page range printed by itself (the pages passed over
// break where the drawn ones do).

#include <QPrinter>

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "main/reports/rptadress1.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/modalscript.h"
#include "tests/main/reports/reporttest.h"
#include "tests/platform/report/reporttest.h"
#include "tests/support/screenshot.h"

namespace {

using reports::RPTADRESS1;

// Checks the customer record sheet by running RPTADRESS1 over a table of built customers and
// looking up texts, positions and page counts in the result. Each test builds the customers, opens
// the table and puts it on a record before it makes the report, because the report works on that
// same server object. The runs go into a recorder or into a PDF that is read back. The choice
// array made here selects what prints: elements 0 to 2 stand for the current record, all records
// and the notes, element 11 holds the number 1, and the rest stay false.
rt::Value choiceRptadress1(bool current, bool all, bool notes) {
    rt::Array a(12, rt::Value(false));
    a[0] = rt::Value(current);
    a[1] = rt::Value(all);
    a[2] = rt::Value(notes);
    a[11] = rt::Value(1);
    return rt::Value::array(a);
}

// One table server serves both the test and the report, so a test can compare the record number
// before and after a run.
class RecordSheetTest : public rpttest::ReportTest {
protected:
    // The index has to be set before seekCustomer is used, since its seek looks the customer
    // number up in the active order.
    void open() {
        ASSERT_TRUE(addresses_.open(file("Adressen.dbf")));
        ASSERT_TRUE(addresses_.setIndex(file("Adressnr.ntx")));
    }
    // The table is closed before the base class tears down its part; used() covers a test that
    // ended before the table was opened.
    void TearDown() override {
        if (addresses_.used()) addresses_.close();
        ReportTest::TearDown();
    }
    // The index counts from 0 in building order, so 0 is customer 200001. at() throws if fewer
    // customers were built.
    void seekCustomer(int index) {
        ASSERT_TRUE(addresses_.seek(rt::Value(customers_.at(std::size_t(index)).number)));
    }
    dbf::DbServer addresses_;
};

// A missing text gives -1, which is far from the columns expected here, so the check fails without
// a null pointer being read.
double cmX(const report::TextItem* t) {
    return t != nullptr ? rpttest::cm(t->x) : -1;
}

TEST_F(RecordSheetTest, APrivateCustomerGetsTwoPagesWithItsDataWhereTheyBelong) {
    build(12);
    open();
    seekCustomer(0);  // "Herr", every field filled, a note
    // The record is locked for the change and released after the commit, so the income is already
    // written when the report starts.
    ASSERT_TRUE(addresses_.rlock());
    ASSERT_TRUE(addresses_.fieldPut("BRUTTOEK", rt::Value(3250.5)));
    ASSERT_TRUE(addresses_.commit());
    addresses_.unlock();
    // Remembered so that the end of the test can show that the run came back to this record.
    const std::uint32_t standing = addresses_.recNo();
    RPTADRESS1 sheet(nullptr, 0, &addresses_, choiceRptadress1(true, false, true));
    const report::Recorder rec = rpttest::recordOf(sheet);
    ASSERT_EQ(rec.pageCount(), 2);
    const report::Page& p1 = rec.page(1);
    const report::TextItem* title = p1.findTextContaining("Kunden-Stammdaten 200001");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->font.face, "Courier New");
    EXPECT_TRUE(title->font.bold);
    // No filter is set, so the line speaks of all records; under a filter it shows the expression
    // instead, which the run over a selection checks.
    EXPECT_NE(p1.findText("Filter Adressen:  alle Datensätze"), nullptr);
    const report::TextItem* heading = p1.findText("persönliche Daten:");
    const report::TextItem* anrede = p1.findText("Anrede:");
    ASSERT_NE(heading, nullptr);
    ASSERT_NE(anrede, nullptr);
    // Equal y values mean that the first label stands on the heading's own line; labels start at
    // 3.5 cm and their values at 8.5 cm.
    EXPECT_EQ(anrede->y, heading->y);
    EXPECT_NEAR(cmX(anrede), 3.5, 0.01);
    const report::TextItem* herr = p1.findText("Herr");
    ASSERT_NE(herr, nullptr);
    EXPECT_NEAR(cmX(herr), 8.5, 0.01);
    EXPECT_EQ(herr->font.face, "Arial");
    EXPECT_NE(p1.findText("Geburtsdatum:"), nullptr);
    EXPECT_NE(p1.findText("Vorname:"), nullptr);
    // The name rows depend on the kind of customer: a private one has "Vorname:" and no "Firma1:",
    // and the firm's test checks the opposite side.
    EXPECT_EQ(p1.findText("Firma1:"), nullptr);
    const report::Page& p2 = rec.page(2);
    // An income reads as every amount does, with the thousands point.
    EXPECT_NE(
        p1.findText("3.250,50") != nullptr ? p1.findText("3.250,50") : p2.findText("3.250,50"),
        nullptr);
    EXPECT_NE(p2.findText("Kinder:"), nullptr);
    EXPECT_NE(p2.findText("Betrieb:"), nullptr);
    EXPECT_NE(p2.findText("Steuerberater:"), nullptr);
    EXPECT_NE(p2.findText("Notizen:"), nullptr);
    EXPECT_NE(p2.findTextContaining("Beratungsgespräch zur Hausratversicherung"), nullptr);
    // "Ansprechpartner:" only as the employer's row, no contact persons.
    const report::TextItem* contact = p2.findText("Ansprechpartner:");
    ASSERT_NE(contact, nullptr);
    EXPECT_NEAR(cmX(contact), 3.5, 0.01);
    // Title, creation line and print date belong to the page frame, so both pages must carry them.
    for (int p = 1; p <= 2; ++p) {
        EXPECT_NE(rec.page(p).findTextContaining("Kunden-Stammdaten 200001"), nullptr);
        EXPECT_NE(rec.page(p).findTextContaining("angelegt: "), nullptr);
        EXPECT_NE(rec.page(p).findText("Druck: 17. März 2026"), nullptr);
    }
    EXPECT_EQ(addresses_.recNo(), standing);
}

TEST_F(RecordSheetTest, AFirmShowsItsLabelsLinksAndContactPersons) {
    build(12);
    open();
    seekCustomer(4);  // "Firma", two contact persons, linked to 200004
    RPTADRESS1 sheet(nullptr, 0, &addresses_, choiceRptadress1(true, false, false));
    const report::Recorder rec = rpttest::recordOf(sheet);
    ASSERT_EQ(rec.pageCount(), 2);
    const report::Page& p1 = rec.page(1);
    EXPECT_NE(p1.findTextContaining("Verknüpfungen mit:  200004"), nullptr);
    EXPECT_NE(p1.findText("Firma1:"), nullptr);
    EXPECT_NE(p1.findText("Firma2:"), nullptr);
    EXPECT_NE(p1.findText("Branche:"), nullptr);
    // These rows make sense for a person only; one of them on a firm's page means the two layouts
    // were mixed up.
    for (const char* privateRow : {"Titel:", "Geburtsdatum:", "Berufsstatus A:", "sonst. EK:"})
        EXPECT_EQ(p1.findText(privateRow), nullptr) << privateRow;
    const report::Page& p2 = rec.page(2);
    EXPECT_NE(p2.findText("Ansprechpartner:"), nullptr);
    EXPECT_EQ(p2.findText("Kinder:"), nullptr);
    // A contact person's row is recognised by a semicolon with two blanks after it. Each
    // comparison adds 0 or 1, so the sum is the number of such texts.
    int contacts = 0;
    for (const report::TextItem& t : p2.texts())
        contacts += t.text.find(";  ") != std::string::npos;
    EXPECT_EQ(contacts, 2);
}

TEST_F(RecordSheetTest, AllSelectedAddressesPrintTwoPagesEachAndTheWindowKeepsItsRecord) {
    build(12);
    open();
    // Leaves 200001 to 200003, which at two pages per address makes the six pages expected below.
    ASSERT_TRUE(addresses_.setFilter("ADRESSNR <= \"200003\""));
    addresses_.goTop();
    // Standing on the second of the three records makes the last check meaningful: a run that
    // stopped at the start or the end of the selection would be noticed.
    addresses_.skip(1);
    const std::uint32_t standing = addresses_.recNo();
    RPTADRESS1 sheet(nullptr, 0, &addresses_, choiceRptadress1(false, true, false));
    const report::Recorder rec = rpttest::recordOf(sheet);
    ASSERT_EQ(rec.pageCount(), 6);
    for (int p = 1; p <= 6; ++p) {
        // Integer division pairs the pages: 1 and 2 give 1, 3 and 4 give 2, 5 and 6 give 3, so
        // page 4 must name 200002.
        const std::string number = "20000" + std::to_string((p + 1) / 2);
        EXPECT_NE(rec.page(p).findTextContaining("Kunden-Stammdaten " + number), nullptr) << p;
    }
    EXPECT_NE(rec.page(1).findTextContaining("Filter Adressen:  ADRESSNR"), nullptr);
    EXPECT_EQ(addresses_.recNo(), standing);
}

TEST_F(RecordSheetTest, LongNotesRunOverPagesAndAPageRangePrintsTheSamePages) {
    build(12);
    open();
    seekCustomer(1);
    std::string memo;
    // The numbers make each line unique, so that a lost line and a repeated one can be told apart.
    for (int i = 1; i <= 150; ++i) memo += "Notizzeile " + std::to_string(i) + "\r\n";
    ASSERT_TRUE(addresses_.fieldPut("MEMO", rt::Value(memo)));
    ASSERT_TRUE(addresses_.commit());
    addresses_.unlock();
    RPTADRESS1 sheet(nullptr, 0, &addresses_, choiceRptadress1(true, false, true));
    const report::Recorder rec = rpttest::recordOf(sheet);
    // The range printed further down ends at page 4, so fewer pages would leave nothing to
    // compare.
    ASSERT_GE(rec.pageCount(), 4);
    // The set and the counter work together: 150 printed and 150 different lines mean that each
    // line came out exactly once.
    std::set<std::string> lines;
    int printed = 0;
    for (int p = 1; p <= rec.pageCount(); ++p)
        for (const report::TextItem& t : rec.page(p).texts())
            if (t.text.rfind("Notizzeile ", 0) == 0) {
                lines.insert(t.text);
                ++printed;
                // A note line must start at least 1 cm above the end of the print area; the 0.01
                // allows for rounding to device units.
                EXPECT_LE(rpttest::cm(t.y) + 1.0,
                          rpttest::cm(rec.page(p).setup().areaLength) + 0.01);
            }
    EXPECT_EQ(printed, 150);
    EXPECT_EQ(lines.size(), 150u);
    // Pages 1 and 2 are the regular sheet, so from page 3 on there are only continued notes, each
    // page under a repeated heading.
    for (int p = 3; p <= rec.pageCount(); ++p)
        EXPECT_NE(rec.page(p).findText("Notizen:"), nullptr) << p;

    // Printing pages 3 to 4 alone passes over pages 1 and 2 without drawing them; the pages
    // printed hold exactly the lines of the recorded pages 3 and 4.
    const testsupport::ScratchFolder scratch;
    const std::string pdf = scratch / "range.pdf";
    gui::test::ModalScript script;
    // Has to be registered before the report is made, because the setup dialog opens while the
    // constructor runs. Page numbers of the range count from 1.
    script.expectPrinterSetup(true, [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(3, 4);
    });
    // With 1 as second argument the constructor itself prints, so the PDF can be read right after
    // it; the sheets made with 0 wait for recordOf or pdfOf.
    RPTADRESS1 printedSheet(nullptr, 1, &addresses_, choiceRptadress1(true, false, true));
    const std::string text = reporttest::pdfText(pdf);
    EXPECT_EQ(reporttest::pdfPageCount(text), 2);
    std::set<std::string> pdfLines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Text read back from a PDF has layout blanks around it and a form feed at a page start.
        // From "\f  Notizzeile 60 " a is 3 and b is 15, which leaves the 13 characters of
        // "Notizzeile 60".
        const auto a = line.find_first_not_of(" \f");
        const auto b = line.find_last_not_of(" \r");
        if (a != std::string::npos) pdfLines.insert(line.substr(a, b - a + 1));
    }
    std::set<std::string> wanted;
    for (int p = 3; p <= 4; ++p)
        for (const report::TextItem& t : rec.page(p).texts())
            if (t.text.rfind("Notizzeile ", 0) == 0) wanted.insert(t.text);
    // Without this check an empty set would let the loop below pass with nothing compared.
    ASSERT_FALSE(wanted.empty());
    for (const std::string& line : wanted) EXPECT_EQ(pdfLines.count(line), 1u) << line;
    // Whole lines are compared, so "Notizzeile 100" does not count as "Notizzeile 1". The first
    // note line belongs to the pages passed over.
    EXPECT_EQ(pdfLines.count("Notizzeile 1"), 0u);
}

TEST_F(RecordSheetTest, TheSheetWritesAReadablePdf) {
    build(12);
    open();
    seekCustomer(0);
    RPTADRESS1 sheet(nullptr, 0, &addresses_, choiceRptadress1(true, false, true));
    const std::string text = rpttest::pdfOf(sheet, "rptadress1");
    EXPECT_EQ(reporttest::pdfPageCount(text), 2);
    EXPECT_NE(text.find("Kunden-Stammdaten 200001"), std::string::npos) << text;
    EXPECT_NE(text.find("persönliche Daten:"), std::string::npos);
    EXPECT_NE(text.find("Steuerberater:"), std::string::npos);
    // The path pdfOf wrote to, put together again from the same name, to read the document title
    // out of the file.
    const std::string pdf = (testsupport::screenshotFolder() / "rptadress1.pdf").string();
    EXPECT_EQ(reporttest::pdfProperties(pdf).title, "Interessenten und Kunden");
}

}  // namespace
