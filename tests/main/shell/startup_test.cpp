// Start-up and shut-down of the main program: the first start creates the tables once and only
// then sets its flag; the settings files fill the program variables and the value stores; the
// copy counter follows the running copies.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <set>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include "framework/commissiontables.h"
#include "framework/inifile.h"
#include "framework/maintables.h"
#include "main/shell/app.h"
#include "main/shell/brush.h"
#include "main/shell/copycounter.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "main/shell/settingsfiles.h"
#include "main/shell/shellservices.h"
#include "main/shell/sharedlists.h"
#include "main/shell/winshell.h"
#include "main/schema/dateien.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/tablecheck.h"
#include "platform/gui/modalscript.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/strings.h"
#include "shelltest.h"
#include "tests/support/indexkeys.h"
#include "tests/support/plantedentries.h"
#include "tests/support/reorgkill.h"

namespace {

namespace fs = std::filesystem;
using shelltest::setFirstRecordField;
using shelltest::texts;

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class StartUpTest : public shelltest::ShellTest {
protected:
    std::string steuB() const { return file("SteuB.dbf"); }
    std::string user() const {
        return rt::trim(shelltest::firstRecordField(steuB(), "USER").asString());
    }
    double startFlag() const { return shelltest::firstRecordField(steuB(), "START").asNumber(); }
    // The first start, which creates the tables, with its main window, and its end.
    void startOnceOnAFreshFolder() {
        {
            gui::test::ModalScript script;
            APP app(folder().string());
            app.startUp();
            app.openMainWindow();
            app.shutDown();
        }
        processEvents();
    }
};

TEST_F(StartUpTest, FirstStartOnAnEmptyFolderCreatesTheTablesOnceAndThenSetsTheFlag) {
    {
        gui::test::ModalScript script;  // no box: the first start asks nothing
        APP app(folder().string());
        app.startUp();
        EXPECT_TRUE(app.firstStart());
        EXPECT_EQ(startFlag(), 0);
        WINSHELL& main = app.openMainWindow();
        EXPECT_TRUE(main.lastReorganisationCompleted());
        EXPECT_EQ(startFlag(), 1);
        // The whole data model is there, the lists read again after the creation.
        for (const char* table : {"Adressen.dbf", "Vertrag.dbf", "Steuer.dbf", "Backup.dbf",
                                  "Vermitt.dbf", "Memo.dbf"}) {
            EXPECT_TRUE(fs::exists(folder() / table) || fs::exists(folder() / rt::upper(table)))
                << table;
        }
        EXPECT_FALSE(GETSETGLOBAL("VERMITTLER").isNil());
        // The browse settings of the first start.
        EXPECT_EQ(fw::INIFILE(file("Tarvik.ini")).GETINT("System", "BrowseGranularity"), 512u);
        // The start window is the first registered child.
        ASSERT_FALSE(main.CHILDLIST().empty());
        EXPECT_EQ(main.CHILDLIST().front()->className(), "DTASTART");
        app.shutDown();
    }
    processEvents();
    // A second start does not create the tables again: a table's content survives.
    setFirstRecordField(file("Steuer.dbf"), "Zeile1", "Musterfirma");
    shell::resetGlobalStores();
    {
        gui::test::ModalScript script;
        APP app(folder().string());
        app.startUp();
        EXPECT_FALSE(app.firstStart());
        app.openMainWindow();
        EXPECT_FALSE(app.mainWindow()->lastReorganisationCompleted());
        app.shutDown();
    }
    EXPECT_EQ(rt::trim(shelltest::firstRecordField(file("Steuer.dbf"), "Zeile1").asString()),
              "Musterfirma");
}

TEST_F(StartUpTest, ARefusedFirstCreationLeavesTheFlagForTheNextStart) {
    // Another copy is counted and holds the control table: the creation is refused.
    APP other(folder().string());
    other.startUp();
    ASSERT_EQ(user(), "1");
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Achtung zur Reorganisation");
    APP app(folder().string());
    app.startUp();
    EXPECT_EQ(user(), "2");
    app.openMainWindow();
    EXPECT_FALSE(app.mainWindow()->lastReorganisationCompleted());
    EXPECT_EQ(startFlag(), 0);
    EXPECT_FALSE(fs::exists(folder() / "Adressen.dbf"));
}

TEST_F(StartUpTest, SettingsFilesFillVariablesAndStores) {
    fs::create_directories(folder() / "Daten");
    fs::create_directories(folder() / "Texte");
    std::ofstream(folder() / "Daten" / "Adressen.dbf") << "";
    const std::string daten = (folder() / "Daten").string() + "/";
    writeIni("Tarvik.ini", {"[Verzeichnisse]", "Orvath=" + daten, "[Info]", "Anzeige=Nein",
                            "[BBColor]", "R=0", "G=0", "B=1"});
    writeIni("Waehrung.ini", {"[Land]", "Country=Austria", "[Darstellung]", "Anzeige=1"});

    APP app(folder().string());
    app.startUp();
    EXPECT_EQ(PROGRAMMPFAD, folder().string() + "/");
    EXPECT_EQ(DATENPFAD, daten);
    EXPECT_FALSE(app.settingsDue());
    EXPECT_FALSE(INFOANZEIGE);
    EXPECT_EQ(LANDNAME, "Österreich");
    EXPECT_EQ(WAEHRUNGSANZEIGE, "ATS");
    EXPECT_EQ(PROVPFAD, PROGRAMMPFAD + "Prov/");
    EXPECT_EQ(GETSETGLOBAL("PATH").asString(), PROGRAMMPFAD);
    EXPECT_EQ(GETSETGLOBAL("PATHTEXTE").asString(), PROGRAMMPFAD + "Texte/");
    EXPECT_EQ(GETSETGLOBAL("PATHORVATH").asString(), daten);
    EXPECT_EQ(GETSETGLOBAL("DURSPRUNG").asString(), "");
    EXPECT_EQ(shell::colorOf(GETGLOBAL("BRUSHBB"), {}), (gui::Color{0, 0, 1}));
    EXPECT_TRUE(GETGLOBAL("BRUSHFOCUS").isNil());
    EXPECT_EQ(BERUFSGRUPPENNAMEN.size(), 15u);
    // The text folders below an existing Texte/, and the commission folder.
    EXPECT_TRUE(fs::is_directory(folder() / "Texte" / "Kunden"));
    EXPECT_TRUE(fs::is_directory(folder() / "Texte" / "Gesell"));
    EXPECT_TRUE(fs::is_directory(folder() / "Prov"));
    EXPECT_FALSE(MAILERVORHANDEN);
    EXPECT_EQ(MAILPFAD, "");
}

TEST_F(StartUpTest, MissingSettingsGiveTheDefaultsAndMakeTheSettingsDue) {
    fs::create_directories(folder() / "Mailvorlagen");
    writeIni("Mailvorlagen/Mailer.ini", {"[Mailer]"});
    writeIni("Tarvik.ini", {"[Verzeichnisse]", "Orvath=/gibt/es/nicht/"});
    APP app(folder().string());
    app.startUp();
    // The configured folder stays in the store; the variable falls back.
    EXPECT_EQ(GETSETGLOBAL("PATHORVATH").asString(), "/gibt/es/nicht/");
    EXPECT_EQ(DATENPFAD, PROGRAMMPFAD);
    EXPECT_TRUE(app.settingsDue());
    EXPECT_TRUE(INFOANZEIGE);
    EXPECT_EQ(LANDNAME, "Deutschland");
    EXPECT_EQ(WAEHRUNGSANZEIGE, "EURO");
    EXPECT_EQ(shell::colorOf(GETGLOBAL("BRUSHBB"), {}), (gui::Color{210, 210, 210}));
    // No Texte/ folder: its subfolders are not created, the commission folder is.
    EXPECT_FALSE(fs::exists(folder() / "Texte"));
    EXPECT_TRUE(fs::is_directory(folder() / "Prov"));
    EXPECT_TRUE(MAILERVORHANDEN);
    EXPECT_EQ(MAILPFAD, PROGRAMMPFAD + "Mailvorlagen/");
}

TEST_F(StartUpTest, SettingsAreReadInTheProgramFolderWhateverTheCurrentFolder) {
    fs::create_directories(folder() / "elsewhere");
    writeIni("Waehrung.ini", {"[Land]", "Country=Austria"});
    { std::ofstream(folder() / "elsewhere" / "Waehrung.ini") << "[Land]\r\nCountry=Germany\r\n"; }
    fs::current_path(folder() / "elsewhere");
    APP app(folder().string());
    app.startUp();
    EXPECT_EQ(LANDNAME, "Österreich");
    EXPECT_EQ(fs::current_path(), folder());
}

TEST_F(StartUpTest, CopyCounterRisesAndFallsWithTwoCopies) {
    {
        APP first(folder().string());
        first.startUp();
        EXPECT_EQ(user(), "1");
        {
            APP second(folder().string());
            second.startUp();
            // The first copy holds the table: no reset, the count goes on.
            EXPECT_EQ(user(), "2");
            second.shutDown();
            EXPECT_EQ(user(), "1");
        }
        first.shutDown();
    }
    EXPECT_EQ(user(), "0");
    // Shut-down notes the time of the last access.
    rt::FixedClock clock(rt::makeDate(2024, 3, 5), {9, 5, 7, 0});
    rt::ScopedClock fixed(clock);
    {
        APP app(folder().string());
        app.startUp();
    }
    EXPECT_EQ(fw::INIFILE(file("Tarvik.ini")).GETSTRING("System", "LetzterZugriff"),
              "05.03.2024 um 09:05:07");
}

TEST_F(StartUpTest, AStaleCountFromACrashIsResetByTheNextLoneStart) {
    {
        APP app(folder().string());
        app.startUp();
    }
    setFirstRecordField(steuB(), "USER", "5");
    APP app(folder().string());
    app.startUp();
    EXPECT_EQ(user(), "1");
    // A count of 0 at the end goes below zero, as the counter has no lower bound.
    setFirstRecordField(steuB(), "USER", "0");
    app.shutDown();
    EXPECT_EQ(user(), "-1");
}

TEST_F(StartUpTest, MasterPasswordFlagIsReadOnlyAfterTheFirstStart) {
    {
        gui::test::ModalScript script;
        APP app(folder().string());
        app.startUp();
        app.openMainWindow();
    }
    processEvents();
    setFirstRecordField(file("Steuer.dbf"), "MPW", "xyz");
    APP app(folder().string());
    app.startUp();
    EXPECT_EQ(MASTERPWAKTIV, 1);
    app.shutDown();
    // The first start never reads it.
    setFirstRecordField(steuB(), "START", 0);
    MASTERPWAKTIV = 0;
    APP again(folder().string());
    again.startUp();
    EXPECT_EQ(MASTERPWAKTIV, 0);
}

TEST_F(StartUpTest, MissingAddressDataOpensTheSettingsWindowAfterTheStartWindow) {
    shell::registerShellServices();
    writeIni("Tarvik.ini", {"[Verzeichnisse]", "Orvath=" + (folder() / "fehlt").string() + "/"});
    gui::test::ModalScript script;
    APP app(folder().string());
    app.startUp();
    ASSERT_TRUE(app.settingsDue());
    WINSHELL& main = app.openMainWindow();
    ASSERT_EQ(main.CHILDLIST().size(), 2u);
    EXPECT_EQ(main.CHILDLIST()[0]->className(), "DTASTART");
    EXPECT_EQ(main.CHILDLIST()[1]->className(), "TABEINSTELL");
    // The settings command brings the open settings window to the front.
    main.DATEIEINSTELLUNGEN();
    EXPECT_EQ(main.CHILDLIST().size(), 2u);
}

// A broker index built on the name (copied over from another table, or written by another tool)
// would hand out the broker lists by name: the start rebuilds it by the broker number and says
// so, naming the table and the index.
TEST_F(StartUpTest, ABrokerIndexOnAnotherKeyIsRebuiltAtTheStartAndTold) {
    startOnceOnAFreshFolder();
    // Record order, number order and name order differ.
    const std::string index = file("Vermitt.ntx");
    testsupport::appendAndIndexOn(file("Vermitt.dbf"), {"VERMITTNR", "NNAME"},
                                  {{"100003", "Anders"}, {"100002", "Zeller"}}, index, "Nname");
    shell::resetGlobalStores();
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok,
                     "Der Index Vermitt.ntx der Tabelle Vermitt.dbf war nach einem anderen "
                     "Schlüssel sortiert (Nname) als vorgesehen (Vermittnr)");
    APP app(folder().string());
    app.startUp();
    EXPECT_EQ(texts(GETSETGLOBAL("VERMITTLER")),
              (std::vector<std::string>{"100001    ", "100002    ", "100003    ", " "}));
    app.openMainWindow();
    app.shutDown();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].title, "Index neu aufgebaut");
    EXPECT_EQ(testsupport::storedIndexKey(index), "Vermittnr");
    EXPECT_EQ(dbf::validateTable(file("Vermitt.dbf"), {index}), std::vector<std::string>{});
}

