// The reorganisation run of the commission tables, its refusal while other users are logged
// in, the first-run creation of the user tables and the services registered by name.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commission/shell/dateien.h"
#include "commission/shell/errorbox.h"
#include "commission/shell/tablescreators.h"
#include "commission/shell/tablesdecl.h"
#include "commission/shell/tablesregister.h"
#include "framework/globalstore.h"
#include "framework/tableinuse.h"
#include "framework/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/faultyfilesystem.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/hiddenrecords.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/listbox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/radiobutton.h"
#include "platform/gui/shellwindow.h"
#include "platform/runtime/strings.h"
#include "tables_support.h"
#include "tests/support/commissiondata.h"
#include "tests/support/fulldisk.h"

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

// The names of the files in a folder, but the change markers the table engine keeps beside
// the tables it opened.
std::set<std::string> filesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() != ".dbj") names.insert(entry.path().filename().string());
    return names;
}

// Every record of a table, deleted ones included, as the texts of one field with a "-" in
// front for a deleted one.
std::vector<std::string> allRecords(const std::string& path, const char* field) {
    dbf::DbServer table;
    std::vector<std::string> records;
    if (!table.open(path, true, true)) return records;
    for (std::uint32_t n = 1; n <= table.lastRec(); ++n) {
        table.goTo(n);
        records.push_back((table.deleted() ? "-" : "") +
                          rt::alltrim(rt::toDisplayText(table.fieldGet(field))));
    }
    return records;
}

// A full run while ProvGB.dbf is held open, by another server of this program (a window) or
// by another program: that table is named in the message, and no table is touched: ProvGB.dbf
// keeps its deleted row, and so does ProvSG.dbf, which the run would have rebuilt. While the
// message waits the data folder is no longer held for a run that does not take place.
TEST_F(Reorganisation, ATableHeldElsewhereIsNamedAndLeftWhole) {
    for (const bool otherProcess : {false, true}) {
        SCOPED_TRACE(otherProcess ? "another program" : "another server");
        tablestest::Scratch fresh;
        testdata::buildCommissionData(fresh.program());
        appendRow(fresh.file("ProvGB.dbf"), {{"BelegID", "1"}, {"ProvBetrag", "100"}});
        appendRow(fresh.file("ProvGB.dbf"), {{"BelegID", "2"}, {"ProvBetrag", "50"}}, true);
        appendRow(fresh.file("ProvSG.dbf"), {{"Gesell", "Alpha"}});
        appendRow(fresh.file("ProvSG.dbf"), {{"Gesell", "Beta"}}, true);
        const std::set<std::string> before = filesIn(fresh.data());

        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t holder = -1;
        dbf::DbServer here;
        if (otherProcess) {
            holder = ::fork();
            if (holder == 0) {
                dbf::DbServer there;
                const char opened = there.open(fresh.file("ProvGB.dbf"), true) ? 'y' : 'n';
                if (::write(ready[1], &opened, 1) != 1) ::_exit(2);
                ::pause();
                ::_exit(0);
            }
            char opened = 0;
            ASSERT_EQ(::read(ready[0], &opened, 1), 1);
            ASSERT_EQ(opened, 'y');
        } else {
            ASSERT_TRUE(here.open(fresh.file("ProvGB.dbf"), true));
        }
        ::close(ready[0]);
        ::close(ready[1]);

        login("ADMIN");
        gui::ShellWindow owner;
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok,
                         "Die Tabelle „ProvGB.dbf“ wird gerade von einem anderen Fenster oder "
                         "Arbeitsplatz benutzt.",
                         [&] { EXPECT_EQ(schema::officeReorganisedText({fresh.data()}), ""); });
        prov::DATEIEN run(&owner, fresh.data());
        run.ANLEGEN(&owner, false, "Voll");
        if (holder > 0) {
            ::kill(holder, SIGKILL);
            ::waitpid(holder, nullptr, 0);
        }
        here.close();

        EXPECT_EQ(run.outcome(), prov::DATEIEN::Outcome::Refused);
        EXPECT_EQ(run.failedTables(), std::vector<std::string>{"ProvGB.dbf"});
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].title, "Reorganisation");
        EXPECT_EQ(filesIn(fresh.data()), before);
        EXPECT_EQ(allRecords(fresh.file("ProvGB.dbf"), "BelegID"),
                  (std::vector<std::string>{"1", "-2"}));
        EXPECT_EQ(allRecords(fresh.file("ProvSG.dbf"), "Gesell"),
                  (std::vector<std::string>{"Alpha", "-Beta"}));
    }
}

