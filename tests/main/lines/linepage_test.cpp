// The line page protocol over a small page of the building-savings table, opened through the
// real contract dialog: the detail row found by contract number however many rows the
// customer has, appended once with the contract's key data, saved, handed the general page's
// changes, converted between DM and euro, and left alone while the contract is locked
// elsewhere.

#include "main/lines/linepage.h"

#include <gtest/gtest.h>

#include "framework/slenumeric.h"
#include "main/contracts/dlgtabvertraege.h"
#include "main/contracts/dlgvertraege1.h"
#include "main/lines/lineclasses.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/modalscript.h"
#include "platform/runtime/strings.h"
#include "tests/main/lines/linetest.h"
#include "tests/support/screenshot.h"

namespace {

using contracts::DLGTABVERTRAEGE;
using gui::ControlKind;

constexpr gui::ControlRow kRows[] = {
    {.id = 100,
     .kind = ControlKind::CheckBox,
     .name = "CHKOPTION",
     .text = "Option",
     .x = 10,
     .y = 10,
     .width = 80,
     .height = 10},
    {.id = 101,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLEBAUSPSUMME",
     .x = 10,
     .y = 24,
     .width = 60,
     .height = 12,
     .className = "SLENUMERIC"},
    {.id = 102,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLEREGELSPAR",
     .x = 10,
     .y = 40,
     .width = 60,
     .height = 12,
     .className = "SLENUMERIC"},
    {.id = 103,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLEZUTEILUNG",
     .x = 10,
     .y = 56,
     .width = 50,
     .height = 12,
     .className = "PEDATESLE"},
    {.id = 104,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLETILGUNG",
     .x = 80,
     .y = 24,
     .width = 30,
     .height = 12,
     .className = "SLENUMERIC"},
};
constexpr gui::FormSpec kForm{.name = "testSavings_vo",
                              .width = 200,
                              .height = 80,
                              .font = {"MS Sans Serif", 8},
                              .controls = kRows};

constexpr lines::FieldBinding kFields[] = {
    {"CHKOPTION", "OPTION", lines::Bind::Check},
    {"SLEBAUSPSUMME", "BAUSPSUMME", lines::Bind::Number, 11, 2},
    {"SLEREGELSPAR", "REGELSPAR", lines::Bind::Number, 9, 2},
    {"SLEZUTEILUNG", "ZUTEILUNG", lines::Bind::Date},
    {"SLETILGUNG", "TILGUNG", lines::Bind::Number, 3, 0},  // narrower than its field (5.2)
};
constexpr const char* kAmounts[] = {"BAUSPSUMME", "REGELSPAR"};

// A page as the line pages are made: layout over the base, behaviour with its settings.
class TESTSAVINGS_VO : public lines::LinePage {
public:
    explicit TESTSAVINGS_VO(gui::Window* owner) : lines::LinePage(owner, kForm) {}
};
class TESTSAVINGS : public TESTSAVINGS_VO {
public:
    explicit TESTSAVINGS(const contracts::LinePageContext& c) : TESTSAVINGS_VO(&c.dialog) {
        start(c, {.table = "VBausp.dbf",
                  .indexes = {"VBausp.ntx"},
                  .line = "Bausparen",
                  .fields = kFields,
                  .amounts = kAmounts});
    }
};

// A page keyed by the contract number alone, as the glass page is.
constexpr gui::ControlRow kGlassRows[] = {
    {.id = 100,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLEGPWERT",
     .x = 10,
     .y = 10,
     .width = 60,
     .height = 12,
     .className = "SLENUMERIC"},
};
constexpr gui::FormSpec kGlassForm{.name = "testGlass_vo",
                                   .width = 200,
                                   .height = 40,
                                   .font = {"MS Sans Serif", 8},
                                   .controls = kGlassRows};
constexpr lines::FieldBinding kGlassFields[] = {
    {"SLEGPWERT", "GPWERT", lines::Bind::Number, 10, 2}};

class TESTGLASS : public lines::LinePage {
public:
    explicit TESTGLASS(const contracts::LinePageContext& c)
        : lines::LinePage(&c.dialog, kGlassForm) {
        start(c, {.table = "VGlas.dbf",
                  .indexes = {"VGlas.ntx"},
                  .fields = kGlassFields,
                  .keyBlock = false,
                  .contractKeyed = true,
                  .commitOnSave = true});
    }
};

class LinePageProtocol : public linetest::LinePageTest {
protected:
    void SetUp() override {
        LinePageTest::SetUp();
        contracts::registerLinePage(
            "DLGBAUSP", [](const contracts::LinePageContext& c) { return new TESTSAVINGS(c); });
        number_ = firstOfLine("Bausparen");
    }
    void TearDown() override {
        lines::registerLineClasses();  // the real page again, where there is one
        contracts::registerLinePage("DLGBAUSP", {});
        contracts::registerLinePage("DLGGLAS", {});
        lines::registerLineClasses();
        LinePageTest::TearDown();
    }
    static TESTSAVINGS& page(DLGTABVERTRAEGE& dialog) {
        auto* p = dynamic_cast<TESTSAVINGS*>(dialog.linePage(0));
        EXPECT_NE(p, nullptr);
        return *p;
    }
    static fw::SLENUMERIC& amount(DLGTABVERTRAEGE& dialog, const char* name) {
        return *page(dialog).control<fw::SLENUMERIC>(name);
    }
    // Rows of other contracts of the same customer, standing before the contract's row.
    void addRowsOfCustomer(int count) {
        const testdata::Contract& c = contract(number_);
        for (int i = 0; i < count; ++i)
            appendRow("VBausp.dbf",
                      {{"ADRESSNR", rt::Value(c.adressnr)},
                       {"NNAME", rt::Value(c.nname)},
                       {"V_NR", rt::Value(double(9000 + i))}},
                      {"VBausp.ntx"});
    }
    int number_ = 0;
};

TEST_F(LinePageProtocol, AppendsTheRowOnceWithTheKeyBlockAndFindsItAgain) {
    ASSERT_EQ(rowsWith("VBausp.dbf", number_), 0);
    const testdata::Contract& c = contract(number_);
    {
        auto dialog = open(number_);
        EXPECT_EQ(amount(*dialog, "SLEBAUSPSUMME").text(), "0,00");
        amount(*dialog, "SLEBAUSPSUMME").VALUE(25000.5);
        page(*dialog).control<gui::CheckBox>("CHKOPTION")->setChecked(true);
        page(*dialog).control("SLEZUTEILUNG")->setValue(rt::Value(rt::makeDate(2031, 4, 1)));
        close(*dialog);
    }
    EXPECT_EQ(rowsWith("VBausp.dbf", number_), 1);
    EXPECT_EQ(rt::trim(stored("VBausp.dbf", number_, "ADRESSNR").asString()), rt::trim(c.adressnr));
    EXPECT_EQ(rt::trim(stored("VBausp.dbf", number_, "VERSSPARTE").asString()), "Bausparen");
    EXPECT_EQ(rt::trim(stored("VBausp.dbf", number_, "GESELL").asString()), c.insurer);
    EXPECT_EQ(rt::trim(stored("VBausp.dbf", number_, "VERSNR").asString()), c.policy);
    EXPECT_DOUBLE_EQ(stored("VBausp.dbf", number_, "BAUSPSUMME").asNumber(), 25000.5);
    EXPECT_TRUE(stored("VBausp.dbf", number_, "OPTION").asLogic());
    EXPECT_EQ(stored("VBausp.dbf", number_, "ZUTEILUNG").asDate(), rt::makeDate(2031, 4, 1));

    // The general data changed meanwhile reach the key block at the next opening.
    prepare(number_, {{"GESELL", rt::Value("Nordlicht")}, {"VERSNR", rt::Value("NEU-1")}});
    {
        auto dialog = open(number_);
        EXPECT_EQ(amount(*dialog, "SLEBAUSPSUMME").text(), "25.000,50");
        EXPECT_TRUE(page(*dialog).control<gui::CheckBox>("CHKOPTION")->isChecked());
        EXPECT_TRUE(testsupport::screenshot(dialog->frameWidget(), "linepage_base"));
        close(*dialog);
    }
    EXPECT_EQ(rowsWith("VBausp.dbf", number_), 1);
    EXPECT_EQ(rt::trim(stored("VBausp.dbf", number_, "GESELL").asString()), "Nordlicht");
    EXPECT_EQ(rt::trim(stored("VBausp.dbf", number_, "VERSNR").asString()), "NEU-1");
}

// However many rows of other contracts the customer has before it, the contract's row is
// found and no second row is appended.
TEST_F(LinePageProtocol, FindsTheRowBehindManyRowsOfTheCustomer) {
    for (int before : {0, 1, 150}) {
        SCOPED_TRACE(before);
        addRowsOfCustomer(before);
        {
            auto dialog = open(number_);
            amount(*dialog, "SLEREGELSPAR").VALUE(before + 1);
            close(*dialog);
        }
        EXPECT_EQ(rowsWith("VBausp.dbf", number_), 1);
        EXPECT_DOUBLE_EQ(stored("VBausp.dbf", number_, "REGELSPAR").asNumber(), before + 1);
    }
}

// The policy number typed on the general page reaches the detail row, though the line page
// was never looked at; the insured person and insurer likewise.
TEST_F(LinePageProtocol, HandsOverTheGeneralPagesChanges) {
    {
        auto dialog = open(number_);
        dialog->general()->control("SLEVERSNR")->setText("HAND-77");
        dialog->UEBERGEBENPERSON("Erika");
        dialog->UEBERGEBENGES("Rheinlöwe");
        close(*dialog);
    }
    EXPECT_EQ(rt::trim(stored("VBausp.dbf", number_, "VERSNR").asString()), "HAND-77");
    EXPECT_EQ(rt::trim(stored("VBausp.dbf", number_, "PERSON").asString()), "Erika");
    EXPECT_EQ(rt::trim(stored("VBausp.dbf", number_, "GESELL").asString()), "Rheinlöwe");
}

// A conversion works on the stored amounts: unsaved input is replaced by them.
TEST_F(LinePageProtocol, ConvertsTheStoredAmountsAndShowsThem) {
    {
        auto dialog = open(number_);
        amount(*dialog, "SLEBAUSPSUMME").VALUE(100000);
        amount(*dialog, "SLEREGELSPAR").VALUE(400);
        page(*dialog).PSHSPEICHERN();
        amount(*dialog, "SLEBAUSPSUMME").VALUE(7);  // unsaved
        dialog->SPARTEDEM2EUR();
        EXPECT_EQ(amount(*dialog, "SLEBAUSPSUMME").text(), "51.129,19");
        EXPECT_EQ(amount(*dialog, "SLEREGELSPAR").text(), "204,52");
        dialog->SPARTEEUR2DEM();
        EXPECT_EQ(amount(*dialog, "SLEREGELSPAR").text(), "400,01");  // 204.52 * 1.95583
        close(*dialog);
    }
    EXPECT_DOUBLE_EQ(stored("VBausp.dbf", number_, "BAUSPSUMME").asNumber(), 100000);
}

// Merely showing a page stores nothing new: an amount whose edit hides its decimals keeps them
// until the user types into that edit.
TEST_F(LinePageProtocol, AnUntouchedControlKeepsTheStoredValue) {
    {
        auto dialog = open(number_);
        close(*dialog);
    }
    dbf::DbServer t;
    ASSERT_TRUE(t.open(file("VBausp.dbf")));
    for (t.goTop(); !t.eof(); t.skip(1))
        if (t.fieldGet("V_NR").asNumber() == number_) break;
    ASSERT_TRUE(t.fieldPut("TILGUNG", rt::Value(2.75)));
    ASSERT_TRUE(t.commit());
    t.close();
    for (const auto& [typed, expected] : {std::pair{-1.0, 2.75}, std::pair{3.0, 3.0}}) {
        auto dialog = open(number_);
        EXPECT_EQ(amount(*dialog, "SLETILGUNG").text(), "2");
        if (typed >= 0) amount(*dialog, "SLETILGUNG").VALUE(typed);
        close(*dialog);
        EXPECT_DOUBLE_EQ(stored("VBausp.dbf", number_, "TILGUNG").asNumber(), expected);
    }
}

// A row keyed by the contract number alone is found by it, or appended holding it.
TEST_F(LinePageProtocol, AContractKeyedRowIsFoundOrAppended) {
    contracts::registerLinePage(
        "DLGGLAS", [](const contracts::LinePageContext& c) { return new TESTGLASS(c); });
    const int glass = firstOfLine("Glas");
    {
        auto dialog = open(glass);
        auto* p = dynamic_cast<TESTGLASS*>(dialog->linePage(0));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->control("SLEGPWERT")->text(), "1.800,00");
        close(*dialog);
    }
    EXPECT_EQ(rowsWith("VGlas.dbf", glass), 1);