// A changed broker number is rewritten into the commission program's allocations through their
// indexes: an allocation index built on another key is held to the key the commission program
// declares for it, rebuilt and told as the commission program would.
TEST_F(StartUpTest, AnAllocationIndexOnAnotherKeyIsHeldToTheCommissionProgramsKey) {
    startOnceOnAFreshFolder();
    // Record order, contract order and voucher order differ.
    fs::create_directories(folder() / "Prov");
    const std::string table = file("Prov/TabProZ.dbf");
    const std::string index = file("Prov/TabProZ1.ntx");
    ASSERT_TRUE(dbf::DbServer::create(table, {{"VRECORD", 'C', 7, 0}, {"BELEGID", 'C', 7, 0}}));
    testsupport::appendAndIndexOn(table, {"VRECORD", "BELEGID"},
                                  {{"2", "1"}, {"3", "2"}, {"1", "3"}}, index, "BelegID");
    shell::resetGlobalStores();
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok,
                     "Der Index TabProZ1.ntx der Tabelle TabProZ.dbf war nach einem anderen "
                     "Schlüssel sortiert (BelegID) als vorgesehen (VRecord)");
    APP app(folder().string());
    app.startUp();
    std::vector<std::string> contracts;
    {
        dbf::DbServer allocations;
        ASSERT_TRUE(allocations.open(table, /*shared=*/true));
        ASSERT_TRUE(allocations.setIndex(index));
        for (allocations.goTop(); !allocations.eof(); allocations.skip())
            contracts.push_back(allocations.fieldTrimmed("VRECORD"));
    }
    app.shutDown();
    EXPECT_EQ(contracts, (std::vector<std::string>{"1", "2", "3"}));
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].title, "Index neu aufgebaut");
    EXPECT_EQ(testsupport::storedIndexKey(index), "VRecord");
    EXPECT_EQ(dbf::validateTable(table, {index}), std::vector<std::string>{});
}

