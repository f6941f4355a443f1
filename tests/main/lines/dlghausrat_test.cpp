// The household page inside the real contract dialog over the shared contract data: every
// control read and saved, the row found again, the glass check boxes adding and removing the
// glass page, the DM/euro switch of the amounts, and stored values the page's edits and lists
// cannot show kept when the page is merely looked at.

#include "main/lines/dlghausrat.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "framework/slenumeric.h"
#include "main/contracts/dlgtabvertraege.h"
#include "main/contracts/dlgvertraege1.h"
#include "main/contracts/linepages.h"
#include "main/lines/lineclasses.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/tabcontrol.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"
#include "tests/main/lines/linetest.h"
#include "tests/support/screenshot.h"

namespace {

using contracts::DLGTABVERTRAEGE;
using lines::DLGHAUSRAT;

// The glass page as far as these tests need it: it is made and notes its saves.
class GlassPageStandIn : public gui::Window {
    TARVIK_COMMANDS
public:
    GlassPageStandIn(gui::Window& owner, int& saves)
        : gui::Window(&owner, gui::Placement::Embedded), saves_(saves) {}
    void PSHSPEICHERN() { ++saves_; }

private:
    int& saves_;
};

TARVIK_COMMAND_TABLE(GlassPageStandIn, gui::Window,
                     {"PSHSPEICHERN", &GlassPageStandIn::PSHSPEICHERN})

class HouseholdPage : public linetest::LinePageTest {
protected:
    void SetUp() override {
        LinePageTest::SetUp();
        contracts::registerLinePage("DLGGLAS", [this](const contracts::LinePageContext& c) {
            ++glassPagesMade_;
            return new GlassPageStandIn(c.dialog, glassSaves_);
        });
        for (const auto& c : rows_) {
            if (c.line != "Hausrat" || c.insurer.empty()) continue;
            (c.glass ? withGlass_ : plain_) = c.number;
        }
        ASSERT_NE(plain_, 0);
        ASSERT_NE(withGlass_, 0);
    }
    void TearDown() override {
        contracts::registerLinePage("DLGGLAS", {});
        lines::registerLineClasses();
        LinePageTest::TearDown();
    }
    static DLGHAUSRAT& page(DLGTABVERTRAEGE& dialog) {
        auto* p = dynamic_cast<DLGHAUSRAT*>(dialog.linePage(0));
        EXPECT_NE(p, nullptr);
        return *p;
    }
    static gui::CheckBox& box(DLGTABVERTRAEGE& dialog, const char* name) {
        return *page(dialog).control<gui::CheckBox>(name);
    }
    static fw::SLENUMERIC& amount(DLGTABVERTRAEGE& dialog, const char* name) {
        return *page(dialog).control<fw::SLENUMERIC>(name);
    }
    static bool glassTab(DLGTABVERTRAEGE& dialog) { return dialog.tabs().tabIndex("DLGGLAS") >= 0; }
    std::string text(int number, const char* field) {
        return rt::trim(stored("VHausr.dbf", number, field).asString());
    }
    double amountOf(int number, const char* field) {
        return stored("VHausr.dbf", number, field).asNumber();
    }

