// Start-up and shut-down of the main program: the first start creates the tables once and only
// then sets its flag; the settings files fill the program variables and the value stores; the
// copy counter follows the running copies.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/inifile.h"
#include "main/shell/app.h"
#include "main/shell/brush.h"
#include "main/shell/copycounter.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "main/shell/settingsfiles.h"
#include "main/shell/shellservices.h"
#include "main/shell/sharedlists.h"
#include "main/shell/winshell.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/tablecheck.h"
#include "platform/gui/modalscript.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/strings.h"
#include "shelltest.h"
#include "tests/support/indexkeys.h"
#include "tests/support/reorgkill.h"

namespace {

namespace fs = std::filesystem;
using shelltest::setFirstRecordField;
using shelltest::texts;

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

TEST(NetworkPath, OnlyNetworkPathNamesCount) {
    EXPECT_TRUE(shell::isNetworkPathName("\\\\server\\tarvik\\"));
    EXPECT_TRUE(shell::isNetworkPathName("  //server/tarvik/"));
    EXPECT_FALSE(shell::isNetworkPathName("/home/firma/Tarvik/"));
    EXPECT_FALSE(shell::isNetworkPathName("C:\\Tarvik\\"));
}

// An earlier version's reorganisation killed while the customers went back from their copy: 36
// of 401 in Adressen.dbf, its indexes still listing all of them, the full table in Adress1.dbf.
// The start puts the 365 back before any window opens the table, says so naming table and copy,
// and leaves indexes that fit; the next start finds nothing more to say.
TEST_F(StartUpTest, CustomersThatOnlyTheBackupCopyStillHeldAreBackAfterTheStart) {
    startOnceOnAFreshFolder();
    {
        dbf::DbServer customers;
        ASSERT_TRUE(customers.open(file("Adressen.dbf")));
        for (const schema::IndexDecl& index : schema::declaredTable("Adressen.dbf").indexes)
            ASSERT_TRUE(customers.setIndex(file(std::string(index.fileName))));
        for (int n = 2; n <= 401; ++n) {
            ASSERT_TRUE(customers.append());
            customers.fieldPut("Adressnr", rt::Value(std::to_string(200000 + n)));
            customers.fieldPut("Nname", rt::Value("Kunde " + std::to_string(n)));
        }
        ASSERT_TRUE(customers.close());
    }
    schema::BuildContext ctx;
    ctx.programFolder = folder().string();
    reorgkill::leaveShortTable(ctx, schema::declaredTable("Adressen.dbf"), 36);
    std::vector<std::string> indexes;
    for (const schema::IndexDecl& index : schema::declaredTable("Adressen.dbf").indexes)
        indexes.push_back(file(std::string(index.fileName)));
    ASSERT_NE(dbf::validateTable(file("Adressen.dbf"), indexes), std::vector<std::string>{});

    for (const bool again : {false, true}) {
        shell::resetGlobalStores();
        gui::test::ModalScript script;
        if (!again) {
            script.expectBox(gui::BoxAnswer::Ok,
                             "„Adressen.dbf“ (Sicherungskopie „Adress1.dbf“): 365 Datensätze "
                             "wurden wieder aufgenommen.");
        }
        {
            APP app(folder().string());
            app.startUp();
            app.shutDown();
        }
        processEvents();
        if (!again) {
            ASSERT_EQ(script.shown().size(), 1u);
            EXPECT_EQ(script.shown()[0].title, "Abgebrochene Reorganisation");
            EXPECT_EQ(script.shown()[0].boxKind, gui::BoxKind::Information);
        }
        EXPECT_EQ(reorgkill::countTable(file("Adressen.dbf")), (reorgkill::Count{401, 401}));
        EXPECT_EQ(dbf::validateTable(file("Adressen.dbf"), indexes), std::vector<std::string>{});
    }
}

}  // namespace
