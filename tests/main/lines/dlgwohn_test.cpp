// The residential building page in the real contract dialog: the insured value from the 1914
// value and the replacement factor of Tarvik.ini, computed while typing and saved with the
// row; the stored factor standing in when the settings lose theirs; the currency switch; a
// value too large for its field.

#include "main/lines/dlgwohn.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "framework/inifile.h"
#include "framework/slenumeric.h"
#include "main/contracts/dlgtabvertraege.h"
#include "main/shell/settingsfiles.h"
#include "main/shell/settingspage.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/tabcontrol.h"
#include "platform/runtime/strings.h"
#include "tests/main/lines/linetest.h"
#include "tests/support/typing.h"
#include "tests/support/screenshot.h"

namespace {

using contracts::DLGTABVERTRAEGE;
using lines::DLGWOHN;

class BuildingPageTest : public linetest::LinePageTest {
protected:
    void SetUp() override {
        LinePageTest::SetUp();
        number_ = firstOfLine("Wohngebäude");
    }
    static void setFactor(const char* text) {
        fw::INIFILE(shell::programSettingsFile(shell::kTarvikIni))
            .WRITESTRING("Werte", "Neuwertfaktor", text);
    }
    static DLGWOHN& page(DLGTABVERTRAEGE& dialog) {
        auto* p = dynamic_cast<DLGWOHN*>(dialog.linePage(0));
        EXPECT_NE(p, nullptr);
        return *p;
    }
    static std::string shown(DLGTABVERTRAEGE& dialog, const char* name) {
        return page(dialog).control(name)->text();
    }
    // A stored row of the contract with the 1914 value, factor and value.
    void storeRow(double value1914, double factor, double value) {
        const testdata::Contract& c = contract(number_);
        appendRow("VWohn.dbf",
                  {{"ADRESSNR", rt::Value(c.adressnr)},
                   {"NNAME", rt::Value(c.nname)},
                   {"V_NR", rt::Value(double(number_))},
                   {"WERT1914", rt::Value(value1914)},
                   {"FAKTOR", rt::Value(factor)},
                   {"WERT", rt::Value(value)},
                   {"SB", rt::Value(1000.0)}},
                  {"VWohn.ntx"});
    }
    double storedNumber(const char* field) {
        return stored("VWohn.dbf", number_, field).asNumber();
    }
    // The contract's row with bytes that are no number in the field, as another program leaves
    // them; the bytes written.
    std::string putStars(const char* field) {
        dbf::DbServer t;
        EXPECT_TRUE(t.open(file("VWohn.dbf")));
        for (t.goTop(); !t.eof() && int(t.fieldGet("V_NR").asNumber()) != number_;) t.skip();
        EXPECT_FALSE(t.eof());
        std::string stars(std::size_t(t.fieldInfo(t.fieldPos(field))->length), '*');
        EXPECT_TRUE(t.fieldPutRaw(field, stars));
        EXPECT_TRUE(t.commit());
        return stars;
    }
    // The field's bytes in the contract's row.
    std::string storedBytes(const char* field) {
        dbf::DbServer t;
        EXPECT_TRUE(t.open(file("VWohn.dbf")));
        for (t.goTop(); !t.eof() && int(t.fieldGet("V_NR").asNumber()) != number_;) t.skip();
        return t.eof() ? std::string() : t.fieldGetRaw(field);
    }
    int number_ = 0;
};

TEST_F(BuildingPageTest, ComputesTheValueWhileTypingAndSavesEveryField) {
    setFactor("1.50");
    {
        auto dialog = open(number_);
        DLGWOHN& p = page(*dialog);
        EXPECT_EQ(dialog->tabs().tabCaption("DLGWOHN"), "  Wohngebäude  ");
        EXPECT_EQ(shown(*dialog, "TXTNEUWERTFAKTOR"), "gleitender Neuwertfaktor 2026:");
        EXPECT_EQ(shown(*dialog, "TXTVERSICHERUNGSWERT"), "Versicherungswert 2026:");
        EXPECT_EQ(shown(*dialog, "SLEFAKTOR"), "1,50");
        EXPECT_EQ(shown(*dialog, "SLEWERT"), "0,00");

        p.control("SLEWERT1914")->setText("20000");
        EXPECT_EQ(shown(*dialog, "SLEWERT"), "30.000,00") << "recomputed at once";
        p.control("CMBBAUART")->setText("Fertighaus III");
        p.control("CMBTARIFZONE")->setText("IV");
        p.control("CMBDACH")->setText("weich");
        p.control("CMBUVERZICHT2")->setText("umbauter Raum");
        p.control<gui::CheckBox>("CHKUVERZICHT")->setChecked(true);
        p.control<gui::CheckBox>("CHKROHRE")->setChecked(true);
        p.control<fw::SLENUMERIC>("SLESB")->VALUE(2500.5);
        p.control<fw::SLENUMERIC>("SLEGASTM")->VALUE(150);
        p.control("SLEGRUNDDAT")->setValue(rt::Value(rt::makeDate(2025, 11, 3)));
        p.control("SLEKRITERIEN")->setText("Erstbezug nach 2020");
        p.control("SLEVORGES")->setText("Altversicherer");
        dialog->tabs().selectTab("DLGWOHN");
        EXPECT_TRUE(testsupport::screenshot(dialog->frameWidget(), "lines_dlgwohn"));
        close(*dialog);
    }
    EXPECT_EQ(rowsWith("VWohn.dbf", number_), 1);
    EXPECT_EQ(rt::trim(stored("VWohn.dbf", number_, "VERSSPARTE").asString()), "Wohngebäude");
    EXPECT_DOUBLE_EQ(storedNumber("WERT1914"), 20000);
    EXPECT_DOUBLE_EQ(storedNumber("FAKTOR"), 1.5);
    EXPECT_DOUBLE_EQ(storedNumber("WERT"), 30000);
    EXPECT_DOUBLE_EQ(storedNumber("SB"), 2500.5);
    EXPECT_DOUBLE_EQ(storedNumber("GASTM"), 150);
    EXPECT_EQ(stored("VWohn.dbf", number_, "BAUART").asString(), "Fertighaus III");
    EXPECT_EQ(rt::trim(stored("VWohn.dbf", number_, "TARIFZONE").asString()), "IV");
    EXPECT_EQ(rt::trim(stored("VWohn.dbf", number_, "DACH").asString()), "weich");
    EXPECT_EQ(rt::trim(stored("VWohn.dbf", number_, "UVERZICHT2").asString()), "umbauter Raum");
    EXPECT_TRUE(stored("VWohn.dbf", number_, "UVERZICHT").asLogic());
    EXPECT_TRUE(stored("VWohn.dbf", number_, "ROHRE").asLogic());
    EXPECT_FALSE(stored("VWohn.dbf", number_, "ZUBEHOER").asLogic());
    EXPECT_TRUE(stored("VWohn.dbf", number_, "RABATTDAT").asDate().isEmpty());
    EXPECT_EQ(stored("VWohn.dbf", number_, "GRUNDDAT").asDate(), rt::makeDate(2025, 11, 3));
    EXPECT_EQ(rt::trim(stored("VWohn.dbf", number_, "KRITERIEN").asString()),
              "Erstbezug nach 2020");

    // A second opening appends nothing and shows the stored values.
    {
        auto dialog = open(number_);
        EXPECT_EQ(shown(*dialog, "SLEWERT1914"), "20.000,00");
        EXPECT_EQ(shown(*dialog, "CMBBAUART"), "Fertighaus III");
        EXPECT_EQ(shown(*dialog, "SLEGRUNDDAT"), "03.11.2025");
        EXPECT_EQ(rt::trim(shown(*dialog, "SLEVORGES")), "Altversicherer");
        close(*dialog);
    }
    EXPECT_EQ(rowsWith("VWohn.dbf", number_), 1);
}

// A new factor in the settings is shown and, at the next save, stored with the value it gives.
TEST_F(BuildingPageTest, TakesANewFactorOfTheSettings) {
    storeRow(10000, 1.2, 12000);
    setFactor("2.00");
    {
        auto dialog = open(number_);
        EXPECT_EQ(shown(*dialog, "SLEFAKTOR"), "2,00");
        EXPECT_EQ(shown(*dialog, "SLEWERT"), "20.000,00");
        close(*dialog);
    }
    EXPECT_DOUBLE_EQ(storedNumber("FAKTOR"), 2);
    EXPECT_DOUBLE_EQ(storedNumber("WERT"), 20000);
}

// Settings without a usable factor: the row's factor stands in, and the user hears of it once;
// the save keeps the factor and the value instead of writing 0.
TEST_F(BuildingPageTest, FallsBackToTheStoredFactorAndSaysSo) {
    for (const char* setting : {"", "abc", "0.00", "250"}) {
        SCOPED_TRACE(setting);
        TearDown();
        SetUp();
        storeRow(10000, 1.2, 12000);
        if (*setting != '\0') setFactor(setting);
        {
            gui::test::ModalScript script;
            script.expectBox(gui::BoxAnswer::Ok, "kein gleitender Neuwertfaktor");
            auto dialog = open(number_);
            EXPECT_EQ(shown(*dialog, "SLEFAKTOR"), "1,20");
            EXPECT_EQ(shown(*dialog, "SLEWERT"), "12.000,00");
            page(*dialog).PSHEINLESEN();  // once per page
            close(*dialog);
        }
        EXPECT_DOUBLE_EQ(storedNumber("FAKTOR"), 1.2);
        EXPECT_DOUBLE_EQ(storedNumber("WERT"), 12000);
    }
}

// A new contract without a factor anywhere has no value to keep: no box, factor and value 0.
TEST_F(BuildingPageTest, NewContractWithoutFactorShowsZeroQuietly) {
    {
        auto dialog = open(number_);
        EXPECT_EQ(shown(*dialog, "SLEFAKTOR"), "0,00");
        EXPECT_EQ(shown(*dialog, "SLEWERT"), "0,00");
        close(*dialog);
    }
    EXPECT_DOUBLE_EQ(storedNumber("WERT"), 0);
}

// The switch converts the stored 1914 value, value and deductible; the shown value is computed
// again from the converted 1914 value, and that is what the save stores.
TEST_F(BuildingPageTest, CurrencySwitchConvertsTheStoredAmounts) {
    storeRow(20000, 1.5, 30000);
    setFactor("1.50");
    {
        auto dialog = open(number_);
        page(*dialog).control("SLEWERT1914")->setText("55555");  // unsaved, replaced
        dialog->SPARTEDEM2EUR();
        EXPECT_EQ(shown(*dialog, "SLEWERT1914"), "10.225,84");
        EXPECT_EQ(shown(*dialog, "SLEWERT"), "15.338,76");
        EXPECT_EQ(shown(*dialog, "SLESB"), "511,29");
        close(*dialog);
    }
    EXPECT_DOUBLE_EQ(storedNumber("WERT1914"), 10225.84);
    EXPECT_DOUBLE_EQ(storedNumber("WERT"), 15338.76);
    EXPECT_DOUBLE_EQ(storedNumber("SB"), 511.29);
}

// A value beyond the ten integer digits of WERT is neither shown cut nor stored: the save says
// so and keeps the stored value.
TEST_F(BuildingPageTest, ReportsAValueTooLargeForItsField) {
    storeRow(10000, 1.2, 12000);
    setFactor("99.99");
    {
        auto dialog = open(number_);
        page(*dialog).control("SLEWERT1914")->setText("999999999.99");
        EXPECT_EQ(shown(*dialog, "SLEWERT"), "0,00");
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "zu groß");
        close(*dialog);
    }
    EXPECT_DOUBLE_EQ(storedNumber("WERT1914"), 999999999.99);
    EXPECT_DOUBLE_EQ(storedNumber("WERT"), 12000);
}

}  // namespace

