// The machinery page and its position dialog inside the real contract dialog: listing and
// totals, a machine added and changed with the computations, deletion with its question,
// the premium total written into the contract on confirmation, the currency switch, and a
// position dialog that closes with its page without writing.

#include "main/lines/dlgtmv.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "framework/slenumeric.h"
#include "main/contracts/dlgtabvertraege.h"
#include "main/contracts/dlgvertraege1.h"
#include "main/lines/dlgtvmasch.h"
#include "platform/gui/listview.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/tabcontrol.h"
#include "platform/runtime/strings.h"
#include "tests/main/lines/linetest.h"
#include "tests/support/screenshot.h"

namespace {

using contracts::DLGTABVERTRAEGE;
using lines::DLGTMV;
using lines::DLGTVMASCH;

class MachineryPage : public linetest::LinePageTest {
protected:
    void SetUp() override {
        LinePageTest::SetUp();
        number_ = firstOfLine("technische Vers.");
        ASSERT_EQ(rowsWith("VTMV.dbf", number_), 2);
    }
    static DLGTMV& page(DLGTABVERTRAEGE& dialog) {
        auto* p = dynamic_cast<DLGTMV*>(dialog.linePage(0));
        EXPECT_NE(p, nullptr);
        return *p;
    }
    static gui::ListView& list(DLGTMV& p) { return *p.control<gui::ListView>("LVTMV"); }
    static fw::SLENUMERIC& numeric(gui::Window& w, const char* name) {
        return *w.control<fw::SLENUMERIC>(name);
    }
    static void leave(DLGTVMASCH& editor, const char* name) {
        editor.EDITFOCUSCHANGE({editor.control(name), false});
    }
    // Fills the dialog as a user does, with the computations on leaving the fields.
    static void enter(DLGTVMASCH& editor, const char* kind, double listPrice, double factor,
                      double rate, double premiumFactor) {
        editor.control("SLEMART")->setText(kind);
        numeric(editor, "SLEMSF").VALUE(factor);
        numeric(editor, "SLEMVSUNEU").VALUE(listPrice);
        leave(editor, "SLEMVSUNEU");
        numeric(editor, "SLEMPS").VALUE(rate);
        numeric(editor, "SLEMPF").VALUE(premiumFactor);
        leave(editor, "SLEMPF");
    }
    int number_ = 0;
};

TEST_F(MachineryPage, AddsChangesAndSumsMachinesAndConfirmsThePremium) {
    {
        auto dialog = open(number_);
        ASSERT_EQ(dialog->tabs().tabCaption("DLGTMV"), " Maschinenversicherung ");
        DLGTMV& p = page(*dialog);
        ASSERT_EQ(list(p).rowCount(), 2);
        EXPECT_EQ(list(p).rowText(0, 1), "Drehmaschine");
        EXPECT_EQ(list(p).columnCount(), 13);

        p.PSHTMVNEU();
        ASSERT_EQ(p.editors().size(), 1u);
        DLGTVMASCH& added = *p.editors().back();
        EXPECT_EQ(numeric(added, "SLEMPOSIT").VALUE(), 3);
        enter(added, "Fräse", 10000, 2.5, 1.5, 1.2);
        EXPECT_EQ(numeric(added, "SLEMVSU371").text(), "4.000,00");
        EXPECT_EQ(numeric(added, "SLEMNTOJP").text(), "7,20");
        added.control<gui::PushButton>("PSHOK")->click();
        EXPECT_TRUE(p.editors().empty());
        ASSERT_EQ(list(p).rowCount(), 3);
        EXPECT_EQ(list(p).rowText(2, 1), "Fräse");
        EXPECT_EQ(numeric(p, "SLETMVSUMMEVSUNEU").text(), "10.000,00");
        EXPECT_EQ(numeric(p, "SLETMVSUMMENTOJP").text(), "7,20");

        // Changing the first machine: the factor 0 takes the list price as 3/71 sum.
        list(p).selectRow(0);
        p.PSHTMVBEARBEITEN();
        ASSERT_EQ(p.editors().size(), 1u);
        DLGTVMASCH& changed = *p.editors().back();
        EXPECT_EQ(changed.control("SLEMART")->text().substr(0, 12), "Drehmaschine");
        enter(changed, "Drehbank", 1234.56, 0, 2, 1);
        EXPECT_EQ(numeric(changed, "SLEMVSU371").text(), "1.234,56");
        changed.control<gui::PushButton>("PSHOK")->click();
        EXPECT_EQ(numeric(p, "SLETMVSUMMEVSUNEU").text(), "11.234,56");
        EXPECT_EQ(numeric(p, "SLETMVSUMMEVSU371").text(), "5.234,56");
        EXPECT_EQ(numeric(p, "SLETMVSUMMENTOJP").text(), "9,67");  // 7.20 + 2.47

        // "&Abbrechen" writes nothing.
        list(p).selectRow(2);
        p.PSHTMVBEARBEITEN();
        p.editors().back()->control("SLEMART")->setText("verworfen");
        p.editors().back()->control<gui::PushButton>("PSHABBRUCH")->click();
        EXPECT_EQ(list(p).rowText(2, 1), "Fräse");

        numeric(p, "SLESBTMV").VALUE(250);
        dialog->tabs().selectTab("DLGTMV");
        EXPECT_TRUE(testsupport::screenshot(dialog->frameWidget(), "dlgtmv"));
        close(*dialog);
    }
    EXPECT_EQ(rowsWith("VTMV.dbf", number_), 3);
    EXPECT_DOUBLE_EQ(stored("Vertrag.dbf", number_, "NETTO").asNumber(), 9.67);
    EXPECT_DOUBLE_EQ(stored("Vertrag.dbf", number_, "SBTMV").asNumber(), 250);
}

// A machine whose kind holds a character no table holds is said by name before it is appended:
// the dialog stays open and the contract gains no row until the kind is corrected.
TEST_F(MachineryPage, ARefusedMachineIsNotAppended) {
    auto dialog = open(number_);
    DLGTMV& p = page(*dialog);
    p.PSHTMVNEU();
    DLGTVMASCH& added = *p.editors().back();
    enter(added, "Fräse ✓", 10000, 2.5, 1.5, 1.2);
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Das Zeichen „✓“ kann in der Tabelle VTMV");
        added.control<gui::PushButton>("PSHOK")->click();
    }
    ASSERT_EQ(p.editors().size(), 1u) << "the refused machine stays in its dialog";
    EXPECT_EQ(rowsWith("VTMV.dbf", number_), 2);
    added.control("SLEMART")->setText("Fräse");
    added.control<gui::PushButton>("PSHOK")->click();
    EXPECT_TRUE(p.editors().empty());
    EXPECT_EQ(rowsWith("VTMV.dbf", number_), 3);
    close(*dialog);
}

