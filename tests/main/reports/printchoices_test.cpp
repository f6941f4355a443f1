// The print-choice dialogs through the modal script: start states and interlocks, the choice
// arrays, the column-set numbers, the close box (cancel without a choice) and the calendar's
// range check.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/reports/dlgdruckauswahl1.h"
#include "main/reports/dlgdruckprotokoll.h"
#include "main/reports/dlgdrucktermin.h"
#include "main/reports/dlgdruckvermittler.h"
#include "main/reports/dlgdruckvertraege.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/radiobutton.h"
#include "tests/main/reports/reporttest.h"
#include "tests/support/formcheck.h"

namespace {

using reports::DLGDRUCKVERTRAEGE;

// The fixture adds nothing to ReportTest; it only gives these tests a common suite name on top of
// the base's set-up.
class PrintChoiceTest : public rpttest::ReportTest {};

// The looked-up control is used without a check, so the name must be one that the dialog really
// has.
bool enabled(gui::DialogWindow& d, const char* name) {
    return d.control(name)->isEnabled();
}

// An element that is not a logical comes out as false instead of being skipped, so positions here
// match those in the choice array. A false can therefore also stand for a number, and number
// elements have to be read from the array itself. The value must hold an array.
std::vector<bool> logicals(const rt::Value& choice) {
    std::vector<bool> out;
    for (const rt::Value& v : *choice.asArray()) out.push_back(v.isLogic() && v.asLogic());
    return out;
}

TEST_F(PrintChoiceTest, ContractChoiceStartsWithWhatTheOwnerKindAndTheMarkAllow) {
    // A box named in neither list of a row is simply not checked for that row.
    struct Case {
        int marked;
        const char* kind;
        std::vector<const char*> enabledBoxes;
        std::vector<const char*> disabledBoxes;
    };
    // The first two rows differ only in the mark: without it CHKVERTRAG, CHKKUENDVN and CHKSCHADEN
    // go from enabled to disabled, while CHKVERTRAGALLE and CHKLISTE stay enabled. The last two
    // rows keep the mark at 1, so there it is the kind that disables CHKVERTRAG.
    const std::vector<Case> cases = {
        {1, "ADRESS", {"CHKVERTRAG", "CHKVERTRAGALLE", "CHKKUENDVN", "CHKSCHADEN", "CHKLISTE"}, {}},
        {0,
         "ADRESS",
         {"CHKVERTRAGALLE", "CHKRISIKOSCHLUESSEL", "CHKSCHADENALLE", "CHKLISTE"},
         {"CHKVERTRAG", "CHKKUENDVN", "CHKDECK", "CHKSCHADEN", "RDBHV", "CHKPOLICENVERSAND"}},
        {1,
         "GESELL",
         {"CHKRISIKOSCHLUESSEL", "CHKLISTE"},
         {"CHKVERTRAG", "CHKVERTRAGALLE", "CHKKUENDVN", "CHKDECK", "CHKSCHADENALLE"}},
        {1,
         "SCHADEN",
         {"CHKRISIKOSCHLUESSEL", "CHKSCHADEN", "CHKSCHADENALLE", "CHKLISTE"},
         {"CHKVERTRAG", "CHKVERTRAGALLE", "CHKKUENDMAKLER", "CHKBESTUBER"}},
    };
    for (const Case& c : cases) {
        // The dialog is built but not shown, so the checks see the state that construction alone
        // leaves behind.
        DLGDRUCKVERTRAEGE d(nullptr, c.marked, c.kind);
        for (const char* name : c.enabledBoxes) EXPECT_TRUE(enabled(d, name)) << c.kind << name;
        for (const char* name : c.disabledBoxes) EXPECT_FALSE(enabled(d, name)) << c.kind << name;
        EXPECT_FALSE(enabled(d, "PSHDRUCKEN"));
        EXPECT_FALSE(enabled(d, "PSHPREVIEW"));
        EXPECT_TRUE(d.control<gui::RadioButton>("RDBSPALTEN1")->isChecked());
        // This holds for the unmarked row too, where RDBHV is disabled: a default button stays
        // pressed even when it cannot be used.
        EXPECT_TRUE(d.control<gui::RadioButton>("RDBHV")->isChecked());
        EXPECT_TRUE(d.control<gui::RadioButton>("RDBRUECKSCHEIN")->isChecked());
        EXPECT_TRUE(d.control<gui::RadioButton>("RDBZUSTELLUNGMAKLER")->isChecked());
        // The radio groups are separate: the claim notice's and the cancellation's HV both hold.
        EXPECT_TRUE(d.control<gui::RadioButton>("RDBHVKUEND")->isChecked());
    }
}

TEST_F(PrintChoiceTest, ContractChoiceHandsOverItsArrayWithTheResult) {
    gui::test::ModalScript script;
    // The steps are queued here and run while show() has the dialog open, so the queueing has to
    // come before show(). The checks on the result and the array follow once it has returned.
    script.expectDialog("Druckauswahl Verträge", [](gui::DialogWindow& d) {
        // The data sheet of the marked contract and the list never print together.
        d.control<gui::CheckBox>("CHKLISTE")->click();
        d.control<gui::CheckBox>("CHKVERTRAG")->click();
        EXPECT_FALSE(d.control<gui::CheckBox>("CHKLISTE")->isChecked());
        EXPECT_FALSE(enabled(d, "CHKLISTE"));
        EXPECT_FALSE(enabled(d, "RDBSPALTEN3"));
        // Taking the contract tick off enables the list box again but does not bring back the tick
        // it lost, which is why the list is clicked a second time further down.
        d.control<gui::CheckBox>("CHKVERTRAG")->click();
        EXPECT_TRUE(enabled(d, "CHKLISTE"));
        EXPECT_FALSE(d.control<gui::CheckBox>("CHKLISTE")->isChecked());
        // Both boxes clicked so far are off again at this point, yet the button is still enabled.
        EXPECT_TRUE(enabled(d, "PSHPREVIEW"));
        d.control<gui::CheckBox>("CHKLISTE")->click();
        d.control<gui::CheckBox>("CHKRISIKOSCHLUESSEL")->click();
        d.control<gui::RadioButton>("RDBSPALTEN3")->click();
        d.control<gui::PushButton>("PSHPREVIEW")->click();
    });
    DLGDRUCKVERTRAEGE d(nullptr, 1, "ADRESS");
    d.show();
    EXPECT_EQ(d.result(), 2);
    ASSERT_TRUE(d.CHOICE().isArray());
    // A wrong size must stop the test here, since the lines below index up to element 15 without a
    // check.
    ASSERT_EQ(d.CHOICE().asArray()->size(), 18u);
    const std::vector<bool> ticks = logicals(d.CHOICE());
    EXPECT_TRUE(ticks[2]);                                  // risk keys
    EXPECT_TRUE(ticks[13]);                                 // list
    EXPECT_FALSE(ticks[0]);                                 // data sheet
    // Read from the array directly, because logicals() would turn this number into false.
    EXPECT_EQ((*d.CHOICE().asArray())[14].asNumber(), 15);  // a customer's contracts, list 3
    // The script never touches this choice, so the true comes from the start state.
    EXPECT_TRUE(logicals(d.CHOICE())[15]);                  // claim notice to the head office
}

TEST_F(PrintChoiceTest, ColumnSetNumberFollowsTheOwnerKind) {
    struct Case {
        const char* kind;
        int button;
        int record;
    };
    // The record depends on kind and button together: button 3 gives 23 for VERMITT but 7 for
    // SCHADEN. The unknown kind XYZ gives 0 even with a button pressed.
    for (const Case& c : std::vector<Case>{{"ADRESS", 1, 13},
                                           {"GESELL", 4, 20},
                                           {"VERMITT", 3, 23},
                                           {"SCHADEN", 3, 7},
                                           {"XYZ", 2, 0}}) {
        DLGDRUCKVERTRAEGE d(nullptr, 1, c.kind);
        d.control<gui::RadioButton>(("RDBSPALTEN" + std::to_string(c.button)).c_str())
            ->setChecked(true);
        // No print button is pressed here, so the array is built by hand before the column set is
        // read.
        d.BUILDARRAY();
        EXPECT_EQ(d.columnSet(), c.record) << c.kind;
    }
}

TEST_F(PrintChoiceTest, ClosingAChoiceCancelsWithoutAChoice) {
    gui::test::ModalScript script;
    // The three dialogs are queued in the order in which they are shown below: contracts,
    // customers, brokers.
    script
        .expectDialog("Druckauswahl Verträge",
                      [](gui::DialogWindow& d) {
                          // The tick makes sure that a selection already made is dropped by
                          // closing, not just an untouched dialog.
                          d.control<gui::CheckBox>("CHKRISIKOSCHLUESSEL")->click();
                          d.close();
                      })
        .expectDialog("Druckauswahl Interessenten und Kunden",
                      [](gui::DialogWindow& d) { d.close(); })
        .expectDialog("Druckauswahl Vermittler", [](gui::DialogWindow& d) { d.close(); });
    DLGDRUCKVERTRAEGE contracts(nullptr, 1, "ADRESS");
    contracts.show();
    EXPECT_EQ(contracts.result(), 0);
    EXPECT_TRUE(contracts.CHOICE().isNil());
    reports::DLGDRUCKAUSWAHL1 customers(nullptr, 3);
    customers.show();
    EXPECT_EQ(customers.result(), 0);
    EXPECT_TRUE(customers.CHOICE().isNil());
    reports::DLGDRUCKVERMITTLER brokers(nullptr, 0);
    EXPECT_EQ(brokers.control("TXTRECCOUNT")->text(), "( 0 )");
    brokers.show();
    EXPECT_EQ(brokers.result(), 0);
    EXPECT_TRUE(brokers.CHOICE().isNil());
}

TEST_F(PrintChoiceTest, CustomerChoiceBuildsItsTwelveElements) {
    gui::test::ModalScript script;
    script.expectDialog("Druckauswahl Interessenten und Kunden", [](gui::DialogWindow& d) {
        EXPECT_EQ(d.control("TXTFILTERS")->text(), "( 12 )");
        // The current record's sheet brings its notes; taking the sheet off keeps them.
        d.control<gui::CheckBox>("CHKPERSON")->click();
        EXPECT_TRUE(d.control<gui::CheckBox>("CHKNOTIZEN")->isChecked());
        d.control<gui::CheckBox>("CHKPERSON")->click();
        EXPECT_TRUE(d.control<gui::CheckBox>("CHKNOTIZEN")->isChecked());
        d.control<gui::CheckBox>("CHKPERSONALLE")->click();
        d.control<gui::CheckBox>("CHKLISTE")->click();
        d.control<gui::CheckBox>("CHKINHABER")->click();
        d.control<gui::RadioButton>("RDBSPALTEN4")->click();
        // The script passes the base class, so the cast relies on this step running for the
        // DLGDRUCKAUSWAHL1 shown below.
        EXPECT_EQ(static_cast<reports::DLGDRUCKAUSWAHL1&>(d).WELCHESPALTE(), 4);
        // With no list button pressed the number found last stays.
        d.control<gui::RadioButton>("RDBSPALTEN4")->setChecked(false);
        d.control<gui::RadioButton>("RDBHV")->click();
        EXPECT_FALSE(d.control<gui::RadioButton>("RDBVERWSTELLE")->isChecked());
        EXPECT_EQ(d.control("RBGMITTEILUNG")->text(), "Mitteilung an");
        d.control<gui::PushButton>("PSHABBRUCH")->click();
    });
    reports::DLGDRUCKAUSWAHL1 d(nullptr, 12);
    // Each misfit is reported as a non-fatal failure, so one run lists them all and still goes on
    // to the dialog.
    for (const gui::test::Misfit& m : gui::test::misfits(d))
        ADD_FAILURE() << gui::test::describe(gui::test::formName(d), m);
    d.show();
    EXPECT_EQ(d.result(), 0);
    // Result 0 does not imply an empty choice: PSHABBRUCH leaves an array here, while close() in
    // the test above leaves nil. Only the result tells a cancel apart.
    ASSERT_TRUE(d.CHOICE().isArray());
    const rt::Array& a = *d.CHOICE().asArray();
    ASSERT_EQ(a.size(), 12u);
    // Four boxes end up ticked, CHKNOTIZEN, CHKPERSONALLE, CHKLISTE and CHKINHABER, and four
    // elements are true. CHKPERSON was clicked twice and is off. The twelfth element is a number
    // and is checked separately.
    const bool expected[11] = {
        false, true, true,  true,  false, false,
        false, true, false, false, false /* "HV" pressed, not "verw. Stelle" */};
    for (std::size_t i = 0; i < 11; ++i)
        EXPECT_EQ(a[i].asLogic(), expected[i]) << "element " << i + 1;
    // Button 4 was released before the dialog ended, so this is the number kept from the earlier
    // WELCHESPALTE() call.
    EXPECT_EQ(a[11].asNumber(), 4);
}

TEST_F(PrintChoiceTest, CalendarRangeIsCheckedAndTheDialogStaysOpenOnABadOne) {
    gui::test::ModalScript script;
    script.expectDialog("Druckauswahl Termine/Wiedervorlagen/Todos", [](gui::DialogWindow& d) {
        // The button fills both fields ten days apart. The literal dates need a start date that
        // does not move with the real calendar.
        d.control<gui::RadioButton>("RDB10TAGE")->click();
        EXPECT_EQ(d.control("SLEDATUM1")->text(), "17.03.2026");
        EXPECT_EQ(d.control("SLEDATUM2")->text(), "27.03.2026");
        // Reversed: a message, and the dialog goes on.
        d.control("SLEDATUM2")->setText("01.03.2026");
        d.control<gui::PushButton>("PSHDRUCKEN")->click();
        EXPECT_FALSE(static_cast<reports::DLGDRUCKTERMIN&>(d).isEnded());
        // Half empty: a message too.
        d.control("SLEDATUM2")->setText("");
        // The first bad range went through PSHDRUCKEN, this one goes through PSHPREVIEW, so the
        // check is covered for both buttons.
        d.control<gui::PushButton>("PSHPREVIEW")->click();
        EXPECT_FALSE(static_cast<reports::DLGDRUCKTERMIN&>(d).isEnded());
        // The start is still 17.03.2026 from the radio button, so the range is now valid and the
        // third press ends the dialog.
        d.control("SLEDATUM2")->setText("31.03.2026");
        d.control<gui::PushButton>("PSHPREVIEW")->click();
    });
    // The boxes are queued in the order the script provokes them, first the reversed range, then
    // the missing end date.
    script.expectBox(gui::BoxAnswer::Ok, "Enddatum liegt vor dem Anfangsdatum");
    script.expectBox(gui::BoxAnswer::Ok, "gültiges Anfangs- und Enddatum");
    reports::DLGDRUCKTERMIN d(nullptr);
    d.show();
    EXPECT_EQ(d.result(), 2);
    EXPECT_EQ(d.DDRUCKTERMIN1(), rt::makeDate(2026, 3, 17));
    EXPECT_EQ(d.DDRUCKTERMIN2(), rt::makeDate(2026, 3, 31));
}

}  // namespace

namespace {

TEST_F(PrintChoiceTest, ProtocolChoiceKeepsTheReceiptAndNeverOffersTheFeeAgreement) {
    gui::test::ModalScript script;
    script.expectDialog("Druckauswahl Protokoll und Maklerauftrag", [](gui::DialogWindow& d) {
        EXPECT_FALSE(enabled(d, "CHKMAKLERHONORAR"));
        d.control<gui::CheckBox>("CHKPROTOKOLL")->click();
        d.control<gui::CheckBox>("CHKMAKLER3")->click();
        d.control<gui::PushButton>("PSHDRUCKEN")->click();
    });
    reports::DLGDRUCKPROTOKOLL d(nullptr);
    d.show();
    // PSHDRUCKEN gives 1, where PSHPREVIEW gives 2 in the tests above.
    EXPECT_EQ(d.result(), 1);
    // Only two boxes were clicked but three elements are true, so one of them is set without any
    // click. Comparing whole vectors also pins the length at nine.
    EXPECT_EQ(logicals(d.CHOICE()),
              (std::vector<bool>{false, true, false, false, true, false, false, false, true}));
}

}  // namespace