// A FIFO at the name of every table's backup copy, in the program folder and in Prov, is no
// table to read: the start never opens it and reaches its window. (An alarm ends a start that
// waits on one.)
TEST_F(StartUpTest, AFifoAtEveryCopyNameKeepsNoStartFromItsWindow) {
    startOnceOnAFreshFolder();
    fs::create_directories(folder() / "Prov");
    std::vector<fs::path> fifos;
    for (const schema::TableDecl& table : schema::allTables())
        if (!table.backupName.empty() && table.folder != schema::Folder::MailTemplate)
            fifos.push_back(folder() / table.backupName);
    for (const schema::TableDecl& table : schema::commissionTables())
        if (!table.backupName.empty()) fifos.push_back(folder() / "Prov" / table.backupName);
    ASSERT_GT(fifos.size(), 10u);
    for (const fs::path& fifo : fifos) ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << fifo;

    shell::resetGlobalStores();
    ::alarm(120);
    {
        gui::test::ModalScript quiet;
        APP app(folder().string());
        ASSERT_TRUE(app.startUp());
        EXPECT_TRUE(app.openMainWindow().isVisible());
        app.shutDown();
    }
    ::alarm(0);
    processEvents();
    for (const fs::path& fifo : fifos) EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo))) << fifo;
}

