// The address filter dialog through the real customer window and its command "&Filter setzen":
// stored filters applied (menu tick and toolbar button), offered in and withdrawn from the
// page's filter list, removed and deleted (exactly the chosen record), protected rows, own
// filters tried and stored (a typed quote stays part of the value), the birthday filter across
// the year end, and stored expressions that do not compile.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "framework/mendata.h"
#include "main/customers/dtaadress.h"
#include "main/customers/tabadress1.h"
#include "main/search/searchclasses.h"
#include "main/shell/globalstore.h"
#include "main/shell/passwordstore.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/listbox.h"
#include "platform/gui/menu.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/toolbar.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strings.h"
#include "tests/main/customers/customertest.h"
#include "tests/support/screenshot.h"

namespace {

// The one command number reaches the menu item and the toolbar button, so the tests use it both to
// open the dialog and to read whether a filter is shown as set.
constexpr int kFilterCommand = fw::mendata::DATEIFILTER;

// A row of Filter.dbf copied into memory. The defaults are also what a caller gets when the row
// could not be read.
struct FilterRow {
    std::string bez;
    std::string filter1;
    bool select = false;
    bool gesichert = false;
    bool deleted = false;
};

// Fixture for driving the real window with scripted dialogs. The helpers that prepare or read
// tables open a server of their own on the file, so they see what was really written; addresses()
// instead returns the server of the page, whose filter is the one under test.
class FilterDialog : public custtest::CustomerTest {
protected:
    void SetUp() override {
        CustomerTest::SetUp();
        search::registerSearchClasses();
    }

    // Appends one stored filter and returns its record number, by which a test later finds the
    // row. The checks are EXPECT and not ASSERT because a fatal assertion can only be used in a
    // function that returns void.
    std::uint32_t addFilter(const std::string& name, const std::string& expression,
                            bool offered = false, bool isProtected = false) {
        dbf::DbServer f;
        EXPECT_TRUE(f.open(file("Filter.dbf")));
        EXPECT_TRUE(f.append());
        f.fieldPut("BEZ", rt::Value(name));
        f.fieldPut("FILTER1", rt::Value(expression));
        f.fieldPut("SELECT", rt::Value(offered));
        f.fieldPut("GESICHERT", rt::Value(isProtected));
        // Read while the new row is still current; the number is needed both for the unlock and
        // for the caller.
        const std::uint32_t recno = f.recNo();
        EXPECT_TRUE(f.commit());
        f.unlock(recno);
        return recno;
    }
    // Reads the row afresh from the file at each call, so a test sees the state after the dialog
    // has worked on it. No assertion fails here when the file or the record is missing: the result
    // is then a blank row with its flags false.
    FilterRow filterRow(std::uint32_t recno) const {
        dbf::DbServer f;
        FilterRow row;
        if (!f.open(file("Filter.dbf")) || !f.goTo(recno)) return row;
        // Character fields in a table are padded with blanks to their width, so the text is
        // trimmed before it is compared.
        row.bez = rt::trim(f.fieldGet("BEZ").asString());
        row.filter1 = rt::trim(f.fieldGet("FILTER1").asString());
        row.select = f.fieldGet("SELECT").asLogic();
        row.gesichert = f.fieldGet("GESICHERT").asLogic();
        row.deleted = f.deleted();
        return row;
    }
    // Changes one field of an address, or deletes the record when field is null. It goes through
    // its own server with lock, commit and unlock. The tests call it before openWindow, so the
    // window starts on the finished data.
    void setAddress(std::uint32_t record, const char* field, const rt::Value& value) {
        dbf::DbServer s;
        ASSERT_TRUE(s.open(file("Adressen.dbf")));
        ASSERT_TRUE(s.goTo(record));
        ASSERT_TRUE(s.rlock(record));
        if (field != nullptr) {
            s.fieldPut(field, value);
        } else {
            s.deleteRecord();
        }
        ASSERT_TRUE(s.commit());
        s.unlock(record);
    }
    void deleteAddress(std::uint32_t record) { setAddress(record, nullptr, {}); }

