// The cover order: the dialog that keeps the text blocks per kind of risk and starts the letter,
// and the letter itself through the recorder: its head, the line sections and the three motor
// pages, text blocks that run over pages, the closing block that stands whole on one page,
// every text inside the print area, and the register entry for each real printing (twice from
// one preview), none for the preview.

#include <QImage>
#include <QPrinter>

#include <gtest/gtest.h>

#include "main/contracts/dlgdeckungsauftrag.h"
#include "main/protocols/protocolclasses.h"
#include "main/reports/coverorderregistration.h"
#include "main/reports/rptdeckungsauftrag.h"
#include "main/shell/serviceregistry.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/radiobutton.h"
#include "platform/report/previewwindow.h"
#include "platform/runtime/strings.h"
#include "tests/main/reports/recordtest.h"

namespace {

using report::OutputKind;
using reports::RPTDECKUNGSAUFTRAG;

// The closing block from its first line to its last (the firm's name stands in it too, and on
// the first page in the letterhead).
const std::vector<std::string> kClosing{"Bitte bestätigen Sie uns die Deckung vorab per Fax",
                                        "Mit freundlichen Grüßen", "EMail: "};

// The tests call standOn() and blocks() before letter(), because the letter is built over
// contract_, blocks_ and customer_ and starts from the rows they stand on. The servers are members
// of the fixture, so they stay open for as long as a test records its order, even several times.
class CoverOrder : public recordtest::RecordTest {
protected:
    // The base fixture is set up first, since first() searches its contracts_.
    void SetUp() override {
        RecordTest::SetUp();
        household_ = first("Hausrat");
        motor_ = first("Kraftfahrt");
    }
    // Takes the first contract of the line that names an insurer and has a detail; contracts
    // lacking either are passed over, since the tests compare the insurer and look for the
    // section's data.
    testdata::Contract first(const std::string& line) {
        for (const testdata::Contract& c : contracts_)
            if (c.line == line && !c.insurer.empty() && c.detail) return c;
        // A non-fatal failure: SetUp goes on with an empty contract, and the test that uses it
        // then fails at its own checks as well.
        ADD_FAILURE() << line;
        return {};
    }
    // The servers the letter reads: the contract, its text-block row, its customer.
    void standOn(const testdata::Contract& c, const recordtest::Fields& changes = {}) {
        // Closing first lets a test call this again and again on the same members, as
        // EachLineShowsItsSection does for each of its lines.
        contract_.close();
        open(contract_, "Vertrag.dbf");
        // The table is opened without an index, so the contract is looked for row by row. It is
        // found by its number and not by its line, so a later call still finds it after VERSSPARTE
        // was changed.
        for (; !contract_.eof(); contract_.skip())
            if (contract_.fieldGet("V_NR").asNumber() == c.number) break;
        // In a helper an ASSERT leaves just the helper; the calling test goes on.
        ASSERT_FALSE(contract_.eof());
        // Written only once the right row is found, and into the test's table itself: a change is
        // still there when the next call opens the table.
        if (!changes.empty()) put(contract_, changes);
        customer_.close();
        open(customer_, "Adressen.dbf", {"Adressnr.ntx"});
        // Adressnr.ntx is the order in force here, so the seek takes the address number of the
        // contract and leaves the server on its customer.
        ASSERT_TRUE(customer_.seek(rt::Value(c.adressnr)));
    }
    // Each call appends a new row. The texts fill TEXT1, TEXT2 and so on by their place: for {"a",
    // "", "c"} TEXT1 is "a", TEXT2 is empty and TEXT3 is "c". Fields beyond the last text are not
    // named, and an empty list gives a row with SPARTE alone.
    void blocks(const std::vector<std::string>& texts) {
        blocks_.close();
        open(blocks_, "PDeckA.dbf");
        recordtest::Fields f{{"SPARTE", rt::Value(std::string("Sach"))}};
        for (std::size_t i = 0; i < texts.size(); ++i)
            f["TEXT" + std::to_string(i + 1)] = rt::Value(texts[i]);
        // The row number is kept so that the server can be set on this row, whatever rows earlier
        // calls have added.
        blocksRow_ = append(blocks_, f);
        blocks_.goTo(blocksRow_);
    }
    // Place i in ticked belongs to field TEXT(i+1) of the block row: {true, true, true, false}
    // leaves out TEXT4. The order works on the fixture's servers, so a test must not call
    // standOn() or blocks() between building an order and recording it.
    RPTDECKUNGSAUFTRAG letter(std::array<bool, 4> ticked, bool toHolder = true) {
        RPTDECKUNGSAUFTRAG::Choice choice;
        choice.blocks = ticked;
        choice.toPolicyholder = toHolder;
        return RPTDECKUNGSAUFTRAG(contract_, blocks_, customer_, choice);
    }
    // Adds each text's size to its position and compares the far edge with the print area of its
    // own page. The checks are non-fatal and name the text, so one run shows every text that
    // sticks out.
    static void expectInsidePrintArea(const report::Recorder& rec) {
        for (const report::Page& page : rec.pages())
            for (const report::TextItem& t : page.texts()) {
                EXPECT_LE(t.y + t.height, page.setup().areaLength) << t.text;
                EXPECT_LE(t.x + t.width, page.setup().areaWidth) << t.text;
            }
    }
    // The page (from 1) that holds the text, 0 for none; fails when it is on several.
    static int pageOf(const report::Recorder& rec, const std::string& text, bool part = false) {
        // Goes through all pages even after a hit. At the first hit found is still 0; at a second
        // one it holds the earlier page, the check fails, and the later page is returned.
        int found = 0;
        for (int p = 1; p <= rec.pageCount(); ++p)
            if ((part ? rec.page(p).findTextContaining(text) : rec.page(p).findText(text)) !=
                nullptr) {
                EXPECT_EQ(found, 0) << text << " twice";
                found = p;
            }
        return found;
    }

