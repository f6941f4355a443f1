// The reorganisation run of the commission tables, its refusal while other users are logged
// in, the first-run creation of the user tables and the services registered by name.

#include <filesystem>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commission/shell/dateien.h"
#include "commission/shell/tablescreators.h"
#include "commission/shell/tablesdecl.h"
#include "commission/shell/tablesregister.h"
#include "framework/globalstore.h"
#include "framework/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/listbox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/radiobutton.h"
#include "platform/gui/shellwindow.h"
#include "tables_support.h"
#include "tests/support/commissiondata.h"

namespace {

using tablestest::appendRow;
using tablestest::readRows;

const char* const kRunTables[] = {"ProvUser.dbf", "ProvRech.dbf", "ProvGB.dbf",   "ProvSG.dbf",
                                  "ProvSV.dbf",   "ProvMtxt.dbf", "TabSchem.dbf", "TabProZ.dbf",
                                  "TabSR.dbf",    "TabProA.dbf",  "TabGRel.dbf"};
const char* const kOutsideRun[] = {"ProvKto.dbf", "TabVF.dbf", "TempGB.dbf", "SysModul.dbf",
                                   "TabAGPro.DBF"};

class Reorganisation : public ::testing::Test {
protected:
    Reorganisation() { shell::resetGlobalStores(); }
    ~Reorganisation() override {
        shell::resetGlobalStores();
        fw::clearServiceRegistry();
    }
    void login(const char* name) { SETGLOBAL("USERNAME", rt::Value(std::string(name))); }
    // A voucher whose open amount is stale: any run that reaches ProvGB.dbf sets it to 60.
    void staleVoucher() {
        appendRow(dir.file("ProvGB.dbf"),
                  {{"BelegID", "1"}, {"ProvBetrag", "100"}, {"ZuOrdW", "40"}, {"ZuOrdF", "1"}});
    }
    std::string openAmount() { return readRows(dir.file("ProvGB.dbf"))[0].at("ZUORDF"); }

    tablestest::Scratch dir;
};

TEST_F(Reorganisation, TheFirstFullRunCreatesTheElevenTablesOfTheRun) {
    prov::DATEIEN run(nullptr, dir.data());
    run.ANLEGEN(nullptr, false, "Voll");
    EXPECT_EQ(run.outcome(), prov::DATEIEN::Outcome::Completed);
    EXPECT_TRUE(run.failedTables().empty());
    for (const char* table : kRunTables) {
        EXPECT_TRUE(dir.exists(table)) << table;
        for (const auto& index : prov::commissionTable(table).indexes) {
            EXPECT_TRUE(dir.exists(std::string(index.fileName))) << index.fileName;
        }
    }
    for (const char* table : kOutsideRun) EXPECT_FALSE(dir.exists(table)) << table;
    EXPECT_EQ(readRows(dir.file("ProvUser.dbf")).size(), 1u);
    EXPECT_EQ(readRows(dir.file("TabSR.dbf")).size(), 24u);
    EXPECT_TRUE(readRows(dir.file("ProvGB.dbf")).empty());
}

TEST_F(Reorganisation, IndexModeKeepsEveryRowAndRecomputesTheOpenAmounts) {
    testdata::buildCommissionData(dir.program());
    staleVoucher();
    appendRow(dir.file("TabGRel.dbf"), {{"Gesell", "Beta"}, {"Gesell2", "Gamma"}});
    appendRow(dir.file("TabGRel.dbf"), {{"Gesell", "Alpha"}, {"Gesell2", "Delta"}}, true);
    login("ADMIN");
    prov::DATEIEN run(nullptr, dir.data());
    run.ANLEGEN(nullptr, false, "Index");
    EXPECT_EQ(run.outcome(), prov::DATEIEN::Outcome::Completed);
    EXPECT_EQ(openAmount(), "60");
    // The link appended without its index is listed by the new index; the deleted row stays.
    const auto links = readRows(dir.file("TabGRel.dbf"), dir.file("TabGRel1.ntx"));
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].at("GESELL2"), "Gamma");
    EXPECT_TRUE(dir.exists("TabGRel1.ntx"));
}

TEST_F(Reorganisation, IsRefusedWhileAnotherUserIsLoggedIn) {
    testdata::buildCommissionData(dir.program());
    staleVoucher();
    struct Case {
        const char* current;
        std::vector<const char*> loggedIn;
        bool refused;
    };
    const Case cases[] = {
        {"ADMIN", {"MEIER", "SCHULZ"}, true},  // two others
        {"MEIER", {"MEIER", "SCHULZ"}, true},  // me and one other
        {"ADMIN", {"SCHULZ"}, true},           // one other, not me
        {"Meier", {"MEIER"}, false},           // only me (names compared in any case)
        {"", {}, false},                       // nobody: the first start
    };
    int number = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        tablestest::Scratch fresh;
        testdata::buildCommissionData(fresh.program());
        appendRow(fresh.file("ProvGB.dbf"),
                  {{"BelegID", "1"}, {"ProvBetrag", "100"}, {"ZuOrdW", "40"}, {"ZuOrdF", "1"}});
        for (const char* name : c.loggedIn) {
            testdata::addCommissionUser(fresh.data(), std::to_string(++number), name, "", true);
        }
        login(c.current);
        gui::test::ModalScript script;
        if (c.refused) {
            script.expectDialog("DLGUSERLOG", [&c](gui::DialogWindow& d) {
                auto* list = d.control<gui::ListBox>("LSTUSER");
                ASSERT_EQ(list->itemCount(), int(c.loggedIn.size()));
                for (std::size_t i = 0; i < c.loggedIn.size(); ++i) {
                    EXPECT_EQ(list->itemText(int(i)), c.loggedIn[i]);
                }
                d.control<gui::PushButton>("PSHOK")->click();
            });
        }
        prov::DATEIEN run(nullptr, fresh.data());
        run.ANLEGEN(nullptr, false, "Voll");
        EXPECT_EQ(run.outcome(),
                  c.refused ? prov::DATEIEN::Outcome::Refused : prov::DATEIEN::Outcome::Completed);
        EXPECT_EQ(readRows(fresh.file("ProvGB.dbf"))[0].at("ZUORDF"), c.refused ? "1" : "60");
    }
}