// A thousand forged change markers, each naming a file outside its folder: the start does
// nothing any of them says, keeps a copy of each aside and names them all in one box, each a
// line of its list, before the first window.
TEST_F(StartUpTest, AThousandForgedMarkersAreNamedInOneBoxAtTheStart) {
    startOnceOnAFreshFolder();
    constexpr int kMarkers = 1000;
    for (int n = 0; n < kMarkers; ++n)
        testsupport::forgeMarker(folder() / ("Fremd" + std::to_string(n) + ".dbj"),
                                 "../anderswo/Fremd.ntx");
    shell::resetGlobalStores();
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Stellen fand sich etwas");
    APP app(folder().string());
    ASSERT_TRUE(app.startUp());
    ASSERT_EQ(script.shown().size(), 1U);
    EXPECT_EQ(script.shown()[0].title, "Datei beiseitegelegt");
    EXPECT_EQ(script.shown()[0].items.size(), static_cast<std::size_t>(kMarkers));
    EXPECT_NE(script.shown()[0].items.front().find("eine Kopie liegt in"), std::string::npos)
        << script.shown()[0].items.front();
    app.shutDown();
}

TEST(NetworkPath, OnlyNetworkPathNamesCount) {
    EXPECT_TRUE(shell::isNetworkPathName("\\\\server\\tarvik\\"));
    EXPECT_TRUE(shell::isNetworkPathName("  //server/tarvik/"));
    EXPECT_FALSE(shell::isNetworkPathName("/home/firma/Tarvik/"));
    EXPECT_FALSE(shell::isNetworkPathName("C:\\Tarvik\\"));
}

