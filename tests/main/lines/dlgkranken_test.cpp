// The private health page and its supplement dialog in the real contract dialog: tariffs,
// premiums and benefits saved one to one, the allowance insurers from the private health list
// (sorted, an insurer no longer listed kept), the supplement dialog writing into the page's
// row ("Schliessen") or not (close box), and the currency switch over both.

#include <QWidget>
#include "main/lines/dlgkranken.h"

#include <gtest/gtest.h>

#include "framework/slenumeric.h"
#include "main/contracts/dlgtabvertraege.h"
#include "main/lines/dlgkrankenzusatz.h"
#include "main/shell/globalstore.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "main/shell/iconclasses.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/tabcontrol.h"
#include "platform/gui/pushbutton.h"
#include "platform/runtime/strings.h"
#include "tests/main/lines/linetest.h"
#include "tests/support/screenshot.h"

namespace {

using contracts::DLGTABVERTRAEGE;
using lines::DLGKRANKEN;

// Runs the health page and its supplement dialog inside an open contract dialog and checks what
// reaches VKranken.dbf. SetUp picks a private health contract and publishes the insurer names,
// which the page and the supplement dialog offer in their boxes. A test opens the dialog, works
// the controls, closes it to save, and then reads the file through field or text. The list of
// insurers is a global, so it must be in place before the dialog is opened.
class HealthPageTest : public linetest::LinePageTest {
protected:
    void SetUp() override {
        LinePageTest::SetUp();
        number_ = firstOfLine("Kranken-PKV");
        // The names are deliberately out of order, so the alphabetical lists expected by the tests
        // can only come from sorting. As SetUp sets the global again for each test, the shorter
        // list one of them publishes does not carry over.
        rt::Array names;
        for (const char* n : {"Zentral", "Allgemeine", "Mittelrhein"}) names.emplace_back(n);
        GETSETGLOBAL("GESELLPKV", rt::Value(std::make_shared<rt::Array>(names)));
    }
    // Page 0 of this contract has to be DLGKRANKEN. The reference is good only as long as the
    // dialog it was taken from.
    static DLGKRANKEN& page(DLGTABVERTRAEGE& dialog) {
        auto* p = dynamic_cast<DLGKRANKEN*>(dialog.linePage(0));
        EXPECT_NE(p, nullptr);
        return *p;
    }
    // Reads the stored row, not the open page, and returns the value untrimmed. Use it where the
    // exact width matters, and text where the padding of a character field would get in the way.
    rt::Value field(const char* name) { return stored("VKranken.dbf", number_, name); }
    std::string text(const char* name) { return rt::trim(field(name).asString()); }
    int number_ = 0;
};

// Returns the entries in the order of the box, so comparing them checks the sorting too.
std::vector<std::string> items(const gui::ComboBox& box) {
    std::vector<std::string> out;
    for (int i = 0; i < box.itemCount(); ++i) out.push_back(box.itemText(i));
    return out;
}

TEST_F(HealthPageTest, SavesThePageAndShowsItAgain) {
    {
        auto dialog = open(number_);
        DLGKRANKEN& p = page(*dialog);
        EXPECT_EQ(dialog->tabs().tabCaption("DLGKRANKEN"), "  Krankendaten  ");
        EXPECT_FALSE(p.control<gui::CheckBox>("CHKAMBBIS")->isChecked());
        const std::vector<std::string> sorted{"Allgemeine", "Mittelrhein", "Zentral"};
        for (const char* box : {"CMBTG1GESELL", "CMBTG2GESELL", "CMBTG3GESELL"})
            EXPECT_EQ(items(*p.control<gui::ComboBox>(box)), sorted) << box;
        EXPECT_EQ(items(*p.control<gui::ComboBox>("CMBSTAGOAE")),
                  (std::vector<std::string>{"innerhalb GOÄ", "ohne", "über GOÄ"}));

        p.control("SLEKOMTARIF")->setText("KOMPAKT-99");
        p.control<fw::SLENUMERIC>("SLEAMBBEITRAG")->VALUE(123.45);
        p.control<fw::SLENUMERIC>("SLEAMBPROZENT")->VALUE(80);
        p.control<gui::CheckBox>("CHKAMBBIS")->setChecked(true);
        // Mehrbett has 8 characters and "innerhalb GOÄ" has 13, counting Ä as one. They fill their
        // fields to the last place, so losing a single character would show in the untrimmed
        // checks below.
        p.control("CMBSTABETT")->setText("Mehrbett");
        p.control("CMBSTAGOAE")->setText("innerhalb GOÄ");
        p.control<fw::SLENUMERIC>("SLEZAH3JAHR")->VALUE(1500);
        p.control<fw::SLENUMERIC>("SLETGKARR2")->VALUE(42);
        p.control<fw::SLENUMERIC>("SLETGK2BETRAG")->VALUE(100.5);
        p.control("CMBTG2GESELL")->setText("Mittelrhein");
        dialog->tabs().selectTab("DLGKRANKEN");
        EXPECT_TRUE(testsupport::screenshot(dialog->frameWidget(), "lines_dlgkranken"));
        // Closing is what saves; the file checks have to come after it.
        close(*dialog);
    }
    EXPECT_EQ(rowsWith("VKranken.dbf", number_), 1);
    // The test never enters this value, so the save itself must supply the line of the contract.
    EXPECT_EQ(text("VERSSPARTE"), "Kranken-PKV");
    EXPECT_EQ(text("KOMTARIF"), "KOMPAKT-99");
    EXPECT_DOUBLE_EQ(field("AMBBEITRAG").asNumber(), 123.45);
    EXPECT_DOUBLE_EQ(field("AMBPROZENT").asNumber(), 80);
    EXPECT_TRUE(field("AMBBIS").asLogic());
    EXPECT_EQ(field("STABETT").asString(), "Mehrbett") << "fills C8 exactly";
    EXPECT_EQ(field("STAGOAE").asString(), "innerhalb GOÄ") << "fills C13 exactly";
    EXPECT_DOUBLE_EQ(field("ZAH3JAHR").asNumber(), 1500);
    EXPECT_DOUBLE_EQ(field("TGKARR2").asNumber(), 42);
    EXPECT_DOUBLE_EQ(field("TGK2BETRAG").asNumber(), 100.5);
    EXPECT_EQ(text("TG2GESELL"), "Mittelrhein");
    {
        auto dialog = open(number_);
        DLGKRANKEN& p = page(*dialog);
        EXPECT_EQ(p.control("SLEKOMTARIF")->text(), "KOMPAKT-99");
        // Entered as the number 123.45 and shown with a decimal comma.
        EXPECT_EQ(p.control("SLEAMBBEITRAG")->text(), "123,45");
        EXPECT_EQ(p.control("CMBTG2GESELL")->text(), "Mittelrhein");
        close(*dialog);
    }
    // The second opening was closed as well, and still there is one row: a later save updates the
    // row instead of appending another.
    EXPECT_EQ(rowsWith("VKranken.dbf", number_), 1);
}

// An insurer since dropped from the list is shown and saved again, not blanked.
TEST_F(HealthPageTest, KeepsAnInsurerNoLongerInTheList) {
    {
        auto dialog = open(number_);
        page(*dialog).control("CMBTG1GESELL")->setText("Allgemeine");
        close(*dialog);
    }
    // Replaces the global between two openings, so the second dialog builds its boxes from a list
    // without Allgemeine.
    rt::Array names{rt::Value("Zentral")};
    GETSETGLOBAL("GESELLPKV", rt::Value(std::make_shared<rt::Array>(names)));
    {
        auto dialog = open(number_);
        EXPECT_EQ(page(*dialog).control("CMBTG1GESELL")->text(), "Allgemeine");
        // Closes without any change. This second save is the critical one, because a box that
        // could not show the old insurer would write a blank over it.
        close(*dialog);
    }
    EXPECT_EQ(text("TG1GESELL"), "Allgemeine");
}

// "Schliessen" writes the supplement into the page's row at once (a second opening shows it
// before anything is committed); the close box writes nothing; the page's save carries the
// supplement to the file.
TEST_F(HealthPageTest, SupplementDialogWritesIntoThePagesRow) {
    auto dialog = open(number_);
    DLGKRANKEN& p = page(*dialog);
    // The three handlers answer the three clicks below in this order. They must be set up first,
    // because each click runs a modal dialog and returns only when its handler has ended it.
    gui::test::ModalScript script;
    script.expectDialog("Zusatzversicherungen", [](gui::DialogWindow& d) {
        EXPECT_EQ(items(*d.control<gui::ComboBox>("CMBTGZ1GESELL")),
                  (std::vector<std::string>{"Allgemeine", "Mittelrhein", "Zentral"}));
        d.control("SLETGZTARIF1")->setText("TGZ-A");
        d.control<fw::SLENUMERIC>("SLETGZK1BETR")->VALUE(55.5);
        d.control("CMBTGZ1GESELL")->setText("Zentral");
        d.control("CMBSTAZBETT")->setText("1-Bett");
        d.control<fw::SLENUMERIC>("SLEZAHZKFO")->VALUE(75);
        d.control<fw::SLENUMERIC>("SLEGRGBEITRAG")->VALUE(12.34);
        d.control<gui::PushButton>("PSHOK")->click();
    });
    script.expectDialog("Zusatzversicherungen", [](gui::DialogWindow& d) {
        EXPECT_EQ(rt::trim(d.control("SLETGZTARIF1")->text()), "TGZ-A");
        // The amount comes back with two decimals, 55.5 as 55,50, while the percentage below has
        // none.
        EXPECT_EQ(d.control("SLETGZK1BETR")->text(), "55,50");
        EXPECT_EQ(d.control("CMBTGZ1GESELL")->text(), "Zentral");
        EXPECT_EQ(d.control("SLEZAHZKFO")->text(), "75");
        d.control("SLETGZTARIF1")->setText("VERWORFEN");
        d.endDialog(0);  // the close box
    });
    // The third opening shows whether the discarded text got into the row: it must still read
    // TGZ-A and not VERWORFEN.
    script.expectDialog("Zusatzversicherungen", [](gui::DialogWindow& d) {
        EXPECT_EQ(rt::trim(d.control("SLETGZTARIF1")->text()), "TGZ-A");
        d.endDialog(0);
    });
    p.control<gui::PushButton>("PSHKRANKENZUSATZ")->click();
    p.control<gui::PushButton>("PSHKRANKENZUSATZ")->click();
    p.control<gui::PushButton>("PSHKRANKENZUSATZ")->click();
    // Only this close carries the supplement to the file; until then it lives in the row held by
    // the page.
    close(*dialog);
    dialog.reset();
    EXPECT_EQ(text("TGZTARIF1"), "TGZ-A");
    EXPECT_DOUBLE_EQ(field("TGZK1BETR").asNumber(), 55.5);
    EXPECT_EQ(text("TGZ1GESELL"), "Zentral");
    EXPECT_EQ(text("STAZBETT"), "1-Bett");
    EXPECT_DOUBLE_EQ(field("ZAHZKFO").asNumber(), 75);
    EXPECT_DOUBLE_EQ(field("GRGBEITRAG").asNumber(), 12.34);
}

TEST_F(HealthPageTest, SupplementDialogShot) {
    auto dialog = open(number_);
    gui::test::ModalScript script;
    script.expectDialog("Zusatzversicherungen", [](gui::DialogWindow& d) {
        // Taken inside the handler, since the dialog exists only while the modal call is running.
        EXPECT_TRUE(testsupport::screenshot(d.frameWidget(), "lines_dlgkrankenzusatz"));
        // The program icon in its title bar, as every dialog of a line page has.
        const QIcon icon = d.frameWidget()->windowIcon();
        ASSERT_FALSE(icon.isNull());
        // QIcon has no comparison of its own, so both icons are drawn at 16 by 16 and compared as
        // images.
        EXPECT_EQ(icon.pixmap(16, 16).toImage(), ATARVIK().icon().pixmap(16, 16).toImage());
        d.endDialog(0);
    });
    page(*dialog).PSHKRANKENZUSATZ();
}

// The switch converts the page's and the supplement's amounts from their stored values; rates
// and waiting periods stay.
TEST_F(HealthPageTest, CurrencySwitchConvertsPageAndSupplementAmounts) {
    // Amounts are divided by 1.95583 and rounded to cents: 400 gives 204.52 and 1955.83 gives
    // exactly 1000. The last four cases are percentages and waiting periods, whose two values are
    // the same because they must not be converted.
    struct Case {
        const char* field;
        double before;
        double after;
    } const cases[] = {
        {"KOMBEITRAG", 400, 204.52}, {"AMBSB", 1000, 511.29},   {"ZAH5JAHR", 1955.83, 1000},
        {"TGK3BETRAG", 100, 51.13},  {"TGZK2BETR", 100, 51.13}, {"KHTBETRAG", 50, 25.56},
        {"ZAHZ1JAHR", 600, 306.78},  {"GRGBEITRAG", 10, 5.11},  {"AMBPROZENT", 80, 80},
        {"ZAHZKONS", 90, 90},        {"TGKARR1", 42, 42},       {"TGZKARR2", 21, 21},
    };
    const testdata::Contract& c = contract(number_);
    // Gives the row the address number, name and contract number of the existing contract, so that
    // it belongs to the contract the dialog opens.
    std::vector<std::pair<const char*, rt::Value>> row{{"ADRESSNR", rt::Value(c.adressnr)},
                                                       {"NNAME", rt::Value(c.nname)},
                                                       {"V_NR", rt::Value(double(number_))}};
    for (const Case& k : cases) row.emplace_back(k.field, rt::Value(k.before));
    // The row is written before the opening, because the switch works from stored values and needs
    // them in the file.
    appendRow("VKranken.dbf", row, {"VKranken.ntx"});
    {
        auto dialog = open(number_);
        // Left unsaved to tell the two sources apart: from the stored 400 the switch gives 204,52,
        // from this 9 it would give 4,60.
        page(*dialog).control<fw::SLENUMERIC>("SLEKOMBEITRAG")->VALUE(9);  // unsaved
        dialog->SPARTEDEM2EUR();
        EXPECT_EQ(page(*dialog).control("SLEKOMBEITRAG")->text(), "204,52");
        // The close saves the page once more, so the checks below also show that this save neither
        // brings back old amounts nor converts them a second time.
        close(*dialog);
    }
    for (const Case& k : cases) EXPECT_DOUBLE_EQ(field(k.field).asNumber(), k.after) << k.field;
}

}  // namespace