// A rebuild that fails at any one write puts the table back, or finishes it: the visible rows
// are all there, and the backup copy never stays behind; the failure is reported.
TEST_F(Reorganisation, AFailedRebuildLeavesTheTableWholeAndNoCopy) {
    testdata::buildCommissionData(dir.program());
    appendRow(dir.file("ProvGB.dbf"), {{"BelegID", "1"}, {"ProvBetrag", "100"}});
    appendRow(dir.file("ProvGB.dbf"), {{"BelegID", "2"}, {"ProvBetrag", "50"}}, true);
    appendRow(dir.file("ProvGB.dbf"), {{"BelegID", "3"}, {"ProvBetrag", "75"}});
    tablestest::Scratch saved;
    for (const auto& entry : std::filesystem::directory_iterator(dir.data()))
        std::filesystem::copy_file(entry.path(), saved.data() + entry.path().filename().string());
    const std::set<std::string> before = filesIn(dir.data());

    bool completed = false;
    int failures = 0;
    for (int write = 1; write < 400 && !completed; ++write) {
        SCOPED_TRACE("write " + std::to_string(write));
        for (const auto& entry : std::filesystem::directory_iterator(saved.data()))
            std::filesystem::copy_file(entry.path(), dir.data() + entry.path().filename().string(),
                                       std::filesystem::copy_options::overwrite_existing);
        dbf::FaultyFileSystem faulty;
        faulty.setRealSyncs(false);
        dbf::dbSettings().fileSystem = &faulty;
        faulty.failWriteNumber(write);
        const std::optional<std::string> reason =
            prov::reorganiseTable(dir.data(), "ProvGB.dbf", prov::DATENGESELLBELEGE, "Voll");
        dbf::dbSettings().fileSystem = nullptr;
        // Done once a run meets no fault (a lost clean mark of the change marker is silent: it
        // only costs a repair at the next open).
        completed = !reason.has_value() && faulty.counters().writes < static_cast<unsigned>(write);
        if (reason) ++failures;
        EXPECT_EQ(filesIn(dir.data()), before);
        std::vector<std::string> visible = allRecords(dir.file("ProvGB.dbf"), "BelegID");
        std::erase(visible, "-2");
        EXPECT_EQ(visible, (std::vector<std::string>{"1", "3"}));
    }
    EXPECT_TRUE(completed);
    EXPECT_GT(failures, 3);
}

// On a full disk (tests/support/fulldisk.h) the run names the tables it left with the full
// disk and says to make room, not to close windows elsewhere; the tables keep their records.
TEST_F(Reorganisation, OnAFullDiskTheRunSaysToMakeRoom) {
    testdata::buildCommissionData(dir.program());
    appendRow(dir.file("ProvGB.dbf"), {{"BelegID", "1"}, {"ProvBetrag", "100"}});
    login("Administrator");
    const auto state = [&] {
        std::string counts;
        for (const char* table : kRunTables)
            counts += std::to_string(readRows(dir.file(table)).size()) + " ";
        return counts;
    };
    fulldisk::Row run{"the commission program's reorganisation",
                      {fulldisk::Point::FirstTableWrite},
                      [] {},
                      state,
                      [&] {
                          gui::test::ModalScript script;
                          script.expectBox(gui::BoxAnswer::Ok, "Reorganisation");
                          prov::DATEIEN(nullptr, dir.data()).ANLEGEN(nullptr, false, "Voll");
                          return script.shown().empty() ? std::string() : script.shown()[0].text;
                      }};
    run.writesJournal = false;
    fulldisk::runRows({run});
}