TEST_F(MachineryPage, DeletesTheSelectedMachineAfterAsking) {
    auto dialog = open(number_);
    DLGTMV& p = page(*dialog);
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Bitte klicken Sie zuerst eine Maschine an!");
        p.PSHTMVLOESCHEN();
        EXPECT_EQ(script.shown().at(0).title, "QUENDOR");
    }
    list(p).selectRow(0);
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::No,
                         "Möchten Sie die Maschine \r\nDrehmaschine\r\nwirklich aus dem Vertrag "
                         "löschen?");
        p.PSHTMVLOESCHEN();
    }
    EXPECT_EQ(list(p).rowCount(), 2);
    list(p).selectRow(0);
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Yes, "wirklich aus dem Vertrag löschen?");
        p.PSHTMVLOESCHEN();
    }
    ASSERT_EQ(list(p).rowCount(), 1);
    EXPECT_EQ(list(p).rowText(0, 1), "Kompressor");
    EXPECT_EQ(rowsWith("VTMV.dbf", number_), 1) << "deleted at once";
}

// The positions' amounts follow the currency switch; factors and rates stay.
TEST_F(MachineryPage, ConvertsThePositionsAmounts) {
    prepare(number_, {{"WAEHRUNG", rt::Value("DEM")}});
    auto dialog = open(number_);
    DLGTMV& p = page(*dialog);
    list(p).selectRow(0);
    p.PSHTMVBEARBEITEN();
    enter(*p.editors().back(), "Drehmaschine", 10000, 2.5, 1.5, 1.2);
    p.editors().back()->control<gui::PushButton>("PSHOK")->click();
    dialog->general()->PSHDEM2EUR();
    EXPECT_EQ(list(p).rowText(0, 7), "5.112,92");
    EXPECT_EQ(list(p).rowText(0, 8), "2.045,17");
    EXPECT_EQ(list(p).rowText(0, 11), "3,68");
    EXPECT_EQ(list(p).rowText(0, 6), "2,5000");
    EXPECT_EQ(numeric(p, "SLETMVSUMMENTOJP").text(), "3,68");
    close(*dialog);
    EXPECT_DOUBLE_EQ(stored("Vertrag.dbf", number_, "NETTO").asNumber(), 3.68);
}

