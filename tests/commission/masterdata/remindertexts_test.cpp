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

class ReminderTexts : public MasterDataTest {
protected:
    void SetUp() override {
        MasterDataTest::SetUp();
        prov::registerMasterDataServices(program());
        ASSERT_TRUE(prov::openMasterTable(table, data(), "ProvMtxt.dbf"));
    }
    void TearDown() override {
        table.close();
        MasterDataTest::TearDown();
    }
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
    dbf::DbServer table;
};

TEST_F(ReminderTexts, ANewTextIsAppendedWithoutTrailingBlanksAndItsLineBreaks) {
    const int result = run(
        "NEU",
        [](gui::DialogWindow& d) {
            EXPECT_EQ(d.caption(), "Stammdaten [Erinnerungstexte]");
            EXPECT_EQ(d.control("SLEBEZEICHNUNG")->text(), "");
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
    EXPECT_EQ(texts("ProvMtxt.dbf", "Mahntext")[0],
              "Sehr geehrte Damen und Herren,\r\n\r\nbitte zahlen.  \r\n");
    EXPECT_EQ(texts("ProvMtxt.dbf", "UNameNeu")[0], "PRUEFER");
}

TEST_F(ReminderTexts, EditingShowsTheRowAndCancelWritesNothing) {
    addRow("ProvMtxt.dbf", {{"Bezeich", rt::Value("Zweite")}, {"Mahntext", rt::Value("alt")}});
    addRow("ProvMtxt.dbf", {{"Bezeich", rt::Value("Erste")}, {"Mahntext", rt::Value("eins")}});
    table.goTo(1);
    EXPECT_EQ(run("BEARBEITEN",
                  [](gui::DialogWindow& d) {
                      EXPECT_EQ(d.control("SLEBEZEICHNUNG")->text(), "Zweite");
                      EXPECT_EQ(d.control("MLEMAHNTEXT")->text(), "alt");
                      type(d, "Anders", "neu");
                      click(d, "PSHABBRECHEN");
                  }),
              2);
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
    EXPECT_EQ(texts("ProvMtxt.dbf", "UNameNeu")[0], "");
}

// Another workstation holds the row being edited, then the whole table: each "&OK" says so
// naming the table, the dialog keeps what was typed, and "&OK" once the table is free saves it,
// without a blank or doubled row.
TEST_F(ReminderTexts, ATableHeldElsewhereIsSaidAndOkSavesOnceItIsFree) {
    dbf::dbSettings().lockWaitMilliseconds = 20;
    addRow("ProvMtxt.dbf", {{"Bezeich", rt::Value("Erste")}, {"Mahntext", rt::Value("alt")}});
    dbf::DbServer other;
    ASSERT_TRUE(prov::openMasterTable(other, data(), "ProvMtxt.dbf"));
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
                      EXPECT_EQ(texts("ProvMtxt.dbf", "Mahntext")[0], "alt");
                      other.unlock();
                      click(d, "PSHOK");
                  },
                  held),
              1);
    EXPECT_EQ(texts("ProvMtxt.dbf", "Mahntext"), std::vector<std::string>{"neu"});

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
    EXPECT_EQ(texts("ProvMtxt.dbf", "Bezeich"),
              (std::vector<std::string>{"Erste Mahnung", "Zweite Mahnung"}));
    other.close();
}

}  // namespace
