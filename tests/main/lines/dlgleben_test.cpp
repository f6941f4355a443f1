// The life and private pension page inside the real contract dialog: every field typed, saved
// and found again; the controls each line does not use; the currency switch of the amounts.

#include "main/lines/dlgleben.h"

#include <gtest/gtest.h>

#include "framework/slenumeric.h"
#include "main/contracts/dlgtabvertraege.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/tabcontrol.h"
#include "platform/runtime/strings.h"
#include "tests/main/lines/pagetest.h"
#include "tests/support/screenshot.h"

namespace {

using contracts::DLGTABVERTRAEGE;

// The tests share these two readers, which fetch a field from the contract's row in VLV.dbf. They
// go to the table and not to the controls, so a check made after close shows what was written, not
// what was typed.
class LifePage : public linetest::PageTest<lines::DLGLEBEN> {
protected:
    double storedNumber(int contract, const char* field) {
        return stored("VLV.dbf", contract, field).asNumber();
    }
    // Character fields of a DBF table have a fixed width and are filled up with blanks, so the
    // text is trimmed; untrimmed, "Leben" would not equal a longer field.
    std::string storedText(int contract, const char* field) {
        return rt::trim(stored("VLV.dbf", contract, field).asString());
    }
};

// Disabled for "Leben", enabled for "Rente-privat". kSums is the exact reverse, and the first two
// tests check both lists, so a control that changes sides has to move between them.
constexpr const char* kPension[] = {"TXT13",        "SLEGARRENTE", "TXT14",
                                    "SLEGARRENTEG", "TXT15",       "SLEGARANTIE"};
constexpr const char* kSums[] = {"TXT2", "SLEVERSSUMME", "TXT3", "SLEABLAUF"};

TEST_F(LifePage, SavesEveryFieldOfALifeContractAndFindsItAgain) {
    const int n = firstOfLine("Leben");
    {
        // The dialog lives in its own block, so it is closed and released before the table is read
        // below.
        auto dialog = open(n);
        EXPECT_EQ(dialog->tabs().tabCaption("DLGLEBEN"), "  Daten zu Leben  ");
        lines::DLGLEBEN& p = page(*dialog);
        for (const char* name : kPension) EXPECT_FALSE(p.control(name)->isEnabled()) << name;
        for (const char* name : kSums) EXPECT_TRUE(p.control(name)->isEnabled()) << name;
        // Zero amounts and a cleared box at the start mean that the values found later come from
        // the input below.
        EXPECT_EQ(number(*dialog, "SLEVERSSUMME").text(), "0,00");
        EXPECT_FALSE(p.control<gui::CheckBox>("CHKVERZICHT")->isChecked());

        p.control("SLETARIFBEZ")->setText("LV Klassik 2000");
        // No number occurs twice, so an amount saved into a neighbouring field fails the check
        // instead of passing by chance.
        const std::pair<const char*, double> amounts[] = {
            {"SLEVERSSUMME", 100000}, {"SLEABLAUF", 123456.78}, {"SLEKAPABF", 150000.5},
            {"SLEUNFALLTOD", 50000},  {"SLEBEFREIUNG", 50},     {"SLEBURENTEPRO", 25},
            {"SLEBURENTE", 12000},    {"SLEDYNAMIK", 5.5},      {"SLEEINMALZAHL", 2500}};
        for (const auto& [name, value] : amounts) number(*dialog, name).VALUE(value);
        p.control("SLEBEITRDAUER")->setValue(rt::Value(rt::makeDate(2035, 12, 1)));
        p.control<gui::CheckBox>("CHKVERZICHT")->setChecked(true);
        p.control("SLEBEZUG")->setText("Ehefrau");
        p.control("SLEVEREINBAR")->setText("Nichtraucher");
        p.control("SLEABTRETUNG")->setText("Sparkasse Nordheim");
        // The page is brought to the front first, so that the picture shows it and not another
        // tab.
        dialog->tabs().selectTab("DLGLEBEN");
        EXPECT_TRUE(testsupport::screenshot(dialog->frameWidget(), "line_dlgleben"));
        close(*dialog);
    }
    EXPECT_EQ(rowsWith("VLV.dbf", n), 1);
    // Nothing above types the line's name; the page takes it from the contract when it saves.
    EXPECT_EQ(storedText(n, "VERSSPARTE"), "Leben");
    EXPECT_EQ(storedText(n, "TARIFBEZ"), "LV Klassik 2000");
    // The same numbers as typed, now under the field names of the table; a new amount needs an
    // entry in both lists.
    const std::pair<const char*, double> fields[] = {
        {"VERSSUMME", 100000}, {"ABLAUF", 123456.78}, {"KAPABF", 150000.5},
        {"UNFALLTOD", 50000},  {"BEFREIUNG", 50},     {"BURENTEPRO", 25},
        {"BURENTE", 12000},    {"DYNAMIK", 5.5},      {"EINMALZAHL", 2500}};
    for (const auto& [field, value] : fields)
        EXPECT_DOUBLE_EQ(storedNumber(n, field), value) << field;
    EXPECT_EQ(stored("VLV.dbf", n, "BEITRDAUER").asDate(), rt::makeDate(2035, 12, 1));
    EXPECT_TRUE(stored("VLV.dbf", n, "VERZICHT").asLogic());
    EXPECT_EQ(storedText(n, "BEZUG"), "Ehefrau");
    EXPECT_EQ(storedText(n, "VEREINBAR"), "Nichtraucher");
    EXPECT_EQ(storedText(n, "ABTRETUNG"), "Sparkasse Nordheim");

    // Opened again: the saved values, no second row; a text that is no date is refused with a
    // notice, the dialog stays open and the stored date stays.
    {
        auto dialog = open(n);
        EXPECT_EQ(number(*dialog, "SLEABLAUF").text(), "123.456,78");
        EXPECT_EQ(number(*dialog, "SLEDYNAMIK").text(), "5,50");
        EXPECT_EQ(rt::trim(page(*dialog).control("SLEBEZUG")->text()), "Ehefrau");
        // Typed as text, not set as a date value as above, because only text can hold a day that
        // February lacks.
        page(*dialog).control("SLEBEITRDAUER")->setText("31.02.2035");
        // The script has to exist before close, which raises the box; it answers with Ok in the
        // user's place.
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Das Datum \"31.02.2035\" gibt es nicht.");
        close(*dialog);
        EXPECT_FALSE(dialog->isEnded());
    }
    EXPECT_EQ(rowsWith("VLV.dbf", n), 1);
    EXPECT_EQ(stored("VLV.dbf", n, "BEITRDAUER").asDate(), rt::makeDate(2035, 12, 1));
}