TEST_F(Reorganisation, AFullRunLeavesTheUserTablesAsTheyAre) {
    testdata::buildCommissionData(dir.program());
    testdata::addCommissionUser(dir.data(), "00002", "MEIER", "x", true);
    appendRow(dir.file("ProvUser.dbf"), {{"UserNr", "00003"}, {"Username", "ALT"}}, true);
    login("MEIER");
    prov::DATEIEN(nullptr, dir.data()).ANLEGEN(nullptr, false, "Voll");
    dbf::DbServer users;
    ASSERT_TRUE(users.open(dir.file("ProvUser.dbf"), true, true));
    EXPECT_EQ(users.lastRec(), 3u);  // the deleted row stays
    EXPECT_EQ(readRows(dir.file("ProvUser.dbf"))[1].at("ANGEMELDET"), "T");
}

TEST_F(Reorganisation, OnlyAFolderWithoutCommissionTablesGetsANewUserTable) {
    EXPECT_FALSE(prov::anyCommissionTable(dir.data()));
    ASSERT_EQ(prov::createUserTablesWhenMissing(dir.data()), prov::UserTables::Created);
    EXPECT_EQ(readRows(dir.file("ProvUser.dbf")).size(), 1u);
    EXPECT_TRUE(readRows(dir.file("ProvRech.dbf")).empty());
    // With a user table there, nothing is touched.
    appendRow(dir.file("ProvRech.dbf"), {{"UserNr", "00002"}, {"FR", "T"}});
    ASSERT_EQ(prov::createUserTablesWhenMissing(dir.data()), prov::UserTables::Present);
    EXPECT_EQ(readRows(dir.file("ProvRech.dbf")).size(), 1u);
    // The user table lost beside other commission tables: the rights are kept and nothing is
    // created.
    std::filesystem::remove(dir.file("ProvUser.dbf"));
    EXPECT_TRUE(prov::anyCommissionTable(dir.data()));
    EXPECT_EQ(prov::createUserTablesWhenMissing(dir.data()), prov::UserTables::Missing);
    EXPECT_FALSE(dir.exists("ProvUser.dbf"));
    EXPECT_EQ(readRows(dir.file("ProvRech.dbf")).size(), 1u);
}

TEST_F(Reorganisation, ServicesAreReachedByName) {
    prov::registerTableServices([this] { return dir.data(); });
    gui::ShellWindow owner;
    ASSERT_TRUE(fw::runRoutine("DATEIEN:ANLEGEN", owner));
    for (const char* table : kRunTables) EXPECT_TRUE(dir.exists(table)) << table;
    // The main window makes these two by name before its exclusive test.
    for (const char* routine : {"STAMMPROVVERMITTLER", "TABPROVSCHEMA"}) {
        const std::string table = routine[0] == 'S' ? "ProvSV.dbf" : "TabSchem.dbf";
        std::filesystem::remove(dir.file(table));
        ASSERT_TRUE(fw::runRoutine(routine, owner));
        EXPECT_TRUE(dir.exists(table)) << routine;
    }
    staleVoucher();

    struct Case {
        const char* choose;
        const char* button;
        int result;
        const char* openAmount;
    };
    const Case cases[] = {{nullptr, "PSHABBRECHEN", 2, "1"}, {"RDBVOLL", "PSHOK", 1, "60"}};
    for (const Case& c : cases) {
        gui::test::ModalScript script;
        script.expectDialog("DLGREORGANISATION", [&c](gui::DialogWindow& d) {
            if (c.choose != nullptr) d.control<gui::RadioButton>(c.choose)->click();
            d.control<gui::PushButton>(c.button)->click();
        });
        EXPECT_EQ(fw::runDialog("DLGREORGANISATION", &owner), c.result);
        EXPECT_EQ(openAmount(), c.openAmount);
    }

    gui::test::ModalScript script;
    script.expectDialog("DLGLOESCHEN",
                        [](gui::DialogWindow& d) { d.control<gui::PushButton>("PSHJA")->click(); });
    EXPECT_EQ(fw::runDialog("DLGLOESCHEN", &owner, {rt::Value(std::string("Anwender 1"))}), 1);
    EXPECT_TRUE(fw::hasDialog("DLGUSERLOG"));
    EXPECT_TRUE(fw::hasDialog("DLGABOUT"));
    gui::Window* bar =
        fw::createWindow("DLGLAUFZEITBALKEN", owner,
                         {rt::Value(1.0), rt::Value(30.0), rt::Value(std::string("Auswertung"))});
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->caption(), "Status...");
    bar->destroy();
}

}  // namespace