    int plain_ = 0;
    int withGlass_ = 0;
    int glassPagesMade_ = 0;
    int glassSaves_ = 0;
};

TEST_F(HouseholdPage, ShowsEditsAndSavesEveryField) {
    const testdata::Contract& owner = contract(plain_);
    struct Edit {
        const char* control;
        const char* typed;  // the text or the chosen entry; "T" ticks a box
        const char* field;
        const char* stored;  // the field's text, or its number
    };
    const Edit edits[] = {
        {"SLEQM", "85", "QM", "85"},
        {"SLEHVERSSUMME", "65000", "HVERSSUMME", "65000"},
        {"CMBBEDINGUNG", "VHB 2000", "BEDINGUNG", "VHB 2000"},
        {"SLEUVERZICHTD", "30000", "UVERZICHTD", "30000"},
        {"SLESB", "150.50", "SB", "150.5"},
        {"CMBWOHNUNG", "Mieter", "WOHNUNG", "Mieter"},
        {"CMBHAUS", "Mehrfamilien", "HAUS", "Mehrfamilien"},
        {"CMBBAUART", "  I", "BAUART", "  I"},
        {"CMBTARIFZONE", "IV", "TARIFZONE", "IV"},
        {"SLEWERTSACHEN", "20", "WERTSACHEN", "20"},
        {"SLEFAHRRAEDER", "3", "FAHRRAEDER", "3"},
        {"SLEFAHRWERT", "2400.00", "FAHRWERT", "2400"},
        {"SLEFAHRPROVSU", "5", "FAHRPROVSU", "5"},
        {"SLEAQUARIUM", "1", "AQUARIUM", "1"},
        {"SLELITER", "250", "LITER", "250"},
        {"SLEUBER", "10", "UBER", "10"},
        {"CHKGLAS", "T", "GLAS", "T"},
        {"SLEKERAMIK", "2", "KERAMIK", "2"},
        {"SLEKFZAUSSENP", "10", "KFZAUSSENP", "10"},
        {"CHKTELMISSBR", "T", "TELMISSBR", "T"},
        {"CHKELEMENTAR", "T", "ELEMENTAR", "T"},
        {"CHKARBEITSZIM", "T", "ARBEITSZIM", "T"},
        {"CHKIMPLOSION", "T", "IMPLOSION", "T"},
        {"CHKGEFRIER", "T", "GEFRIER", "T"},
        {"SLEVORGES", "Hanseatica", "VORGES", "Hanseatica"},
        {"SLEVORVERSNR", "HR-1234567", "VORVERSNR", "HR-1234567"},
        {"SLEVORSCHAD", "1 Wasser 800", "VORSCHAD", "1 Wasser 800"},
    };
    {
        auto dialog = open(plain_);
        ASSERT_EQ(dialog->tabs().tabCaption("DLGHAUSRAT"), "  Hausratdaten  ");
        EXPECT_FALSE(glassTab(*dialog));
        DLGHAUSRAT& p = page(*dialog);
        // The row the data builder made is shown.
        EXPECT_EQ(rt::trim(p.control("SLEQM")->text()), text(plain_, "QM"));
        EXPECT_EQ(amount(*dialog, "SLEHVERSSUMME").VALUE(), amountOf(plain_, "HVERSSUMME"));
        EXPECT_EQ(p.control<gui::ComboBox>("CMBBAUART")->itemCount(), 4);
        for (const Edit& e : edits) {
            gui::Control* c = p.control(e.control);
            ASSERT_NE(c, nullptr) << e.control;
            if (auto* check = dynamic_cast<gui::CheckBox*>(c))
                check->setChecked(std::string_view(e.typed) == "T");
            else if (auto* number = dynamic_cast<fw::SLENUMERIC*>(c))
                number->VALUE(rt::val(e.typed));
            else if (auto* list = dynamic_cast<gui::ComboBox*>(c))
                list->setCurrentItem(list->findItem(e.typed));
            else
                c->setText(e.typed);
        }
        close(*dialog);
    }
    EXPECT_EQ(rowsWith("VHausr.dbf", plain_), 1);
    EXPECT_EQ(text(plain_, "VERSSPARTE"), "Hausrat");
    EXPECT_EQ(text(plain_, "GESELL"), owner.insurer);
    for (const Edit& e : edits) {
        const rt::Value v = stored("VHausr.dbf", plain_, e.field);
        if (v.isLogic())
            EXPECT_EQ(v.asLogic(), std::string_view(e.stored) == "T") << e.field;
        else if (v.isNumber())
            EXPECT_DOUBLE_EQ(v.asNumber(), rt::val(e.stored)) << e.field;
        else
            EXPECT_EQ(rt::trim(v.asString()), e.stored) << e.field;
    }
    // A second opening appends nothing and shows what was saved.
    auto dialog = open(plain_);
    EXPECT_EQ(page(*dialog).control("CMBBAUART")->text(), "  I");
    EXPECT_EQ(page(*dialog).control("CMBWOHNUNG")->text(), "Mieter");
    EXPECT_EQ(amount(*dialog, "SLESB").text(), "150,50");
    EXPECT_TRUE(box(*dialog, "CHKGEFRIER").isChecked());
    dialog->tabs().selectTab("DLGHAUSRAT");
    EXPECT_TRUE(testsupport::screenshot(dialog->frameWidget(), "dlghausrat"));
    close(*dialog);
    EXPECT_EQ(rowsWith("VHausr.dbf", plain_), 1);
}

// A household table that cannot be opened is named when the page appears and again at
// "&Schließen", which then keeps the dialog open with what was typed; once the file is back the
// next "&Schließen" stores the input in the contract's row.
TEST_F(HouseholdPage, AnUnopenedTableIsNamedAndTheInputWaitsForIt) {
    const double sum = amountOf(plain_, "HVERSSUMME");
    ASSERT_GT(sum, 0);
    const std::string away = file("VHausr.weg");
    std::filesystem::rename(file("VHausr.dbf"), away);
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "VHausr.dbf");
    auto dialog = open(plain_);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_NE(script.shown()[0].text.find("kann nicht geöffnet werden"), std::string::npos)
        << script.shown()[0].text;
    page(*dialog).control("SLEQM")->setText("123");
    box(*dialog, "CHKGEFRIER").setChecked(true);
    dialog->tabs().selectTab(0);