// A position dialog still open when the contract is confirmed closes without writing.
TEST_F(MachineryPage, AnOpenPositionDialogClosesWithItsPage) {
    {
        auto dialog = open(number_);
        DLGTMV& p = page(*dialog);
        p.PSHTMVNEU();
        ASSERT_EQ(p.editors().size(), 1u);
        DLGTVMASCH* editor = p.editors().back();
        enter(*editor, "Presse", 500, 1, 1, 1);
        close(*dialog);
        EXPECT_TRUE(p.editors().empty());
        EXPECT_TRUE(editor->isEnded());
        editor->PSHOK();  // a late click writes nothing
    }
    EXPECT_EQ(rowsWith("VTMV.dbf", number_), 2);
}

// A premium total wider than the contract's NETTO is not stored cut or dropped: the user is
// told, the dialog stays open, and the contract keeps its premium until the total fits.
TEST_F(MachineryPage, APremiumTotalTooLargeForTheContractIsRefusedWithAMessage) {
    const double before = stored("Vertrag.dbf", number_, "NETTO").asNumber();
    auto dialog = open(number_);
    DLGTMV& p = page(*dialog);
    p.PSHTMVNEU();
    DLGTVMASCH& added = *p.editors().back();
    enter(added, "Walzstraße", 9000000, 1, 99, 2);
    added.control<gui::PushButton>("PSHOK")->click();
    ASSERT_EQ(list(p).rowCount(), 3);
    EXPECT_GT(p.premiumTotal(), 1000000);
    dialog->tabs().selectTab(0);
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "zu groß");
        close(*dialog);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_NE(script.shown()[0].text.find("höchstens 999.999,99"), std::string::npos)
            << script.shown()[0].text;
    }
    EXPECT_FALSE(dialog->isEnded());
    EXPECT_EQ(dialog->tabs().selectedTab(), "DLGTMV");
    EXPECT_DOUBLE_EQ(stored("Vertrag.dbf", number_, "NETTO").asNumber(), before);

    list(p).selectRow(2);
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Yes, "Walzstraße");
        p.PSHTMVLOESCHEN();
    }
    const double fitting = p.premiumTotal();
    close(*dialog);
    EXPECT_TRUE(dialog->isEnded());
    EXPECT_DOUBLE_EQ(stored("Vertrag.dbf", number_, "NETTO").asNumber(), fitting);
}