// A private pension keeps its row in the same table under its own line; the sum insured and
// the maturity benefit it does not use are shown and kept as stored.
TEST_F(LifePage, APrivatePensionLocksTheSumsAndKeepsThem) {
    const int n = firstOfLine("Rente-privat");
    const testdata::Contract& c = contract(n);
    // The row is written before the dialog opens, as the page offers no way to type the two locked
    // sums. VERSSPARTE is left out on purpose: the check below finds it filled by the save.
    appendRow("VLV.dbf",
              {{"ADRESSNR", rt::Value(c.adressnr)},
               {"NNAME", rt::Value(c.nname)},
               {"V_NR", rt::Value(double(n))},
               {"VERSSUMME", rt::Value(5000.0)},
               {"ABLAUF", rt::Value(7000.25)}},
              {"VLV.ntx"});
    {
        auto dialog = open(n);
        EXPECT_EQ(dialog->tabs().tabCaption("DLGLEBEN"), "  Daten zu Rente-privat  ");
        lines::DLGLEBEN& p = page(*dialog);
        for (const char* name : kSums) EXPECT_FALSE(p.control(name)->isEnabled()) << name;
        for (const char* name : kPension) EXPECT_TRUE(p.control(name)->isEnabled()) << name;
        // A locked edit still shows its stored amount, here 7000.25 in German notation.
        EXPECT_EQ(number(*dialog, "SLEABLAUF").text(), "7.000,25");
        number(*dialog, "SLEGARRENTE").VALUE(812.4);
        number(*dialog, "SLEGARRENTEG").VALUE(990);
        number(*dialog, "SLEGARANTIE").VALUE(10);
        close(*dialog);
    }
    EXPECT_EQ(rowsWith("VLV.dbf", n), 1);
    EXPECT_EQ(storedText(n, "VERSSPARTE"), "Rente-privat");
    // Saving the three pension amounts must not write zeros over the two sums.
    EXPECT_DOUBLE_EQ(storedNumber(n, "VERSSUMME"), 5000);
    EXPECT_DOUBLE_EQ(storedNumber(n, "ABLAUF"), 7000.25);
    EXPECT_DOUBLE_EQ(storedNumber(n, "GARRENTE"), 812.4);
    EXPECT_DOUBLE_EQ(storedNumber(n, "GARRENTEG"), 990);
    EXPECT_DOUBLE_EQ(storedNumber(n, "GARANTIE"), 10);
}

// The eight amounts follow the currency; per cent, years and dates stay.
TEST_F(LifePage, ConvertsTheAmountsAndLeavesThePerCentFields) {
    const int n = firstOfLine("Leben");
    auto dialog = open(n);
    // The list includes both pension amounts, which are disabled for a "Leben" contract: the
    // conversion covers them too.
    const char* amounts[] = {"SLEVERSSUMME", "SLEABLAUF",     "SLEKAPABF",   "SLEUNFALLTOD",
                             "SLEBURENTE",   "SLEEINMALZAHL", "SLEGARRENTE", "SLEGARRENTEG"};
    // One value for the eight edits lets one text check them: 100000 / 1.95583 = 51129.19.
    for (const char* name : amounts) number(*dialog, name).VALUE(100000);
    // Converted by mistake, 50 would show as about 25,56.
    for (const char* name : {"SLEBEFREIUNG", "SLEBURENTEPRO", "SLEGARANTIE"})
        number(*dialog, name).VALUE(50);
    number(*dialog, "SLEDYNAMIK").VALUE(5);
    // Saved first, so that the stored row already holds these amounts when the currency is
    // switched.
    page(*dialog).PSHSPEICHERN();
    dialog->SPARTEDEM2EUR();
    for (const char* name : amounts) EXPECT_EQ(number(*dialog, name).text(), "51.129,19") << name;
    for (const char* name : {"SLEBEFREIUNG", "SLEBURENTEPRO", "SLEGARANTIE"})
        EXPECT_EQ(number(*dialog, name).text(), "50") << name;
    EXPECT_EQ(number(*dialog, "SLEDYNAMIK").text(), "5,00");
    // Rounding to cents does no harm on the way back: 51129.19 * 1.95583 = 100000.0037, shown as
    // 100.000,00.
    dialog->SPARTEEUR2DEM();
    EXPECT_EQ(number(*dialog, "SLEVERSSUMME").text(), "100.000,00");
    close(*dialog);
    EXPECT_DOUBLE_EQ(storedNumber(n, "GARRENTEG"), 100000);
    EXPECT_DOUBLE_EQ(storedNumber(n, "DYNAMIK"), 5);
}

}  // namespace
