// The building savings, statutory pension and funds pages in the real contract dialog: every
// control typed into, saved, found in the detail row and shown again; the currency switch of
// each (the funds page has none).

#include <functional>

#include <gtest/gtest.h>

#include "framework/slenumeric.h"
#include "main/contracts/dlgtabvertraege.h"
#include "main/lines/dlgbausp.h"
#include "main/lines/dlgfonds.h"
#include "main/lines/dlgrenteg.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/tabcontrol.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"
#include "tests/main/lines/linetest.h"
#include "tests/support/screenshot.h"

namespace {

using contracts::DLGTABVERTRAEGE;

// One control: what is put in, what the row then holds (a text, a number, a logical or a
// date), and what the control shows at the next opening.
struct Entry {
    const char* control;
    rt::Value input;  // a text is typed, a number set as value, a logical ticks, a date is set
    const char* field;
    rt::Value stored;
    const char* shown;
};

void enter(gui::Window& page, const Entry& e) {
    gui::Control* c = page.control(e.control);
    ASSERT_NE(c, nullptr) << e.control;
    if (auto* box = dynamic_cast<gui::CheckBox*>(c))
        box->setChecked(e.input.asLogic());
    else if (auto* number = dynamic_cast<fw::SLENUMERIC*>(c))
        number->VALUE(e.input.asNumber());
    else if (e.input.isDate())
        c->setValue(e.input);
    else
        c->setText(e.input.asString());
}

bool sameValue(const rt::Value& got, const rt::Value& want) {
    if (want.isNumber()) return got.asNumber() == want.asNumber();
    if (want.isLogic()) return got.asLogic() == want.asLogic();
    if (want.isDate()) return got.asDate() == want.asDate();
    return rt::trim(got.asString()) == rt::trim(want.asString());
}

class PeripheryPagesTest : public linetest::LinePageTest {
protected:
    // Opens a contract of the line, enters every entry, closes; checks the row and the
    // controls at a second opening, and that no second row came.
    void roundTrip(const std::string& line, const char* pageClass, const char* table,
                   const char* caption, const std::vector<Entry>& entries,
                   const std::string& shot) {
        const int number = firstOfLine(line);
        {
            auto dialog = open(number);
            ASSERT_NE(dialog->linePage(0), nullptr) << line;
            EXPECT_EQ(dialog->tabs().tabCaption(pageClass), caption);
            for (const Entry& e : entries) enter(*dialog->linePage(0), e);
            dialog->tabs().selectTab(pageClass);
            EXPECT_TRUE(testsupport::screenshot(dialog->frameWidget(), shot));
            close(*dialog);
        }
        EXPECT_EQ(rowsWith(table, number), 1);
        EXPECT_EQ(rt::trim(stored(table, number, "VERSSPARTE").asString()), line);
        for (const Entry& e : entries)
            EXPECT_TRUE(sameValue(stored(table, number, e.field), e.stored))
                << e.field << ": " << stored(table, number, e.field).asString();
        {
            auto dialog = open(number);
            for (const Entry& e : entries) {
                if (e.shown == nullptr) continue;
                // A picture edit shows its text padded to the picture.
                EXPECT_EQ(rt::trim(dialog->linePage(0)->control(e.control)->text()), e.shown)
                    << e.control;
            }
            close(*dialog);
        }
        EXPECT_EQ(rowsWith(table, number), 1);
    }
    // A stored row of the line's first contract with these values; the contract's number.
    int storeRow(const std::string& line, const char* table, const char* index,
                 const std::vector<std::pair<const char*, double>>& values) {
        const int number = firstOfLine(line);
        const testdata::Contract& c = contract(number);
        std::vector<std::pair<const char*, rt::Value>> row{{"ADRESSNR", rt::Value(c.adressnr)},
                                                           {"NNAME", rt::Value(c.nname)},
                                                           {"V_NR", rt::Value(double(number))}};
        for (const auto& [field, value] : values) row.emplace_back(field, rt::Value(value));
        appendRow(table, row, {index});
        return number;
    }
};

rt::Value n(double v) {
    return rt::Value(v);
}
rt::Value t(const char* s) {
    return rt::Value(s);
}

TEST_F(PeripheryPagesTest, BuildingSavingsPageSavesEveryControl) {
    const rt::Value allocation(rt::makeDate(2005, 7, 1));
    roundTrip("Bausparen", "DLGBAUSP", "VBausp.dbf", "  Bausparen  ",
              {{"CHKOPTION", rt::Value(true), "OPTION", rt::Value(true), nullptr},
               {"SLEBAUSPSUMME", n(100000), "BAUSPSUMME", n(100000), "100.000,00"},
               {"SLEREGELSPAR", n(500), "REGELSPAR", n(500), "500,00"},
               {"SLETILGUNG", n(6), "TILGUNG", n(6), "6,00"},
               {"SLEMINDEST", n(40), "MINDEST", n(40), "40,00"},
               {"SLEZIELZAHL", n(290), "ZIELZAHL", n(290), "290,00"},
               {"SLEABSCHLGEB", n(1000), "ABSCHLGEB", n(1000), "1.000,00"},
               {"SLEKONTOGEB", n(18), "KONTOGEB", n(18), "18,00"},
               {"SLEGZINS", n(1.5), "GZINS", n(1.5), "1,50"},
               {"SLEDZINS", n(4.75), "DZINS", n(4.75), "4,75"},
               {"SLEZUTEILUNG", allocation, "ZUTEILUNG", allocation, "01.07.2005"}},
              "lines_dlgbausp");
}

TEST_F(PeripheryPagesTest, StatutoryPensionPageSavesEveryControl) {
    std::vector<Entry> entries{{"SLEMANSPRDAT", rt::Value(rt::makeDate(2024, 1, 31)), "MANSPRDAT",
                                rt::Value(rt::makeDate(2024, 1, 31)), "31.01.2024"},
                               {"SLEFANSPRDAT", rt::Value(rt::makeDate(2023, 6, 30)), "FANSPRDAT",
                                rt::Value(rt::makeDate(2023, 6, 30)), "30.06.2023"},
                               {"SLEMLJ", t("65a"), "MLJ", t("65a"), "65a"},
                               {"SLEFLJ", t("67"), "FLJ", t("67 "), "67"}};
    // Each of the 28 amounts with a value of its own (the entries point into these lists).
    static const char* const kinds[] = {"ALTERS",   "BU",       "EU",      "GRWITWEN",
                                        "KLWITWEN", "GRWAISEN", "KLWAISEN"};
    std::vector<std::string> names;
    for (const char* who : {"M", "F"})
        for (const char* column : {"1", "2"})
            for (const char* kind : kinds) names.push_back(std::string(who) + kind + column);
    std::vector<std::string> controls, texts;
    for (const std::string& name : names) controls.push_back("SLE" + name);
    for (std::size_t i = 0; i < names.size(); ++i)
        texts.push_back(rt::germanNumber(100.0 + double(i) + 0.25, 2));
    for (std::size_t i = 0; i < names.size(); ++i)
        entries.push_back({controls[i].c_str(), n(100.0 + double(i) + 0.25), names[i].c_str(),
                           n(100.0 + double(i) + 0.25), texts[i].c_str()});
    roundTrip("Rente-gesetzlich", "DLGRENTEG", "VRenteg.dbf", "  Daten zu Rente-gesetzlich  ",
              entries, "lines_dlgrenteg");
}

TEST_F(PeripheryPagesTest, FundsPageSavesEveryControl) {
    const int number = firstOfLine("Fonds");
    {
        auto dialog = open(number);
        auto& p = *dialog->linePage(0);
        auto* form = p.control<gui::ComboBox>("CMBANLAGEFORM");
        auto* risk = p.control<gui::ComboBox>("CMBRISIKO");
        EXPECT_EQ(form->currentItem(), -1);
        EXPECT_EQ(risk->currentItem(), -1);
        std::vector<std::string> shown;
        shown.reserve(std::size_t(form->itemCount() + risk->itemCount()));
        for (int i = 0; i < form->itemCount(); ++i) shown.push_back(form->itemText(i));
        for (int i = 0; i < risk->itemCount(); ++i) shown.push_back(risk->itemText(i));
        EXPECT_EQ(shown, (std::vector<std::string>{"Einmalzahlung", "Entnahmeplan", "Sparplan",
                                                   "gering", "groß", "mittel"}));
        close(*dialog);
    }
    roundTrip(
        "Fonds", "DLGFONDS", "VFonds.dbf", "  Daten zu Fonds  ",
        {{"SLEKENNNR", t("DE0008474503, LU0048578792"), "KENNNR",
          t("DE0008474503, LU0048578792    "), "DE0008474503, LU0048578792"},
         {"CMBANLAGEFORM", t("Einmalzahlung"), "ANLAGEFORM", t("Einmalzahlung "), "Einmalzahlung"},
         {"CMBRISIKO", t("groß"), "RISIKO", t("groß  "), "groß"},
         {"SLEZIELE", t("Altersvorsorge"), "ZIELE", t("Altersvorsorge"), "Altersvorsorge"},
         {"CHKINFOBRIEF", rt::Value(true), "INFOBRIEF", rt::Value(true), nullptr}},
        "lines_dlgfonds");
}

// Building savings and statutory pension convert their amounts from the stored values, and
// nothing else; the funds row stays as it is.
TEST_F(PeripheryPagesTest, CurrencySwitchConvertsOnlyTheAmounts) {
    struct Case {
        const char* line;
        const char* table;
        const char* index;
        std::vector<std::pair<const char*, double>> before;
        std::vector<std::pair<const char*, double>> after;
    } const cases[] = {
        {"Bausparen",
         "VBausp.dbf",
         "VBausp.ntx",
         {{"BAUSPSUMME", 100000},
          {"ABSCHLGEB", 1000},
          {"TILGUNG", 6},
          {"MINDEST", 40},
          {"ZIELZAHL", 290},
          {"GZINS", 1.5}},
         {{"BAUSPSUMME", 51129.19},
          {"ABSCHLGEB", 511.29},
          {"TILGUNG", 6},
          {"MINDEST", 40},
          {"ZIELZAHL", 290},
          {"GZINS", 1.5}}},
        {"Rente-gesetzlich",
         "VRenteg.dbf",
         "VRenteg.ntx",
         {{"MEU1", 1000}, {"MGRWITWEN1", 600}, {"FKLWAISEN2", 195.58}},
         {{"MEU1", 511.29}, {"MGRWITWEN1", 306.78}, {"FKLWAISEN2", 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const int number = storeRow(c.line, c.table, c.index, c.before);
        {
            auto dialog = open(number);
            dialog->SPARTEDEM2EUR();
            close(*dialog);
        }
        for (const auto& [field, value] : c.after)
            EXPECT_DOUBLE_EQ(stored(c.table, number, field).asNumber(), value) << field;
    }
    // The funds page has no amounts: its row is not touched by the switch.
    const int funds = firstOfLine("Fonds");
    {
        auto dialog = open(funds);
        dialog->linePage(0)->control("SLEZIELE")->setText("Wachstum");
        dialog->SPARTEDEM2EUR();  // not even a read-in: the typed text stays
        EXPECT_EQ(rt::trim(dialog->linePage(0)->control("SLEZIELE")->text()), "Wachstum");
        close(*dialog);
    }
    EXPECT_EQ(rt::trim(stored("VFonds.dbf", funds, "ZIELE").asString()), "Wachstum");
}

}  // namespace