    script.expectBox(gui::BoxAnswer::Ok, "VHausr.dbf");
    close(*dialog);
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_NE(script.shown()[1].text.find("nicht gespeichert"), std::string::npos);
    EXPECT_FALSE(dialog->isEnded());
    EXPECT_EQ(dialog->tabs().selectedTab(), "DLGHAUSRAT");
    EXPECT_EQ(rt::trim(page(*dialog).control("SLEQM")->text()), "123");

    std::filesystem::rename(away, file("VHausr.dbf"));
    close(*dialog);
    EXPECT_TRUE(dialog->isEnded());
    EXPECT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(rowsWith("VHausr.dbf", plain_), 1);
    EXPECT_EQ(text(plain_, "QM"), "123");
    EXPECT_TRUE(stored("VHausr.dbf", plain_, "GEFRIER").asLogic());
    // What the user did not touch keeps the stored value.
    EXPECT_EQ(amountOf(plain_, "HVERSSUMME"), sum);
}

// The two glass boxes exclude each other; "individuell" shows the glass page exactly while it
// is ticked, and its state reaches the row at "&Schließen".
TEST_F(HouseholdPage, GlassBoxesAddAndRemoveTheGlassPage) {
    {
        auto dialog = open(plain_);
        box(*dialog, "CHKGLAS").click();
        EXPECT_TRUE(box(*dialog, "CHKGLAS").isChecked());
        EXPECT_FALSE(glassTab(*dialog));

        box(*dialog, "CHKGLASINDI").click();
        EXPECT_FALSE(box(*dialog, "CHKGLAS").isChecked());
        EXPECT_TRUE(box(*dialog, "CHKGLASINDI").isChecked());
        EXPECT_TRUE(glassTab(*dialog));
        EXPECT_EQ(dialog->tabs().tabCaption("DLGGLAS"), "  Glasversicherung ");

        dialog->tabs().selectTab("DLGGLAS");
        box(*dialog, "CHKGLAS").click();
        EXPECT_FALSE(box(*dialog, "CHKGLASINDI").isChecked());
        EXPECT_TRUE(box(*dialog, "CHKGLAS").isChecked());
        EXPECT_FALSE(glassTab(*dialog));
        EXPECT_EQ(dialog->tabs().selectedTab(), "DLGHAUSRAT");

        box(*dialog, "CHKGLASINDI").click();
        EXPECT_TRUE(glassTab(*dialog));
        box(*dialog, "CHKGLASINDI").click();  // unticked: the tab goes
        EXPECT_FALSE(glassTab(*dialog));
        box(*dialog, "CHKGLASINDI").click();
        EXPECT_TRUE(glassTab(*dialog));
        close(*dialog);
    }
    EXPECT_TRUE(stored("VHausr.dbf", plain_, "GLASINDI").asLogic());
    EXPECT_FALSE(stored("VHausr.dbf", plain_, "GLAS").asLogic());
    EXPECT_EQ(glassSaves_, 1) << "the glass page is the second page and saves at close";
    // The next opening shows the glass page at once.
    auto dialog = open(plain_);
    EXPECT_TRUE(glassTab(*dialog));
    EXPECT_TRUE(box(*dialog, "CHKGLASINDI").isChecked());
}

