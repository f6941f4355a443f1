// The family page and its children panel: the firm rule over both, the household pictogram,
// the partner's salutation and profession code, the check boxes written at once, the
// children's gender and codes, and the title list read from TabTitel.dbf.

#include "main/customers/tabfamilie.h"

#include <algorithm>

#include <QComboBox>
#include <QLineEdit>

#include "main/customers/subkinder.h"
#include "main/shell/programvariables.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/radiobutton.h"
#include "main/schema/tabledecl.h"
#include "platform/gui/modalscript.h"
#include "tests/main/customers/pagetest.h"

namespace {

using V = rt::Value;

// Drives the family page together with the children panel it holds, both following the same
// customer record. The tests add rows, open the page with family() and reach the panel through
// children(), then type, click or choose list entries. Results are read in two stages: db shows
// what a control has put into the current record, stored() what a save or commit has written to
// the table. For the whole test the global program folder points at the test's own folder, where
// the title table is built when a test needs one.
class TabFamilieTest : public pagetest::PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        savedFolder_ = PROGRAMMPFAD;
        PROGRAMMPFAD = folder / "";
    }
    // PROGRAMMPFAD is global to the process; without putting it back, later tests in the same
    // program would look for their tables in this test's folder.
    void TearDown() override {
        PageTest::TearDown();
        PROGRAMMPFAD = savedFolder_;
    }
    customers::TABFAMILIE* family() {
        return host->open<customers::TABFAMILIE>("TABFAMILIE", " Familie ");
    }
    // Valid only after family() has opened the page, since the cast takes the page in front to be
    // a TABFAMILIE.
    customers::SUBKINDER& children() {
        return static_cast<customers::TABFAMILIE*>(page())->children();
    }
    bool shown(const char* picture) { return page()->control(picture)->isVisible(); }
    // Takes the window as an argument because the lists are found on the page as well as on the
    // children panel.
    gui::ComboBox* list(gui::Window& w, const char* name) { return w.control<gui::ComboBox>(name); }
    // Chooses by the text of the entry, so the tests don't depend on its position. A missing entry
    // fails the test, but the assertion leaves only this helper; the calling test runs on.
    void choose(gui::Window& w, const char* name, const std::string& entry) {
        gui::ComboBox* l = list(w, name);
        const int at = l->findItem(entry);
        ASSERT_GE(at, 0) << entry;
        l->chooseItem(at);
    }
    std::string savedFolder_;
};

TEST_F(TabFamilieTest, FirmCustomersDisableThePageAndTheChildren) {
    const auto firm = add({{"ANREDE", V("Firma")}, {"VNAME", V("Müller GmbH")}});
    const auto an = add({{"ANREDE", V("An")}, {"VNAME", V("Stadtwerke")}});
    const auto person = add({{"ANREDE", V("Herr")}, {"NNAME", V("Müller")}});
    family();
    // "An" counts as a firm just like "Firma", and the rule must reach the controls of the panel
    // as well as those of the page.
    for (auto rec : {firm, an}) {
        db.goTo(rec);
        for (gui::Control* c : page()->controls()) EXPECT_FALSE(c->isEnabled()) << c->name();
        for (gui::Control* c : children().controls()) EXPECT_FALSE(c->isEnabled()) << c->name();
    }
    // Moving on to a person has to enable both windows again; one control of each stands for the
    // rest.
    db.goTo(person);
    EXPECT_TRUE(page()->control("EHEGATTE")->isEnabled());
    EXPECT_TRUE(children().control("KIND3")->isEnabled());
}