namespace {

// A 1914 value another program left as no number ("**********") shows as unreadable, named
// once; the insured value is not worked out from it (never 0,00), and both stay as stored.
TEST_F(BuildingPageTest, AStoredValueThatIsNoNumberIsShownSoAndNothingIsComputedFromIt) {
    storeRow(20000, 1.5, 30000);
    setFactor("1.50");
    const std::string stars = putStars("WERT1914");
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok,
                         "enthält das Feld „Versicherungswert 1914“ keinen lesbaren Wert");
        auto dialog = open(number_);
        QApplication::processEvents();
        EXPECT_EQ(shown(*dialog, "SLEWERT1914"), "########");
        EXPECT_EQ(shown(*dialog, "SLEWERT"), "30.000,00");
        close(*dialog);
        EXPECT_EQ(script.shown().size(), 1u);
    }
    EXPECT_EQ(storedBytes("WERT1914"), stars);
    EXPECT_DOUBLE_EQ(storedNumber("WERT"), 30000);
}

// The factor another program left as no number, and none in the settings: the insured value of
// 1997 cannot be worked out, so a value of 1914 typed beside it is refused when the clerk leaves
// the box, and put back; the row keeps the value of 1914, the factor and the insured value
// together.
TEST_F(BuildingPageTest, AValueOf1914TypedBesideAnUnreadableFactorIsRefusedAndPutBack) {
    storeRow(10000, 1.2, 12000);
    const std::string stars = putStars("FAKTOR");
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "kein gleitender Neuwertfaktor");
        auto dialog = open(number_);
        QApplication::processEvents();
        EXPECT_EQ(shown(*dialog, "SLEFAKTOR"), "########");
        const std::string before = shown(*dialog, "SLEWERT1914");
        // The year the labels name is the settings' year of the factor.
        const std::string label = shown(*dialog, "TXTVERSICHERUNGSWERT");
        const std::string year = label.substr(label.rfind(' ') + 1, 4);
        script.expectBox(gui::BoxAnswer::Ok, "Der Versicherungswert " + year +
                                                 " kann nicht berechnet werden, "
                                                 "solange „gleitender Neuwertfaktor " +
                                                 year + "“ keinen lesbaren Wert enthält");
        testsupport::typeInto(page(*dialog), "SLEWERT1914", "^A20000^T");
        EXPECT_EQ(shown(*dialog, "SLEWERT1914"), before);
        EXPECT_EQ(shown(*dialog, "SLEWERT"), "12.000,00");
        close(*dialog);
        EXPECT_EQ(script.pending(), 0u);
    }
    EXPECT_DOUBLE_EQ(storedNumber("WERT1914"), 10000);
    EXPECT_DOUBLE_EQ(storedNumber("WERT"), 12000);
    EXPECT_EQ(storedBytes("FAKTOR"), stars);
}

}  // namespace
