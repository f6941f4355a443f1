// The occupational disability page inside the real contract dialog: every field saved, the
// rule and surplus lists with a text beyond the field refused in words, and the yearly pension
// through a currency switch.

#include "main/lines/dlgbuselb.h"

#include <gtest/gtest.h>

#include "framework/slenumeric.h"
#include "main/contracts/dlgtabvertraege.h"
#include "platform/gui/combobox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/tabcontrol.h"
#include "platform/runtime/strings.h"
#include "tests/main/lines/pagetest.h"
#include "tests/support/screenshot.h"

namespace {

using contracts::DLGTABVERTRAEGE;

// The contract number is looked up once per test, and field() then reads from VBUSelb.dbf under
// that number, so the checks after a close compare what reached the table and not what the dialog
// still shows.
class DisabilityPage : public linetest::PageTest<lines::DLGBUSELB> {
protected:
    void SetUp() override {
        PageTest::SetUp();
        number_ = firstOfLine("Berufsunfähigkeit");
    }
    rt::Value field(const char* name) { return stored("VBUSelb.dbf", number_, name); }
    int number_ = 0;
};

TEST_F(DisabilityPage, SavesEveryFieldAndKeepsTypedTextsWithinTheirFields) {
    {
        // The block destroys this dialog before the row is read and before the page is opened a
        // second time further down.
        auto dialog = open(number_);
        EXPECT_EQ(dialog->tabs().tabCaption("DLGBUSELB"), "  Daten zu Berufsunfähigkeit  ");
        gui::ComboBox& rule = combo(*dialog, "CMBREGEL");
        // Asserted, because the texts below are read by position up to index 4; index 0 is the
        // blank entry.
        ASSERT_EQ(rule.itemCount(), 5);
        EXPECT_EQ(rule.itemText(0), " ");
        EXPECT_EQ(rule.itemText(2), "50%");
        EXPECT_EQ(rule.itemText(4), "25/75%");
        EXPECT_EQ(combo(*dialog, "CMBVERWENDUNG").itemText(2), "Verzinsliche Ansammlung");
        number(*dialog, "SLEBURENTE").VALUE(24000);
        const std::pair<const char*, double> durations[] = {{"SLEEINTRITT", 35},
                                                            {"SLEVDAUER", 32},
                                                            {"SLELDAUER", 32},
                                                            {"SLEBDAUER", 30},
                                                            {"SLEKARENZ", 6}};
        for (const auto& [name, value] : durations) number(*dialog, name).VALUE(value);
        number(*dialog, "SLEDYNAMIK").VALUE(3.5);
        combo(*dialog, "CMBVERWENDUNG").chooseItem(1);
        // A text beyond the field's 10 characters (put in as no typing can) is refused in words
        // naming the box, the dialog stays open on the page, and nothing is cut.
        rule.setText("33 1/3% nach Staffel");
        // Leaving for the first tab makes the refusal observable: the failed close has to bring
        // the page at index 1 back to the front.
        dialog->tabs().selectTab(0);
        {
            // The expected box is announced before the close that raises it, and the script ends
            // with this block, so the second close runs without one.
            gui::test::ModalScript script;
            script.expectBox(gui::BoxAnswer::Ok, "ist zu lang: er hat 20 Zeichen");
            close(*dialog);
        }
        EXPECT_FALSE(dialog->isEnded());
        EXPECT_EQ(dialog->tabs().currentPage(), dialog->tabs().pageAt(1));
        // Seven characters fit the field of ten, so the same dialog can now be closed.
        rule.setText("33 1/3%");
        dialog->tabs().selectTab("DLGBUSELB");
        EXPECT_TRUE(testsupport::screenshot(dialog->frameWidget(), "line_dlgbuselb"));
        close(*dialog);
    }
    EXPECT_EQ(rowsWith("VBUSelb.dbf", number_), 1);
    EXPECT_EQ(rt::trim(field("VERSSPARTE").asString()), "Berufsunfähigkeit");
    EXPECT_DOUBLE_EQ(field("BURENTE").asNumber(), 24000);
    EXPECT_DOUBLE_EQ(field("EINTRITT").asNumber(), 35);
    EXPECT_DOUBLE_EQ(field("VDAUER").asNumber(), 32);
    EXPECT_DOUBLE_EQ(field("BDAUER").asNumber(), 30);
    EXPECT_DOUBLE_EQ(field("KARENZ").asNumber(), 6);
    EXPECT_DOUBLE_EQ(field("DYNAMIK").asNumber(), 3.5);
    EXPECT_EQ(rt::trim(field("REGEL").asString()), "33 1/3%");
    EXPECT_EQ(rt::trim(field("VERWEND").asString()), "Rentenzuwachs");

    auto dialog = open(number_);
    // Item 1 was chosen by position above; reading its text back after reopening ties that
    // position to the stored word.
    EXPECT_EQ(combo(*dialog, "CMBVERWENDUNG").text(), "Rentenzuwachs");
    EXPECT_EQ(number(*dialog, "SLEDYNAMIK").text(), "3,50");
    close(*dialog);
    EXPECT_EQ(rowsWith("VBUSelb.dbf", number_), 1);
}

TEST_F(DisabilityPage, ConvertsOnlyTheYearlyPension) {
    auto dialog = open(number_);
    number(*dialog, "SLEBURENTE").VALUE(100000);
    number(*dialog, "SLEKARENZ").VALUE(6);
    number(*dialog, "SLEDYNAMIK").VALUE(5);
    // Saved first, so that the stored row holds 100000 before the switch runs.
    page(*dialog).PSHSPEICHERN();
    dialog->SPARTEDEM2EUR();
    // 100000 / 1.95583 = 51129.188, rounded to cents and shown with German separators.
    EXPECT_EQ(number(*dialog, "SLEBURENTE").text(), "51.129,19");
    // Neither this figure nor the next is money: divided by the rate they would have become about
    // 3,07 and 2,56.
    EXPECT_EQ(number(*dialog, "SLEKARENZ").text(), "6");
    EXPECT_EQ(number(*dialog, "SLEDYNAMIK").text(), "5,00");
    close(*dialog);
    EXPECT_DOUBLE_EQ(field("BURENTE").asNumber(), 51129.19);
}

}  // namespace