TEST_F(TabFamilieTest, HouseholdPictogram) {
    struct Case {
        const char* fmst;
        const char* anrede;
        bool man, woman, firm;
    };
    // The marital status goes before the salutation: "verh" shows a couple even with "Firma", and
    // "gesch" shows one for a single "Herr". With "ledig" or no status the salutation decides, and
    // "An" gives no figure at all, neither person nor firm.
    const Case cases[] = {
        {"ledig", "Herr", true, false, false},    {"", "Frau", false, true, false},
        {"verw.", "Eheleute", true, true, false}, {"getr.", "Firma", false, false, true},
        {"ledig", "An", false, false, false},     {"verh", "Firma", true, true, false},
        {"gesch", "Herr", true, true, false},
    };
    std::vector<std::uint32_t> records;
    // Every row gets the same three children, one with name and gender, one with a name only and
    // one with a gender only, so the children's pictures must come out alike whatever the
    // household is.
    for (const Case& c : cases)
        records.push_back(add({{"FMST", V(c.fmst)},
                               {"ANREDE", V(c.anrede)},
                               {"KIND1", V("Tim")},
                               {"KIND1GESCH", V("m")},
                               {"KIND2", V("Lea")},
                               {"KIND3GESCH", V("m")}}));
    family();
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(std::string(cases[i].fmst) + "/" + cases[i].anrede);
        db.goTo(records[i]);
        EXPECT_EQ(shown("TARVIKMANN"), cases[i].man);
        EXPECT_EQ(shown("TARVIKFRAU"), cases[i].woman);
        EXPECT_EQ(shown("FIRMA"), cases[i].firm);
        EXPECT_TRUE(shown("TARVIKKIND1M"));
        EXPECT_FALSE(shown("TARVIKKIND1W"));
        EXPECT_TRUE(shown("TARVIKKIND2W"));   // a name without gender: a girl
        EXPECT_FALSE(shown("TARVIKKIND3M"));  // a gender without name: nothing
        EXPECT_FALSE(shown("TARVIKKIND3W"));
    }
}

TEST_F(TabFamilieTest, PartnerSalutationFollowsTheTypedFirstName) {
    const auto rec = add({{"ANREDE", V("Herr")}, {"NNAME", V("Müller")}});
    family();
    typeInto("EHEGATTE", "eva");
    // The salutation is in the record before any save: the customer is "Herr", so a first name for
    // the partner brings "Frau".
    EXPECT_EQ(db.fieldGet("EHEG").asString(), "Frau");
    ASSERT_TRUE(static_cast<gui::DataWindow*>(page())->save());
    EXPECT_EQ(stored(rec, "EHEGATTE").asString().substr(0, 3), "Eva");
    EXPECT_EQ(stored(rec, "EHEG").asString(), "Frau");
    // Emptying the name takes the salutation away again; EHEG then holds four blanks, the width of
    // the field.
    page()->control("EHEGATTE")->setText("");
    EXPECT_EQ(db.fieldGet("EHEG").asString(), "    ");
}

TEST_F(TabFamilieTest, PartnerStatusGivesTheProfessionCode) {
    const auto rec = add({{"ANREDE", V("Frau")}, {"NNAME", V("Meier")}});
    family();
    // The code is built up from the two lists: "Beamter" gives "E", "Bayern" adds "B", and blanks
    // fill the field to four places. Choosing the first status also refills the second list, here
    // with 19 entries.
    choose(*page(), "BBSTATUS1", "Beamter");
    EXPECT_EQ(db.fieldGet("BBERUFNR").asString(), "E   ");
    EXPECT_EQ(list(*page(), "BBSTATUS2")->itemCount(), 19);
    choose(*page(), "BBSTATUS2", "Bayern");
    EXPECT_EQ(db.fieldGet("BBERUFNR").asString(), "EB  ");
    // Choosing the same first status again must not throw away the second: the code stays "EB" and
    // does not fall back to "E".
    choose(*page(), "BBSTATUS1", "Beamter");  // again, with "Bayern" shown
    EXPECT_EQ(db.fieldGet("BBERUFNR").asString(), "EB  ");
    EXPECT_EQ(list(*page(), "BBSTATUS2")->text(), "Bayern");
    ASSERT_TRUE(static_cast<gui::DataWindow*>(page())->save());
    EXPECT_EQ(rt::trim(stored(rec, "BBSTATUS1").asString()), "Beamter");
    EXPECT_EQ(rt::trim(stored(rec, "BBSTATUS2").asString()), "Bayern");
    EXPECT_EQ(rt::trim(stored(rec, "BBERUFNR").asString()), "EB");
}

TEST_F(TabFamilieTest, CheckBoxesAreWrittenAtOnce) {
    const auto rec = add({{"ANREDE", V("Herr")}, {"NNAME", V("Kraus")}});
    family();
    // The clicks alone must change the record, with no save() of the page. The control is called
    // CHKMIT_VERS but writes the field MIT_VERS; SCARD, which nobody clicked, has to stay false.
    page()->control<gui::CheckBox>("CHKMIT_VERS")->click();
    page()->control<gui::CheckBox>("IMMOVERM")->click();
    EXPECT_TRUE(db.fieldGet("MIT_VERS").asLogic());
    EXPECT_TRUE(db.fieldGet("IMMOVERM").asLogic());
    EXPECT_FALSE(db.fieldGet("SCARD").asLogic());
    // Only the commit is still needed to bring the ticks into the stored row.
    ASSERT_TRUE(db.commit());
    EXPECT_TRUE(stored(rec, "MIT_VERS").asLogic());
}