    testdata::Contract household_;
    testdata::Contract motor_;
    dbf::DbServer contract_;
    dbf::DbServer customer_;
    dbf::DbServer blocks_;
    // The block row appended last.
    std::uint32_t blocksRow_ = 0;
};

TEST_F(CoverOrder, AHouseholdOrderOnOnePageRegisteredOncePerPrinting) {
    // The currency is written into the contract so that the checks for " DM / " and against "EUR"
    // below do not hang on what the test data happen to carry.
    standOn(household_, {{"WAEHRUNG", rt::Value(std::string("DEM"))}});
    // The second text is empty though its box is ticked below, and the fourth is filled though its
    // box is not: both ways in which a block can stay out of the letter.
    blocks({"Risikobeschreibung: Einfamilienhaus", "", "Berechnungsgrundlage: 80 qm",
            "Vorversicherung: keine"});
    // The false at the end clears toPolicyholder, which the other letters leave set.
    RPTDECKUNGSAUFTRAG order = letter({true, true, true, false}, false);
    const auto preview = record(order, RPTDECKUNGSAUFTRAG::frame(), OutputKind::Preview);
    // Head, household data, blocks and closing take more than one page: the closing block
    // goes on to the second page, after the continuation heading.
    ASSERT_EQ(preview->pageCount(), 2);
    // Looked at before the first printing, so a row found here could come from the preview alone.
    EXPECT_TRUE(registerRows().empty());
    const report::Page& page = preview->page(1);
    const report::TextItem& subject = recordtest::item(page, "Deckungsauftrag");
    EXPECT_TRUE(subject.font.bold);
    EXPECT_EQ(subject.font.pointSize, 11);
    EXPECT_EQ(pageOf(*preview, "Wohnfläche:"), 1);
    EXPECT_GT(pageOf(*preview, "Risikobeschreibung: Einfamilienhaus"), 0);
    EXPECT_GT(pageOf(*preview, "Berechnungsgrundlage: 80 qm"), 0);
    EXPECT_EQ(pageOf(*preview, "Vorversicherung: keine"), 0);  // not ticked
    // The bicycles' value is in the contract's currency.
    const std::string all = recordtest::textOf(*preview);
    EXPECT_NE(all.find(" DM / "), std::string::npos);
    EXPECT_EQ(all.find("EUR"), std::string::npos);
    EXPECT_EQ(pageOf(*preview, "Senden Sie diesen bitte direkt an uns. Vielen Dank."), 2);
    // Looked for as part of a text, since other words may follow these in the same text item.
    // pageOf() also fails if one of them stands on both pages.
    for (const std::string& text : kClosing) EXPECT_EQ(pageOf(*preview, text, true), 2) << text;
    // The answer 2 also says that the heading is missing on page 1, as a second hit would fail
    // inside pageOf().
    EXPECT_EQ(pageOf(*preview, "Zum Deckungsauftrag vom 17.03.2026"), 2);
    expectInsidePrintArea(*preview);

    // Printing, and printing again as from the same preview: one entry each time.
    record(order, RPTDECKUNGSAUFTRAG::frame(), OutputKind::Print);
    record(order, RPTDECKUNGSAUFTRAG::frame(), OutputKind::Print);
    const auto rows = registerRows();
    // Fatal, because the lines below reach into rows[0] and rows[1].
    ASSERT_EQ(rows.size(), 2u);
    // The numbers begin at 1 although a preview ran before: had it taken a number, the first
    // printing would be 2.
    EXPECT_EQ(rows[0].at("DOKNR"), "1");
    EXPECT_EQ(rows[1].at("DOKNR"), "2");
    EXPECT_EQ(rows[0].at("DURSPRUNG"), "K");
    EXPECT_EQ(rows[0].at("VERSANDART"), "Brief");
    EXPECT_EQ(rows[0].at("GESELL"), household_.insurer);
    EXPECT_EQ(rows[0].at("ADRESSNR"), household_.adressnr);
    // rfind with position 0 can match at the very start alone, so this checks how the title begins
    // and leaves open what follows "für ".
    EXPECT_EQ(rows[0].at("DOKTITEL").rfind("Deckungsauftrag an " + household_.insurer + " für ", 0),
              0u);
}

// The order goes out on the firm's paper: its letterhead heads the first page, and the pages
// after it go on without one.
TEST_F(CoverOrder, TheFirmsLetterheadHeadsTheFirstPage) {
    // The firm gets its address before the letter is built and recorded, so that the first page
    // has one to show.
    giveFirmAnAddress();
    standOn(motor_);
    blocks({});
    RPTDECKUNGSAUFTRAG order = letter({false, false, false, false});
    const auto rec = record(order, RPTDECKUNGSAUFTRAG::frame(), OutputKind::Preview);
    // Fatal, since with a single page the loop below would run no round and prove nothing.
    ASSERT_GT(rec->pageCount(), 1);
    recordtest::expectFirmLetterhead(rec->page(1));
    for (int p = 2; p <= rec->pageCount(); ++p)
        EXPECT_EQ(rec->page(p).findText(recordtest::kFirmAddress), nullptr) << p;
}

TEST_F(CoverOrder, LongBlocksGoOnOverPagesAndTheClosingStandsWholeOnOnePage) {
    standOn(household_);
    // Block lengths around every place where the closing block meets the foot of a page.
    for (int lines = 20; lines <= 120; lines += 7) {
        // Every line has its own number, so a line lost or doubled at a page break can be told
        // from its neighbours.
        std::string text;
        for (int i = 1; i <= lines; ++i) text += "Zeile " + std::to_string(i) + "\r\n";
        blocks({text});
        RPTDECKUNGSAUFTRAG order = letter({true, false, false, false});
        // A real printing and not a preview, so that each round leaves one entry for the count at
        // the end.
        const auto rec = record(order, RPTDECKUNGSAUFTRAG::frame(), OutputKind::Print);
        ASSERT_GE(rec->pageCount(), 1);
        expectInsidePrintArea(*rec);
        // Each line must be found on some page, and pageOf() fails if a break repeats it on a
        // second one. The search is for the whole text: as part of a text, "Zeile 2" would also be
        // met in "Zeile 20".
        for (int i = 1; i <= lines; ++i) EXPECT_GT(pageOf(*rec, "Zeile " + std::to_string(i)), 0);
        // If first line, last line and firm's name line all stand on this one page, the closing
        // block was not torn apart.
        const int last = rec->pageCount();
        for (const std::string& t : kClosing)
            EXPECT_EQ(pageOf(*rec, t, true), last) << lines << " " << t;
        // Asked page by page and not through pageOf(), which fails for a text that stands on
        // several pages, as this heading must from the second page on.
        for (int p = 2; p <= last; ++p)
            EXPECT_NE(rec->page(p).findText("Zum Deckungsauftrag vom 17.03.2026"), nullptr) << p;
        EXPECT_EQ(rec->page(1).findText("Zum Deckungsauftrag vom 17.03.2026"), nullptr);
    }
    // The loop runs for 20, 27, 34 and so on up to 118 lines, that is 15 rounds.
    EXPECT_EQ(registerRows().size(), 15u);  // one per printing
}

TEST_F(CoverOrder, AMotorContractTakesThreePagesForItsData) {
    standOn(motor_);
    blocks({"Risikobeschreibung: Zweitwagen"});
    RPTDECKUNGSAUFTRAG order = letter({true, false, false, false});
    const auto rec = record(order, RPTDECKUNGSAUFTRAG::frame(), OutputKind::Preview);
    // Fatal, because page 3 is read directly below.
    ASSERT_EQ(rec->pageCount(), 3);
    EXPECT_EQ(pageOf(*rec, "Deckungskarte Nr.:"), 1);
    EXPECT_EQ(pageOf(*rec, "WKZ/KFZ-Art:"), 2);
    EXPECT_EQ(pageOf(*rec, "Insassenunfall:"), 3);
    EXPECT_EQ(pageOf(*rec, "Art Sonderzubehör/Wert:"), 3);
    EXPECT_EQ(pageOf(*rec, "Risikobeschreibung: Zweitwagen"), 3);
    EXPECT_EQ(pageOf(*rec, "Mit freundlichen Grüßen"), 3);
    // Five occupant sums, the accessories' total and the builder's three accessories, each
    // amount with the contract's currency.
    const std::string word = motor_.number % 10 == 0 ? "DM " : "EUR ";
    int amounts = 0;
    // Counts the texts that begin with the currency word; a text with the word further in adds
    // nothing. In the test data the contract's number decides the word: 120 gives "DM ", 121 gives
    // "EUR ".
    for (const report::TextItem& t : rec->page(3).texts()) amounts += t.text.rfind(word, 0) == 0;
    EXPECT_EQ(amounts, 9) << recordtest::textOf(rec->page(3));
    // The pages after the first begin with the continuation heading.
    for (int p = 2; p <= 3; ++p) {
        // Blank texts are skipped, so an empty item before the heading does no harm. If a page
        // held nothing but blanks, this stays empty and the comparison fails.
        std::string firstText;
        for (const report::TextItem& t : rec->page(p).texts())
            if (!rt::trim(t.text).empty()) {
                firstText = t.text;
                break;
            }
        EXPECT_EQ(firstText, "Zum Deckungsauftrag vom 17.03.2026") << p;
    }
    expectInsidePrintArea(*rec);
}

TEST_F(CoverOrder, EachLineShowsItsSection) {
    // A null label stands for a line without a section of its own; for it the test checks just
    // that the household data are gone and the common part is there.
    const struct {
        const char* line;
        const char* label;
        const char* value;
    } cases[] = {
        {"Bausparen", "Bausparsumme:", nullptr},
        {"Haftpflicht", "pauschale Deckungssumme:", nullptr},
        {"Leben", "1/12 Garantierte Rente:", nullptr},
        {"Rente-privat", "Garantiezeit:", nullptr},
        {"Rechtsschutz", "Deckungssumme:", nullptr},
        {"Unfall", "Progression %", nullptr},
        {"Wohngebäude", "Versicherungswert 2026:", nullptr},
        {"Fonds", nullptr, nullptr},
        {"Kranken-PKV", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // The same household contract is given another line each round, so the section shown can
        // depend on VERSSPARTE and not on other data of the contract.
        standOn(household_, {{"VERSSPARTE", rt::Value(std::string(c.line))}});
        blocks({});
        RPTDECKUNGSAUFTRAG order = letter({false, false, false, false});
        const auto rec = record(order, RPTDECKUNGSAUFTRAG::frame(), OutputKind::Preview);
        // The household section must go once the line is another one, though the contract still
        // has its household detail.
        EXPECT_EQ(pageOf(*rec, "Wohnfläche:"), 0) << c.line;
        if (c.label != nullptr) {
            EXPECT_GT(pageOf(*rec, c.label), 0) << c.line;
        }
        EXPECT_EQ(pageOf(*rec, "Zahlweise/Art:"), 1);
        expectInsidePrintArea(*rec);
    }
}

// Needs no tables: the category follows from the line's name alone. "Kranken-GKV" and
// "Kranken-PKV" both give "KV", while "Fonds" and "Hausrat" share "Sach".
TEST(CoverOrderCategory, ByTheBeginningOfTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"Kranken-GKV", "KV"},  {"Kranken-PKV", "KV"}, {"Leben", "LV"},    {"Rente-privat", "LV"},
        {"Bausparen", "Bausp"}, {"Fonds", "Sach"},     {"Hausrat", "Sach"}};
    for (const auto& [line, category] : cases)
        EXPECT_EQ(contracts::coverOrderCategory(line), category) << line;
}

