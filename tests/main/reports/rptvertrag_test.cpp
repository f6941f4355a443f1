// The contract data sheet through the device's recorder: the layout of the first page, header
// and footer on every page, the stages of the sections, notes and lists continued over pages,
// positioning on a page, every line's section, and a real PDF.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>

#include "main/reports/reportclasses.h"
#include "main/reports/rptvertrag.h"
#include "main/reports/sheetwriter.h"
#include "main/shell/serviceregistry.h"
#include "platform/gui/dialogwindow.h"
#include "platform/report/previewwindow.h"
#include "platform/gui/modalscript.h"
#include "platform/report/units.h"
#include "platform/runtime/strings.h"
#include "tests/main/reports/reporttest.h"
#include "tests/main/reports/sheettest.h"
#include "tests/platform/report/reporttest.h"
#include "tests/support/screenshot.h"

namespace {

using reports::RPTVERTRAG;
using sheettest::cm;
using sheettest::Row;
using sheettest::SheetTest;

// Positions are stored in device units, so a value converted back to centimetres can be off by
// rounding. Horizontal positions are compared with this margin, while rows are compared exactly.
constexpr double kTolerance = 0.02;  // cm

// Matches the whole text, trailing blanks included, and returns the first hit in drawing order.
// The pointer refers into the page, so the recorder that owns the page has to outlive it.
const report::TextItem* find(const report::Page& page, std::string_view text) {
    for (const report::TextItem& t : page.texts())
        if (t.text == text) return &t;
    return nullptr;
}

const report::TextItem* startingWith(const report::Page& page, std::string_view text) {
    for (const report::TextItem& t : page.texts())
        if (t.text.starts_with(text)) return &t;
    return nullptr;
}

// The text drawn on the label's row at the value column (6 cm unless said).
std::string valueBeside(const report::Page& page, std::string_view label, double column = 6.0) {
    // The row is found by an exactly equal y and the column by the anchor, which for right-aligned
    // text is the right edge. A missing label gives a marker text, not an empty string, so a test
    // that expects an empty value cannot pass just because the label is gone.
    const report::TextItem* l = find(page, label);
    if (l == nullptr) return "(no label " + std::string(label) + ")";
    for (const report::TextItem& t : page.texts())
        if (t.y == l->y && std::abs(cm(t.anchorX) - column) < kTolerance) return t.text;
    return {};
}

bool hasText(const report::Recorder& rec, std::string_view text) {
    for (const report::Page& p : rec.pages())
        if (find(p, text) != nullptr) return true;
    return false;
}

// Searches inside the texts, unlike hasText, which needs a whole text to match. Tests that rule
// out another contract's data use this one, because a foreign value may be drawn together with
// other words.
bool containsText(const report::Recorder& rec, std::string_view part) {
    for (const report::Page& p : rec.pages())
        for (const report::TextItem& t : p.texts())
            if (t.text.find(part) != std::string::npos) return true;
    return false;
}

// Runs a sheet from a later page only: the report positions itself on page `page` and the
// device draws that one page.
class FromPage : public fw::PageCallbacks {
public:
    // Keeps a reference to the sheet, so the sheet must outlive this object and the device that
    // runs it. The other callbacks are passed straight on to the sheet.
    FromPage(RPTVERTRAG& sheet, long page) : sheet_(sheet), page_(page) {}
    long PRINTSTART(fw::RPPRINTER& d) override { return sheet_.PRINTSTART(d); }
    // Ignores the page the device asks for and has the sheet position itself on page_ instead. If
    // the sheet arrives there, the device is told 1; otherwise -1 ends the run before a page is
    // drawn. With page_ 6 on a sheet of 4 pages, reached becomes 4 and the answer is -1.
    long PRINTSETPAGE(fw::RPPRINTER& d, long) override {
        reached = sheet_.PRINTSETPAGE(d, page_);
        return reached == page_ ? 1 : -1;
    }
    long PRINTPAGEHEADER(fw::RPPRINTER& d, bool draw) override {
        return sheet_.PRINTPAGEHEADER(d, draw);
    }
    long PRINTPAGEBODY(fw::RPPRINTER& d, bool draw) override {
        // The sheet's own answer, which would tell whether more pages follow, is dropped. The -2
        // returned instead ends the job after this one page.
        sheet_.PRINTPAGEBODY(d, draw);
        return -2;
    }
    long PRINTPAGEFOOTER(fw::RPPRINTER& d) override { return sheet_.PRINTPAGEFOOTER(d); }
    long PRINTEND() override { return sheet_.PRINTEND(); }
    // What the sheet answered when asked for page_. Tests read it after the run, also when the
    // page was not reached.
    long reached = 0;

private:
    RPTVERTRAG& sheet_;
    long page_;
};

void expectSamePage(const report::Page& a, const report::Page& b) {
    // The sizes must agree before the loop indexes both pages, or it would read past the shorter
    // one. ASSERT leaves just this helper, so the calling test carries on with its next page.
    ASSERT_EQ(a.texts().size(), b.texts().size()) << sheettest::textOf(a) << "----\n"
                                                  << sheettest::textOf(b);
    for (std::size_t i = 0; i < a.texts().size(); ++i) {
        const report::TextItem& x = a.texts()[i];
        const report::TextItem& y = b.texts()[i];
        EXPECT_EQ(x.text, y.text) << i;
        EXPECT_EQ(x.x, y.x) << x.text;
        EXPECT_EQ(x.y, y.y) << x.text;
        EXPECT_EQ(x.font.face, y.font.face) << x.text;
        EXPECT_EQ(x.font.bold, y.font.bold) << x.text;
    }
    // Ruled lines are compared by number alone; their positions are not checked here.
    EXPECT_EQ(a.lines().size(), b.lines().size());
}

std::string manyLines(int n) {
    std::string notes;
    // Numbered lines with the CR LF ends of a memo field: n = 2 gives "Notizzeile 1", CR LF,
    // "Notizzeile 2", CR LF. The numbers let a test tell a lost line from a repeated or misplaced
    // one.
    for (int i = 1; i <= n; ++i) notes += "Notizzeile " + std::to_string(i) + "\r\n";
    return notes;
}

// The notes lines on a page ("Notizzeile n"), in order.
std::vector<int> noteNumbers(const report::Page& page) {
    std::vector<int> out;
    // "Notizzeile " is 11 characters long, so the number starts at index 11. The heading
    // "Notizen:" does not match the prefix and is left out.
    for (const report::TextItem& t : page.texts())
        if (t.text.starts_with("Notizzeile ")) out.push_back(std::stoi(t.text.substr(11)));
    return out;
}

// --- layout -------------------------------------------------------------------------------------

TEST_F(SheetTest, FirstPageOfAHouseholdContract) {
    const testdata::Contract& c = contractOf("Hausrat");
    // The discount is stored with a decimal point and cents on purpose: further down it has to
    // come out as "12,60", neither rounded nor with a point.
    change(c.number, {{"NACHLASS1", "12.60"}, {"KONTOPG", "privat"}});
    const report::Recorder rec = print(c);
    ASSERT_EQ(rec.pageCount(), 2);
    const report::Page& p = rec.page(1);

    // Title: line, risk number and risk text in fixed columns, Courier New 14 bold at the top.
    const report::TextItem& title = p.texts().front();
    // The title must be the first text drawn on the page. Its line name is padded to 21
    // characters, which in a fixed-width face keeps the columns behind it aligned whatever the
    // length of the name.
    EXPECT_TRUE(title.text.starts_with(rt::padR("Hausrat", 21))) << title.text;
    EXPECT_TRUE(title.text.ends_with("        "));
    EXPECT_EQ(title.font.face, "Courier New");
    EXPECT_EQ(title.font.pointSize, 14);
    EXPECT_TRUE(title.font.bold);
    EXPECT_EQ(title.y, 0);
    EXPECT_EQ(title.x, 0);

    const report::TextItem* mandate = startingWith(p, "Maklerauftrag: ");
    ASSERT_NE(mandate, nullptr);
    EXPECT_NE(mandate->text.find(" / Betreuer: "), std::string::npos);
    EXPECT_EQ(mandate->font.pointSize, 8);
    const report::TextItem* customer = startingWith(p, c.adressnr + " / Vertrag von ");
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(customer->font.face, "Arial");
    EXPECT_EQ(customer->font.pointSize, 10);
    EXPECT_GT(customer->y, mandate->y);

    // Labels at column 0, values at column 6 on their row.
    const report::TextItem* contract = find(p, "Vertrag:");
    ASSERT_NE(contract, nullptr);
    EXPECT_NEAR(cm(contract->x), 0, kTolerance);
    EXPECT_EQ(rt::trim(valueBeside(p, "Vertrag:")), c.state);
    EXPECT_EQ(rt::trim(valueBeside(p, "Gesellschaft:")), c.insurer);
    // Just the currency word stands at column 6. The amount is a text of its own, anchored at its
    // right edge, so it does not appear in this value.
    EXPECT_EQ(valueBeside(p, "Netto:"), "EUR");
    const report::TextItem* ende = find(p, "Ende:");
    ASSERT_NE(ende, nullptr);
    EXPECT_NEAR(cm(ende->x), 8.5, kTolerance);
    EXPECT_EQ(ende->y, find(p, "Beginn:")->y);
    // The discount with its cents and a decimal comma; every amount of the premium block
    // right-aligned at one edge behind its currency word, digit under digit.
    const report::TextItem* discount = startingWith(p, "Nachlaß: ");
    ASSERT_NE(discount, nullptr);
    EXPECT_EQ(valueBeside(p, discount->text), "EUR");
    constexpr double kAmountEdge = 6.0 + reports::SheetWriter::kAmountWidth;
    EXPECT_EQ(valueBeside(p, discount->text, kAmountEdge), "12,60");
    for (const char* label : {"Netto:", "Gebühr:", "Beitrag:", "Rückstand/per:"}) {
        const report::TextItem* l = find(p, label);
        ASSERT_NE(l, nullptr) << label;
        const report::TextItem* amount = nullptr;
        // Several texts share the row, the currency word among them, so the amount is picked by
        // its right alignment. Its anchor is then the edge where the digits end, equal for short
        // and long amounts.
        for (const report::TextItem& t : p.texts())
            if (t.y == l->y && t.align == report::TextAlign::Right) amount = &t;
        ASSERT_NE(amount, nullptr) << label;
        EXPECT_NEAR(cm(amount->anchorX), kAmountEdge, kTolerance) << label;
    }
    // An empty date prints nothing, never " .  ." (the household has no cover note).
    EXPECT_EQ(valueBeside(p, "Vorl. Deckungszusage erteilt am:"), "");
    EXPECT_NE(find(p, "Zahlweise/Art/vonKonto:"), nullptr);
    EXPECT_EQ(valueBeside(p, "Glasversicherung ?"), c.glass ? "individuell" : "Nein");
    EXPECT_TRUE(valueBeside(p, "Wohnfläche:").starts_with("qm "));
    // The household's second stage and the notes wait for page 2.
    EXPECT_EQ(find(p, "Notizen:"), nullptr);
    EXPECT_NE(find(rec.page(2), "Schäden Zahl/Art/Höhe:"), nullptr);
    EXPECT_EQ(find(rec.page(2), "Vertrag:"), nullptr);
    EXPECT_NE(find(rec.page(2), "Notizen:"), nullptr);

    // Footer half a row below the print area: dates left, print date right at 15.927.
    const report::TextItem* created = startingWith(p, "angelegt: ");
    ASSERT_NE(created, nullptr);
    EXPECT_NE(created->text.find(" geändert: "), std::string::npos);
    EXPECT_EQ(created->font.pointSize, 8);
    // The footer lies outside the print area by design, which is why the checks elsewhere that
    // texts stay inside the area leave out the footer texts.
    EXPECT_GT(created->y, p.setup().areaLength);
    const report::TextItem* printed = find(p, "Druck: 12. Dezember 2026");
    ASSERT_NE(printed, nullptr);
    EXPECT_EQ(printed->align, report::TextAlign::Right);
    EXPECT_NEAR(cm(printed->anchorX), 15.927, kTolerance);
    EXPECT_EQ(printed->y, created->y);
}

TEST_F(SheetTest, HeaderAndFooterOnEveryPageOfAThreeStageMotorContract) {
    const testdata::Contract& c = contractOf("Kraftfahrt");
    const report::Recorder rec = print(c);
    ASSERT_EQ(rec.pageCount(), 3);
    // Each of the three pages is checked for title, mandate, customer line and footer, since a
    // page that goes on with a later stage has no general block to tell whose contract it is.
    for (const report::Page& p : rec.pages()) {
        SCOPED_TRACE(p.number());
        EXPECT_TRUE(p.texts().front().text.starts_with("Kraftfahrt"));
        EXPECT_NE(startingWith(p, "Maklerauftrag: "), nullptr);
        EXPECT_NE(startingWith(p, c.adressnr + " / Vertrag von "), nullptr);
        EXPECT_NE(startingWith(p, "angelegt: "), nullptr);
        EXPECT_NE(find(p, "Druck: 12. Dezember 2026"), nullptr);
    }
    EXPECT_NE(find(rec.page(1), "Vertrag:"), nullptr);
    EXPECT_NE(find(rec.page(1), "PS:"), nullptr);
    EXPECT_NE(find(rec.page(2), "Hubraum:"), nullptr);
    EXPECT_EQ(find(rec.page(2), "Vertrag:"), nullptr);
    EXPECT_EQ(valueBeside(rec.page(2), "Insassenunfall:"), "keine");
    EXPECT_NE(find(rec.page(3), "Art Sonderzubehör/Wert:"), nullptr);
    // The three pieces of special equipment, each with its value at column 10.
    int equipment = 0;
    // Counts by column and currency word rather than by label, as the three rows have different
    // descriptions. The values at column 6 fail the column test and are not counted.
    for (const report::TextItem& t : rec.page(3).texts())
        if (std::abs(cm(t.anchorX) - 10.0) < kTolerance && t.text.starts_with("EUR ")) ++equipment;
    EXPECT_EQ(equipment, 3);
    EXPECT_NE(find(rec.page(3), "Notizen:"), nullptr);
}

// --- notes, lists and positioning ---------------------------------------------------------------

TEST_F(SheetTest, LongNotesContinueOnFurtherPagesWithTheirHeading) {
    const testdata::Contract& c = contractOf("Haftpflicht");
    // A liability contract with short notes fits on one page, so the further pages here come from
    // the 150 lines alone. That is why the first page is expected to hold some of them too.
    change(c.number, {{"NOTIZEN", manyLines(150)}});
    const report::Recorder rec = print(c);
    ASSERT_GE(rec.pageCount(), 3);
    std::vector<int> all;
    for (const report::Page& p : rec.pages()) {
        SCOPED_TRACE(p.number());
        const std::vector<int> lines = noteNumbers(p);
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(find(p, "Notizen:"), nullptr);
        // Lines at column 6, inside the print area.
        for (const report::TextItem& t : p.texts()) {
            if (!t.text.starts_with("Notizzeile")) continue;
            EXPECT_NEAR(cm(t.x), 6.0, kTolerance);
            // The lower edge of the line is checked, not just its top: a line that begins inside
            // the area but runs over its end counts as an error.
            EXPECT_LE(t.y + t.height, p.setup().areaLength) << t.text;
        }
        all.insert(all.end(), lines.begin(), lines.end());
    }
    std::vector<int> expected(150);
    for (int i = 0; i < 150; ++i) expected[std::size_t(i)] = i + 1;
    // The numbers gathered over the pages must be exactly 1 to 150 in order, so a line lost,
    // printed twice or swapped at a page break shows up here.
    EXPECT_EQ(all, expected);
    // The general block only on the contract's first page.
    EXPECT_NE(find(rec.page(1), "Vertrag:"), nullptr);
    EXPECT_EQ(find(rec.page(2), "Vertrag:"), nullptr);
}

TEST_F(SheetTest, APageReachedByNumberIsThatPageOfAFullRun) {
    const testdata::Contract& c = contractOf("Kraftfahrt");
    change(c.number, {{"NOTIZEN", manyLines(120)}});
    const report::Recorder full = print(c);
    ASSERT_GE(full.pageCount(), 4);
    // The last page, the second and the fourth are reached in turn, out of order, with a new sheet
    // each time. To arrive at a page the sheet has to work through the ones before it without
    // drawing, and its breaks must fall where they do when drawing.
    for (long page : {long(full.pageCount()), 2L, 4L}) {
        SCOPED_TRACE(page);
        // The sheet starts from the record the contract server stands on, so the server is
        // positioned before the sheet is built.
        position(c);
        RPTVERTRAG sheet(address_, contractServer_, c.adressnr, false);
        sheet.setProgramFolder(folder_);
        FromPage jump(sheet, page);
        // The device is given the wrapper as its callbacks, not the sheet. The wrapper then steers
        // the start and the end of the run while the sheet does the drawing.
        fw::RPPRINTER device(nullptr, jump);
        RPTVERTRAG::setUp(device);
        report::Recorder rec;
        ASSERT_TRUE(device.run(rec, report::OutputKind::Preview));
        EXPECT_EQ(jump.reached, page);
        ASSERT_EQ(rec.pageCount(), 1);
        // The recorder counts the pages it received, so the single page drawn is its page 1 even
        // when it is page 4 of the sheet.
        expectSamePage(rec.page(1), full.page(int(page)));
        // Afterwards the contract server stands where it stood.
        EXPECT_EQ(contractServer_.fieldGet("V_NR").asNumber(), c.number);
    }
    // A page beyond the last is not reached.
    position(c);
    RPTVERTRAG sheet(address_, contractServer_, c.adressnr, false);
    sheet.setProgramFolder(folder_);
    FromPage beyond(sheet, full.pageCount() + 2);
    fw::RPPRINTER device(nullptr, beyond);
    RPTVERTRAG::setUp(device);
    report::Recorder rec;
    device.run(rec, report::OutputKind::Preview);
    // Asked for two pages too many, the sheet answers with the last page it has. That differs from
    // the page wanted, so the wrapper refuses and nothing is recorded.
    EXPECT_EQ(beyond.reached, full.pageCount());
    EXPECT_EQ(rec.pageCount(), 0);
}

TEST_F(SheetTest, ARestartClearsEveryStateOfTheRunBefore) {
    // Regression: a run that stopped inside the notes left the next run printing notes only.
    const testdata::Contract& c = contractOf("Unfall");
    change(c.number, {{"NOTIZEN", manyLines(90)}});
    const report::Recorder fresh = print(c);
    position(c);
    // The same sheet object serves the stopped run and both full runs. A new one for each run
    // would start clean and could not show state left behind.
    RPTVERTRAG sheet(address_, contractServer_, c.adressnr, false);
    sheet.setProgramFolder(folder_);
    {
        // Draws page 3 and stops there, with the notes not yet finished. The inner block ends the
        // wrapper and its device before the sheet is handed to the next device.
        FromPage stop(sheet, 3);
        fw::RPPRINTER device(nullptr, stop);
        RPTVERTRAG::setUp(device);
        report::Recorder partial;
        device.run(partial, report::OutputKind::Preview);
    }
    // The first round follows a run that was cut off, the second one that ran to its end. Both
    // must give the same pages as a sheet that was never used.
    for (int run = 0; run < 2; ++run) {
        fw::RPPRINTER device(nullptr, sheet);
        RPTVERTRAG::setUp(device);
        report::Recorder again;
        ASSERT_TRUE(device.run(again, report::OutputKind::Preview));
        ASSERT_EQ(again.pageCount(), fresh.pageCount());
        for (int i = 1; i <= fresh.pageCount(); ++i) expectSamePage(again.page(i), fresh.page(i));
    }
}

TEST_F(SheetTest, AMachineListLongerThanThePageContinuesWithItsHeader) {
    const testdata::Contract& c = contractOf("technische Vers.");
    // Adds 38 machines, positions 3 to 40, to the two the contract already has. MSATZ is the
    // contract number times 100 plus the position, so the values stay distinct as long as
    // positions are below 100.
    for (int k = 3; k <= 40; ++k)
        add("VTMV.dbf", {{"V_NR", std::to_string(c.number)},
                         {"MSATZ", std::to_string(c.number * 100 + k)},
                         {"MPOSIT", std::to_string(k)},
                         {"MART", "Maschine " + std::to_string(k)},
                         {"MNTOJP", "10"}});
    const report::Recorder rec = print(c);
    ASSERT_GE(rec.pageCount(), 3);
    EXPECT_EQ(find(rec.page(1), "Maschinenübersicht:"), nullptr);
    EXPECT_NE(find(rec.page(2), "Maschinenübersicht:"), nullptr);
    int machines = 0;
    for (int i = 2; i <= rec.pageCount(); ++i) {
        const report::Page& p = rec.page(i);
        SCOPED_TRACE(i);
        EXPECT_NE(find(p, "Maschinen-Art/Bezeichnung"), nullptr);
        for (const report::TextItem& t : p.texts()) {
            const std::string text = rt::trim(t.text);
            // The two machines of the test data have names of their own, while the added ones are
            // recognised by their prefix. The column heading "Maschinen-Art/Bezeichnung" does not
            // match it, as "Maschine" is followed there by "n" and not by a blank.
            if (text.starts_with("Maschine ") || text == "Drehmaschine" || text == "Kompressor")
                ++machines;
            // The footer's dates and print date stand below the print area, so they are left out
            // of the limit that applies to the other texts.
            if (!t.text.starts_with("angelegt") && !t.text.starts_with("Druck")) {
                EXPECT_LE(t.y + t.height, p.setup().areaLength) << t.text;
            }
        }
        for (const report::LineItem& l : p.lines()) EXPECT_LE(l.y1, p.setup().areaLength);
    }
    // 2 + 38 machines: a row lost at a page break gives fewer and a row repeated on the next page
    // gives more.
    EXPECT_EQ(machines, 40);
    const report::Page& last = rec.page(rec.pageCount());
    EXPECT_NE(find(last, "Summen:"), nullptr);
    EXPECT_NE(find(last, "Notizen:"), nullptr);
}

// The sums under the glass panes and the machines hold whatever their rows add up to, beyond
// the width of a single row's value: whole, never cut or turned into marks.
TEST_F(SheetTest, SumsOfPanesAndMachinesAreNeverCut) {
    const testdata::Contract& glass = contractOf("Glas");
    // Covered by pane area: the panes are listed with their sum.
    {
        dbf::DbServer cover;
        ASSERT_TRUE(cover.open(file("VGlas.dbf")));
        bool found = false;
        for (cover.goTop(); !cover.eof(); cover.skip(1)) {
            if (cover.fieldGet("V_NR").asNumber() != glass.number) continue;
            // The record has to be locked before it is changed, as in a table shared with other
            // users, and commit writes the change out.
            ASSERT_TRUE(cover.rlock());
            cover.fieldPut("BERECHNUNG", rt::Value("qm Scheibenfläche"));
            ASSERT_TRUE(cover.commit());
            found = true;
        }
        cover.close();
        // If the contract has no cover row to change, one is added. Either way the glass contract
        // ends up covered by pane area, without which the panes and their sum are not listed.
        if (!found)
            add("VGlas.dbf",
                {{"V_NR", std::to_string(glass.number)}, {"BERECHNUNG", "qm Scheibenfläche"}});
    }
    const testdata::Contract& machines = contractOf("technische Vers.");
    // Two rows with large values are enough to make a sum wider than either: 9,999,999.99 twice
    // gives 19,999,999.98, and 999,999,999.99 twice gives 1,999,999,999.98. The machines take
    // positions 51 and 52, clear of the low ones.
    for (int k = 1; k <= 2; ++k) {
        add("VGlasP.dbf", {{"V_NR", std::to_string(glass.number)},
                           {"GPOSIT", std::to_string(k)},
                           {"PNETTO", "9999999.99"}});
        add("VTMV.dbf", {{"V_NR", std::to_string(machines.number)},
                         {"MSATZ", std::to_string(machines.number * 100 + 50 + k)},
                         {"MPOSIT", std::to_string(50 + k)},
                         {"MVSUNEU", "999999999.99"},
                         {"MNTOJP", "9999999.99"}});
    }
    const struct {
        const testdata::Contract& contract;
        std::vector<std::string> sums;
    } cases[] = {{glass, {"19.999.999,98"}}, {machines, {"1.999.999.999,98", "19.999.999,98"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contract.line);
        const report::Recorder rec = print(c.contract);
        std::vector<std::string> shown;
        for (int i = 1; i <= rec.pageCount(); ++i)
            for (const report::TextItem& t : rec.page(i).texts())
                for (const std::string& sum : c.sums)
                    if (rt::trim(t.text).starts_with(sum.substr(0, 2)) &&
                        rt::trim(t.text).size() == sum.size())
                        shown.push_back(rt::trim(t.text));
        for (const std::string& sum : c.sums)
            EXPECT_NE(std::find(shown.begin(), shown.end(), sum), shown.end()) << sum;
    }
}

TEST_F(SheetTest, APageOnWhichNothingFitsEndsTheJobWithAMessage) {
    const testdata::Contract& c = contractOf("Haftpflicht");
    gui::test::ModalScript script;
    // The message box is modal, so its answer has to be arranged before printing starts; otherwise
    // the run would stand waiting for it.
    script.expectBox(gui::BoxAnswer::Ok, "kein Platz");
    // A top margin of 27.0 leaves too little height for the body. The job has to stop after the
    // one page with a message instead of feeding page after page on which nothing can be placed.
    const report::Recorder rec = print(c, false, [](fw::RPPRINTER& d) { d.TOPMARGIN(27.0); });
    EXPECT_EQ(rec.pageCount(), 1);
}

// --- contracts of a customer, currency, detail rows
// -----------------------------------------------

TEST_F(SheetTest, AllContractsOfTheCustomerEachWithItsOwnCurrencyWord) {
    const std::vector<testdata::Contract> own =
        testdata::contractsOf(contracts_.front().customer, {.contracts = 30, .customers = 6});
    ASSERT_GE(own.size(), 3u);
    // Alternate the currencies; the third contract has none and takes the national one.
    change(own[0].number, {{"WAEHRUNG", "EUR"}, {"NETTO", "100"}});
    // Stored as "DEM" but printed as "DM", so the word on the sheet is not simply the stored code.
    change(own[1].number, {{"WAEHRUNG", "DEM"}, {"NETTO", "100"}});
    change(own[2].number, {{"WAEHRUNG", ""}, {"NETTO", "100"}});
    position(own[0]);
    // A run over the customer's contracts is started from the first one in key order, which need
    // not be own[0]. Its number is kept to check that the server returns to it.
    contractServer_.seek(rt::Value(own[0].adressnr));  // the customer's first contract
    const double first = contractServer_.fieldGet("V_NR").asNumber();
    RPTVERTRAG sheet(address_, contractServer_, own[0].adressnr, true);
    sheet.setProgramFolder(folder_);
    // ATS is not given to any of the three changed contracts, so the word can come just from the
    // fallback for the empty currency of own[2].
    sheet.setNationalCurrency("ATS");
    fw::RPPRINTER device(nullptr, sheet);
    RPTVERTRAG::setUp(device);
    report::Recorder rec;
    ASSERT_TRUE(device.run(rec, report::OutputKind::Preview));
    // Every contract of the customer, each from a page of its own, the server back afterwards.
    int contracts = 0;
    std::map<int, std::string> words;
    for (const report::Page& p : rec.pages()) {
        // The general block stands on a contract's first page alone, so this skips continuation
        // pages and counts each contract once.
        if (find(p, "Vertrag:") == nullptr) continue;
        ++contracts;
        const std::string net = valueBeside(p, "Netto:");
        // Takes the value up to its first blank; without a blank, find gives npos and the whole
        // text is kept. Both "EUR" and "EUR 100,00" give "EUR".
        words[int(contracts)] = net.substr(0, net.find(' '));
    }
    EXPECT_EQ(contracts, int(own.size()));
    EXPECT_EQ(contractServer_.fieldGet("V_NR").asNumber(), first);
    int eur = 0, dm = 0, ats = 0;
    for (const auto& [n, w] : words) {
        eur += w == "EUR";
        dm += w == "DM";
        ats += w == "ATS";
    }
    // The customer's remaining contracts keep the currency of the test data, hence a lower bound
    // for EUR. DM and ATS stem from one contract each and must appear exactly once.
    EXPECT_GE(eur, 1);
    EXPECT_EQ(dm, 1);
    EXPECT_EQ(ats, 1);
}

TEST_F(SheetTest, TheDetailRowIsFoundBehindAHundredRowsOfTheCustomer) {
    const testdata::Contract& c = contractOf("Haftpflicht");
    // The foreign rows agree with the contract's own row in customer number and name and differ by
    // contract number alone, 9000 to 9119. The own row is added last, so a search that gives up
    // after a fixed number of rows or takes the first one for the customer fails.
    for (int k = 0; k < 120; ++k)
        add("VPHV.dbf", {{"ADRESSNR", c.adressnr},
                         {"NNAME", c.nname},
                         {"V_NR", std::to_string(9000 + k)},
                         {"VORGES", "Fremder Vertrag"}});
    add("VPHV.dbf", {{"ADRESSNR", c.adressnr},
                     {"NNAME", c.nname},
                     {"V_NR", std::to_string(c.number)},
                     {"VORGES", "Eigener Vertrag"}});
    const report::Recorder rec = print(c);
    EXPECT_TRUE(containsText(rec, "Eigener Vertrag"));
    EXPECT_FALSE(containsText(rec, "Fremder Vertrag"));
}

TEST_F(SheetTest, AContractWithoutDetailRowPrintsBlanksNeverAnotherContractsData) {
    const testdata::Contract& c = contractOf("Haftpflicht");
    // This row has the right customer but a contract number that is not printed. Its flag is set
    // to T, so taking it by mistake would turn the "Nein" expected below into "Ja".
    add("VPHV.dbf", {{"ADRESSNR", c.adressnr},
                     {"NNAME", c.nname},
                     {"V_NR", "9999"},
                     {"VORGES", "Fremder Vertrag"},
                     {"FREMDHUND", "T"}});
    const report::Recorder rec = print(c);
    EXPECT_FALSE(containsText(rec, "Fremder Vertrag"));
    const report::Page& p = rec.page(1);
    EXPECT_EQ(valueBeside(p, "Hüten fremder Hunde ?"), "Nein");
    EXPECT_EQ(rt::trim(valueBeside(p, "Vorversicherung Ges.:")), "");
    // A missing detail row must not cut the sheet short: the sections behind it are still printed.
    EXPECT_NE(find(p, "Notizen:"), nullptr);
}

TEST_F(SheetTest, SixFurtherPlacesOfTheContractFollowItsOwn) {
    const testdata::Contract& c = contractOf("Ausstellung");
    // The contract must start without further places, or the ones already there would use up some
    // of the six and shift the expected list.
    ASSERT_EQ(c.places, 0);
    // Seven places are added and six are expected, so "Ort 7" has to be left out. The stored names
    // begin with two blanks, which must be gone on the sheet for the prefix "Ort " to match.
    for (int k = 1; k <= 7; ++k)
        add("Vertrago.dbf", {{"ADRESSNR", c.adressnr},
                             {"V_NR", std::to_string(c.number)},
                             {"ORT_S_FZKZ", "  Ort " + std::to_string(k)}});
    // A place of another contract of the customer is not one of them.
    add("Vertrago.dbf", {{"ADRESSNR", c.adressnr}, {"V_NR", "9999"}, {"ORT_S_FZKZ", "Fremd"}});
    // The page is copied into a value because the recorder returned by print is a temporary that
    // is gone at the end of this statement; a reference into it would dangle.
    const report::Page page = print(c).page(1);
    std::vector<std::string> places;
    for (const report::TextItem& t : page.texts())
        if (t.text.starts_with("Ort ")) places.push_back(t.text);
    EXPECT_EQ(places,
              (std::vector<std::string>{"Ort 1", "Ort 2", "Ort 3", "Ort 4", "Ort 5", "Ort 6"}));
    EXPECT_EQ(find(page, "Fremd"), nullptr);
}

// Each line's section: its rows, a value from the contract's detail row, and its pages.
TEST_F(SheetTest, EveryLinePrintsItsSection) {
    // One row per line of insurance. An empty value checks the label alone, since an empty string
    // is found in whatever text is beside it; Transport uses "Vertrag:" this way because it is
    // checked for its general block and page count.
    struct Case {
        const char* line;
        const char* table;  // nullptr: the test data's detail rows
        Row detail;
        const char* label;
        const char* value;  // a part of the value printed beside the label
        int pages;
    };
    const Case cases[] = {
        {"Hausrat", nullptr, {}, "Versicherungssumme:", "EUR", 2},
        {"Kraftfahrt", nullptr, {}, "Hersteller:", "Wolfsberg", 3},
        {"Glas", nullptr, {}, "Art:", "Innen- und Außenverglasung", 2},
        {"technische Vers.", nullptr, {}, "Selbstbeteiligung:", "EUR", 2},
        {"Haftpflicht",
         "VPHV.dbf",
         {{"DECKSUMME", "3 Mio"}},
         "pauschale Deckungssumme:",
         "EUR 3 Mio",
         1},
        {"Leben", "VLV.dbf", {{"BEZUG", "Ehefrau"}}, "Bezugsberechtigung:", "Ehefrau", 1},
        {"Rente-privat", "VLV.dbf", {{"VERZICHT", "T"}}, "Verzicht a.Kapitalisierung:", "Ja", 1},
        {"Kranken-PKV", "VKranken.dbf", {{"TGKARR1", "42"}}, "Karenz:", "Tage: ", 2},
        {"Berufsunfähigkeit",
         "VBUSelb.dbf",
         {{"VDAUER", "5"}},
         "Versicherungsdauer in Jahren:",
         "5",
         1},
        {"Bausparen", "VBausp.dbf", {{"OPTION", "T"}}, "Optionstarif ?", "Ja", 1},
        {"Fonds", "VFonds.dbf", {{"ANLAGEFORM", "Aktienfonds"}}, "Anlageform:", "Aktienfonds", 1},
        {"Rente-gesetzlich", "VRenteg.dbf", {{"MLJ", "65"}}, "Ehefrau:", "", 1},
        {"Rechtsschutz", "VRS.dbf", {{"UNBEGRENZT", "T"}}, "Deckungssumme:", "Unbegrenzt", 1},
        {"Unfall", "VUnfall.dbf", {{"GEFAHREN", "A"}}, "Gefahrengruppe:", "A", 2},
        {"Wohngebäude", "VWohn.dbf", {{"DACH", "Reet"}}, "Dacheindeckung:", "Reet", 2},
        {"Transport", nullptr, {}, "Vertrag:", "", 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        const testdata::Contract& c = contractOf(k.line);
        if (k.table != nullptr) {
            // The row is copied before the key fields are added, as the table of cases is
            // constant. Customer number, name and contract number together tie the detail to the
            // contract printed.
            Row row = k.detail;
            row["ADRESSNR"] = c.adressnr;
            row["NNAME"] = c.nname;
            row["V_NR"] = std::to_string(c.number);
            add(k.table, row);
        }
        const report::Recorder rec = print(c);
        EXPECT_EQ(rec.pageCount(), k.pages);
        bool found = false;
        for (const report::Page& p : rec.pages()) {
            if (find(p, k.label) == nullptr) continue;
            found = true;
            // Values stand at column 6 or, in sections with a second column of figures, at column
            // 14. Joining both lets one table row serve either layout, and valueBeside adds an
            // empty string for a column with nothing in it.
            const std::string value = valueBeside(p, k.label, 6.0) + valueBeside(p, k.label, 14.0);
            EXPECT_NE(value.find(k.value), std::string::npos) << k.label << ": " << value;
        }
        // The loop above skips pages without the label, so a label missing throughout would go
        // unnoticed without this check.
        EXPECT_TRUE(found) << k.label;
        EXPECT_TRUE(hasText(rec, "Notizen:"));
        address_.close();
        contractServer_.close();
    }
}

// --- texts of the frame
// ---------------------------------------------------------------------------

TEST(SheetTexts, BrokerMandateCustomerLineAndNoteLines) {
    EXPECT_EQ(reports::MAKLERAUFTRAGTEXT("privat gew.int."), "privat gewerblich international");
    EXPECT_EQ(reports::MAKLERAUFTRAGTEXT("Honorarvereinb."), "Honorarvereinbarung");
    // A mandate that is not known gives an empty text and not the stored abbreviation.
    EXPECT_EQ(reports::MAKLERAUFTRAGTEXT("unbekannt"), "");

    const std::string word45(45, 'x');
    struct Case {
        std::string notes;
        std::vector<std::string> lines;
    };
    // The wrap at 45 characters: 44 letters, a blank and "bb" break at the blank, which is
    // dropped, while a word of 47 is cut hard after 45. The umlaut case has a first line of
    // exactly 45 characters but 48 bytes in UTF-8, so counting bytes would break it too early.
    const Case cases[] = {
        {"", {}},
        {"kurz", {"kurz"}},
        {"eins\r\nzwei\ndrei", {"eins", "zwei", "drei"}},
        {std::string(44, 'a') + " bb", {std::string(44, 'a'), "bb"}},
        {word45 + "yy", {word45, "yy"}},
        {"Äußerst lange Notiz über die Glasversicherung des Kunden mit Zusatz",
         {"Äußerst lange Notiz über die Glasversicherung", "des Kunden mit Zusatz"}},
    };
    for (const Case& c : cases) EXPECT_EQ(reports::memoLines(c.notes, 45), c.lines) << c.notes;
}

// --- real output
// ------------------------------------------------------------------------------------

TEST_F(SheetTest, APdfOfTheSheetReadsBackAndRendersItsFirstPage) {
    const testdata::Contract& c = contractOf("Kraftfahrt");
    // The amounts are chosen for the formats checked below: whole numbers that need two decimals
    // added, a zero, and 1148.85, which needs both the thousands point and the decimal comma.
    change(c.number, {{"NOTIZEN", "Fahrzeug mit Anhängerkupplung."},
                      {"BEITRAG", "500"},
                      {"NACHLASS1", "80"},
                      {"ZUSCHLAG2", "0"},
                      {"NETTO", "1148.85"}});
    position(c);
    // The firm's data has to be in the program folder before the export, as the sender line is
    // among the texts looked for in the PDF.
    rpttest::writeFirm(folder_);
    RPTVERTRAG sheet(address_, contractServer_, c.adressnr, false);
    sheet.setProgramFolder(folder_);
    const std::string pdf = file("datenblatt.pdf");
    std::string error;
    ASSERT_TRUE(sheet.exportPdf(pdf, &error)) << error;
    const std::string text = reporttest::pdfText(pdf);
    EXPECT_EQ(reporttest::pdfPageCount(text), 3);
    for (const char* part :
         {"Kraftfahrt", "Vertrag:", "Deckungskarte Nr.:", "Hubraum:", "Art Sonderzubehör/Wert:",
          "Fahrzeug mit Anhängerkupplung.", "Druck: 12. Dezember 2026", rpttest::kFirmSender})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    // Amounts with two decimals and a decimal comma, never a decimal point.
    for (const char* amount : {"EUR +500,00", "EUR +80,00", "EUR +0,00", "EUR +1\\.148,85"})
        EXPECT_TRUE(std::regex_search(text, std::regex(amount))) << amount << "\n" << text;
    // Finds an amount that ends without a decimal comma, such as "EUR 500" or "EUR 500.00". "EUR
    // 1.148,85" does not match, because a comma follows the digits where a blank or the end is
    // required.
    EXPECT_FALSE(std::regex_search(text, std::regex("EUR +-?[0-9]+(\\.[0-9]+)?( |$)")));
    // Finds a point followed by exactly two digits at the end of a number, as in "1148.85". A
    // thousands point has three digits behind it and a date such as 12.12.2026 has a further point
    // or four digits, so neither matches.
    EXPECT_FALSE(std::regex_search(text, std::regex("[0-9]\\.[0-9]{2}( |$)"))) << text;

    EXPECT_TRUE(testsupport::screenshotOfPdf(pdf, "data_sheet", 80));
}

}  // namespace

// --- the jobs the constructor starts
// --------------------------------------------------------------

namespace {

TEST_F(SheetTest, TheRegisteredSheetPreviewsInTheModalDialogOrInItsOwnChildWindow) {
    // The classes have to be registered first, since runDialog finds the sheet by its name.
    reports::registerReportClasses();
    const testdata::Contract& c = contractOf("Hausrat");
    {
        int pages = 0;
        gui::test::ModalScript script;
        // The handler runs while the preview is open. It reads the page count and then closes the
        // window, without which the modal call below would not return.
        script.expectDialog("RPPRINTPREVIEW", [&](gui::DialogWindow& w) {
            pages = static_cast<report::PreviewDialog&>(w).pane().pageCount();
            w.close();
        });
        EXPECT_EQ(
            shell::runDialog("RPTVERTRAG", nullptr,
                             {rt::Value(2.0), rt::Value(c.adressnr), rt::Value(double(c.number)),
                              rt::Value(false), rt::Value(false)}),
            2);
        EXPECT_EQ(pages, 2);
    }
    {
        // Preview as a child window: the data sheet's own window at the top left, asked for
        // 380 x 510 (the preview's button bar keeps it wider).
        bool ownClass = false;
        // Starts at a position that cannot pass: the window is expected at 0, 0, so a default of
        // zero would hide a handler that was never called.
        gui::Point origin{-1, -1};
        gui::Size size;
        int pages = 0;
        // Takes over the child windows while it is in scope. The handler copies what the test
        // needs and then destroys the window, so the values are checked after the window is gone.
        report::ScopedChildPreviewRunner runner([&](report::PreviewChildWindow& w) {
            // The cast gives null for a preview window of another class, so this tells the data
            // sheet's own window from the general one.
            ownClass = dynamic_cast<reports::MY_RPPRINTPREVIEWMDI*>(&w) != nullptr;
            origin = w.origin();
            size = w.size();
            pages = w.pane().pageCount();
            w.destroy();
        });
        // The arguments match the modal call except for the last, which is true here and selects
        // the child window.
        shell::runDialog("RPTVERTRAG", nullptr,
                         {rt::Value(2.0), rt::Value(c.adressnr), rt::Value(double(c.number)),
                          rt::Value(false), rt::Value(true)});
        EXPECT_TRUE(ownClass);
        EXPECT_EQ(origin, (gui::Point{0, 0}));
        EXPECT_GE(size.width, 380);
        EXPECT_NEAR(size.height, 510, 8);
        EXPECT_EQ(pages, 2);
    }
    // Any other mode does nothing (no dialog may appear).
    gui::test::ModalScript none;
    // Mode 0.0 with the last two arguments left out. The script has no dialog or box arranged, so
    // one that appeared would be unexpected.
    shell::runDialog("RPTVERTRAG", nullptr,
                     {rt::Value(0.0), rt::Value(c.adressnr), rt::Value(double(c.number))});
}

}  // namespace