// The tests that run several reorganisations keep their program folder on a RAM disk where there
// is one: each run syncs what it writes.
class StartUpAfterRunsTest : public StartUpTest {
protected:
    fs::path scratchUnder() const override { return testsupport::ramDiskIfRoomy(); }
    // What a reorganisation of the customer table left beside it, "" for nothing.
    std::string customerLeftovers() const {
        std::string left;
        std::istringstream names(reorgkill::leftovers(folder()));
        for (std::string name; names >> name;) {
            if (rt::upper(name).starts_with("ADRESS")) left += name + " ";
        }
        return left;
    }
};

// The road of an office: a full run (which keeps the customers' backup copy), customers deleted
// and renamed, an index run (which packs the table), a start, a full run. The start changes
// nothing beside the older copy, and every customer the clerk left is there once, as named last.
TEST_F(StartUpAfterRunsTest, AFullIndexStartFullRoadKeepsEveryCustomerOnceAsTheClerkLeftIt) {
    startOnceOnAFreshFolder();
    const schema::TableDecl& customersTable = schema::declaredTable("Adressen.dbf");
    std::vector<std::string> indexes;
    for (const schema::IndexDecl& index : customersTable.indexes)
        indexes.push_back(file(std::string(index.fileName)));
    const auto edit = [&](const std::function<void(dbf::DbServer&)>& work) {
        dbf::DbServer customers;
        ASSERT_TRUE(customers.open(file("Adressen.dbf")));
        for (const std::string& index : indexes) ASSERT_TRUE(customers.setIndex(index));
        work(customers);
        ASSERT_TRUE(customers.close());
    };
    edit([](dbf::DbServer& customers) {
        for (int n = 2; n <= 120; ++n) {
            ASSERT_TRUE(customers.append());
            customers.fieldPut("Adressnr", rt::Value(std::to_string(200000 + n)));
            customers.fieldPut("Nname", rt::Value("Kunde " + std::to_string(n)));
        }
    });
    schema::BuildContext ctx;
    ctx.programFolder = folder().string();
    const auto reorganise = [&](std::string_view mode) {
        gui::test::ModalScript quiet;
        schema::DATEIEN run(nullptr, ctx);
        run.ANLEGEN(nullptr, 0, mode);
        EXPECT_EQ(run.outcome(), schema::DATEIEN::Outcome::Completed) << mode;
    };
    const auto visible = [&] {
        std::multiset<std::string> rows;
        dbf::DbServer customers;
        EXPECT_TRUE(customers.open(file("Adressen.dbf"), /*shared=*/true, /*readOnly=*/true));
        for (std::uint32_t r = 1; r <= customers.lastRec(); ++r) {
            customers.goTo(r);
            if (!customers.deleted())
                rows.insert(customers.fieldTrimmed("Adressnr") + " " +
                            customers.fieldTrimmed("Nname"));
        }
        return rows;
    };
    reorganise("Voll");
    ASSERT_TRUE(fs::exists(folder() / "Adress1.dbf"));
    // Thirty customers deleted, five renamed.
    edit([](dbf::DbServer& customers) {
        for (std::uint32_t r = 3; r <= 92; r += 3) {
            customers.goTo(r);
            ASSERT_TRUE(customers.deleteRecord());
        }
        for (std::uint32_t r = 100; r <= 104; ++r) {
            customers.goTo(r);
            ASSERT_TRUE(customers.rlock());
            customers.fieldPut("Nname", rt::Value("Umbenannt " + std::to_string(r)));
            ASSERT_TRUE(customers.commit());
        }
    });
    const std::multiset<std::string> kept = visible();
    ASSERT_EQ(kept.size(), 90u);
    reorganise("Index");
    EXPECT_EQ(reorgkill::countTable(file("Adressen.dbf")), (reorgkill::Count{90, 90}));
    const std::string packed = bytesOf(file("Adressen.dbf"));

    shell::resetGlobalStores();
    {
        gui::test::ModalScript script;  // nothing to tell
        APP app(folder().string());
        app.startUp();
        app.shutDown();
    }
    processEvents();
    // The copy of the day before beside the packed table changed nothing.
    EXPECT_EQ(bytesOf(file("Adressen.dbf")), packed);
    EXPECT_EQ(visible(), kept);

    reorganise("Voll");
    EXPECT_EQ(visible(), kept);
    EXPECT_EQ(reorgkill::countTable(file("Adressen.dbf")), (reorgkill::Count{90, 90}));
    EXPECT_EQ(dbf::validateTable(file("Adressen.dbf"), indexes), std::vector<std::string>{});
}