TEST_F(TabFamilieTest, ChildrenGenderAndCodes) {
    add({{"ANREDE", V("Herr")}, {"NNAME", V("Kraus")}, {"KIND1", V("Tim")}});
    family();
    customers::SUBKINDER& panel = children();
    panel.control<gui::RadioButton>("RDBGESCHL1M")->click();
    EXPECT_EQ(db.fieldGet("KIND1GESCH").asString(), "m");
    // A gender is taken only for a child with a name, so the click leaves the field blank, whereas
    // child 1, "Tim", got his "m".
    panel.control<gui::RadioButton>("RDBGESCHL2W")->click();  // child 2 has no name
    EXPECT_EQ(db.fieldGet("KIND2GESCH").asString(), " ");

    // The children's codes grow like the partner's: "Student" gives "J" and "Student Beihilfe"
    // makes it "JC".
    choose(panel, "KI1_BSTAT1", "Student");
    EXPECT_EQ(rt::trim(db.fieldGet("KI1_BNR").asString()), "J");
    choose(panel, "KI1_BSTAT2", "Student Beihilfe");
    EXPECT_EQ(rt::trim(db.fieldGet("KI1_BNR").asString()), "JC");
    // Unlike the gender, the status needs no name: child 2 still gets its code. The second list
    // shrinks to a single entry for "Azubi".
    choose(panel, "KI2_BSTAT1", "Azubi");
    EXPECT_EQ(rt::trim(db.fieldGet("KI2_BNR").asString()), "I");
    EXPECT_EQ(list(panel, "KI2_BSTAT2")->itemCount(), 1);
}

TEST_F(TabFamilieTest, ChildrenFollowTheRecordInFront) {
    const auto tim = add({{"KIND1", V("Tim")}, {"KIND1GESCH", V("m")}, {"KI1_BSTAT1", V("Kind")}});
    const auto lea = add({{"KIND1", V("Lea")}, {"KIND1GESCH", V("w")}});
    family();
    customers::SUBKINDER& panel = children();
    // The panel has to follow moves of the record in both its buttons and its lists. The first
    // status narrows the second list, to 5 entries for "Kind", and the next record without a
    // status must open it up to all 15 again.
    db.goTo(tim);
    EXPECT_TRUE(panel.control<gui::RadioButton>("RDBGESCHL1M")->isChecked());
    EXPECT_EQ(list(panel, "KI1_BSTAT2")->itemCount(), 5);  // the group "Kind"
    db.goTo(lea);
    EXPECT_FALSE(panel.control<gui::RadioButton>("RDBGESCHL1M")->isChecked());
    EXPECT_TRUE(panel.control<gui::RadioButton>("RDBGESCHL1W")->isChecked());
    EXPECT_EQ(list(panel, "KI1_BSTAT2")->itemCount(), 15);  // no status 1: every row
}

TEST_F(TabFamilieTest, TitleListComesFromTheTitleTable) {
    schema::BuildContext ctx{.programFolder = folder / ""};
    ASSERT_TRUE(schema::buildTable(ctx, schema::declaredTable("TabTitel.dbf"), "Voll"));
    {
        // Filled in a scope of its own and closed before the page opens, because the page reads
        // its title list from this table. The index is attached while appending so that it takes
        // in the new rows.
        dbf::DbServer titles;
        ASSERT_TRUE(titles.open(folder / "TabTitel.dbf"));
        ASSERT_TRUE(titles.setIndex(folder / "TabTitel.ntx"));
        for (const char* t : {"Prof.", "Dr."}) {
            ASSERT_TRUE(titles.append());
            titles.fieldPut("TABINHALT", V(t));
        }
        titles.close();
    }
    add({{"ANREDE", V("Herr")}, {"NNAME", V("Kraus")}, {"EHETITEL", V("Mag.")}});
    family();
    gui::ComboBox* l = list(*page(), "EHETITEL");
    std::vector<std::string> items;
    items.reserve(std::size_t(l->itemCount()));
    for (int i = 0; i < l->itemCount(); ++i) items.push_back(l->itemText(i));
    // At least the two titles and the blank entry, which stands last so that a title can be taken
    // away again.
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items.back(), " ");
    EXPECT_NE(std::find(items.begin(), items.end(), "Dr."), items.end());
    EXPECT_EQ(l->text(), "Mag.");  // a title the table does not hold stays
}