// Machines written while the dialog is open (another workstation) are listed and summed when
// the page comes into view again.
TEST_F(MachineryPage, ThePageListsMachinesWrittenMeanwhileWhenItIsShown) {
    auto dialog = open(number_);
    dialog->frameWidget()->show();
    DLGTMV& p = page(*dialog);
    dialog->tabs().selectTab("DLGTMV");
    ASSERT_EQ(list(p).rowCount(), 2);
    const double premium = p.premiumTotal();
    dialog->tabs().selectTab(0);
    appendRow("VTMV.dbf",
              {{"V_NR", rt::Value(double(number_))},
               {"MSATZ", rt::Value(9999.0)},
               {"MPOSIT", rt::Value(3.0)},
               {"MART", rt::Value("Stanze")},
               {"MNTOJP", rt::Value(12.5)}},
              {"VTMV.ntx", "VTMV2.ntx"});
    dialog->tabs().selectTab("DLGTMV");
    ASSERT_EQ(list(p).rowCount(), 3);
    EXPECT_EQ(list(p).rowText(2, 1), "Stanze");
    EXPECT_DOUBLE_EQ(p.premiumTotal(), premium + 12.5);
    EXPECT_EQ(numeric(p, "SLETMVSUMMENTOJP").VALUE(), premium + 12.5);
    dialog->frameWidget()->hide();
}

// Two clerks on one machine: the first has the machine open in its dialog, the second (a table
// server of its own on the folder) saves a box of that machine meanwhile, then the first saves
// another. Both boxes are kept; a box both changed keeps what was saved first, and the first
// clerk is told in German what was not saved.
struct MachineTwoClerksCase {
    const char* secondField;
    const char* secondText;
    const char* lostLine;  // the message's line for the input not saved, or nullptr
};

class MachineTwoClerks : public MachineryPage,
                         public ::testing::WithParamInterface<MachineTwoClerksCase> {};

TEST_P(MachineTwoClerks, BothChangesAreKeptAndABoxBothChangedIsTold) {
    const MachineTwoClerksCase& c = GetParam();
    auto dialog = open(number_);
    DLGTMV& p = page(*dialog);
    list(p).selectRow(0);
    p.PSHTMVBEARBEITEN();
    ASSERT_EQ(p.editors().size(), 1u);
    DLGTVMASCH& editor = *p.editors().back();
    std::uint32_t record = 0;
    {
        dbf::DbServer other;
        ASSERT_TRUE(other.open(file("VTMV.dbf")));
        for (other.goTop(); !other.eof(); other.skip(1))
            if (other.fieldGet("V_NR").asNumber() == number_ &&
                rt::trim(other.fieldGet("MART").asString()) ==
                    rt::trim(editor.control("SLEMART")->text()))
                break;
        ASSERT_FALSE(other.eof());
        record = other.recNo();
        ASSERT_TRUE(other.fieldPut(c.secondField, rt::Value(std::string(c.secondText))));
        ASSERT_TRUE(other.commit());
        other.close();
    }
    editor.control("SLEMART")->setText("Drehbank");
    gui::test::ModalScript script;
    if (c.lostLine != nullptr) script.expectBox(gui::BoxAnswer::Ok, "anderen Arbeitsplatz");
    editor.control<gui::PushButton>("PSHOK")->click();
    ASSERT_EQ(script.pending(), 0u);
    dbf::DbServer row;
    ASSERT_TRUE(row.open(file("VTMV.dbf")));
    ASSERT_TRUE(row.goTo(record));
    EXPECT_EQ(rt::trim(row.fieldGet(c.secondField).asString()), c.secondText);
    if (c.lostLine == nullptr) {
        EXPECT_EQ(rt::trim(row.fieldGet("MART").asString()), "Drehbank");
    } else {
        const std::string message = script.shown().back().text;
        EXPECT_NE(message.find(c.lostLine), std::string::npos) << message;
    }
    row.close();
    dialog->frameWidget()->hide();
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, MachineTwoClerks,
    ::testing::Values(MachineTwoClerksCase{"MHERST", "Werkzeugbau Nord", nullptr},
                      MachineTwoClerksCase{"MART", "Bohrwerk", "\"Drehbank\""}));

}  // namespace
