// The accident page inside the real contract dialog: every field typed, saved and shown again,
// the danger-group list, and the ten amounts through a currency switch.

#include "main/lines/dlgunfall.h"

#include <gtest/gtest.h>

#include "framework/slenumeric.h"
#include "main/contracts/dlgtabvertraege.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/tabcontrol.h"
#include "platform/runtime/strings.h"
#include "tests/main/lines/pagetest.h"
#include "tests/support/screenshot.h"

namespace {

using contracts::DLGTABVERTRAEGE;

// Works on one contract of the line Unfall, picked in SetUp, and its row in VUnfall.dbf. A test
// opens the dialog on that number, sets the page's controls, closes the dialog and then reads the
// table, so the stored row is checked as well as the screen. Closing saves, which is why the
// checks on stored fields come after it. The tables below supply both the input and the expected
// results.
class AccidentPage : public linetest::PageTest<lines::DLGUNFALL> {
protected:
    void SetUp() override {
        PageTest::SetUp();
        number_ = firstOfLine("Unfall");
    }
    int number_ = 0;
};

// Control, field, the value typed and the text the edit then shows.
const struct {
    const char* control;
    const char* field;
    double value;
    // Ten entries are money and show two decimals and a grouping dot, as 1000 in KHT gives
    // "1.000,00"; the seven percentages and day counts show plain digits, as 1000 in KHTTAGE gives
    // "1000".
    const char* shown;
} kNumbers[] = {
    {"SLETODESFALL", "TODESFALL", 100000, "100.000,00"},
    {"SLEUBERGELD", "UBERGELD", 50000, "50.000,00"},
    {"SLEINVALID", "INVALID", 250000, "250.000,00"},
    {"SLEZAHLUNG", "ZAHLUNG", 50, "50"},
    {"SLEPROGRESS", "PROGRESS", 350, "350"},
    {"SLEGENESUNG", "GENESUNG", 25.5, "25,50"},
    {"SLEGENESTAGE", "GENESTAGE", 365, "365"},
    {"SLEKHT", "KHT", 1000, "1.000,00"},
    {"SLEKHTTAGE", "KHTTAGE", 1000, "1000"},
    {"SLEKOSMETISCH", "KOSMETISCH", 10000, "10.000,00"},
    {"SLETODUNDWEG", "TODUNDWEG", 5000, "5.000,00"},
    {"SLEKURKOSTEN", "KURKOSTEN", 2500, "2.500,00"},
    {"SLEBERGUNG", "BERGUNG", 15000, "15.000,00"},
    {"SLEUNFRENTE", "UNFRENTE", 1500, "1.500,00"},
    {"SLEDYNAMIK", "DYNAMIK", 5, "5"},
    {"SLEZAHLUNGAB", "ZAHLUNGAB", 50, "50"},
    {"SLEDAUERTAGE", "DAUERTAGE", 90, "90"},
};
// BEM1 has to stay the first entry: the check after reopening compares SLEBEM1 with kTexts[0].
const struct {
    const char* control;
    const char* field;
    const char* text;
} kTexts[] = {
    {"SLEBEM1", "BEM1", "Progression 350 % ab 25 %"},
    {"SLEBEM2", "BEM2", "ab 1. Tag"},
    {"SLEBEM3", "BEM3", "auch ambulant"},
    {"SLEBEM4", "BEM4", "lebenslang"},
    {"SLEVORGES", "VORGES", "Nordstern"},
    {"SLEVORVERSNR", "VORVERSNR", "UV-1234"},
    {"SLEVORSCHAD", "VORSCHAD", "keine"},
};

TEST_F(AccidentPage, SavesEveryFieldAndShowsItAgain) {
    {
        auto dialog = open(number_);
        EXPECT_EQ(dialog->tabs().tabCaption("DLGUNFALL"), "  Unfall  ");
        lines::DLGUNFALL& p = page(*dialog);
        auto& danger = *p.control<gui::ComboBox>("CMBGEFAHREN");
        ASSERT_EQ(danger.itemCount(), 4);
        // Entry i is letter i of the literal, so entry 2 is "E", the one chosen below.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(danger.itemText(i), std::string(1, "ABEK"[i]));
        EXPECT_EQ(danger.text(), "");
        EXPECT_FALSE(p.control<gui::CheckBox>("CHKGLIEDERTAX")->isChecked());
        danger.setText("E");
        p.control<gui::CheckBox>("CHKGLIEDERTAX")->setChecked(true);
        for (const auto& n : kNumbers) number(*dialog, n.control).VALUE(n.value);
        for (const auto& t : kTexts) p.control(t.control)->setText(t.text);
        dialog->tabs().selectTab("DLGUNFALL");
        EXPECT_TRUE(testsupport::screenshot(dialog->frameWidget(), "line_dlgunfall"));
        // No save was asked for before this, so the close itself has to write the row read below.
        close(*dialog);
    }
    EXPECT_EQ(rowsWith("VUnfall.dbf", number_), 1);
    // Character fields of a DBF are padded with blanks to their width, hence the trim before
    // comparing.
    EXPECT_EQ(rt::trim(stored("VUnfall.dbf", number_, "VERSSPARTE").asString()), "Unfall");
    EXPECT_EQ(rt::trim(stored("VUnfall.dbf", number_, "GEFAHREN").asString()), "E");
    EXPECT_TRUE(stored("VUnfall.dbf", number_, "GLIEDERTAX").asLogic());
    for (const auto& n : kNumbers)
        EXPECT_DOUBLE_EQ(stored("VUnfall.dbf", number_, n.field).asNumber(), n.value) << n.field;
    for (const auto& t : kTexts)
        EXPECT_EQ(rt::trim(stored("VUnfall.dbf", number_, t.field).asString()), t.text) << t.field;

    // A new dialog can take these values only from the table, so this checks the way back from
    // field to control.
    auto dialog = open(number_);
    for (const auto& n : kNumbers) EXPECT_EQ(number(*dialog, n.control).text(), n.shown) << n.field;
    EXPECT_EQ(rt::trim(page(*dialog).control("SLEBEM1")->text()), kTexts[0].text);
    EXPECT_EQ(page(*dialog).control<gui::ComboBox>("CMBGEFAHREN")->text(), "E");
    close(*dialog);
    EXPECT_EQ(rowsWith("VUnfall.dbf", number_), 1);
}

// The amounts follow the currency on the stored row, unsaved input is replaced; percentages
// and days stay.
TEST_F(AccidentPage, ConvertsTheTenAmounts) {
    auto dialog = open(number_);
    for (const auto& n : kNumbers) number(*dialog, n.control).VALUE(n.value);
    // The switch works from the stored row, so the amounts must be in the table before it runs.
    page(*dialog).PSHSPEICHERN();
    // If this input were converted, SLETODESFALL would show 0,51 instead of 51.129,19.
    number(*dialog, "SLETODESFALL").VALUE(1);  // not saved
    dialog->SPARTEDEM2EUR();
    // 100000 / 1.95583 = 51129.188, rounded to cents.
    EXPECT_EQ(number(*dialog, "SLETODESFALL").text(), "51.129,19");
    EXPECT_EQ(number(*dialog, "SLEUBERGELD").text(), "25.564,59");
    EXPECT_EQ(number(*dialog, "SLEUNFRENTE").text(), "766,94");
    EXPECT_EQ(number(*dialog, "SLEZAHLUNG").text(), "50");
    EXPECT_EQ(number(*dialog, "SLEDYNAMIK").text(), "5");
    EXPECT_EQ(number(*dialog, "SLEKHTTAGE").text(), "1000");
    dialog->SPARTEEUR2DEM();
    EXPECT_EQ(number(*dialog, "SLETODESFALL").text(), "100.000,00");
    // The round trip can lose a cent: 50000 became 25564.59, and 25564.59 * 1.95583 = 49999.992,
    // while 100000 comes back whole.
    EXPECT_EQ(number(*dialog, "SLEUBERGELD").text(), "49.999,99");
    close(*dialog);
    EXPECT_DOUBLE_EQ(stored("VUnfall.dbf", number_, "UBERGELD").asNumber(), 49999.99);
    EXPECT_DOUBLE_EQ(stored("VUnfall.dbf", number_, "ZAHLUNG").asNumber(), 50);
}

// A danger group the list does not offer is shown and kept, not blanked by the next save.
TEST_F(AccidentPage, KeepsADangerGroupOutsideTheList) {
    const testdata::Contract& c = contract(number_);
    // The row goes in before the dialog opens, under the contract's own number, so the page finds
    // it instead of starting a new one.
    appendRow("VUnfall.dbf",
              {{"ADRESSNR", rt::Value(c.adressnr)},
               {"NNAME", rt::Value(c.nname)},
               {"V_NR", rt::Value(double(number_))},
               {"GEFAHREN", rt::Value("C")}},
              {"VUnfall.ntx"});
    {
        auto dialog = open(number_);
        EXPECT_EQ(page(*dialog).control<gui::ComboBox>("CMBGEFAHREN")->text(), "C");
        // Another field is changed so that the save has something to write while GEFAHREN is left
        // alone.
        number(*dialog, "SLEINVALID").VALUE(1000);
        close(*dialog);
    }
    EXPECT_EQ(rt::trim(stored("VUnfall.dbf", number_, "GEFAHREN").asString()), "C");
    EXPECT_EQ(rowsWith("VUnfall.dbf", number_), 1);
}

}  // namespace