// A reorganisation killed between renaming the new customer table into place and its memo file
// after it: the next start, before any window, puts the memo file in place, rebuilds the
// indexes over the new table and removes the work files; every note reads right.
TEST_F(StartUpAfterRunsTest, TheStartSettlesWhatAKilledReorganisationLeftBeforeAnyWindow) {
    startOnceOnAFreshFolder();
    std::vector<std::string> indexes;
    for (const schema::IndexDecl& index : schema::declaredTable("Adressen.dbf").indexes)
        indexes.push_back(file(std::string(index.fileName)));
    {
        dbf::DbServer customers;
        ASSERT_TRUE(customers.open(file("Adressen.dbf")));
        for (const std::string& index : indexes) ASSERT_TRUE(customers.setIndex(index));
        for (int n = 2; n <= 60; ++n) {
            ASSERT_TRUE(customers.append());
            customers.fieldPut("Adressnr", rt::Value(std::to_string(300000 + n)));
            customers.fieldPut("Memo", rt::Value("Notiz zu Kunde " + std::to_string(300000 + n)));
        }
        ASSERT_TRUE(customers.close());
    }
    // Killed right before the memo file's rename, the step after the table's.
    const reorgkill::Ended whole =
        reorgkill::reorganiseAndDie("main", folder().string(), "Voll", 0, {"adressen"});
    const int memoStep = whole.stepOnto("adressen.dbt");
    ASSERT_GT(memoStep, 1);
    ASSERT_EQ(whole.stepFiles[std::size_t(memoStep) - 2], "adressen.dbf");
    ASSERT_EQ(
        reorgkill::reorganiseAndDie("main", folder().string(), "Voll", memoStep, {"adressen"}).exit,
        9);
    ASSERT_NE(customerLeftovers(), "");

    shell::resetGlobalStores();
    {
        gui::test::ModalScript script;
        APP app(folder().string());
        app.startUp();
        EXPECT_EQ(customerLeftovers(), "");
        app.shutDown();
    }
    processEvents();
    EXPECT_EQ(dbf::validateTable(file("Adressen.dbf"), indexes), std::vector<std::string>{});
    EXPECT_EQ(reorgkill::memoProblems(
                  file("Adressen.dbf"), "Memo",
                  [](dbf::DbServer& customer) {
                      const std::string number = customer.fieldTrimmed("Adressnr");
                      return number.starts_with("3") ? "Notiz zu Kunde " + number : std::string();
                  }),
              "");
}

}  // namespace