TEST_F(TabFamilieTest, ATitleIsHeldToTheSelectionTablesWidth) {
    schema::BuildContext ctx{.programFolder = folder / ""};
    ASSERT_TRUE(schema::buildTable(ctx, schema::declaredTable("AdrTemp.dbf"), "Voll"));
    dbf::DbServer selection;
    ASSERT_TRUE(selection.open(folder / "AdrTemp.dbf"));
    // No row is appended here: the test works on the record that goTop() lands on and keeps its
    // number for the check at the end.
    ASSERT_TRUE(selection.goTop());
    const auto rec = selection.recNo();
    {
        // This page runs over the selection table and not over db. The scope destroys the window
        // before the server it uses is closed below.
        pagetest::Host window(&selection);
        auto* page = window.open<customers::TABFAMILIE>("TABFAMILIE");
        ASSERT_NE(page, nullptr);
        auto* box = page->control<gui::ComboBox>("EHETITEL");
        ASSERT_NE(box, nullptr);
        // The limit comes from the table behind the page, 17 places for EHETITEL in this one.
        EXPECT_EQ(box->maxLength(), 17);
        fwtest::activate(window);
        page->control("EHETITEL")->setFocus();
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "höchstens 17 Zeichen");
        // Typed into the edit line inside the Qt combo box, the way a user enters a title that is
        // not in the list.
        fwtest::type(qobject_cast<QComboBox*>(box->widget())->lineEdit(),
                     "Prof. Dr. Dr. h.c. mult.");
        // The text has 24 characters, seven too many, yet the box may come only once and not for
        // each refused character.
        EXPECT_EQ(script.shown().size(), 1u) << "told once";
        EXPECT_EQ(page->control("EHETITEL")->text(), "Prof. Dr. Dr. h.c");
        // Marks the control as changed before the save, since the focus has not left the box after
        // the typing.
        page->control("EHETITEL")->setValueChanged(true);
        ASSERT_TRUE(page->save());
    }
    selection.close();
    // Reads through a fresh server after the first one is closed, so the value must come from the
    // file and not from a record still held in memory.
    dbf::DbServer check;
    ASSERT_TRUE(check.open(folder / "AdrTemp.dbf"));
    check.goTo(rec);
    EXPECT_EQ(check.fieldGet("EHETITEL").asString(), "Prof. Dr. Dr. h.c");
}

// A married customer with a son and a daughter, as build/screenshots/ keeps the page: both
// partners and both children in the pictogram, the partner and the children by name.
TEST_F(TabFamilieTest, AMarriedCustomerWithTwoChildren) {
    // "verh" is what brings both partners into the pictogram, and each child has both name and
    // gender, so each gets the matching picture.
    add({{"ANREDE", V("Herr")},
         {"FMST", V("verh")},
         {"VNAME", V("Hans")},
         {"NNAME", V("Müller")},
         {"EHEGATTE", V("Eva")},
         {"EHENNAME", V("Müller")},
         {"BBSTATUS1", V("Beamter")},
         {"BBSTATUS2", V("Bayern")},
         {"KIND1", V("Tim")},
         {"KIND1GESCH", V("m")},
         {"KIND2", V("Lea")},
         {"KIND2GESCH", V("w")}});
    family();
    EXPECT_TRUE(shown("TARVIKMANN"));
    EXPECT_TRUE(shown("TARVIKFRAU"));
    EXPECT_FALSE(shown("FIRMA"));
    EXPECT_TRUE(shown("TARVIKKIND1M"));
    EXPECT_TRUE(shown("TARVIKKIND2W"));
    EXPECT_EQ(rt::trim(text("EHEGATTE")), "Eva");
    // The children's names are controls of the panel, so they are asked for there and not through
    // text(), which is used for the page's own.
    EXPECT_EQ(rt::trim(children().control("KIND1")->text()), "Tim");
    EXPECT_EQ(rt::trim(children().control("KIND2")->text()), "Lea");
    screenshot("customer_page_family");
}

}  // namespace
