// The glass page and its position dialog inside the real contract dialog, over tables built by
// the shared contract data: the row found or appended, value and pane mode with their premiums,
// the pane list with new, edit and delete through the modeless position dialog, saving, and the
// currency switch of the row and its panes.

#include "main/lines/dlgglas.h"

#include <QPointer>

#include "framework/slenumeric.h"
#include "main/contracts/dlgvertraege1.h"
#include "main/lines/dlgglaspos.h"
#include "platform/gui/combobox.h"
#include "platform/gui/listview.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/radiobutton.h"
#include "tests/main/lines/contractdialogfixture.h"

namespace {

using contracts::DLGTABVERTRAEGE;
using lines::DLGGLAS;
using lines::DLGGLASPOS;

// The helpers split a user's input into its parts: type() sets a value, leave() reports the lost
// focus on which the pages calculate. A test can therefore check what happens when only one of the
// two occurs. prepareGlass() changes the tables directly and has to run before the dialog is
// opened.
class GlassPageTest : public linetest::ContractDialogFixture {
protected:
    static DLGGLAS& glass(DLGTABVERTRAEGE& d, int page = 0) {
        // Page 0 is right for a contract whose own line is glass; household contracts pass 1,
        // because their household page comes first.
        auto* p = dynamic_cast<DLGGLAS*>(d.linePage(page));
        EXPECT_NE(p, nullptr);
        return *p;
    }
    static double shown(gui::Window& w, const char* edit) {
        return w.control<fw::SLENUMERIC>(edit)->VALUE();
    }
    static void type(gui::Window& w, const char* edit, double value) {
        // Sets the number without any focus event, so premiums and areas that depend on leaving an
        // edit stay as they were until leave() is called.
        w.control<fw::SLENUMERIC>(edit)->VALUE(value);
    }
    // The user leaves the edit: the event the layer sends when it loses the focus.
    static void leave(gui::Window& w, const char* edit) {
        w.EDITFOCUSCHANGE(gui::FocusChangeEvent{w.control(edit), false});
    }
    // The position dialogs the page has open.
    static std::vector<DLGGLASPOS*> paneDialogs(DLGGLAS& page) {
        // A closed dialog can still be among the page's children, so destroyed ones are left out.
        // The tests rely on the order of the children: the dialog opened last is at the end.
        std::vector<DLGGLASPOS*> open;
        for (gui::Window* child : page.children())
            if (auto* d = dynamic_cast<DLGGLASPOS*>(child); d != nullptr && !d->isDestroyed())
                open.push_back(d);
        return open;
    }
    static std::vector<std::string> listed(DLGGLAS& page, int column) {
        auto* list = page.control<gui::ListView>("LVGLASPOS");
        std::vector<std::string> texts;
        texts.reserve(std::size_t(list->rowCount()));
        for (int r = 0; r < list->rowCount(); ++r) texts.push_back(list->rowText(r, column));
        return texts;
    }
    // The contract's panes get these premiums (PNETTO), values (PWERT) and the basis.
    void prepareGlass(int number, const char* basis, std::vector<double> premiums,
                      double value = 0) {
        // Sets the basis in the contract's existing glass row, which decides whether the page
        // opens in value or pane mode.
        writeRows("VGlas.dbf", number, {{"BERECHNUNG", rt::Value(basis)}});
        dbf::DbServer t;
        ASSERT_TRUE(t.open(folder_ + "VGlasP.dbf"));
        std::size_t k = 0;
        // The premiums are handed out in table order, and k advances only on rows of this
        // contract. The continue still reaches skip(1), so foreign rows are passed over without
        // using up a premium.
        for (t.goTop(); !t.eof(); t.skip(1)) {
            if (t.fieldGet("V_NR").asNumber() != number) continue;
            // Checked before premiums[k++] is read: a contract with more panes than premiums stops
            // the helper here.
            ASSERT_LT(k, premiums.size());
            t.fieldPut("PNETTO", rt::Value(premiums[k++]));
            t.fieldPut("PWERT", rt::Value(value));
            ASSERT_TRUE(t.commit());
        }
    }
};

TEST_F(GlassPageTest, ValueModeComputesThePremiumAndTheRowIsSavedAndFoundAgain) {
    const int number = firstOf("Glas");
    {
        auto dialog = open(number);
        ASSERT_EQ(dialog->tabs().tabCaption("DLGGLAS"), "  Glasversicherung ");
        DLGGLAS& page = glass(*dialog);
        EXPECT_EQ(page.control("CMBART")->text(), "Innen- und Außenverglasung");
        EXPECT_DOUBLE_EQ(shown(page, "SLEGPWERT"), 1800.00);
        EXPECT_FALSE(page.paneMode());
        // In value mode the pane list is closed but still filled, as the two names checked below
        // show.
        EXPECT_FALSE(page.control("LVGLASPOS")->isEnabled());
        EXPECT_TRUE(page.control("SLEGPSATZ")->isEnabled());
        EXPECT_EQ(listed(page, 1), (std::vector<std::string>{"Schaufenster", "Wintergarten"}));
        EXPECT_TRUE(page.control<gui::RadioButton>("RDBNEIN")->isChecked());

        closeWith(*dialog, [&](DLGTABVERTRAEGE&) {
            type(page, "SLEGPWERT", 2000.00);
            type(page, "SLEGPSATZ", 1.5);
            leave(page, "SLEGPSATZ");
            // The rate counts per thousand: 2000 × 1.5 / 1000 = 3.00.
            EXPECT_DOUBLE_EQ(shown(page, "SLEGPNETTO"), 3.00);
            // A value typed afterwards counts only once the rate edit is left again.
            type(page, "SLEGPWERT", 4000.00);
            leave(page, "SLEGPWERT");
            // With the new value the premium would be 4000 × 1.5 / 1000 = 6.00, so 3.00 shows that
            // leaving the value edit calculates nothing.
            EXPECT_DOUBLE_EQ(shown(page, "SLEGPNETTO"), 3.00);
            page.control("CMBFORM")->setText("gewerblich");
            page.control("SLEAUSSCHLUSS")->setText("Bleiverglasung");
            type(page, "SLESBPROZ", 10.0);
            type(page, "SLESBDM", 150.0);
            page.control<gui::RadioButton>("RDBJA")->click();
            type(page, "SLEGPAPROZ", 2.5);
            type(page, "SLEGPADM", 45.0);
            page.control("SLEGPALETZTE")->setText("01.02.2026");
            // Refreshes in value mode leave the premium alone, stored panes or not.
            page.REFRESH();
            EXPECT_DOUBLE_EQ(shown(page, "SLEGPNETTO"), 3.00);
        });
    }
    const auto rows = rowsOf("VGlas.dbf", number);
    ASSERT_EQ(rows.size(), 1u);
    const linetest::Row& row = rows[0];
    EXPECT_EQ(text(row.at("FORM")), "gewerblich");
    EXPECT_EQ(text(row.at("AUSSCHLUSS")), "Bleiverglasung");
    // Value, rate and premium are stored as they stood on the page. 4000 at 1.5 beside a premium
    // of 3.00 shows that saving does not recalculate.
    EXPECT_DOUBLE_EQ(row.at("GPWERT").asNumber(), 4000.00);
    EXPECT_DOUBLE_EQ(row.at("GPSATZ").asNumber(), 1.5);
    EXPECT_DOUBLE_EQ(row.at("GPNETTO").asNumber(), 3.00);
    EXPECT_DOUBLE_EQ(row.at("SBPROZ").asNumber(), 10.0);
    EXPECT_DOUBLE_EQ(row.at("SBDM").asNumber(), 150.0);
    EXPECT_TRUE(row.at("GPAJANEIN").asLogic());
    EXPECT_DOUBLE_EQ(row.at("GPAPROZ").asNumber(), 2.5);
    EXPECT_DOUBLE_EQ(row.at("GPADM").asNumber(), 45.0);
    EXPECT_EQ(rt::dtoc(row.at("GPALETZTE").asDate()), "01.02.2026");
    // In value mode the premium also reaches the contract's own net premium; the pane mode test
    // below expects the opposite.
    EXPECT_DOUBLE_EQ(rowsOf("Vertrag.dbf", number).at(0).at("NETTO").asNumber(), 3.00);

    auto again = open(number);
    DLGGLAS& page = glass(*again);
    // The same record number as in the table means the page found the stored row and did not
    // append a new one.
    EXPECT_EQ(page.glassRecord(), std::uint32_t(row.at("#").asNumber()));
    EXPECT_DOUBLE_EQ(shown(page, "SLEGPNETTO"), 3.00);
    EXPECT_TRUE(page.control<gui::RadioButton>("RDBJA")->isChecked());
    EXPECT_EQ(page.control("CMBFORM")->text(), "gewerblich");
    again.reset();
    EXPECT_EQ(rowsOf("VGlas.dbf", number).size(), 1u) << "a second opening appends nothing";
}

TEST_F(GlassPageTest, AHouseholdContractGetsItsGlassRowAppendedWhenTheBoxIsTicked) {
    int number = 0;
    // Takes the last household contract that has an insurer and no glass; 0 means the shared data
    // holds none, which the assertion below catches.
    for (const auto& c : rows_)
        if (c.line == "Hausrat" && !c.glass && !c.insurer.empty()) number = c.number;
    ASSERT_NE(number, 0);
    ASSERT_TRUE(rowsOf("VGlas.dbf", number).empty());
    auto dialog = open(number);
    EXPECT_EQ(dialog->linePage(1), nullptr);
    dialog->PSHTABGLASJA();
    DLGGLAS& page = glass(*dialog, 1);
    EXPECT_EQ(dialog->tabs().tabCaption("DLGGLAS"), "  Glasversicherung ");
    // The row exists as soon as the page is made, before anything is typed or saved.
    EXPECT_NE(page.glassRecord(), 0u);
    EXPECT_FALSE(page.paneMode());
    EXPECT_EQ(page.control<gui::ListView>("LVGLASPOS")->rowCount(), 0);
    EXPECT_FALSE(page.control("LVGLASPOS")->isEnabled());
    EXPECT_TRUE(page.control<gui::RadioButton>("RDBNEIN")->isChecked());
    EXPECT_DOUBLE_EQ(shown(page, "SLEGPNETTO"), 0.00);
    // Removing the tab again keeps the page, which still saves on closing.
    dialog->PSHTABGLASNEIN();
    closeWith(*dialog, [&](DLGTABVERTRAEGE&) { page.control("CMBART")->setText("sonstige"); });
    const auto rows = rowsOf("VGlas.dbf", number);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(text(rows[0].at("ART")), "sonstige");
}

TEST_F(GlassPageTest, PaneModeTakesThePaneTotalAlsoWhenTheLastPaneIsDeleted) {
    const int number = firstOf("Glas");
    prepareGlass(number, "qm Scheibenfläche", {12.50, 7.30});
    // Read before the dialog is opened, as the reference for the last check of this test.
    const double netBefore = rowsOf("Vertrag.dbf", number).at(0).at("NETTO").asNumber();
    auto dialog = open(number);
    DLGGLAS& page = glass(*dialog);
    EXPECT_TRUE(page.paneMode());
    EXPECT_TRUE(page.control("LVGLASPOS")->isEnabled());
    EXPECT_FALSE(page.control("SLEGPWERT")->isEnabled());
    EXPECT_FALSE(page.control("TXTGLASWERT")->isEnabled());
    // The sum of the two panes, 12.50 + 7.30, replaces whatever premium the glass row held.
    EXPECT_DOUBLE_EQ(shown(page, "SLEGPNETTO"), 19.80);
    EXPECT_EQ(listed(page, 7), (std::vector<std::string>{"12,50", "7,30"}));

    // One script serves the whole test. Boxes are announced before the clicks that raise them, and
    // shown().back() is the latest one answered.
    gui::test::ModalScript script;
    // Nothing selected: a hint, nothing else.
    script.expectBox(gui::BoxAnswer::Ok, "Bitte klicken Sie zuerst eine Position an!");
    script.expectBox(gui::BoxAnswer::Ok, "Bitte klicken Sie zuerst eine Position an!");
    page.control<gui::PushButton>("PSHGLASPOSLOESCHEN")->click();
    page.control<gui::PushButton>("PSHGLASPOSBEARBEITEN")->click();
    EXPECT_TRUE(paneDialogs(page).empty());

    auto* list = page.control<gui::ListView>("LVGLASPOS");
    list->chooseRow(0);
    script.expectBox(gui::BoxAnswer::No, "Schaufenster");
    page.control<gui::PushButton>("PSHGLASPOSLOESCHEN")->click();
    // Answering No leaves both panes in the list; the question itself names the pane by its kind.
    EXPECT_EQ(list->rowCount(), 2);
    EXPECT_EQ(script.shown().back().text,
              "Möchten Sie die Position \r\nSchaufenster\r\nwirklich aus dem Vertrag löschen?");
    EXPECT_EQ(script.shown().back().title, "Löschen");

    list->chooseRow(0);
    script.expectBox(gui::BoxAnswer::Yes, "Schaufenster");
    page.control<gui::PushButton>("PSHGLASPOSLOESCHEN")->click();
    EXPECT_EQ(listed(page, 1), (std::vector<std::string>{"Wintergarten"}));
    // The list and the total follow the deletion without a save: 19.80 less 12.50 leaves 7.30.
    EXPECT_DOUBLE_EQ(shown(page, "SLEGPNETTO"), 7.30);
    // Row 0 is now the former second pane, since the list has closed up.
    list->chooseRow(0);
    script.expectBox(gui::BoxAnswer::Yes, "Wintergarten");
    page.control<gui::PushButton>("PSHGLASPOSLOESCHEN")->click();
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_DOUBLE_EQ(shown(page, "SLEGPNETTO"), 0.00) << "no pane left, no premium left";
    // Checked before PSHSPEICHERN() is called, because a deletion does not wait for the page to be
    // saved.
    EXPECT_TRUE(rowsOf("VGlasP.dbf", number).empty()) << "deleted at once";

    page.PSHSPEICHERN();
    EXPECT_DOUBLE_EQ(rowsOf("VGlas.dbf", number).at(0).at("GPNETTO").asNumber(), 0.00);
    EXPECT_DOUBLE_EQ(rowsOf("Vertrag.dbf", number).at(0).at("NETTO").asNumber(), netBefore)
        << "panes never change the contract's net premium";
}

TEST_F(GlassPageTest, ChoosingTheBasisSwitchesModeAndPremium) {
    const int number = firstOf("Glas");
    // The pane premiums add up to 19.80 while the row below holds 3.00, so each mode has its own
    // recognisable result.
    prepareGlass(number, "Wert der Scheiben", {12.50, 7.30});
    writeRows(
        "VGlas.dbf", number,
        {{"GPWERT", rt::Value(2000.0)}, {"GPSATZ", rt::Value(1.5)}, {"GPNETTO", rt::Value(3.0)}});
    auto dialog = open(number);
    DLGGLAS& page = glass(*dialog);
    EXPECT_DOUBLE_EQ(shown(page, "SLEGPNETTO"), 3.00) << "value mode ignores the stored panes";
    auto* basis = page.control<gui::ComboBox>("CMBBERECHNUNG");
    // Choosing the entry is enough to switch: mode and premium change with no save and no refresh
    // called from here.
    basis->chooseItem(basis->findItem("qm Scheibenfläche"));
    EXPECT_TRUE(page.paneMode());
    EXPECT_DOUBLE_EQ(shown(page, "SLEGPNETTO"), 19.80);
    EXPECT_DOUBLE_EQ(shown(page, "SLEGPWERT"), 2000.00) << "kept while closed";
    basis->chooseItem(basis->findItem("Gebäudewert"));
    EXPECT_FALSE(page.paneMode());
    // 2000 × 1.5 / 1000 = 3.00 is possible again because value and rate were kept while their
    // edits were closed.
    EXPECT_DOUBLE_EQ(shown(page, "SLEGPNETTO"), 3.00) << "the value's premium again";
    EXPECT_FALSE(page.control("PSHGLASPOSNEU")->isEnabled());
}

TEST_F(GlassPageTest, PanesAreAddedAndEditedThroughTheModelessPositionDialog) {
    const int number = firstOf("Glas");
    // With both stored premiums at zero, the total shown later is exactly the premium of the pane
    // added here.
    prepareGlass(number, "qm Scheibenfläche", {0.0, 0.0});
    auto dialog = open(number);
    DLGGLAS& page = glass(*dialog);

    page.control<gui::PushButton>("PSHGLASPOSNEU")->click();
    ASSERT_EQ(paneDialogs(page).size(), 1u);
    DLGGLASPOS& fresh = *paneDialogs(page)[0];
    EXPECT_FALSE(fresh.isModal());
    EXPECT_EQ(fresh.caption(), "Glasversicherung individuell");
    // The contract already has panes 1 and 2, so the new one is proposed as 3.
    EXPECT_DOUBLE_EQ(shown(fresh, "SLEGPOSIT"), 3.0);
    // A second new pane opened before the first is saved proposes the same number.
    page.control<gui::PushButton>("PSHGLASPOSNEU")->click();
    ASSERT_EQ(paneDialogs(page).size(), 2u);
    DLGGLASPOS& second = *paneDialogs(page)[1];
    EXPECT_DOUBLE_EQ(shown(second, "SLEGPOSIT"), 3.0);
    second.control<gui::PushButton>("PSHABBRUCH")->click();
    EXPECT_EQ(rowsOf("VGlasP.dbf", number).size(), 2u) << "cancelled: nothing written";

    // Focus moves only inside an active window (the dialog is owned by the shown page).
    activate(dialog->frameWidget());
    // Activated last, because the focus is later expected in one of this dialog's own edits.
    activate(fresh.frameWidget());
    fresh.control("SLEGART")->setText("Eingangstür");
    type(fresh, "SLEHOEHE", 1.25);
    leave(fresh, "SLEHOEHE");
    EXPECT_DOUBLE_EQ(shown(fresh, "SLEFLAECHE"), 0.00) << "no width yet";
    type(fresh, "SLEBREITE", 3.20);
    leave(fresh, "SLEBREITE");
    // Height times width: 1.25 × 3.20 = 4.00.
    EXPECT_DOUBLE_EQ(shown(fresh, "SLEFLAECHE"), 4.00);
    // Pending events are run first, so that a focus change still waiting in the queue has happened
    // when it is checked.
    QApplication::processEvents();
    EXPECT_TRUE(fresh.control("SLEPWERT")->hasFocus()) << "leaving the width goes to the value";
    // An area too wide for its field is reported, not cut.
    type(fresh, "SLEHOEHE", 999.99);
    type(fresh, "SLEBREITE", 20.00);
    {
        gui::test::ModalScript script;
        // 999.99 × 20.00 = 19999.80, beyond the 9999.99 the message names. Afterwards the area
        // stands at zero and not at the earlier 4.00.
        script.expectBox(gui::BoxAnswer::Ok, "größer als 9.999,99 qm");
        leave(fresh, "SLEBREITE");
    }
    EXPECT_DOUBLE_EQ(shown(fresh, "SLEFLAECHE"), 0.00);
    type(fresh, "SLEHOEHE", 1.33);
    type(fresh, "SLEBREITE", 2.11);
    leave(fresh, "SLEHOEHE");
    // Leaving the height calculates as well, and the result is rounded to two decimals: 1.33 ×
    // 2.11 = 2.8063 gives 2.81.
    EXPECT_DOUBLE_EQ(shown(fresh, "SLEFLAECHE"), 2.81);
    type(fresh, "SLEHOEHE", 1.25);
    type(fresh, "SLEBREITE", 3.20);
    leave(fresh, "SLEBREITE");
    type(fresh, "SLEPWERT", 2500.00);
    type(fresh, "SLEPSATZ", 2.5);
    leave(fresh, "SLEPSATZ");
    // A pane's rate is also per thousand: 2500 × 2.5 / 1000 = 6.25.
    EXPECT_DOUBLE_EQ(shown(fresh, "SLEPNETTO"), 6.25);
    fresh.control<gui::PushButton>("PSHOK")->click();

    auto panes = rowsOf("VGlasP.dbf", number);
    ASSERT_EQ(panes.size(), 3u);
    EXPECT_DOUBLE_EQ(panes[2].at("GPOSIT").asNumber(), 3.0);
    EXPECT_EQ(text(panes[2].at("GART")), "Eingangstür");
    EXPECT_DOUBLE_EQ(panes[2].at("FLAECHE").asNumber(), 4.00);
    EXPECT_DOUBLE_EQ(panes[2].at("PNETTO").asNumber(), 6.25);
    // PSHOK brings the page behind it up to date: the third pane is listed and the total becomes 0
    // + 0 + 6.25.
    EXPECT_EQ(listed(page, 0), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_DOUBLE_EQ(shown(page, "SLEGPNETTO"), 6.25);

    // Editing keeps number and contract; a double click opens the pane as well.
    page.control<gui::ListView>("LVGLASPOS")->doubleClickRow(2);
    // Exactly one dialog, so neither the cancelled nor the saved one is still counted and index 0
    // is the pane just opened.
    ASSERT_EQ(paneDialogs(page).size(), 1u);
    DLGGLASPOS& edit = *paneDialogs(page)[0];
    EXPECT_EQ(edit.mode(), "AEND");
    EXPECT_EQ(rt::trim(edit.control("SLEGART")->text()), "Eingangstür");
    EXPECT_DOUBLE_EQ(shown(edit, "SLEPNETTO"), 6.25);
    edit.control("SLEGART")->setText("Haustür");
    type(edit, "SLEPWERT", 9000.00);  // the rate edit is not left: the premium stays
    edit.control<gui::PushButton>("PSHOK")->click();
    panes = rowsOf("VGlasP.dbf", number);
    ASSERT_EQ(panes.size(), 3u);
    EXPECT_EQ(text(panes[2].at("GART")), "Haustür");
    EXPECT_DOUBLE_EQ(panes[2].at("GPOSIT").asNumber(), 3.0);
    EXPECT_DOUBLE_EQ(panes[2].at("PWERT").asNumber(), 9000.00);
    // 9000 at 2.5 per thousand would be 22.50; the old premium is stored because only leaving the
    // rate edit recalculates it.
    EXPECT_DOUBLE_EQ(panes[2].at("PNETTO").asNumber(), 6.25);

    // The number of a deleted last pane is given again; a gap in the middle is not filled.
    gui::test::ModalScript script;
    auto* list = page.control<gui::ListView>("LVGLASPOS");
    // Row 1 holds pane 2, the middle one, which leaves the numbers 1 and 3.
    list->chooseRow(1);
    script.expectBox(gui::BoxAnswer::Yes, "Wintergarten");
    page.control<gui::PushButton>("PSHGLASPOSLOESCHEN")->click();
    EXPECT_EQ(listed(page, 0), (std::vector<std::string>{"1", "3"}));
    page.control<gui::PushButton>("PSHGLASPOSNEU")->click();
    // The proposal is the highest number plus one, 3 + 1 = 4. Counting the two remaining panes
    // would give 3, which is taken.
    EXPECT_DOUBLE_EQ(shown(*paneDialogs(page).back(), "SLEGPOSIT"), 4.0);
    paneDialogs(page).back()->control<gui::PushButton>("PSHABBRUCH")->click();
    // Row 1 is now pane 3. Once it is gone only pane 1 remains, so the next proposal is 2.
    list->chooseRow(1);
    script.expectBox(gui::BoxAnswer::Yes, "Haustür");
    page.control<gui::PushButton>("PSHGLASPOSLOESCHEN")->click();
    page.control<gui::PushButton>("PSHGLASPOSNEU")->click();
    EXPECT_DOUBLE_EQ(shown(*paneDialogs(page).back(), "SLEGPOSIT"), 2.0);

    // A pane no longer found opens empty and writes nothing.
    {
        // Built by hand in edit mode with 0 for the record, since the list offers no way to open a
        // pane that does not exist. Saving has to report false.
        DLGGLASPOS lost(&page, *page.panes(), std::uint32_t(number), 0, "AEND");
        EXPECT_EQ(rt::trim(lost.control("SLEGART")->text()), "");
        EXPECT_FALSE(lost.PSHSPEICHERN());
    }
    EXPECT_EQ(rowsOf("VGlasP.dbf", number).size(), 1u);

    // An open position dialog goes with its page and writes nothing afterwards.
    QPointer<QWidget> frame = paneDialogs(page).back()->frameWidget();
    ASSERT_FALSE(frame.isNull());
    dialog.reset();
    QApplication::processEvents();
    EXPECT_TRUE(frame.isNull());
    EXPECT_EQ(rowsOf("VGlasP.dbf", number).size(), 1u);
}

// A glass kind with a character no table holds is said by name before the pane is appended:
// the dialog stays open, the table gains no record, and the corrected pane is the one added.
TEST_F(GlassPageTest, ARefusedPaneIsNotAppended) {
    const int number = firstOf("Glas");
    prepareGlass(number, "qm Scheibenfläche", {0.0, 0.0});
    auto dialog = open(number);
    DLGGLAS& page = glass(*dialog);
    // Opens the table afresh on each call and counts all its records, whatever contract they
    // belong to, so even an appended record without a contract number would be noticed.
    const auto records = [this] {
        dbf::DbServer t;
        EXPECT_TRUE(t.open(folder_ + "VGlasP.dbf"));
        return t.lastRec();
    };
    const std::uint32_t before = records();
    page.control<gui::PushButton>("PSHGLASPOSNEU")->click();
    // The reference is used again after the refusal: it is the same dialog, still open, that gets
    // corrected and confirmed.
    DLGGLASPOS& fresh = *paneDialogs(page)[0];
    fresh.control("SLEGART")->setText("Tür ✓");
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Das Zeichen „✓“ kann in der Tabelle VGlasP.dbf");
        fresh.control<gui::PushButton>("PSHOK")->click();
    }
    EXPECT_FALSE(fresh.isDestroyed());
    EXPECT_EQ(records(), before);
    fresh.control("SLEGART")->setText("Tür");
    fresh.control<gui::PushButton>("PSHOK")->click();
    // Exactly one record more, so the refused attempt left nothing behind that the second one adds
    // to.
    EXPECT_EQ(records(), before + 1);
    const auto panes = rowsOf("VGlasP.dbf", number);
    ASSERT_EQ(panes.size(), 3u);
    EXPECT_EQ(text(panes[2].at("GART")), "Tür");
}

TEST_F(GlassPageTest, TheCurrencySwitchConvertsRowAndPanesInOneStep) {
    const int number = firstOf("Glas");
    // The contract has to be in DM, or the first press of the button would find nothing to
    // convert.
    prepare(number, {{"WAEHRUNG", rt::Value("DEM")}});
    prepareGlass(number, "Wert der Scheiben", {0.75, 0.75}, 500.00);
    writeRows("VGlas.dbf", number,
              {{"GPWERT", rt::Value(1000.0)},
               {"GPSATZ", rt::Value(1.5)},
               {"GPNETTO", rt::Value(3.0)},
               {"SBPROZ", rt::Value(10.0)},
               {"GPAPROZ", rt::Value(2.0)}});
    auto dialog = open(number);
    DLGGLAS& page = glass(*dialog);
    type(page, "SLEGPWERT", 7777.00);  // typed, not saved: replaced by the converted stored value
    dialog->general()->control<gui::PushButton>("PSHDEM2EUR")->click();
    // 1000 / 1.95583 = 511.29.
    EXPECT_DOUBLE_EQ(shown(page, "SLEGPWERT"), 511.29);
    // The premium is converted by itself, 3.00 / 1.95583 = 1.53. Calculated anew from 511.29 at
    // 1.5 per thousand it would be 0.77.
    EXPECT_DOUBLE_EQ(shown(page, "SLEGPNETTO"), 1.53);
    EXPECT_DOUBLE_EQ(shown(page, "SLEGPSATZ"), 1.5);
    // Written at once, row and panes alike, before the dialog is closed.
    const auto row = rowsOf("VGlas.dbf", number).at(0);
    EXPECT_DOUBLE_EQ(row.at("GPWERT").asNumber(), 511.29);
    // Percentages are no amounts and keep their numbers.
    EXPECT_DOUBLE_EQ(row.at("SBPROZ").asNumber(), 10.0);
    EXPECT_DOUBLE_EQ(row.at("GPAPROZ").asNumber(), 2.0);
    for (const auto& pane : rowsOf("VGlasP.dbf", number)) {
        // Each pane is converted and rounded separately: 500.00 becomes 255.65 and 0.75 becomes
        // 0.38.
        EXPECT_DOUBLE_EQ(pane.at("PWERT").asNumber(), 255.65);
        EXPECT_DOUBLE_EQ(pane.at("PNETTO").asNumber(), 0.38);
    }
    // Pressed again on a euro contract: nothing is converted twice.
    dialog->general()->control<gui::PushButton>("PSHDEM2EUR")->click();
    // A second conversion would have left 261.42 here.
    EXPECT_DOUBLE_EQ(rowsOf("VGlas.dbf", number).at(0).at("GPWERT").asNumber(), 511.29);
    // And back: pane mode shows the new pane total.
    auto* basis = page.control<gui::ComboBox>("CMBBERECHNUNG");
    basis->chooseItem(basis->findItem("qm Scheibenfläche"));
    EXPECT_DOUBLE_EQ(shown(page, "SLEGPNETTO"), 0.76);
    // The switch works on stored values and replaces what is only on the page, so the pane basis
    // just chosen has to be saved before converting back.
    page.PSHSPEICHERN();
    dialog->general()->control<gui::PushButton>("PSHEUR2DEM")->click();
    // Rounding is not undone on the way back: 255.65 × 1.95583 = 500.01, a cent more than at the
    // start.
    EXPECT_DOUBLE_EQ(rowsOf("VGlasP.dbf", number).at(0).at("PWERT").asNumber(), 500.01);
    // Each pane goes back to 0.74, and twice that is 1.48. Converting the total of 0.76 at once
    // would give 1.49.
    EXPECT_DOUBLE_EQ(shown(page, "SLEGPNETTO"), 1.48);
}

// The page switched to panes and a pane opened from its list, both kept in build/screenshots/:
// the list open with the contract's panes, the value edits closed, the pane's own data.
TEST_F(GlassPageTest, ThePaneListAndAPaneAsTheyAreShown) {
    const int number = firstOf("Glas");
    auto dialog = open(number);
    DLGGLAS& page = glass(*dialog);
    auto* basis = page.control<gui::ComboBox>("CMBBERECHNUNG");
    basis->chooseItem(basis->findItem("qm Scheibenfläche"));
    // Brings the glass page to the front, so that the picture shows it and not the contract's
    // first tab.
    dialog->tabs().selectTab("DLGGLAS");
    EXPECT_TRUE(page.paneMode());
    EXPECT_TRUE(page.control("LVGLASPOS")->isEnabled());
    EXPECT_FALSE(page.control("SLEGPWERT")->isEnabled());
    EXPECT_EQ(listed(page, 1), (std::vector<std::string>{"Schaufenster", "Wintergarten"}));
    screenshot(dialog->frameWidget(), "lines_dlgglas");
    page.control<gui::ListView>("LVGLASPOS")->chooseRow(0);
    // Opens the selected pane with the edit button; the double click on the list is covered in an
    // earlier test.
    page.control<gui::PushButton>("PSHGLASPOSBEARBEITEN")->click();
    ASSERT_EQ(paneDialogs(page).size(), 1u);
    DLGGLASPOS& pane = *paneDialogs(page)[0];
    EXPECT_EQ(pane.mode(), "AEND");
    EXPECT_EQ(rt::trim(pane.control("SLEGART")->text()), "Schaufenster");
    pane.show();
    EXPECT_TRUE(pane.isVisible());
    screenshot(pane.frameWidget(), "lines_dlgglaspos");
}

TEST_F(GlassPageTest, AContractLockedElsewhereGetsNoGlassRowAndNoPaneDialog) {
    int number = 0;
    for (const auto& c : rows_)
        if (c.line == "Hausrat" && !c.glass && !c.insurer.empty()) number = c.number;
    ASSERT_NE(number, 0);
    // A second table server plays the other workstation. Its lock on the contract's record lasts
    // until other.close() at the end, so the whole life of the dialog falls within it.
    dbf::DbServer other;
    ASSERT_TRUE(other.open(file("Vertrag.dbf")));
    // Stops on the contract's row, so that recNo() below names the record to lock.
    for (other.goTop(); !other.eof(); other.skip(1))
        if (other.fieldGet("V_NR").asNumber() == number) break;
    ASSERT_TRUE(other.rlock(other.recNo()));
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "wird durch einen anderen Benutzer gesperrt!");
        auto dialog = open(number);
        dialog->PSHTABGLASJA();
        DLGGLAS& page = glass(*dialog, 1);
        // Record 0 stands for no row: without the contract's lock none is appended, and the page's
        // controls stay closed.
        EXPECT_EQ(page.glassRecord(), 0u);
        EXPECT_FALSE(page.control("CMBBERECHNUNG")->isEnabled());
        // Called directly and not through the button, so the method itself has to refuse.
        page.PSHGLASPOSNEU();
        EXPECT_TRUE(paneDialogs(page).empty());
        // Saving and switching the currency on a page without a row must pass without creating
        // one, which the empty table confirms below while the lock is still held.
        page.PSHSPEICHERN();
        dialog->switchCurrency(true, true);
    }
    EXPECT_TRUE(rowsOf("VGlas.dbf", number).empty());
    other.close();
}

}  // namespace
