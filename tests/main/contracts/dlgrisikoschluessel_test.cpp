// The own risk keys of a line: listed above the standard keys, added, edited and deleted per
// line, with the refusals and notices of the dialog.

#include <functional>

#include "main/contracts/dlgrisikoschluessel.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/listbox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/runtime/strings.h"
#include "tests/main/contracts/contracttest.h"
#include "tests/support/press.h"
#include "tests/support/screenshot.h"

namespace {

using contracts::DLGRISIKOSCHLUESSEL;
using contracts::riskEntry;

using testsupport::press;
// Drives the risk key dialog through scripts and checks the tables afterwards. run queues the
// script and the message boxes a case expects, then shows the dialog, which plays the script.
// Inside the script the cases press buttons, set texts and compare the list through items. Once
// the dialog is gone, own and rows reopen the tables, so they see what was stored and not what the
// dialog displayed.
gui::ListBox& list(gui::DialogWindow& d) {
    return *d.control<gui::ListBox>("LSTRISIKO");
}
std::vector<std::string> items(gui::DialogWindow& d) {
    std::vector<std::string> out;
    out.reserve(std::size_t(list(d).itemCount()));
    // Kept in list order, so comparing the result also checks that own keys come first.
    for (int i = 0; i < list(d).itemCount(); ++i) out.push_back(list(d).itemText(i));
    return out;
}
// The user leaves the description field.
void leaveDescription(gui::DialogWindow& d) {
    // Calls the focus handler directly, with false for the lost focus, so the case does not depend
    // on real keyboard focus. The reference cast throws std::bad_cast if the dialog is of another
    // class.
    dynamic_cast<DLGRISIKOSCHLUESSEL&>(d).EDITFOCUSCHANGE({d.control("SLERISIKOBEZ"), false});
}

// Seeds Risiko.dbf with the standard keys and Risiko2.dbf with the own keys, each for two lines,
// so that a mix-up of tables or lines shows in the expected rows.
class RiskKeys : public ctrtest::ContractTest {
protected:
    void SetUp() override {
        ContractTest::SetUp();
        // Has to precede the key calls, which open these tables and their index files.
        buildTables({"RISIKODBF", "RISIKO2DBF"});
        key("Risiko.dbf", "Risiko.ntx", "Hausrat", "100", "Hausrat Grunddeckung");
        key("Risiko.dbf", "Risiko.ntx", "Hausrat", "200", "Hausrat Plus");
        // Number 100 exists in both lines, so the number alone does not identify a key.
        key("Risiko.dbf", "Risiko.ntx", "Haftpflicht", "100", "Privathaftpflicht");
        key("Risiko2.dbf", "Risiko2.ntx", "Hausrat", "50", "Wertsachen extra");
        key("Risiko2.dbf", "Risiko2.ntx", "Haftpflicht", "60", "Hundehalter");
    }
    void key(const char* table, const char* index, const std::string& line,
             const std::string& number, const std::string& description) {
        dbf::DbServer t;
        ASSERT_TRUE(t.open(file(table)));
        // The index is open while the row is appended, so the new key is entered in it and rows()
        // finds it later.
        ASSERT_TRUE(t.setIndex(file(index)));
        ctrtest::appendRow(
            t, {{"VERSSPARTE", line}, {"RISIKONR", number}, {"RISIKOBEZ", description}});
    }
    // "line|number|description" of every visible row, in number order.
    std::vector<std::string> rows(const char* table, const char* index) {
        dbf::DbServer t;
        EXPECT_TRUE(t.open(file(table)));
        // The index sorts the numbers as text, which is why the expected lists have "200" before
        // "50". In those lists, rows with equal numbers stand in the order they were appended.
        EXPECT_TRUE(t.setIndex(file(index)));
        std::vector<std::string> out;
        for (t.goTop(); !t.eof(); t.skip(1))
            out.push_back(rt::trim(t.fieldText("VERSSPARTE")) + "|" +
                          rt::trim(t.fieldText("RISIKONR")) + "|" +
                          rt::trim(t.fieldText("RISIKOBEZ")));
        return out;
    }
    std::vector<std::string> own() { return rows("Risiko2.dbf", "Risiko2.ntx"); }
    void run(gui::test::ModalScript& modal, const std::string& line,
             const gui::ScriptedModalDriver::DialogScript& script,
             const std::function<void()>& inner = {}) {
        // The dialog is queued first and its boxes after it, both before show(), because the
        // script raises the boxes while show() is running.
        modal.expectDialog("DLGRISIKOSCHLUESSEL", script);
        // Cases without boxes leave inner empty, and calling an empty std::function would throw.
        if (inner) inner();
        DLGRISIKOSCHLUESSEL dialog(nullptr, line, true);
        dialog.show();
    }
};

TEST_F(RiskKeys, OwnKeysAboveTheStandardKeysOfTheLine) {
    gui::test::ModalScript modal;
    run(modal, "Hausrat", [](gui::DialogWindow& d) {
        EXPECT_EQ(d.caption(), "Eingabe von Risikoschlüsseln zur Sparte: Hausrat");
        // Own key 50 stands above 100 and 200 because it is an own key; sorted as text it would
        // come last.
        EXPECT_EQ(items(d), (std::vector<std::string>{riskEntry("50", "Wertsachen extra"),
                                                      riskEntry("100", "Hausrat Grunddeckung"),
                                                      riskEntry("200", "Hausrat Plus")}));
        // Number and description make only 18 characters here, so the rest of the 51 is spacing
        // and padding.
        EXPECT_EQ(items(d)[0].size(), 51u);
        // The table's first key in number order is the line's: shown in the disabled fields.
        EXPECT_EQ(list(d).currentItem(), 0);
        EXPECT_EQ(rt::rtrim(d.control("SLERISIKONR")->text()), "50");
        EXPECT_EQ(rt::rtrim(d.control("SLERISIKOBEZ")->text()), "Wertsachen extra");
        EXPECT_FALSE(d.control("SLERISIKONR")->isEnabled());
        EXPECT_TRUE(testsupport::screenshot(d.frameWidget(), "risk_keys_dialog"));
        press(d, "PSHOK");
    });
    run(modal, "Haftpflicht", [](gui::DialogWindow& d) {
        EXPECT_EQ(items(d), (std::vector<std::string>{riskEntry("60", "Hundehalter"),
                                                      riskEntry("100", "Privathaftpflicht")}));
        // The first row of Risiko2.dbf in number order is 50 of Hausrat, which is not this line,
        // so nothing is selected although the list has two entries.
        EXPECT_EQ(list(d).currentItem(), -1);
        EXPECT_EQ(rt::rtrim(d.control("SLERISIKOBEZ")->text()), "");
        press(d, "PSHOK");
    });
}

// A new key is saved when the description is left; a number already listed is pointed out but
// not refused.
TEST_F(RiskKeys, AddingKeysWithTheDuplicateNotice) {
    gui::test::ModalScript modal;
    run(
        modal, "Hausrat",
        [](gui::DialogWindow& d) {
            press(d, "PSHNEU");
            EXPECT_TRUE(d.control("SLERISIKONR")->isEnabled());
            d.control("SLERISIKONR")->setText("70");
            d.control("SLERISIKOBEZ")->setText("Fahrraddiebstahl");
            // Saves key 70 without closing; the number field is locked again and the new entry
            // becomes the current one.
            leaveDescription(d);
            EXPECT_FALSE(d.control("SLERISIKONR")->isEnabled());
            EXPECT_EQ(list(d).itemText(list(d).currentItem()), riskEntry("70", "Fahrraddiebstahl"));
            press(d, "PSHNEU");
            // 200 is taken by the standard key "Hausrat Plus". The notice appears, yet PSHOK still
            // stores the own key.
            d.control("SLERISIKONR")->setText("200");
            d.control("SLERISIKOBEZ")->setText("Elementar");
            press(d, "PSHOK");
        },
        [&] {
            // Only one box is queued: 70 is free and must be saved without a notice.
            modal.expectBox(gui::BoxAnswer::Ok,
                            "Risikonummer 200 bereits vorhanden! Bitte sehen Sie in der Liste "
                            "nach, welche andere Nummer noch frei ist!");
        });
    EXPECT_EQ(modal.shown().back().title, "QUENDOR");
    // Text order again: 200, 50, 60, 70. The new 200 is in the own table, next to the untouched
    // key of the other line.
    EXPECT_EQ(own(), (std::vector<std::string>{
                         "Hausrat|200|Elementar", "Hausrat|50|Wertsachen extra",
                         "Haftpflicht|60|Hundehalter", "Hausrat|70|Fahrraddiebstahl"}));
}

// Editing changes the own key of the dialog's line only; a standard key cannot be edited.
TEST_F(RiskKeys, EditingOwnKeysOnly) {
    // Same number and description as the Hausrat key, differing only in the line. An edit that
    // looked for the number alone could change this row instead.
    key("Risiko2.dbf", "Risiko2.ntx", "Haftpflicht", "50", "Wertsachen extra");
    gui::test::ModalScript modal;
    run(
        modal, "Hausrat",
        [](gui::DialogWindow& d) {
            // Entry 0 is the own key 50; entries 1 and 2 are the standard keys 100 and 200.
            list(d).chooseItem(0);
            press(d, "PSHBEARBEITEN");
            EXPECT_TRUE(d.control("SLERISIKOBEZ")->isEnabled());
            d.control("SLERISIKOBEZ")->setText("Wertsachen und Schmuck");
            // A selection saves the key being edited first.
            list(d).chooseItem(1);
            EXPECT_EQ(rt::rtrim(d.control("SLERISIKOBEZ")->text()), "Hausrat Grunddeckung");
            // Entry 1 is a standard key, so this press brings the refusal. The text set next must
            // not reach either table.
            press(d, "PSHBEARBEITEN");
            d.control("SLERISIKOBEZ")->setText("Geändert");
            press(d, "PSHOK");
        },
        [&] {
            modal.expectBox(gui::BoxAnswer::Ok,
                            "Achtung! Es können nur eigene Risikoschlüssel bearbeitet werden!");
        });
    EXPECT_EQ(own(), (std::vector<std::string>{"Hausrat|50|Wertsachen und Schmuck",
                                               "Haftpflicht|50|Wertsachen extra",
                                               "Haftpflicht|60|Hundehalter"}));
    // The standard table is read as well, since a wrongly accepted "Geändert" would show up here.
    EXPECT_EQ(rows("Risiko.dbf", "Risiko.ntx"),
              (std::vector<std::string>{"Hausrat|100|Hausrat Grunddeckung",
                                        "Haftpflicht|100|Privathaftpflicht",
                                        "Hausrat|200|Hausrat Plus"}));
}

TEST_F(RiskKeys, DeletingAKeyAfterTheQuestion) {
    gui::test::ModalScript modal;
    run(
        modal, "Hausrat",
        [](gui::DialogWindow& d) {
            // The three presses below use up the queued answers in order: No leaves 3 entries, Yes
            // removes key 50 and leaves 2, and Yes on standard key 100 still leaves 2.
            list(d).chooseItem(0);
            press(d, "PSHLOESCHEN");  // No
            EXPECT_EQ(list(d).itemCount(), 3);
            press(d, "PSHLOESCHEN");  // Yes
            EXPECT_EQ(items(d), (std::vector<std::string>{riskEntry("100", "Hausrat Grunddeckung"),
                                                          riskEntry("200", "Hausrat Plus")}));
            // A standard key is asked about, and stays.
            list(d).chooseItem(0);
            // After the deletion entry 0 is standard key 100, so the confirmed question must have
            // no effect.
            press(d, "PSHLOESCHEN");
            EXPECT_EQ(list(d).itemCount(), 2);
            press(d, "PSHOK");
        },
        [&] {
            // The first box is checked with the whole question, including its two spaces before
            // "wirklich"; the later ones only name the key concerned.
            modal.expectBox(gui::BoxAnswer::No,
                            "Möchten Sie den Risikoschlüssel: 50 Wertsachen extra  wirklich "
                            "löschen?");
            modal.expectBox(gui::BoxAnswer::Yes, "50 Wertsachen extra");
            modal.expectBox(gui::BoxAnswer::Yes, "100 Hausrat Grunddeckung");
        });
    EXPECT_EQ(modal.shown()[1].title, "Löschen");
    EXPECT_EQ(own(), (std::vector<std::string>{"Haftpflicht|60|Hundehalter"}));
    // All three standard keys seeded in SetUp are still there.
    EXPECT_EQ(rows("Risiko.dbf", "Risiko.ntx").size(), 3u);
}

// The close box saves a key being typed, as "Schließen" does.
TEST_F(RiskKeys, TheCloseBoxKeepsTheKeyBeingAdded) {
    gui::test::ModalScript modal;
    // No box is queued, as 61 is not yet listed for this line.
    run(modal, "Haftpflicht", [](gui::DialogWindow& d) {
        press(d, "PSHNEU");
        d.control("SLERISIKONR")->setText("61");
        d.control("SLERISIKOBEZ")->setText("Pferdehalter");
        // Closes while the description is still being edited, without leaveDescription, so the
        // saving has to come from closing itself.
        d.close();
    });
    EXPECT_EQ(own(),
              (std::vector<std::string>{"Hausrat|50|Wertsachen extra", "Haftpflicht|60|Hundehalter",
                                        "Haftpflicht|61|Pferdehalter"}));
}

// A key is appended only when it is saved, after its texts are checked: "Neu" left empty, or a
// description with a character no table holds, leaves no row behind; the corrected key is the
// one row the table gains.
TEST_F(RiskKeys, ARefusedOrEmptyNewKeyLeavesNoRow) {
    const auto records = [this] {
        dbf::DbServer t;
        EXPECT_TRUE(t.open(file("Risiko2.dbf")));
        // Counts the table's records whatever they hold, so a blank row left behind would be
        // noticed even without a text to look for.
        return t.lastRec();
    };
    // Two at this point, the own keys from SetUp.
    const std::uint32_t before = records();
    gui::test::ModalScript modal;
    run(
        modal, "Hausrat",
        [](gui::DialogWindow& d) {
            press(d, "PSHNEU");
            press(d, "PSHNEU");  // nothing typed: nothing saved
            d.control("SLERISIKONR")->setText("70");
            d.control("SLERISIKOBEZ")->setText("Fahrrad ✓");
            // The ✓ is refused: the box appears, the dialog stays open, and the field keeps its
            // text and remains editable, so the user can correct it.
            press(d, "PSHOK");
            EXPECT_FALSE(d.isEnded());
            EXPECT_TRUE(d.control("SLERISIKOBEZ")->isEnabled());
            EXPECT_EQ(rt::rtrim(d.control("SLERISIKOBEZ")->text()), "Fahrrad ✓");
            d.control("SLERISIKOBEZ")->setText("Fahrrad");
            // The second try goes through with the corrected text and ends the dialog.
            press(d, "PSHOK");
        },
        [&] { modal.expectBox(gui::BoxAnswer::Ok, "Das Zeichen „✓“ kann in der Tabelle"); });
    // Three records in all: neither the empty "Neu" nor the refused attempt added one, only the
    // corrected key 70.
    EXPECT_EQ(records(), before + 1);
    EXPECT_EQ(own(),
              (std::vector<std::string>{"Hausrat|50|Wertsachen extra", "Haftpflicht|60|Hundehalter",
                                        "Hausrat|70|Fahrrad"}));
}

}  // namespace