    static gui::ListBox& list(gui::DialogWindow& d) {
        return *d.control<gui::ListBox>("LSTFILTER");
    }
    // Chooses a stored filter by name as a user would, which also brings its expression into the
    // text field. A missing name fails here but leaves only the helper; the calling test goes on
    // with the old choice.
    static void choose(gui::DialogWindow& d, const std::string& name) {
        const int position = list(d).findItem(name);
        ASSERT_GE(position, 0) << name;
        list(d).chooseItem(position);
    }
    static void click(gui::DialogWindow& d, const char* button) {
        d.control<gui::PushButton>(button)->click();
    }
    // Choosing a field also resets the value beside it, for example to ".T." for Eigen and to
    // nothing for Ort. A test must therefore pick the field first and type the value afterwards.
    static void pick(gui::DialogWindow& d, const char* combo, const std::string& entry) {
        auto* box = d.control<gui::ComboBox>(combo);
        const int position = box->findItem(entry);
        ASSERT_GE(position, 0) << entry;
        box->chooseItem(position);
    }

    // Runs the whole exchange: the call comes back when the dialogs and boxes it opened are done.
    // What the script is to do must be queued before this call.
    void filterCommand() { window_->menu()->choose(kFilterCommand); }
    dbf::DbServer& addresses() const { return *page().server(); }
    gui::ComboBox& filterList() const { return *page().control<gui::ComboBox>("CMBFILTER"); }
    // Returns the entries in the order shown, so comparing the list checks order and number as
    // well as the names.
    std::vector<std::string> filterListItems() const {
        std::vector<std::string> items;
        for (int i = 0; i < filterList().itemCount(); ++i)
            items.push_back(filterList().itemText(i));
        return items;
    }
    // The tick in the menu and the pressed toolbar button must agree with each other and with the
    // filter.
    void expectFilterShown(bool set) const {
        gui::Menu* menu = window_->menu();
        EXPECT_EQ(menu->isItemChecked(kFilterCommand), set);
        EXPECT_EQ(menu->toolBar()->isItemPressed(kFilterCommand), set);
    }
    // Counts in the generated customers, not in the table, so addresses a test has deleted are
    // still included and must be taken off by the caller.
    int inTown(const std::string& town) const {
        int n = 0;
        for (const auto& c : customers_) n += c.ort == town ? 1 : 0;
        return n;
    }
};

// Apply with the menu item ticked, offer in the page's list (record 1 is an ordinary row),
// open again on the active entry with live counts, withdraw and remove.
TEST_F(FilterDialog, AppliesOffersAndRemovesStoredFilters) {
    build(30);
    const std::string town = customers_[0].ort;
    const std::string townFilter = "Ort = \"" + town + "\"";
    const std::uint32_t first = addFilter("Kunden", "Kennz = \"K\"");
    addFilter("Ortsfilter", townFilter);
    deleteAddress(29);
    deleteAddress(30);
    // Records count from 1 and the vector from 0, so records 29 and 30 are entries 28 and 29. Each
    // comparison gives 1 or 0: if only the customer of record 29 lives in the town, the result is
    // inTown - 1 - 0.
    const int passing = inTown(town) - (customers_[28].ort == town) - (customers_[29].ort == town);
    openWindow();

    gui::test::ModalScript script;
    // The handler runs later, when filterCommand opens the dialog. It captures by reference, so
    // the locals it uses must still exist then.
    script.expectDialog("DLGFILTERAUSWAHL", [&](gui::DialogWindow& d) {
        EXPECT_EQ(d.caption(), "Filter auf die Kundendatenbank setzen");
        // No filter is set yet, so no entry is marked.
        EXPECT_EQ(list(d).currentItem(), -1);
        // Thirty addresses less two deleted ones, right-aligned in five places. Without a filter
        // both counters show the same number.
        EXPECT_EQ(d.control("TXTRECCOUNT")->text(), "   28");
        EXPECT_EQ(d.control("TXTFILTERCOUNT")->text(), "   28");
        choose(d, "Kunden");
        // Marks the row to be offered in the list of the page. Applying is a separate step, which
        // is why the dialog is still open after the second mark.
        click(d, "PSHFILTERSELECT");
        choose(d, "Ortsfilter");
        EXPECT_EQ(d.control("MLEFILTER")->text(), townFilter);
        click(d, "PSHFILTERSELECT");
        EXPECT_FALSE(d.isEnded());
        click(d, "PSHFILTERSETZEN");
        EXPECT_TRUE(d.isEnded());
    });
    script.expectBox(gui::BoxAnswer::Ok,
                     "Filter:  Ortsfilter  " + std::to_string(passing) + "  Einträge vorhanden !");
    filterCommand();
    // Nothing may be left in the script. A dialog that never opened would otherwise pass
    // unnoticed, since the checks inside its handler would not have run.
    EXPECT_EQ(script.pending(), 0u);
    EXPECT_EQ(addresses().filterText(), townFilter);
    EXPECT_EQ(addresses().countVisible(), static_cast<std::uint32_t>(passing));
    expectFilterShown(true);
    // "Kunden" is record 1 and was marked but never applied, so this shows that the offer does not
    // depend on the filter being set.
    EXPECT_TRUE(filterRow(first).select);
    EXPECT_EQ(filterListItems(),
              (std::vector<std::string>{" alle Datensätze", "Kunden", "Ortsfilter"}));
    EXPECT_EQ(filterList().text(), "Ortsfilter");
    EXPECT_EQ(page().NFILTERS(), passing);

    // The second opening finds a filter already active and must start on its entry, with its
    // expression and its count in place.
    script.expectDialog("DLGFILTERAUSWAHL", [&](gui::DialogWindow& d) {
        // Stops this handler when no entry is marked, as the next line uses the position as an
        // index.
        ASSERT_GE(list(d).currentItem(), 0);
        EXPECT_EQ(list(d).itemText(list(d).currentItem()), "Ortsfilter");
        EXPECT_EQ(d.control("MLEFILTER")->text(), townFilter);
        EXPECT_EQ(d.control("TXTFILTERCOUNT")->text(), rt::padL(std::to_string(passing), 5));
        EXPECT_TRUE(testsupport::screenshot(d, "address_filter_dialog"));
        // Two separate effects: the first click takes "Ortsfilter" out of the list of the page,
        // the second removes the filter from the addresses. "Kunden" was not withdrawn and stays
        // in the list.
        click(d, "PSHFILTERDESELECT");
        click(d, "PSHFILTERAUFHEBEN");
    });
    filterCommand();
    EXPECT_FALSE(addresses().hasFilter());
    expectFilterShown(false);
    EXPECT_EQ(filterListItems(), (std::vector<std::string>{" alle Datensätze", "Kunden"}));
    EXPECT_EQ(filterList().text(), " alle Datensätze");
    EXPECT_EQ(page().NFILTERS(), 28);
}

// The chosen record is deleted, also when another row's expression begins with its own; No
// changes nothing; deleting clears the filter set.
TEST_F(FilterDialog, DeletesExactlyTheChosenRecord) {
    build(10);
    // Added first and beginning with the whole expression of the other row. A search for Kennz =
    // "K" that compared only the beginning would stop at this row and delete the wrong one.
    const std::uint32_t longer = addFilter("Kunden in Kiel", "Kennz = \"K\" .and. Ort = \"Kiel\"");
    const std::uint32_t shorter = addFilter("Kunden", "Kennz = \"K\"", true);
    openWindow();
    // Sets the filter directly on the server of the page, not through the dialog. The dialog must
    // still recognise it by its expression and open on "Kunden", not on the longer entry.
    addresses().setFilter("Kennz = \"K\"", dbf::ExprScope::Stored);

    gui::test::ModalScript script;
    script.expectDialog("DLGFILTERAUSWAHL", [&](gui::DialogWindow& d) {
        EXPECT_EQ(list(d).itemText(list(d).currentItem()), "Kunden");
        // Queued inside the handler, right before the click that asks the question. After No the
        // dialog stays open and the same button can be used again.
        script.expectBox(gui::BoxAnswer::No, "Den Filter wirklich löschen?");
        click(d, "PSHFILTERLOESCHEN");
        EXPECT_FALSE(d.isEnded());
        EXPECT_EQ(script.shown().back().title, "QUENDOR");
        EXPECT_EQ(script.shown().back().buttons, gui::BoxButtons::YesNo);
        script.expectBox(gui::BoxAnswer::Yes, "Den Filter wirklich löschen?");
        click(d, "PSHFILTERLOESCHEN");
        EXPECT_TRUE(d.isEnded());
    });
    filterCommand();
    EXPECT_TRUE(filterRow(shorter).deleted);
    EXPECT_FALSE(filterRow(longer).deleted);
    // The undeleted row must also be unchanged, not merely still there.
    EXPECT_EQ(filterRow(longer).filter1, "Kennz = \"K\" .and. Ort = \"Kiel\"");
    EXPECT_FALSE(addresses().hasFilter());
    expectFilterShown(false);
    // The deleted row was added as offered, so its entry must leave the list of the page along
    // with the row.
    EXPECT_EQ(filterListItems(), (std::vector<std::string>{" alle Datensätze"}));
}

// A protected row keeps its flag without a word, refuses deletion with a message; the dialog
// then ends with the filter removed.
TEST_F(FilterDialog, ProtectedRowsStay) {
    build(6);
    // The last two arguments make the row not offered but protected.
    const std::uint32_t kept = addFilter("Geschützt", "Kennz = \"I\"", false, true);
    openWindow();

    gui::test::ModalScript script;
    script.expectDialog("DLGFILTERAUSWAHL", [&](gui::DialogWindow& d) {
        choose(d, "Geschützt");
        click(d, "PSHFILTERSELECT");
        // The script has recorded just the dialog itself, so the click on a protected row brought
        // up no message.
        EXPECT_EQ(script.shown().size(), 1u);
        // The question comes first and the refusal only after Yes, so both boxes are queued in
        // that order before the single click.
        script.expectBox(gui::BoxAnswer::Yes, "Den Filter wirklich löschen?")
            .expectBox(gui::BoxAnswer::Ok, "Filter: Geschützt darf nicht gelöscht werden !");
        click(d, "PSHFILTERLOESCHEN");
        EXPECT_TRUE(d.isEnded());
    });
    filterCommand();
    const FilterRow row = filterRow(kept);
    EXPECT_FALSE(row.deleted);
    // Still false although the button for offering was clicked above.
    EXPECT_FALSE(row.select);
    EXPECT_EQ(script.shown().back().title, "Filter löschen");
}

// Stored expressions that do not compile as stored conditions are reported, in the dialog and
// in the page's own list, and leave the addresses unfiltered.
TEST_F(FilterDialog, BrokenStoredExpressionsAreReported) {
    build(6);
    // Both rows are offered, so they can be chosen in the dialog and in the list of the page. One
    // uses a function that stored conditions may not use, the other names a field the table does
    // not have.
    addFilter("Teilname", "SUBSTR(Nname, 1, 1) = \"M\"", true);
    addFilter("Unbekannt", "Farbe = \"blau\"", true);
    openWindow();

    gui::test::ModalScript script;
    script.expectDialog("DLGFILTERAUSWAHL", [&](gui::DialogWindow& d) {
        choose(d, "Teilname");
        click(d, "PSHFILTERSETZEN");
    });
    script.expectBox(gui::BoxAnswer::Ok,
                     "Filter:  Teilname  ist fehlerhaft und kann nicht gesetzt werden");
    filterCommand();
    EXPECT_FALSE(addresses().hasFilter());
    expectFilterShown(false);
    // After the refusal the list must show the entry for no filter, not the name of the filter
    // that failed.
    EXPECT_EQ(filterList().text(), " alle Datensätze");

    // The second route opens no dialog: choosing the entry in the list of the page tries the
    // filter at once, so only the message box is expected.
    script.expectBox(gui::BoxAnswer::Ok,
                     "Filter:  Unbekannt  ist fehlerhaft und kann nicht gesetzt werden");
    filterList().chooseItem(filterList().findItem("Unbekannt"));
    EXPECT_FALSE(addresses().hasFilter());
    expectFilterShown(false);
    // All six addresses are counted again, as without a filter.
    EXPECT_EQ(page().NFILTERS(), 6);
}

// The own-filter builder: an attempt that every address passes is refused, a name is required,
// and what is stored is the tried text with the typed quote kept inside the constant. The
// stored filter is set but not offered, so the page's list shows no entry for it.
TEST_F(FilterDialog, OwnFilterIsTriedThenStored) {
    build(8);
    // Looks like the end of a constant followed by another condition. It has double quotes only,
    // so the builder can enclose it in single quotes.
    const std::string odd = "O\"Neil .or. \"x";
    setAddress(3, "NNAME", rt::Value(odd));
    openWindow();

    gui::test::ModalScript script;
    // The builder opens from within this click, so its handler runs before the next line does.
    // Both dialogs are queued before the command, in the order they open.
    script.expectDialog("DLGFILTERAUSWAHL", [&](gui::DialogWindow& d) {
        click(d, "PSHFILTEREIGENE");
        EXPECT_TRUE(d.isEnded());
    });
    script.expectDialog("DLGFILTEREIGENE", [&](gui::DialogWindow& b) {
        EXPECT_EQ(b.control("CMBVERGLEICH1")->text(), "Gleich");
        // A logical field comes with ".T." filled in; changing to a text field must clear that, or
        // the old value would be compared with Ort.
        pick(b, "CMBFELD1", "Eigen");
        EXPECT_EQ(b.control("SLEVERGLEICH1")->text(), ".T.");
        pick(b, "CMBFELD1", "Ort");
        EXPECT_EQ(b.control("SLEVERGLEICH1")->text(), "");
        pick(b, "CMBVERGLEICH1", "Ungleich");
        // No customer lives there, so "Ungleich" lets all eight addresses pass. The trial refuses
        // that and takes the filter away again.
        b.control("SLEVERGLEICH1")->setText("Atlantis");
        script.expectBox(gui::BoxAnswer::Ok, "betrifft die gesamte Datenbank");
        click(b, "PSHFILTERSETZEN");
        EXPECT_EQ(script.shown().back().title, "         8 Datensätze gefiltert");
        EXPECT_FALSE(addresses().hasFilter());

        pick(b, "CMBFELD1", "Nname");
        pick(b, "CMBVERGLEICH1", "Gleich");
        b.control("SLEVERGLEICH1")->setText(odd);
        // The condition works and the user agrees to store it, but the name is still empty. The
        // builder stays open and the tried filter is withdrawn, so the next attempt starts from
        // unfiltered addresses.
        script.expectBox(gui::BoxAnswer::Yes, "in die Liste aufnehmen ?")
            .expectBox(gui::BoxAnswer::Ok, "Filter Bezeichnung darf nicht leer sein !");
        click(b, "PSHFILTERSETZEN");
        EXPECT_FALSE(b.isEnded());
        EXPECT_FALSE(addresses().hasFilter());

        b.control("SLEBEZ")->setText("Iren");
        script.expectBox(gui::BoxAnswer::Yes,
                         "Eigenen Filter: Nname = '" + odd + "'  in die Liste aufnehmen ?");
        click(b, "PSHFILTERSETZEN");
        EXPECT_TRUE(b.isEnded());
        // 1 stands for a stored filter here; leaving the builder with the cancel button gives 0 in
        // the next test.
        EXPECT_EQ(b.result(), 1);
    });
    filterCommand();
    EXPECT_EQ(script.pending(), 0u);
    EXPECT_EQ(addresses().filterText(), "Nname = '" + odd + "'");
    // Only record 3 was given this name. If the .or. had been read as a condition, the count would
    // not be tied to that one name.
    EXPECT_EQ(addresses().countVisible(), 1u);
    expectFilterShown(true);
    // No filter was added beforehand, so the new row is record 1.
    const FilterRow stored = filterRow(1);
    EXPECT_EQ(stored.bez, "Iren");
    EXPECT_EQ(stored.filter1, "Nname = '" + odd + "'");
    EXPECT_FALSE(stored.select);
    // No entry is chosen and the text is empty. The entry for no filter would be wrong here,
    // because a filter is set.
    EXPECT_EQ(filterList().currentItem(), -1);
    EXPECT_EQ(filterList().text(), "");
}

// An own filter too long for the stored field is applied and counted, but not stored: the user
// is told, the filter is withdrawn and the builder stays open.
TEST_F(FilterDialog, OwnFilterTooLongForTheListIsNotStored) {
    build(5);
    // A name that exists, so the trial finds someone and gets as far as the question about
    // storing.
    const std::string name = customers_[1].nname;
    // As typed, each of the two further conditions adds 49 characters: .or. with its blanks 6,
    // Ursprung 8, the equals sign with its blanks 3, the quotes 2 and the filler 30. With 10 for
    // the frame of the first condition that makes 108, before the name is counted.
    const std::string filler(30, 'x');
    openWindow();

    gui::test::ModalScript script;
    script.expectDialog("DLGFILTERAUSWAHL", [&](gui::DialogWindow& d) {
        click(d, "PSHFILTEREIGENE");
        // Cancelling the builder leads back to the first dialog, which has to be closed by its own
        // button.
        EXPECT_FALSE(d.isEnded());
        click(d, "PSHABBRUCH");
    });
    script.expectDialog("DLGFILTEREIGENE", [&](gui::DialogWindow& b) {
        pick(b, "CMBFELD1", "Nname");
        b.control("SLEVERGLEICH1")->setText(name);
        // Joiner 1 stands between rows 1 and 2, joiner 2 between rows 2 and 3, so its number is
        // one lower than that of the row it leads in.
        for (const auto& [joiner, field, comparison, value] :
             {std::tuple{"CMBUNDODER1", "CMBFELD2", "CMBVERGLEICH2", "SLEVERGLEICH2"},
              std::tuple{"CMBUNDODER2", "CMBFELD3", "CMBVERGLEICH3", "SLEVERGLEICH3"}}) {
            pick(b, joiner, "Oder");
            pick(b, field, "Ursprung");
            pick(b, comparison, "Gleich");
            b.control(value)->setText(filler);
        }
        b.control("SLEBEZ")->setText("Zu lang");
        // The length is refused only after the user has said Yes, so the question comes before the
        // message.
        script.expectBox(gui::BoxAnswer::Yes, "in die Liste aufnehmen ?")
            .expectBox(gui::BoxAnswer::Ok, "zu lang");
        click(b, "PSHFILTERSETZEN");
        EXPECT_FALSE(b.isEnded());
        EXPECT_FALSE(addresses().hasFilter());
        click(b, "PSHABBRUCH");
        EXPECT_EQ(b.result(), 0);
    });
    filterCommand();
    EXPECT_EQ(script.pending(), 0u);
    dbf::DbServer f;
    ASSERT_TRUE(f.open(file("Filter.dbf")));
    // The number of the last record also counts deleted rows, so 0 shows that no row was ever
    // appended, not even one that was removed again.
    EXPECT_EQ(f.lastRec(), 0u);
    expectFilterShown(false);
}

// With a master password set, a broker who chooses the broker number gets his own number with
// "Gleich", both locked; another field unlocks the row; a refused login clears every field.
TEST_F(FilterDialog, BrokerNumberFollowsTheLogin) {
    build(4);
    openWindow();
    MASTERPWAKTIV = 1;
    // Captured by reference below, so the test can change how the login ends between two choices
    // in the same dialog.
    int answer = 1;
    // Puts a function in place of the password dialog. With answer 1 it does what a broker's login
    // leaves behind, the access status and the own number; with 2 it sets nothing and only returns
    // the code for a refusal.
    shell::registerDialog("DLGPASSWORTABFRAGEVM", [&](gui::Window*, const shell::Arguments&) {
        if (answer == 1) {
            ZUGANGSSTATUS = "Vermittler";
            GETSETGLOBAL("VERMITTLERADRESSE", "4711");
        }
        return answer;
    });

    gui::test::ModalScript script;
    script.expectDialog("DLGFILTERAUSWAHL", [&](gui::DialogWindow& d) {
        click(d, "PSHFILTEREIGENE");
        click(d, "PSHABBRUCH");
    });
    script.expectDialog("DLGFILTEREIGENE", [&](gui::DialogWindow& b) {
        // Uses row 2, so the own number must land in the row where the field was chosen and not in
        // the first one.
        pick(b, "CMBFELD2", "Vermittnr");
        EXPECT_EQ(b.control("CMBVERGLEICH2")->text(), "Gleich");
        EXPECT_FALSE(b.control("CMBVERGLEICH2")->isEnabled());
        EXPECT_EQ(b.control("SLEVERGLEICH2")->text(), "4711");
        EXPECT_FALSE(b.control("SLEVERGLEICH2")->isEnabled());
        // Changing to another field has to lift the lock, or the broker could no longer enter a
        // value in this row.
        pick(b, "CMBFELD2", "Ort");
        EXPECT_TRUE(b.control("CMBVERGLEICH2")->isEnabled());
        EXPECT_TRUE(b.control("SLEVERGLEICH2")->isEnabled());

        // Fills row 1 before the refused login, so the check below has rows 1, 2 and 3 to see
        // cleared and not just the one that asked for the login.
        pick(b, "CMBFELD1", "Ort");
        answer = 2;
        pick(b, "CMBFELD3", "Vermittnr");
        for (const char* field : {"CMBFELD1", "CMBFELD2", "CMBFELD3", "CMBFELD4"})
            EXPECT_EQ(b.control(field)->text(), "") << field;
        click(b, "PSHABBRUCH");
    });
    filterCommand();
    // The access status outlives the test; left set, it would make later tests in the same process
    // run as a broker.
    ZUGANGSSTATUS.clear();
    // The registered function refers to the local variable answer, which ends with this test, so
    // it must not stay registered.
    shell::registerDialog("DLGPASSWORTABFRAGEVM", {});
}

// The birthday filter from 20 December to 10 January: stored under its name, chosen in the
// list, applied.
TEST_F(FilterDialog, BirthdayFilterAcrossTheYearEnd) {
    build(10);
    // Empties the generated birth dates first, so the four set below are the only ones that can
    // pass.
    for (std::uint32_t r = 1; r <= 10; ++r) setAddress(r, "GEBDAT", rt::Value(rt::Date()));
    // 24.12. and 3.1. lie inside the span; 11.1. and 19.12. each miss it by one day. The filter
    // must find two, whatever the years are.
    setAddress(2, "GEBDAT", rt::Value(rt::makeDate(1960, 12, 24)));
    setAddress(5, "GEBDAT", rt::Value(rt::makeDate(1975, 1, 3)));
    setAddress(6, "GEBDAT", rt::Value(rt::makeDate(1975, 1, 11)));
    setAddress(7, "GEBDAT", rt::Value(rt::makeDate(1980, 12, 19)));
    openWindow();

    gui::test::ModalScript script;
    script.expectDialog("DLGFILTERAUSWAHL", [&](gui::DialogWindow& d) {
        // The small dialog opens within this click. When it is done, the list already holds the
        // new filter as its chosen entry, ready to be applied with the next button.
        click(d, "PSHFILTERGEBDAT");
        EXPECT_FALSE(d.isEnded());
        ASSERT_GE(list(d).currentItem(), 0);
        EXPECT_EQ(list(d).itemText(list(d).currentItem()), "Geburtstage vom 20.12. bis 10.1.");
        EXPECT_EQ(d.control("MLEFILTER")->text(),
                  "(month(GebDat) = 12 .and. day(GebDat) >= 20) .or. (month(GebDat) = 1 .and. "
                  "day(GebDat) <= 10)");
        click(d, "PSHFILTERSETZEN");
    });
    script.expectDialog("DLGFILTERGEBDAT", [&](gui::DialogWindow& g) {
        // Today is 17 March (the tests' clock).
        EXPECT_EQ(rt::alltrim(g.control("SLEVON")->text()), "17");
        EXPECT_EQ(rt::alltrim(g.control("SLEBIS")->text()), "20");
        EXPECT_EQ(rt::alltrim(g.control("SLEMONAT")->text()), "3");
        // A span of days February does not have is refused; the dialog stays open.
        g.control("SLEVON")->setText("30");
        g.control("SLEBIS")->setText("31");
        g.control("SLEMONAT")->setText("2");
        // Both days are missing in February; the message names the first of them, 30.2., as the
        // box queued below expects.
        click(g, "PSHOK");
        EXPECT_FALSE(g.isEnded());
        g.control("SLEVON")->setText("20");
        g.control("SLEBIS")->setText("10");
        g.control("SLEMONAT")->setText("12");
        click(g, "PSHOK");
        EXPECT_TRUE(g.isEnded());
    });
    // The two boxes come in this order: the refusal while the small dialog is open, the count
    // after the corrected span has been stored and applied.
    script.expectBox(gui::BoxAnswer::Ok, "Den 30.2. gibt es nicht !");
    script.expectBox(gui::BoxAnswer::Ok,
                     "Filter:  Geburtstage vom 20.12. bis 10.1.  2  Einträge vorhanden !");
    filterCommand();
    EXPECT_EQ(script.pending(), 0u);
    // The refused span left no row behind.
    dbf::DbServer stored;
    ASSERT_TRUE(stored.open(file("Filter.dbf")));
    std::vector<std::string> names;
    for (stored.goTop(); !stored.eof(); stored.skip(1))
        names.push_back(rt::trim(stored.fieldGet("BEZ").asString()));
    // The table started empty, so the one name shows both that the good span was stored once and
    // that it was stored under the generated name.
    EXPECT_EQ(names, std::vector<std::string>{"Geburtstage vom 20.12. bis 10.1."});
    EXPECT_EQ(addresses().countVisible(), 2u);
    expectFilterShown(true);
}

}  // namespace
