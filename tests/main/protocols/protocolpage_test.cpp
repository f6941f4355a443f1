// The protocol page in the real customer window: the contracts it lists, choosing one (protocol
// and block rows made once), adopting edited text blocks per line, the printout through the
// recorder, archiving, the reprint from the archive and the return date with the customer's
// protocol mark following the newest archive.

#include <QApplication>
#include <QDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "main/customers/dtaadress.h"
#include "main/protocols/dlgarchivzeigen.h"
#include "main/protocols/rptprotokoll.h"
#include "main/protocols/subproto.h"
#include "main/protocols/tabprotokoll.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/listview.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/multilineedit.h"
#include "platform/gui/pushbutton.h"
#include "platform/report/previewwindow.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"
#include "tests/main/protocols/protocoltest.h"

namespace {

using protocols::TABPROTOKOLL;

class ProtocolPageTest : public prottest::ProtocolTest {
protected:
    // Chooses the listed contract as the user does; its number.
    int choose(TABPROTOKOLL& page, int row) {
        page.list().chooseRow(row);
        return int(rt::val(page.list().rowText(row, 3)));
    }
    // The first listed row of a line other than `line`.
    int rowOfOtherLine(TABPROTOKOLL& page, const std::string& line) {
        for (int r = 0; r < page.list().rowCount(); ++r)
            if (page.list().rowText(r, 0) != line) return r;
        return -1;
    }
    // Edits block n of the chosen contract through the panel's edit button and the editor.
    void editBlock(TABPROTOKOLL& page, int n, bool general, const std::string& text) {
        gui::test::ModalScript script;
        script.expectDialog("DLGTEXTEDIT", [&](gui::DialogWindow& d) {
            d.control<gui::MultiLineEdit>("MLE1")->setText(text);
            d.control<gui::PushButton>("PSHOK")->click();
        });
        page.panel()
            .control<gui::PushButton>(std::string(general ? "PSHEDIT" : "PSHEDITI") +
                                      std::to_string(n))
            ->click();
    }
    gui::CheckBox& toggle(TABPROTOKOLL& page, int n, bool general) {
        return *page.panel().control<gui::CheckBox>(protocols::SUBPROTO::toggleName(n, general));
    }
    dbf::DbServer& address() { return *protocolPage().customer(); }
};

// The protocol's premium line shows its amount as every printout does, with the thousands point,
// in the display currency, never cut to its width.
TEST(ProtocolPremium, TheAmountReadsAsEveryAmountDoes) {
    struct Case {
        double premium;
        const char* stored;
        const char* shown;
        const char* text;
    } cases[] = {
        {1234.5, "EUR", "EURO", "EUR  1.234,50 / 1/1"},
        {12.5, "EUR", "EURO", "EUR     12,50 / 1/1"},
        {3000, "DEM", "EURO", "EUR     1.533,88 / 1/1"},
        {99999999.99, "EUR", "EURO", "EUR99.999.999,99 / 1/1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(protocols::premiumText(c.premium, c.stored, "1/1", c.shown, 10), c.text);
}

// The archive keeps a payment mode in four characters: a period as it is, the two modes that are
// words by the four letters the archive has always kept of them, which a reprint shows whole
// again, any other text shortened visibly; nothing longer reaches the field.
TEST(ProtocolPremium, TheArchivedPaymentModeFitsAndIsPrintedWhole) {
    struct Case {
        const char* contract;
        const char* archived;
        const char* printed;
    } cases[] = {
        {"1/1 ", "1/1", "1/1"},
        {"1/12", "1/12", "1/12"},
        {"Einmalbeitrag", "Einm", "Einmalbeitrag"},
        {"beitragsfrei", "beit", "beitragsfrei"},
        {"jährlich", "j...", "j..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contract);
        EXPECT_EQ(protocols::archivedPaymentMode(c.contract), c.archived);
        EXPECT_EQ(protocols::paymentModeText(c.archived), c.printed);
    }
    EXPECT_EQ(protocols::premiumText(12.5, "EUR", "Einm", "EURO", 10),
              "EUR     12,50 / Einmalbeitrag");
}

TEST_F(ProtocolPageTest, ListsTheContractsInTheSelectedStatesAndMakesTheirRowsOnce) {
    TABPROTOKOLL& page = openProtocolPage();
    std::vector<int> shown;
    shown.reserve(static_cast<std::size_t>(page.list().rowCount()));
    for (int r = 0; r < page.list().rowCount(); ++r)
        shown.push_back(int(rt::val(page.list().rowText(r, 3))));
    std::vector<int> expected = expectedListed();
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(std::set<int>(shown.begin(), shown.end()),
              std::set<int>(expected.begin(), expected.end()));
    EXPECT_EQ(shown.size(), expected.size());

    const int number = choose(page, 0);
    EXPECT_EQ(rt::trim(page.CVERSSPARTE()), page.list().rowText(0, 0));
    EXPECT_EQ(customerRows("Protokol.dbf", number), 1);
    choose(page, rowOfOtherLine(page, page.list().rowText(0, 0)));
    choose(page, 0);
    EXPECT_EQ(customerRows("Protokol.dbf", number), 1) << "choosing again appends nothing";

    // Going to another tab and back: nothing chosen, the last contract selected again.
    window_->selectPage("TABADRESS1");
    window_->selectPage("TABPROTOKOLL");
    EXPECT_EQ(page.CVERSSPARTE(), " ");
    EXPECT_EQ(page.list().selectedRow(), 0);
}

TEST_F(ProtocolPageTest, RefusesToAdoptWithoutAChosenContract) {
    TABPROTOKOLL& page = openProtocolPage();
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Bitte klicken Sie zuerst einen Vertrag an!");
    toggle(page, 1, true).click();
    EXPECT_FALSE(toggle(page, 1, true).isChecked());
    script.expectBox(gui::BoxAnswer::Ok, "Bitte klicken Sie zuerst einen Vertrag an!");
    page.PSHEDIT(1, true);
}

TEST_F(ProtocolPageTest, ProtocolWithBlocksPerLineIsPrintedArchivedReprintedAndFollowedUp) {
    TABPROTOKOLL& page = openProtocolPage();
    // Two contracts of different lines, each with blocks of its own line.
    const int first = choose(page, 0);
    const std::string firstLine = page.list().rowText(0, 0);
    editBlock(page, 1, true, "Allgemein " + firstLine);
    toggle(page, 1, true).click();
    editBlock(page, 2, false, "Individuell zu " + firstLine);
    toggle(page, 2, false).click();
    EXPECT_NE(page.control("TXTAKTUELL")->text().find("gewählte Textbausteine: 1A;2I;"),
              std::string::npos)
        << page.control("TXTAKTUELL")->text();
    EXPECT_EQ(rt::alltrim(protocolField("Protokol.dbf", first, "TEXT1")), "Allgemein " + firstLine);
    screenshot("protocol-page");

    const int otherRow = rowOfOtherLine(page, firstLine);
    ASSERT_GE(otherRow, 0);
    const int second = choose(page, otherRow);
    const std::string secondLine = page.list().rowText(otherRow, 0);
    // The general block of the other line is its own, not the first line's.
    EXPECT_EQ(toggle(page, 1, true).text(), "");
    editBlock(page, 1, true, "Allgemein " + secondLine);
    toggle(page, 1, true).click();
    EXPECT_EQ(rt::alltrim(protocolField("Protokol.dbf", second, "TEXT1")),
              "Allgemein " + secondLine);
    // Unticking leaves one blank in the protocol row.
    toggle(page, 1, true).click();
    EXPECT_EQ(protocolField("Protokol.dbf", second, "TEXT1"), " ");
    toggle(page, 1, true).click();

    // The printout through the recorder: cover page, the blocks with their texts, the trailer.
    {
        protocols::RPTPROTOKOLL printout(&page, 0, address(), page.OVERTRAG(), page.OPROTO());
        report::Recorder recorder;
        ASSERT_TRUE(printout.record(recorder));
        EXPECT_GE(recorder.pageCount(), 2);
        EXPECT_TRUE(prottest::recorded(recorder, "Protokoll für:"));
        EXPECT_TRUE(prottest::recorded(recorder, "Allgemein " + firstLine));
        EXPECT_TRUE(prottest::recorded(recorder, "Individuell zu " + firstLine));
        EXPECT_TRUE(prottest::recorded(recorder, "Allgemein " + secondLine));
        EXPECT_TRUE(prottest::recorded(recorder, "Ort / Datum / Unterschrift des Mandanten"));
        EXPECT_TRUE(prottest::recorded(recorder, "Druck: 17. März 2026"));
        EXPECT_FALSE(printout.registered()) << "a preview is not filed";
    }
    // The print command of the window: the choice with the protocol only, as a preview.
    {
        int pages = 0;
        gui::test::ModalScript script;
        script
            .expectDialog("Druckauswahl Protokoll und Maklerauftrag",
                          [](gui::DialogWindow& d) {
                              d.control<gui::CheckBox>("CHKPROTOKOLL")->click();
                              d.control<gui::PushButton>("PSHPREVIEW")->click();
                          })
            .expectDialog("RPPRINTPREVIEW", [&](gui::DialogWindow& d) {
                pages = static_cast<report::PreviewDialog&>(d).pane().pageCount();
                d.close();
            });
        window_->DATENSATZDRUCKEN();
        EXPECT_GE(pages, 2);
    }

    // Archiving: the rows are those of the customer's protocol rows whose contracts qualify.
    int qualifying = 0;
    {
        dbf::DbServer protokol;
        ASSERT_TRUE(protokol.open(file("Protokol.dbf")));
        for (protokol.goTop(); !protokol.eof(); protokol.skip()) {
            if (rt::trim(protokol.fieldGet("ADRESSNR").asString()) != rt::trim(firstNumber()))
                continue;
            const int n = int(protokol.fieldGet("V_NR").asNumber());
            const std::vector<int> listed = expectedListed();
            qualifying += std::count(listed.begin(), listed.end(), n) > 0;
        }
    }
    ASSERT_GE(qualifying, 2);
    {
        int previewPages = 0;
        std::vector<std::string> lines;
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Yes, "jetzt archivieren?")
            .expectDialog("DLGARCHIVVERMITTNR",
                          [](gui::DialogWindow& d) {
                              auto* box = d.control<gui::ComboBox>("CMBVERMITTNR");
                              box->setCurrentItem(box->findItem("V100      "));
                              d.control<gui::PushButton>("PSHOK")->click();
                          })
            .expectDialog("DLGARCHIVIERENOK",
                          [](gui::DialogWindow& d) {
                              EXPECT_EQ(d.control("TXT1")->text(), "Protokoll wurde archiviert !");
                              d.control<gui::PushButton>("PSHZEIGEN")->click();
                          })
            .expectDialog("RPPRINTPREVIEW",
                          [&](gui::DialogWindow& d) {
                              previewPages =
                                  static_cast<report::PreviewDialog&>(d).pane().pageCount();
                              d.close();
                          })
            .expectDialog("DLGARCHIVZEIGEN", [&](gui::DialogWindow& d) {
                auto& dialog = static_cast<protocols::DLGARCHIVZEIGEN&>(d);
                for (const auto& e : dialog.entries()) lines.push_back(protocols::archiveLine(e));
                dialog.PSHOK();
            });
        page.PSHARCHIVIEREN();
        EXPECT_GE(previewPages, 2);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0],
                  "Archiv vom: 17.03.2026   erstellt von: V100         zurück am:   .  .    ");
    }
    EXPECT_EQ(customerRows("ProtoA.dbf"), qualifying);
    EXPECT_EQ(rt::alltrim(protocolField("ProtoA.dbf", first, "TEXTI2")),
              "Individuell zu " + firstLine);
    EXPECT_EQ(rt::trim(protocolField("ProtoA.dbf", second, "VERMITTNR")), "V100");

    // The reprint from the archive, after the live protocol changed: the archived texts.
    choose(page, otherRow);
    toggle(page, 1, true).click();
    {
        protocols::RPTPROTOKOLLARCHIV printout(nullptr, 0, address(), rt::makeDate(2026, 3, 17));
        report::Recorder recorder;
        ASSERT_TRUE(printout.record(recorder));
        EXPECT_TRUE(prottest::recorded(recorder, "Allgemein " + secondLine));
        EXPECT_TRUE(prottest::recorded(recorder, "17.03.2026"));
    }

    // The return date: stored in every row of the archive and mirrored into PROTOZ.
    {
        protocols::DLGARCHIVZEIGEN dialog(window_, firstNumber(), &address(), 0);
        dialog.control("SLEDATUMZ")->setText("20.03.2026");
        dialog.DATUMREPLACE();
        EXPECT_EQ(protocolField("ProtoA.dbf", first, "DATUMZ"), "20.03.2026");
        EXPECT_EQ(protocolField("ProtoA.dbf", second, "DATUMZ"), "20.03.2026");
        EXPECT_EQ(rt::dtoc(address().fieldGet("PROTOZ").asDate()), "20.03.2026");
        dialog.PSHOK();
    }
}

// Two clerks on one contract's protocol row: the first has the protocol page open on the
// contract, the second (a table server of its own on the folder) saves a text block of the row
// meanwhile, then the first ticks block 1. Both blocks are kept; a block both set keeps what was
// saved first, the first clerk's box shows it, and the clerk is told in German.
struct ProtocolTwoClerksCase {
    const char* secondField;
    const char* secondText;
    const char* lostLine;  // the message's line for the input not saved, or nullptr
};

class ProtocolTwoClerks : public ProtocolPageTest,
                          public ::testing::WithParamInterface<ProtocolTwoClerksCase> {
protected:
    void saveElsewhere(int contract, const char* field, const std::string& text) {
        dbf::DbServer t;
        ASSERT_TRUE(t.open(file("Protokol.dbf")));
        for (t.goTop(); !t.eof(); t.skip())
            if (rt::trim(t.fieldGet("ADRESSNR").asString()) == rt::trim(firstNumber()) &&
                int(t.fieldGet("V_NR").asNumber()) == contract)
                break;
        ASSERT_FALSE(t.eof());
        ASSERT_TRUE(t.fieldPut(field, rt::Value(text)));
        ASSERT_TRUE(t.commit());
        t.close();
    }
};

TEST_P(ProtocolTwoClerks, BothBlocksAreKeptAndABlockBothSetIsTold) {
    const ProtocolTwoClerksCase& c = GetParam();
    TABPROTOKOLL& page = openProtocolPage();
    const int contract = choose(page, 0);
    const std::string line = page.list().rowText(0, 0);
    editBlock(page, 1, true, "Allgemein " + line);
    saveElsewhere(contract, c.secondField, c.secondText);
    gui::test::ModalScript script;
    if (c.lostLine != nullptr) script.expectBox(gui::BoxAnswer::Ok, "anderen Arbeitsplatz");
    toggle(page, 1, true).click();
    ASSERT_EQ(script.pending(), 0u);
    EXPECT_EQ(rt::alltrim(protocolField("Protokol.dbf", contract, c.secondField)),
              rt::alltrim(c.secondText));
    if (c.lostLine == nullptr) {
        EXPECT_EQ(rt::alltrim(protocolField("Protokol.dbf", contract, "TEXT1")),
                  "Allgemein " + line);
        EXPECT_TRUE(toggle(page, 1, true).isChecked());
    } else {
        const std::string text = script.shown().back().text;
        EXPECT_NE(text.find(c.lostLine), std::string::npos) << text;
        // The box shows the block as stored: not ticked here.
        EXPECT_FALSE(toggle(page, 1, true).isChecked());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, ProtocolTwoClerks,
    ::testing::Values(ProtocolTwoClerksCase{"TEXTI2", "Individuell anderswo", nullptr},
                      ProtocolTwoClerksCase{"TEXT1", " ", "Allgemeiner Textbaustein 1"}));

}  // namespace
