// The private liability page inside the real contract dialog: the DM lists and the cover-sum
// lookup table by the contract's currency, every field saved, the cover texts and amounts
// through a currency switch there and back, and the lookup-table dialog refilling the lists.

#include "main/lines/dlgphv.h"

#include <gtest/gtest.h>

#include "framework/dlgdatentabelle.h"
#include "framework/slenumeric.h"
#include "main/contracts/dlgtabvertraege.h"
#include "main/contracts/dlgvertraege1.h"
#include "main/schema/builders.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/tabcontrol.h"
#include "platform/runtime/strings.h"
#include "tests/main/lines/pagetest.h"
#include "tests/support/screenshot.h"

namespace {

using contracts::DLGTABVERTRAEGE;
using Items = std::vector<std::string>;

// Just the first part of the notice, up to its comma; the script matches the box by it.
constexpr const char* kCheckCovers = "Bitte überprüfen Sie Selbstbeteiligung und Deckungssummen,";

// Returns the entries in list order and untrimmed, so a comparison also catches a changed order or
// a missing blank entry. An empty box gives an empty vector.
Items itemsDlgphv(const gui::ComboBox& box) {
    Items out;
    for (int i = 0; i < box.itemCount(); ++i) out.push_back(box.itemText(i));
    return out;
}

class LiabilityPage : public linetest::PageTest<lines::DLGPHV> {
protected:
    void SetUp() override {
        // The base set-up comes first, since folder_ and the contracts used below belong to it.
        PageTest::SetUp();
        schema::BuildContext ctx;
        ctx.programFolder = folder_;
        schema::TABDECKDBF(ctx, "Voll");
        // Entered in a different order from the one the lists show (kTabDeck), so the tests also
        // notice when the sorting is lost.
        for (const char* entry : {"2000000", "500000", "unbegrenzt"})
            appendRow("TabDeck.dbf", {{"TABINHALT", rt::Value(entry)}}, {"TabDeck.ntx"});
        number_ = firstOfLine("Haftpflicht");
    }
    std::string storedText(const char* field) {
        return rt::trim(stored("VPHV.dbf", number_, field).asString());
    }
    double storedNumber(const char* field) { return stored("VPHV.dbf", number_, field).asNumber(); }
    // The contract's row in VPHV.dbf, written before the dialog opens.
    void storeRow(const std::vector<std::pair<const char*, rt::Value>>& fields) {
        // The address number, the name and the contract number come from the test contract and tie
        // the row to it; a test passes only the fields it cares about.
        const testdata::Contract& c = contract(number_);
        std::vector<std::pair<const char*, rt::Value>> row{{"ADRESSNR", rt::Value(c.adressnr)},
                                                           {"NNAME", rt::Value(c.nname)},
                                                           {"V_NR", rt::Value(double(number_))}};
        // The caller's fields follow the three keys, so they should not name one of these again.
        row.insert(row.end(), fields.begin(), fields.end());
        appendRow("VPHV.dbf", row, {"VPHV.ntx"});
    }
    int number_ = 0;
};

// Hidden while the contract is in DM and visible once it is in euro. The buttons in kOtherButtons
// are visible in DM already.
constexpr const char* kLookupButtons[] = {"PSHDECK", "PSHDECK1", "PSHDECK2"};
constexpr const char* kOtherButtons[] = {"PSHDECK3", "PSHDECK4", "PSHDECK5"};
// The first three boxes have fixed lists in a DM contract. In euro, or after the lookup dialog,
// the six boxes show the same entries from the table.
constexpr const char* kCovers[] = {"CMBDECKSUMME", "CMBMIETSCHAD", "CMBBAUHERREN",
                                   "CMBPERSONENS", "CMBSACHSCHAD", "CMBVERMOEGENS"};
// The order is descending by text, not by amount: "u" sorts above "5", "5" above "2", and the
// blank comes last. That is why 500000 stands before 2000000.
const Items kTabDeck{"unbegrenzt", "500000", "2000000", " "};

TEST_F(LiabilityPage, SavesEveryFieldOfTheRow) {
    {
        auto dialog = open(number_);
        EXPECT_EQ(dialog->tabs().tabCaption("DLGPHV"), "  Haftpflichtdaten  ");
        lines::DLGPHV& p = page(*dialog);
        // "1,5 Mio" and "300000" are not entries of the lookup table; the boxes must take free
        // text and save it unchanged.
        const std::pair<const char*, const char*> covers[] = {
            {"CMBDECKSUMME", "2000000"}, {"CMBPERSONENS", "1,5 Mio"},
            {"CMBSACHSCHAD", "500000"},  {"CMBVERMOEGENS", "100000"},
            {"CMBMIETSCHAD", "300000"},  {"CMBBAUHERREN", "unbegrenzt"}};
        for (const auto& [name, text] : covers) combo(*dialog, name).setText(text);
        // Deductible and "SLEALLMAEHL" are text fields here, so they are set and compared as text,
        // unlike the numbers below.
        p.control("SLESB")->setText("150");
        p.control("SLEALLMAEHL")->setText("10000");
        combo(*dialog, "CMBOBERUNTER").setText("Unterirdisch");
        const std::pair<const char*, double> numbers[] = {
            {"SLESURFBRETT", 2},       {"SLESPIELZEUG", 20},    {"SLEOELTANK", 5000},
            {"SLEKLEINGEBIN", 2500.5}, {"SLESCHLUESSEL", 1000}, {"SLEVORSORGE", 100000}};
        for (const auto& [name, value] : numbers) number(*dialog, name).VALUE(value);
        for (const char* box :
             {"CHKFREMDHUND", "CHKFERIENWHG", "CHKRASENM", "CHKELTERNTEIL", "CHKTAGESMUTTI"})
            p.control<gui::CheckBox>(box)->setChecked(true);
        p.control("SLEVORGES")->setText("Alpenland");
        p.control("SLEVORVERSNR")->setText("PH-99");
        p.control("SLEVORSCHAD")->setText("1 Glasschaden 300");
        dialog->tabs().selectTab("DLGPHV");
        EXPECT_TRUE(testsupport::screenshot(dialog->frameWidget(), "line_dlgphv"));
        close(*dialog);
    }
    EXPECT_EQ(rowsWith("VPHV.dbf", number_), 1);
    // Not typed above: the page itself writes the contract's line into the row.
    EXPECT_EQ(storedText("VERSSPARTE"), "Haftpflicht");
    const std::pair<const char*, const char*> texts[] = {{"DECKSUMME", "2000000"},
                                                         {"PERSONENS", "1,5 Mio"},
                                                         {"SACHSCHAD", "500000"},
                                                         {"VERMOEGENS", "100000"},
                                                         {"MIETSCHAD", "300000"},
                                                         {"BAUHERREN", "unbegrenzt"},
                                                         {"SB", "150"},
                                                         {"ALLMAEHL", "10000"},
                                                         {"OBERUNTER", "Unterirdisch"},
                                                         {"VORGES", "Alpenland"},
                                                         {"VORVERSNR", "PH-99"},
                                                         {"VORSCHAD", "1 Glasschaden 300"}};
    for (const auto& [field, text] : texts) EXPECT_EQ(storedText(field), text) << field;
    const std::pair<const char*, double> numbers[] = {{"SURFBRETT", 2},     {"SPIELZEUG", 20},
                                                      {"OELTANK", 5000},    {"KLEINGEBIN", 2500.5},
                                                      {"SCHLUESSEL", 1000}, {"VORSORGE", 100000}};
    for (const auto& [field, value] : numbers)
        EXPECT_DOUBLE_EQ(storedNumber(field), value) << field;
    for (const char* flag : {"FREMDHUND", "FERIENWHG", "RASENM", "ELTERNTEIL", "TAGESMUTTI"})
        EXPECT_TRUE(stored("VPHV.dbf", number_, flag).asLogic()) << flag;

    // Opened again: no second row, the values shown.
    auto dialog = open(number_);
    // The text is shown again although no list entry matches it.
    EXPECT_EQ(combo(*dialog, "CMBPERSONENS").text(), "1,5 Mio");
    EXPECT_EQ(number(*dialog, "SLEKLEINGEBIN").text(), "2.500,50");
    close(*dialog);
    EXPECT_EQ(rowsWith("VPHV.dbf", number_), 1);
}

// A DM contract offers the fixed DM lists; switched to euro its DM texts become euro texts and
// the lookup table fills every list; switched back, the euro texts become DM texts again.
TEST_F(LiabilityPage, CoverTextsFollowTheCurrencyThereAndBack) {
    // The currency must be set before the dialog opens, because the page picks its lists and
    // buttons by it while opening.
    prepare(number_, {{"WAEHRUNG", rt::Value("DEM")}});
    // The row mixes the cases of the switch: covers with a DM and euro pair, a word without an
    // amount, a cover that is not converted, a deductible kept as text, and two plain numbers.
    storeRow({{"DECKSUMME", rt::Value("7,5 Mio")},
              {"MIETSCHAD", rt::Value("500.000")},
              {"BAUHERREN", rt::Value("unbegrenzt")},
              {"PERSONENS", rt::Value("3 Mio")},
              {"SB", rt::Value("300")},
              {"VORSORGE", rt::Value(100000.0)},
              {"SCHLUESSEL", rt::Value(10225.84)},
              {"OBERUNTER", rt::Value("Oberirdisch")}});
    auto dialog = open(number_);
    lines::DLGPHV& p = page(*dialog);
    // Unlike the next two lists, this one has no blank entry at the top.
    EXPECT_EQ(itemsDlgphv(combo(*dialog, "CMBDECKSUMME")),
              (Items{"1 Mio", "2 Mio", "3 Mio", "5 Mio", "7,5 Mio", "10 Mio", "unbegrenzt"}));
    EXPECT_EQ(itemsDlgphv(combo(*dialog, "CMBMIETSCHAD")),
              (Items{"  ", "50.000", "100.000", "150.000", "200.000", "300.000", "500.000", "2 Mio",
                     "3 Mio"}));
    EXPECT_EQ(itemsDlgphv(combo(*dialog, "CMBBAUHERREN")),
              (Items{"  ", "20.000", "30.000", "50.000", "60.000", "100.000", "unbegrenzt"}));
    // No fixed DM list exists for this box; it stays empty until the lookup table fills it.
    EXPECT_EQ(combo(*dialog, "CMBPERSONENS").itemCount(), 0);
    EXPECT_EQ(itemsDlgphv(combo(*dialog, "CMBOBERUNTER")), (Items{"Oberirdisch", "Unterirdisch"}));
    for (const char* b : kLookupButtons) EXPECT_FALSE(p.control(b)->isVisible()) << b;
    for (const char* b : kOtherButtons) EXPECT_TRUE(p.control(b)->isVisible()) << b;
    EXPECT_EQ(combo(*dialog, "CMBDECKSUMME").text(), "7,5 Mio");

    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, kCheckCovers);
        // The switch is pressed on the general page, so this also checks that it reaches the
        // liability page.
        dialog->general()->PSHDEM2EUR();
        // One notice for the whole switch, not one for each cover.
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].title, "Hinweis");
    }
    // 7,500,000 / 1.95583 = 3,834,689.11; the short form "7,5 Mio" gives way to the full amount.
    EXPECT_EQ(combo(*dialog, "CMBDECKSUMME").text(), "3.834.689,11");
    EXPECT_EQ(combo(*dialog, "CMBMIETSCHAD").text(), "255.645,94");
    EXPECT_EQ(combo(*dialog, "CMBBAUHERREN").text(), "unbegrenzt");
    EXPECT_EQ(combo(*dialog, "CMBPERSONENS").text(), "3 Mio") << "not one of the paired covers";
    // The deductible is text and keeps its figure, which is why the notice asks the user to check
    // it.
    EXPECT_EQ(rt::trim(p.control("SLESB")->text()), "300");
    EXPECT_EQ(number(*dialog, "SLEVORSORGE").text(), "51.129,19");
    // 10225.84 / 1.95583 = 5228.39 after rounding.
    EXPECT_EQ(number(*dialog, "SLESCHLUESSEL").text(), "5.228,39");
    for (const char* box : kCovers) EXPECT_EQ(itemsDlgphv(combo(*dialog, box)), kTabDeck) << box;
    for (const char* b : kLookupButtons) EXPECT_TRUE(p.control(b)->isVisible()) << b;

    {
        // A fresh script, as the first one ended with its block and the way back raises the notice
        // again.
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, kCheckCovers);
        dialog->general()->PSHEUR2DEM();
    }
    // The way back must give the list's own wording, "7,5 Mio", and not a calculated 7.500.000,00.
    EXPECT_EQ(combo(*dialog, "CMBDECKSUMME").text(), "7,5 Mio");
    EXPECT_EQ(combo(*dialog, "CMBMIETSCHAD").text(), "500.000");
    EXPECT_EQ(number(*dialog, "SLEVORSORGE").text(), "100.000,00");
    // 5228.39 * 1.95583 = 10225.842, so the cents agree again after rounding.
    EXPECT_EQ(number(*dialog, "SLESCHLUESSEL").text(), "10.225,84");
    // Seven entries are the fixed DM list again; the lookup table would give four.
    EXPECT_EQ(combo(*dialog, "CMBDECKSUMME").itemCount(), 7);
    close(*dialog);
    EXPECT_EQ(storedText("DECKSUMME"), "7,5 Mio");
    EXPECT_EQ(storedText("MIETSCHAD"), "500.000");
    EXPECT_EQ(storedText("BAUHERREN"), "unbegrenzt");
    EXPECT_EQ(storedText("OBERUNTER"), "Oberirdisch");
    EXPECT_DOUBLE_EQ(storedNumber("VORSORGE"), 100000);
}