// Removing the glass page leaves the contract's glass row alone.
TEST_F(HouseholdPage, UntickingIndividualKeepsTheGlassRow) {
    ASSERT_EQ(rowsWith("VGlas.dbf", withGlass_), 1);
    {
        auto dialog = open(withGlass_);
        ASSERT_TRUE(glassTab(*dialog));
        ASSERT_TRUE(box(*dialog, "CHKGLASINDI").isChecked());
        box(*dialog, "CHKGLASINDI").click();
        EXPECT_FALSE(glassTab(*dialog));
        close(*dialog);
    }
    EXPECT_FALSE(stored("VHausr.dbf", withGlass_, "GLASINDI").asLogic());
    EXPECT_EQ(rowsWith("VGlas.dbf", withGlass_), 1);
}

// The sum insured, waiver, deductible and bicycle value are converted on the stored row; what
// was typed and not saved gives way to the converted values.
TEST_F(HouseholdPage, ConvertsItsFourAmounts) {
    prepare(plain_, {{"WAEHRUNG", rt::Value("DEM")}});
    {
        auto dialog = open(plain_);
        amount(*dialog, "SLEHVERSSUMME").VALUE(100000);
        amount(*dialog, "SLEUVERZICHTD").VALUE(50000);
        amount(*dialog, "SLESB").VALUE(300);
        amount(*dialog, "SLEFAHRWERT").VALUE(400);
        amount(*dialog, "SLEWERTSACHEN").VALUE(20);
        page(*dialog).PSHSPEICHERN();
        amount(*dialog, "SLESB").VALUE(1);  // not saved
        dialog->general()->PSHDEM2EUR();
        // Amounts of whole euros show thousands points as every amount does.
        EXPECT_EQ(amount(*dialog, "SLEHVERSSUMME").text(), "51.129");
        EXPECT_EQ(amount(*dialog, "SLEUVERZICHTD").text(), "25.564");
        EXPECT_EQ(amount(*dialog, "SLESB").text(), "153,39");
        EXPECT_EQ(amount(*dialog, "SLEFAHRWERT").text(), "204,52");
        EXPECT_EQ(amount(*dialog, "SLEWERTSACHEN").text(), "20") << "a share is no amount";
        close(*dialog);
    }
    EXPECT_DOUBLE_EQ(amountOf(plain_, "UVERZICHTD"), 25564.59);
    EXPECT_DOUBLE_EQ(amountOf(plain_, "SB"), 153.39);
    EXPECT_DOUBLE_EQ(amountOf(plain_, "FAHRWERT"), 204.52);
}