TEST_F(CoverOrder, TheDialogKeepsTheBlocksAndPrintsTwiceFromOnePreview) {
    // Makes the order known to the shell before the dialog's preview button is clicked. The
    // registry outlives the test, so the last line puts an empty entry under the name.
    reports::registerCoverOrder();
    standOn(household_);
    const std::string pdf1 = file("erster.pdf");
    const std::string pdf2 = file("zweiter.pdf");
    {
        // The inner block ends this dialog before the register is read and the second dialog is
        // built.
        contracts::DLGDECKUNGSAUFTRAG dialog(nullptr, contract_, household_.adressnr,
                                             household_.number);
        // The test never calls blocks(), so these are the texts the dialog itself offers for a
        // kind of risk that has no row yet.
        EXPECT_EQ(dialog.control("CHKTEXT1")->text(), "Risikobeschreibung:");
        EXPECT_EQ(dialog.control("CHKTEXT4")->text(), "Vorversicherung:");
        EXPECT_TRUE(dialog.control<gui::RadioButton>("RDBHV")->isChecked());
        EXPECT_TRUE(dialog.control<gui::RadioButton>("RDBVN")->isChecked());
        const std::uint32_t row = dialog.blockRow();
        // Fatal, since the row is used for goTo() next.
        ASSERT_GT(row, 0u);
        {
            // A server of its own stands in for an edit made elsewhere. Its block ends before
            // INIT2 reads the row again.
            dbf::DbServer t;
            open(t, "PDeckA.dbf");
            t.goTo(row);
            put(t, {{"TEXT2", rt::Value(std::string("Deckungsumfang: Neuwert"))}});
        }
        dialog.INIT2();
        EXPECT_EQ(dialog.blockRow(), row);  // found again, not appended twice
        EXPECT_EQ(dialog.control("CHKTEXT2")->text(), "Deckungsumfang: Neuwert");
        dialog.control<gui::CheckBox>("CHKTEXT2")->setChecked(true);

        // The script must be filled before the click, which returns only after the preview has
        // closed. Both print() calls happen inside the preview's step, and each of them takes the
        // next printer setup, so the first printing goes to pdf1 and the second to pdf2.
        gui::test::ModalScript script;
        script
            .expectDialog("RPPRINTPREVIEW",
                          [&](gui::DialogWindow& w) {
                              // The cast is unchecked; it rests on the script having matched the
                              // name RPPRINTPREVIEW.
                              auto& pane = static_cast<report::PreviewDialog&>(w).pane();
                              EXPECT_GE(pane.pageCount(), 1);
                              EXPECT_TRUE(pane.print());
                              EXPECT_TRUE(pane.print());
                              w.close();
                          })
            .expectPrinterSetup(true,
                                [&](QPrinter& p) {
                                    // Printing goes into a PDF file, so the test needs no printer;
                                    // a second file name keeps the first printing from being
                                    // overwritten.
                                    p.setOutputFormat(QPrinter::PdfFormat);
                                    p.setOutputFileName(QString::fromStdString(pdf1));
                                })
            .expectPrinterSetup(true, [&](QPrinter& p) {
                p.setOutputFormat(QPrinter::PdfFormat);
                p.setOutputFileName(QString::fromStdString(pdf2));
            });
        dialog.control<gui::PushButton>("PSHPREVIEW")->click();
    }
    const auto rows = registerRows();
    // Two printings from one preview give two rows, and the preview itself gives none.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].at("DOKNR"), "2");
    // A second dialog for the same kind of risk finds the edited row.
    contracts::DLGDECKUNGSAUFTRAG again(nullptr, contract_, household_.adressnr, household_.number);
    EXPECT_EQ(again.control("CHKTEXT2")->text(), "Deckungsumfang: Neuwert");
    dbf::DbServer t;
    open(t, "PDeckA.dbf");
    // Counts the rows with this insurer and line; each match adds 1. The values are trimmed
    // because dBase pads character fields with blanks. A second row would mean that INIT2 or the
    // second dialog appended instead of finding.
    int rowsOfKind = 0;
    for (; !t.eof(); t.skip())
        rowsOfKind += rt::trim(t.fieldGet("GESELL").asString()) == household_.insurer &&
                      rt::trim(t.fieldGet("VERSSPARTE").asString()) == household_.line;
    EXPECT_EQ(rowsOfKind, 1);
    shell::registerDialog("RPTDECKUNGSAUFTRAG", {});
}