// A table whose file holds records beyond its header's count refuses new rows, and the
// program's box says that its reorganisation takes them in. The reorganisation the clerk starts
// offers it, as the main program's does: declined, in either mode, the run leaves the table's
// records as they are (every byte from the field descriptors on) and says so at its end; taken
// in, they count, their keys are in the index, and new rows go in again.
TEST_F(Reorganisation, TheRunOffersToTakeInHiddenRecordsAndDeclinedKeepsThem) {
    prov::registerTableServices([this] { return dir.data(); });
    gui::ShellWindow owner;
    ASSERT_TRUE(fw::runRoutine("DATEIEN:ANLEGEN", owner));
    const std::string file = dir.file("ProvSV.dbf");
    appendRow(file, {{"Vermittler", "V1"}, {"Schema", "A"}});
    appendRow(file, {{"Vermittler", "V2"}, {"Schema", "B"}});
    appendRow(file, {{"Vermittler", "V3"}, {"Schema", "C"}});
    {
        auto raw = dbf::realFileSystem().open(file, dbf::OpenMode::ReadWrite);
        const std::uint8_t one[4] = {1, 0, 0, 0};
        raw->writeAt(4, one, sizeof one);
    }
    ASSERT_EQ(dbf::hiddenRecordsOf(file), 2u);
    const auto records = [&] {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        // From the field descriptors on: the date and count before them are looked at apart.
        return bytes.substr(std::min<std::size_t>(bytes.size(), 32));
    };
    const std::string before = records();

    {
        const rt::ErrorHandler previous =
            rt::setErrorHandler([](rt::ErrorObject& e) { return prov::answerError(e); });
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok,
                         "Bitte starten Sie die Reorganisation (Menü „System“, „Reorganisation“)");
        dbf::DbServer table;
        ASSERT_TRUE(table.open(file));
        EXPECT_FALSE(table.append());
        table.close();
        rt::setErrorHandler(previous);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_NE(script.shown()[0].text.find("2 vollständige Datensätze"), std::string::npos);
    }

    const auto reorganise = [&](const char* choose, gui::BoxAnswer answer, const char* done) {
        gui::test::ModalScript script;
        script
            .expectDialog("DLGREORGANISATION",
                          [choose](gui::DialogWindow& d) {
                              if (choose != nullptr) d.control<gui::RadioButton>(choose)->click();
                              d.control<gui::PushButton>("PSHOK")->click();
                          })
            .expectBox(answer, "„ProvSV.dbf“ enthält 2 vollständige Datensätze")
            .expectBox(gui::BoxAnswer::Ok, done);
        EXPECT_EQ(fw::runDialog("DLGREORGANISATION", &owner), 1);
        return script.shown().empty() ? std::string() : script.shown().back().text;
    };
    for (const char* choose : {static_cast<const char*>(nullptr), "RDBVOLL"}) {
        SCOPED_TRACE(choose != nullptr ? choose : "RDBINDEX");
        const std::string done = reorganise(choose, gui::BoxAnswer::No, "ProvSV.dbf: 2 verborgene");
        EXPECT_NE(done.find("unverändert gelassen"), std::string::npos) << done;
        EXPECT_EQ(records(), before);
        EXPECT_EQ(dbf::hiddenRecordsOf(file), 2u);
        EXPECT_EQ(tablestest::column(readRows(file, dir.file("ProvSV_1.ntx")), "VERMITTLER"),
                  (std::vector<std::string>{"V1"}));
    }

    reorganise(nullptr, gui::BoxAnswer::Yes,
               "Die Reorganisation ist abgeschlossen: die Indexdateien aller 11 Tabellen");
    EXPECT_EQ(dbf::hiddenRecordsOf(file), 0u);
    EXPECT_EQ(tablestest::column(readRows(file, dir.file("ProvSV_1.ntx")), "VERMITTLER"),
              (std::vector<std::string>{"V1", "V2", "V3"}));
    appendRow(file, {{"Vermittler", "V4"}});
    EXPECT_EQ(readRows(file).size(), 4u);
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
        const char* done;
    };
    // The run the clerk started says when it is done, in the words of its mode.
    const Case cases[] = {{nullptr, "PSHABBRECHEN", 2, "1", nullptr},
                          {"RDBVOLL", "PSHOK", 1, "60",
                           "Die Reorganisation ist abgeschlossen: alle 11 Tabellen wurden neu "
                           "aufgebaut und indiziert."},
                          {nullptr, "PSHOK", 1, "60",
                           "Die Reorganisation ist abgeschlossen: die Indexdateien aller 11 "
                           "Tabellen wurden neu erstellt."}};
    for (const Case& c : cases) {
        gui::test::ModalScript script;
        script.expectDialog("DLGREORGANISATION", [&c](gui::DialogWindow& d) {
            if (c.choose != nullptr) d.control<gui::RadioButton>(c.choose)->click();
            d.control<gui::PushButton>(c.button)->click();
        });
        if (c.done != nullptr) script.expectBox(gui::BoxAnswer::Ok, c.done);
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