    int household = 0;
    for (const auto& c : rows_)
        if (c.line == "Hausrat" && !c.glass && !c.insurer.empty()) household = c.number;
    ASSERT_EQ(rowsWith("VGlas.dbf", household), 0);
    {
        auto dialog = open(household);
        dialog->linePage(0)->control<gui::CheckBox>("CHKGLASINDI")->click();
        auto* p = dynamic_cast<TESTGLASS*>(dialog->linePage(1));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->control("SLEGPWERT")->text(), "0,00");
        p->control<fw::SLENUMERIC>("SLEGPWERT")->VALUE(99);
        close(*dialog);
    }
    EXPECT_EQ(rowsWith("VGlas.dbf", household), 1);
    EXPECT_DOUBLE_EQ(stored("VGlas.dbf", household, "GPWERT").asNumber(), 99);
}

// A contract locked by another workstation: the page shows nothing new and writes nothing.
TEST_F(LinePageProtocol, WritesNothingWhileTheContractIsLockedElsewhere) {
    dbf::DbServer other;
    ASSERT_TRUE(other.open(file("Vertrag.dbf")));
    for (other.goTop(); !other.eof(); other.skip(1))
        if (other.fieldGet("V_NR").asNumber() == number_) break;
    ASSERT_TRUE(other.rlock(other.recNo()));
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "wird durch einen anderen Benutzer gesperrt!");
        auto dialog = open(number_);
        ASSERT_TRUE(dialog->READONLY());
        EXPECT_TRUE(page(*dialog).readOnly());
        EXPECT_FALSE(page(*dialog).control("SLEBAUSPSUMME")->isEnabled());
        dialog->UEBERGEBENNR("X");
        page(*dialog).PSHOK();
    }
    EXPECT_EQ(rowsWith("VBausp.dbf", number_), 0);
    other.close();
}

}  // namespace