// The edit buttons open the text-block editor on the order's block row; what it saves shows in
// the dialog at once.
TEST_F(CoverOrder, AnEditButtonEditsTheBlockInTheEditor) {
    // Registered before the edit button is clicked; the last line of the test empties the registry
    // again for the tests that follow.
    protocols::registerProtocolClasses();
    standOn(household_);
    contracts::DLGDECKUNGSAUFTRAG dialog(nullptr, contract_, household_.adressnr,
                                         household_.number);
    ASSERT_GT(dialog.blockRow(), 0u);
    gui::test::ModalScript script;
    // PSHEDIT4 opens the editor modally, so this step runs inside the click below and the changed
    // text is saved by the time the click returns.
    script.expectDialog("DLGTEXTEDIT", [](gui::DialogWindow& d) {
        d.control("MLE1")->setText("Vorversicherung: keine");
        d.control<gui::PushButton>("PSHOK")->click();
    });
    dialog.control<gui::PushButton>("PSHEDIT4")->click();
    // Nothing left over means the editor did open.
    EXPECT_EQ(script.pending(), 0u);
    EXPECT_EQ(dialog.control("CHKTEXT4")->text(), "Vorversicherung: keine");
    dbf::DbServer t;
    // Read through a new server, so that the text is known to be in the table and not just on the
    // check box.
    open(t, "PDeckA.dbf");
    t.goTo(dialog.blockRow());
    EXPECT_EQ(t.fieldGet("TEXT4").asString(), "Vorversicherung: keine");
    shell::clearServiceRegistry();
}

TEST_F(CoverOrder, RenderedPage) {
    standOn(household_);
    blocks({"Risikobeschreibung: Einfamilienhaus mit Garage, Baujahr 1998, massiv.",
            "Deckungsumfang: Neuwert einschließlich Fahrräder und Überspannung."});
    RPTDECKUNGSAUFTRAG order = letter({true, true, false, false});
    // Goes through a real PDF and not the recorder, so the checks below read what the rendered
    // page gives back as text, the "ß" included.
    const std::string text = pdfOf(order, RPTDECKUNGSAUFTRAG::frame(), "deckungsauftrag");
    EXPECT_NE(text.find("Deckungsauftrag"), std::string::npos);
    EXPECT_NE(text.find("Neuwert einschließlich"), std::string::npos);
}

}  // namespace
