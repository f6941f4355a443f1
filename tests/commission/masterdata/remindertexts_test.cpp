// The reminder-text dialog over a real ProvMtxt.dbf (with its memo file), reached by name.

#include <gtest/gtest.h>

#include "commission/masterdata/dlgmahntexte.h"
#include "commission/masterdata/masterdataregister.h"
#include "commission/masterdata/mastertables.h"
#include "framework/commission/serverobject.h"
#include "framework/serviceregistry.h"
#include "masterdatatest.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"

namespace {

using gui::BoxAnswer;
using mdtest::MasterDataTest;

// Runs the reminder-text dialog by name on one open table and checks what reaches the disk. A test
// moves the table to a record, run() scripts the clicks and starts the dialog, and texts() then
// reads the rows back through a separate server. The record the table stands on is the one
// "BEARBEITEN" edits, so goTo comes before run(). The result is 1 after a successful OK and 2
// after cancelling.
class ReminderTexts : public MasterDataTest {
protected:
    void SetUp() override {
        MasterDataTest::SetUp();
        // Must follow the base SetUp, which clears the service registry; registered earlier, the
        // dialog would no longer be found by name.
        prov::registerMasterDataServices(program());
        ASSERT_TRUE(prov::openMasterTable(table, data(), "ProvMtxt.dbf"));
    }
    void TearDown() override {
        // The table is closed before the base class releases the scratch folder that holds its
        // file.
        table.close();
        MasterDataTest::TearDown();
    }
    // The whole script is laid down before runDialog, because the modal call returns only once the
    // dialog has ended; act therefore runs inside that call. Pass box only when a message is
    // expected. A run that yields no result gives -1, which matches neither OK nor cancel.
    int run(const char* mode, const std::function<void(gui::DialogWindow&)>& act,
            const char* box = nullptr) {
        gui::test::ModalScript script;
        script.expectDialog("DLGMAHNTEXTE", act);
        if (box != nullptr) script.expectBox(BoxAnswer::Ok, box);
        return fw::runDialog("DLGMAHNTEXTE", nullptr,
                             {fwc::SERVEROBJECT::make(table), rt::Value(rt::Symbol(mode))})
            .value_or(-1);
    }
    static void type(gui::DialogWindow& d, const std::string& name, const std::string& text) {
        d.control("SLEBEZEICHNUNG")->setText(name);
        d.control("MLEMAHNTEXT")->setText(text);
    }
    static void click(gui::DialogWindow& d, const char* button) {
        d.control<gui::PushButton>(button)->click();
    }
    // The dialog works on this very server, while addRow() and texts() open their own. Its current
    // record is thus state shared between a test and the dialog.
    dbf::DbServer table;
};

TEST_F(ReminderTexts, ANewTextIsAppendedWithoutTrailingBlanksAndItsLineBreaks) {
    const int result = run(
        "NEU",
        [](gui::DialogWindow& d) {
            EXPECT_EQ(d.caption(), "Stammdaten [Erinnerungstexte]");
            EXPECT_EQ(d.control("SLEBEZEICHNUNG")->text(), "");
            // A name of four blanks counts as empty: the first OK brings the message and leaves
            // the dialog open, so the same run can go on with a valid name.
            type(d, "    ", "x");
            click(d, "PSHOK");
            EXPECT_FALSE(d.isEnded());
            type(d, " Erste Mahnung  ",
                 "Sehr geehrte Damen und Herren,\r\n\r\nbitte zahlen.  \r\n ");
            click(d, "PSHOK");
        },
        "Die Bezeichnung darf nicht leer sein!");
    EXPECT_EQ(result, 1);
    ASSERT_EQ(liveRows("ProvMtxt.dbf"), 1);
    EXPECT_EQ(texts("ProvMtxt.dbf", "Bezeich")[0], " Erste Mahnung");
    // Only the blank after the last line break is gone. The two blanks behind "zahlen." stay,
    // since a line break follows them and they are not at the end of the text.
    EXPECT_EQ(texts("ProvMtxt.dbf", "Mahntext")[0],
              "Sehr geehrte Damen und Herren,\r\n\r\nbitte zahlen.  \r\n");
    EXPECT_EQ(texts("ProvMtxt.dbf", "UNameNeu")[0], "PRUEFER");
}

TEST_F(ReminderTexts, EditingShowsTheRowAndCancelWritesNothing) {
    addRow("ProvMtxt.dbf", {{"Bezeich", rt::Value("Zweite")}, {"Mahntext", rt::Value("alt")}});
    addRow("ProvMtxt.dbf", {{"Bezeich", rt::Value("Erste")}, {"Mahntext", rt::Value("eins")}});
    // Record 1 is "Zweite", the row added first, although "Erste" sorts before it. Choosing by
    // record number keeps the test independent of any index order.
    table.goTo(1);
    EXPECT_EQ(run("BEARBEITEN",
                  [](gui::DialogWindow& d) {
                      EXPECT_EQ(d.control("SLEBEZEICHNUNG")->text(), "Zweite");
                      EXPECT_EQ(d.control("MLEMAHNTEXT")->text(), "alt");
                      type(d, "Anders", "neu");
                      click(d, "PSHABBRECHEN");
                  }),
              2);
    // Both rows are compared, so a cancelled edit that reached either of them would show.
    EXPECT_EQ(texts("ProvMtxt.dbf", "Mahntext"), (std::vector<std::string>{"alt", "eins"}));

    table.goTo(1);
    EXPECT_EQ(run("BEARBEITEN",
                  [](gui::DialogWindow& d) {
                      type(d, "Zweite Mahnung", "neu");
                      click(d, "PSHOK");
                  }),
              1);
    EXPECT_EQ(texts("ProvMtxt.dbf", "Bezeich"),
              (std::vector<std::string>{"Zweite Mahnung", "Erste"}));
    EXPECT_EQ(texts("ProvMtxt.dbf", "Mahntext")[0], "neu");
    EXPECT_EQ(texts("ProvMtxt.dbf", "UNameAend")[0], "PRUEFER");
    // addRow stored no creator name, and editing fills only the change stamp, so this field stays
    // empty.
    EXPECT_EQ(texts("ProvMtxt.dbf", "UNameNeu")[0], "");
}

// Another workstation holds the row being edited, then the whole table: each "&OK" says so
// naming the table, the dialog keeps what was typed, and "&OK" once the table is free saves it,
// without a blank or doubled row.
TEST_F(ReminderTexts, ATableHeldElsewhereIsSaidAndOkSavesOnceItIsFree) {
    // The wait for a lock is cut to 20 milliseconds so that each refused OK comes back quickly.
    // The next SetUp restores the default.
    dbf::dbSettings().lockWaitMilliseconds = 20;
    addRow("ProvMtxt.dbf", {{"Bezeich", rt::Value("Erste")}, {"Mahntext", rt::Value("alt")}});
    dbf::DbServer other;
    ASSERT_TRUE(prov::openMasterTable(other, data(), "ProvMtxt.dbf"));
    // A second server on the same file plays the other workstation; its lock on record 1 is what
    // the first OK runs into.
    ASSERT_TRUE(other.rlock(1));
    table.goTo(1);
    const char* held = "ProvMtxt.dbf wird gerade durch einen anderen Benutzer bearbeitet";
    EXPECT_EQ(run(
                  "BEARBEITEN",
                  [&](gui::DialogWindow& d) {
                      type(d, "Erste Mahnung", "neu");
                      click(d, "PSHOK");
                      EXPECT_FALSE(d.isEnded());
                      EXPECT_EQ(d.control("SLEBEZEICHNUNG")->text(), "Erste Mahnung");
                      EXPECT_EQ(d.control("MLEMAHNTEXT")->text(), "neu");
                      // Reading is possible while the row is locked, and the old text shows that
                      // the refused OK wrote nothing.
                      EXPECT_EQ(texts("ProvMtxt.dbf", "Mahntext")[0], "alt");
                      // The lock is released from within the running dialog, so the second OK
                      // saves the input still in the boxes without retyping. One message is
                      // scripted, for the first OK alone.
                      other.unlock();
                      click(d, "PSHOK");
                  },
                  held),
              1);
    EXPECT_EQ(texts("ProvMtxt.dbf", "Mahntext"), std::vector<std::string>{"neu"});

    // A new text has no row yet that could be locked, so here the whole table is held to block the
    // append.
    ASSERT_TRUE(other.flock());
    EXPECT_EQ(run(
                  "NEU",
                  [&](gui::DialogWindow& d) {
                      type(d, "Zweite Mahnung", "zwei");
                      click(d, "PSHOK");
                      EXPECT_FALSE(d.isEnded());
                      EXPECT_EQ(d.control("MLEMAHNTEXT")->text(), "zwei");
                      other.unlock();
                      click(d, "PSHOK");
                  },
                  held),
              1);
    // Comparing the full column also proves the row count: a blank row left by the refused OK, or
    // a second copy, would make the list longer than two.
    EXPECT_EQ(texts("ProvMtxt.dbf", "Bezeich"),
              (std::vector<std::string>{"Erste Mahnung", "Zweite Mahnung"}));
    other.close();
}

// Two clerks edit one reminder text, each in the dialog of a program of their own (a table server
// each): the second saves a box while the first has the dialog open, then the first saves
// another. Both boxes are kept; a box both changed keeps what was saved first, and the first
// clerk is told in German what was not saved (never the change stamp both wrote).
struct ReminderTwoClerksCase {
    // The first clerk's input is given by control name and the second clerk's by table field.
    // SLEBEZEICHNUNG belongs to Bezeich and MLEMAHNTEXT to Mahntext, so a case is a conflict when
    // the two name the same pair.
    const char* firstBox;
    const char* firstText;
    const char* secondField;
    const char* secondText;
    const char* lostLine;  // the message's line for the input not saved, or nullptr
};

class ReminderTextTwoClerks : public ReminderTexts,
                              public ::testing::WithParamInterface<ReminderTwoClerksCase> {};

TEST_P(ReminderTextTwoClerks, BothChangesAreKeptAndABoxBothChangedIsTold) {
    const ReminderTwoClerksCase& c = GetParam();
    addRow("ProvMtxt.dbf", {{"Bezeich", rt::Value("Erste")}, {"Mahntext", rt::Value("alt")}});
    table.goTo(1);
    gui::test::ModalScript script;
    script.expectDialog("DLGMAHNTEXTE", [&](gui::DialogWindow& d) {
        // The second clerk acts inside the callback, when the dialog has already been opened on
        // the row but its OK has not been clicked. A failed ASSERT in here leaves only the
        // callback, not the test.
        dbf::DbServer other;
        ASSERT_TRUE(prov::openMasterTable(other, data(), "ProvMtxt.dbf"));
        ASSERT_TRUE(other.goTo(1));
        ASSERT_TRUE(other.fieldPut(c.secondField, rt::Value(std::string(c.secondText))));
        // Both clerks write this stamp, so it differs in each case, even when their boxes do not
        // overlap. The message must still not mention it, which the search for "UName" checks
        // below.
        ASSERT_TRUE(other.fieldPut("UNameAend", rt::Value("ANDERER")));
        // The change has to be in the table before the first clerk's OK, or there would be nothing
        // for the dialog to merge with.
        ASSERT_TRUE(other.commit());
        other.close();
        d.control(c.firstBox)->setText(c.firstText);
        click(d, "PSHOK");
    });
    if (c.lostLine != nullptr) script.expectBox(BoxAnswer::Ok, "anderen Arbeitsplatz");
    EXPECT_EQ(fw::runDialog("DLGMAHNTEXTE", nullptr,
                            {fwc::SERVEROBJECT::make(table), rt::Value(rt::Symbol("BEARBEITEN"))})
                  .value_or(-1),
              1);
    // Nothing left in the script means the dialog came up and, in the conflict case, the message
    // as well.
    ASSERT_EQ(script.pending(), 0u);
    // What the second clerk saved stands in every case, whether or not the first clerk changed the
    // same box.
    EXPECT_EQ(texts("ProvMtxt.dbf", c.secondField)[0], c.secondText);
    if (c.lostLine == nullptr) {
        const char* field = std::string(c.firstBox) == "SLEBEZEICHNUNG" ? "Bezeich" : "Mahntext";
        EXPECT_EQ(texts("ProvMtxt.dbf", field)[0], c.firstText);
    } else {
        // The message is the last thing the script showed, after the dialog itself.
        const std::string text = script.shown().back().text;
        EXPECT_NE(text.find(c.lostLine), std::string::npos) << text;
        EXPECT_EQ(text.find("UName"), std::string::npos) << text;
    }
}

// The first two cases change different boxes, once in each direction, and lose nothing. In the
// third both change Mahntext: "neu dort" stays in the table and the message quotes "neu hier" as
// not saved.
INSTANTIATE_TEST_SUITE_P(Boxes, ReminderTextTwoClerks,
                         ::testing::Values(ReminderTwoClerksCase{"SLEBEZEICHNUNG", "Erste Mahnung",
                                                                 "Mahntext", "neu dort", nullptr},
                                           ReminderTwoClerksCase{"MLEMAHNTEXT", "neu hier",
                                                                 "Bezeich", "Mahnung 1", nullptr},
                                           ReminderTwoClerksCase{"MLEMAHNTEXT", "neu hier",
                                                                 "Mahntext", "neu dort",
                                                                 "Erinnerungstext: \"neu hier\""}));

}  // namespace