// In a DM contract the lookup-table dialog, left with OK, fills all six lists from the table
// and leaves the shown texts as they were.
TEST_F(LiabilityPage, TheLookupDialogRefillsEveryCoverList) {
    prepare(number_, {{"WAEHRUNG", rt::Value("DEM")}});
    storeRow({{"DECKSUMME", rt::Value("5 Mio")}});
    auto dialog = open(number_);
    lines::DLGPHV& p = page(*dialog);
    // The call returns with the lookup dialog still open, so the test can go on to look for it.
    p.PSHDECK4();
    fw::DLGDATENTABELLE* lookup = nullptr;
    // The dialog is a child window of the page and is found there by its type; if it had not
    // opened, lookup would stay null and the assertion below would end the test before the pointer
    // is used.
    for (gui::Window* w : p.children())
        if (auto* d = dynamic_cast<fw::DLGDATENTABELLE*>(w)) lookup = d;
    ASSERT_NE(lookup, nullptr);
    lookup->PSHOK();
    // This holds although the contract is still in DM: the table's entries replace the fixed lists
    // as well.
    for (const char* box : kCovers) EXPECT_EQ(itemsDlgphv(combo(*dialog, box)), kTabDeck) << box;
    // "5 Mio" is no entry of the refilled list, so refilling must not clear or replace the text of
    // the box.
    EXPECT_EQ(combo(*dialog, "CMBDECKSUMME").text(), "5 Mio");
    close(*dialog);
    EXPECT_EQ(storedText("DECKSUMME"), "5 Mio");
}

}  // namespace