// Values the page cannot show as stored stay as they are when the page is only looked at: the
// waiver's cents (its edit has no decimals) and a condition text no longer in the list.
TEST_F(HouseholdPage, ViewingKeepsValuesTheControlsCannotShow) {
    {
        auto dialog = open(plain_);
        close(*dialog);
    }
    dbf::DbServer t;
    ASSERT_TRUE(t.open(file("VHausr.dbf")));
    for (t.goTop(); !t.eof(); t.skip(1))
        if (t.fieldGet("V_NR").asNumber() == plain_) break;
    ASSERT_TRUE(t.fieldPut("UVERZICHTD", rt::Value(25564.59)));
    ASSERT_TRUE(t.fieldPut("BEDINGUNG", rt::Value("VHB 66")));
    ASSERT_TRUE(t.commit());
    t.close();
    {
        auto dialog = open(plain_);
        EXPECT_EQ(amount(*dialog, "SLEUVERZICHTD").text(), "25.564");
        EXPECT_EQ(page(*dialog).control("CMBBEDINGUNG")->text(), "VHB 66");
        close(*dialog);
    }
    EXPECT_DOUBLE_EQ(amountOf(plain_, "UVERZICHTD"), 25564.59);
    EXPECT_EQ(text(plain_, "BEDINGUNG"), "VHB 66");
    // Typed over, the waiver stores the whole number shown.
    {
        auto dialog = open(plain_);
        amount(*dialog, "SLEUVERZICHTD").VALUE(26000);
        close(*dialog);
    }
    EXPECT_DOUBLE_EQ(amountOf(plain_, "UVERZICHTD"), 26000);
}

// Two clerks on one household contract: the first has the contract dialog open, the second (a
// table server of its own on the folder) saves a box of the household row meanwhile, then the
// first saves the page. Both boxes are kept; a box both changed keeps what was saved first, the
// page shows it, and the first clerk is told in German what was not saved.
struct HouseholdTwoClerksCase {
    const char* secondField;
    const char* secondText;
    const char* lostLine;  // the message's line for the input not saved, or nullptr
};

class HouseholdTwoClerks : public HouseholdPage,
                           public ::testing::WithParamInterface<HouseholdTwoClerksCase> {};

TEST_P(HouseholdTwoClerks, BothChangesAreKeptAndABoxBothChangedIsTold) {
    const HouseholdTwoClerksCase& c = GetParam();
    auto dialog = open(plain_);
    DLGHAUSRAT& p = page(*dialog);
    {
        dbf::DbServer other;
        ASSERT_TRUE(other.open(file("VHausr.dbf")));
        for (other.goTop(); !other.eof(); other.skip(1))
            if (other.fieldGet("V_NR").asNumber() == plain_) break;
        ASSERT_FALSE(other.eof());
        ASSERT_TRUE(other.fieldPut(c.secondField, rt::Value(std::string(c.secondText))));
        ASSERT_TRUE(other.commit());
        other.close();
    }
    p.control("SLEVORGES")->setText("Hanseatica");
    gui::test::ModalScript script;
    if (c.lostLine != nullptr) script.expectBox(gui::BoxAnswer::Ok, "anderen Arbeitsplatz");
    p.PSHSPEICHERN();
    ASSERT_EQ(script.pending(), 0u);
    EXPECT_EQ(text(plain_, c.secondField), c.secondText);
    if (c.lostLine == nullptr) {
        EXPECT_EQ(text(plain_, "VORGES"), "Hanseatica");
    } else {
        const std::string message = script.shown().back().text;
        EXPECT_NE(message.find(c.lostLine), std::string::npos) << message;
        EXPECT_EQ(rt::trim(p.control("SLEVORGES")->text()), c.secondText);
    }
    close(*dialog);
    EXPECT_EQ(text(plain_, c.secondField), c.secondText);
}

INSTANTIATE_TEST_SUITE_P(Boxes, HouseholdTwoClerks,
                         ::testing::Values(HouseholdTwoClerksCase{"VORVERSNR", "HR-1", nullptr},
                                           HouseholdTwoClerksCase{"VORGES", "Elbtal",
                                                                  "\"Hanseatica\""}));

}  // namespace
