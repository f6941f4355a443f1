// The program's start on a fresh folder and its end: data folder, first-start table, first
// tables, settings, the shown main window with its start page, and the released value store.

#include "commission/shell/app.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "commission/shell/dtastammanwender.h"
#include "commission/shell/shellvariables.h"
#include "commission/shell/tablescreators.h"
#include "commission/shell/winshell.h"
#include "framework/brush.h"
#include "framework/globalstore.h"
#include "framework/gridbrush.h"
#include "framework/serviceregistry.h"
#include "framework/commissiontables.h"
#include "main/schema/builders.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/tablecheck.h"
#include "platform/gui/modalscript.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "shelltest.h"
#include "tests/support/indexkeys.h"
#include "tests/support/reorgkill.h"
#include "tests/support/screenshot.h"

namespace {

namespace fs = std::filesystem;

class ProgramStartTest : public shelltest::CommissionShellTest {
protected:
    // The first start, which creates the tables and names the administrator, and its end.
    void startOnceOnAFreshFolder() {
        std::ofstream(programPath("Brimsel.Exe")) << "";
        registerCountingRoutines({"DATEIEN:ANLEGEN", "FUNKTIONENEINLESEN"});
        {
            gui::test::ModalScript script;
            script.expectBox(gui::BoxAnswer::Ok, "Usernamen  Admin  an");
            prov::APP app(folder().string());
            app.startUp();
            app.shutDown();
        }
        processEvents();
    }
};

TEST_F(ProgramStartTest, FreshFolderStartsWithMainWindowAndStartPage) {
    fs::remove_all(folder() / "Prov");
    registerCountingRoutines({"DATEIEN:ANLEGEN", "FUNKTIONENEINLESEN"});
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Brimsel.Exe konnte nicht")
        .expectBox(gui::BoxAnswer::Ok, "Usernamen  Admin  an");
    prov::APP app(folder().string());
    prov::WINSHELL& main = app.startUp();

    EXPECT_TRUE(fs::is_directory(folder() / "Prov"));
    EXPECT_EQ(fs::current_path(), folder());
    // The first start ran on the table the installation lacked, and marked it done.
    EXPECT_EQ(shelltest::fieldOf(programPath("SteuP.dbf"), "START").asNumber(), 1);
    EXPECT_TRUE(fs::exists(dataPath("ProvUser.dbf")));
    EXPECT_TRUE(fs::exists(dataPath("ProvRech.dbf")));
    EXPECT_EQ(routineRuns_["DATEIEN:ANLEGEN"], 1);
    EXPECT_EQ(routineRuns_["FUNKTIONENEINLESEN"], 1);

    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.caption(), "Quessa Version 1.0   -   Copyright © 2003 Quendor Software");
    EXPECT_NE(main.FINDCHILDCLASS("DTASTART"), nullptr);
    EXPECT_EQ(shell::colorOf(GETGLOBAL("BRUSHBB"), {}), (gui::Color{230, 240, 200}));
    // The class library's grids shade their rows with the program's BRUSHBB.
    EXPECT_EQ(fw::gridBrush(), (gui::Color{230, 240, 200}));
    // Two-digit years are the near ones, as in the main program: up to 20 years ahead.
    {
        const rt::FixedClock day(rt::makeDate(2026, 12, 14), {});
        const rt::ScopedClock fixed(day);
        EXPECT_EQ(rt::dtos(rt::ctod("01.01.27")), "20270101");
        EXPECT_EQ(rt::dtos(rt::ctod("15.3.47")), "19470315");
    }
    EXPECT_TRUE(testsupport::screenshot(main, "dornet_start"));

    app.shutDown();
    EXPECT_TRUE(main.isDestroyed() || app.mainWindow() == nullptr);
    EXPECT_TRUE(GETGLOBAL("BRUSHBB").isNil());
}

TEST_F(ProgramStartTest, MainProgramsFolderKeepsItsTablesAndGetsTheCommissionFolder) {
    // A folder of the main program: its own tables, built as the main program builds them.
    schema::BuildContext ctx;
    ctx.programFolder = folder().string() + "/";
    schema::STEUERDBF(ctx, "Voll");
    schema::VERTRAGDBF(ctx, "Voll");
    schema::VERMITTDBF(ctx, "Voll");
    std::ofstream(programPath("Brimsel.Exe")) << "";
    fs::remove_all(folder() / "Prov");
    const auto contracts = fs::last_write_time(programPath("Vertrag.dbf"));
    std::vector<std::string> before;
    for (const auto& entry : fs::directory_iterator(folder()))
        before.push_back(entry.path().filename().string());

    gui::test::ModalScript quiet;
    prov::APP app(folder().string());
    prov::WINSHELL& main = app.startUp();
    EXPECT_TRUE(main.isVisible());
    app.shutDown();

    EXPECT_TRUE(fs::is_directory(folder() / "Prov"));
    EXPECT_EQ(fs::last_write_time(programPath("Vertrag.dbf")), contracts);
    // Beside the main program's files only the data folder, the first-start table and the
    // help files appear.
    std::vector<std::string> after;
    for (const auto& entry : fs::directory_iterator(folder()))
        after.push_back(entry.path().filename().string());
    before.push_back("Prov");
    before.push_back("SteuP.dbf");
    before.push_back("Selvane.hlp");
    before.push_back("Selvup.hlp");
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
}

TEST_F(ProgramStartTest, AFolderThatLostItsUserTableStopsBeforeTheMainWindow) {
    std::ofstream(programPath("Brimsel.Exe")) << "";
    shelltest::makeTable(programPath("SteuP.dbf"), {{"START", 1}}, {{"START", 'N', 1, 0}});
    std::ofstream(dataPath("ProvGB.dbf")) << "";
    registerCountingRoutines({"DATEIEN:ANLEGEN", "FUNKTIONENEINLESEN"});
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "fehlt die Anwendertabelle ProvUser.dbf");
    prov::APP app(folder().string());
    prov::WINSHELL& main = app.startUp();
    EXPECT_FALSE(main.isVisible());
    EXPECT_TRUE(main.isDestroyed());
    EXPECT_FALSE(fs::exists(dataPath("ProvUser.dbf")));
    EXPECT_FALSE(fs::exists(dataPath("ProvRech.dbf")));
    EXPECT_EQ(routineRuns_["DATEIEN:ANLEGEN"], 0);
}

// A user index built on another key (copied over from another table, or written by another tool)
// would list the users in the wrong order: the user window of the started program rebuilds it
// with the key its table declares and says so, naming the table and the index.
TEST_F(ProgramStartTest, AUserIndexOnAnotherKeyIsRebuiltWhenTheWindowOpensAndTold) {
    startOnceOnAFreshFolder();
    // Record order (the administrator first), number order and name order differ.
    const std::string index = dataPath("ProvUs_2.ntx");
    testsupport::appendAndIndexOn(dataPath("ProvUser.dbf"), {"USERNR", "USERNAME"},
                                  {{"47210", "ZORA"}, {"47212", "BERTA"}}, index, "UserNr");
    gui::test::ModalScript script;
    prov::APP app(folder().string());
    prov::WINSHELL& main = app.startUp();
    script.expectBox(gui::BoxAnswer::Ok,
                     "Der Index ProvUs_2.ntx der Tabelle ProvUser.dbf war nach einem anderen "
                     "Schlüssel sortiert (UserNr) als vorgesehen (Upper(Username))");
    {
        prov::DTASTAMMANWENDER window(&main, prov::dataFolder());
        EXPECT_TRUE(window.control("PSHANWENDERNEU")->isEnabled());
        window.destroy();
    }
    app.shutDown();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].title, "Index neu aufgebaut");
    EXPECT_EQ(testsupport::storedIndexKey(index), "Upper(Username)");
    EXPECT_EQ(dbf::validateTable(dataPath("ProvUser.dbf"), {index}), std::vector<std::string>{});
    dbf::DbServer users;
    ASSERT_TRUE(users.open(dataPath("ProvUser.dbf")));
    ASSERT_TRUE(users.setIndex(index));
    std::vector<std::string> names;
    for (users.goTop(); !users.eof(); users.skip()) names.push_back(users.fieldTrimmed("USERNAME"));
    EXPECT_EQ(names, (std::vector<std::string>{"ADMIN", "BERTA", "ZORA"}));
}

// The program reads and writes the main program's contracts through their indexes: a contract
// index built on another key is held to the key the main program declares for it, rebuilt and
// told as the main program would.
TEST_F(ProgramStartTest, AContractIndexOnAnotherKeyIsHeldToTheMainProgramsKey) {
    startOnceOnAFreshFolder();
    // Record order, number order and line order differ.
    const std::string table = programPath("Vertrag.dbf");
    const std::string index = programPath("Vertrag2.ntx");
    ASSERT_TRUE(
        dbf::DbServer::create(table, {{"ADRESSNR", 'C', 6, 0}, {"VERSSPARTE", 'C', 21, 0}}));
    testsupport::appendAndIndexOn(table, {"ADRESSNR", "VERSSPARTE"},
                                  {{"000002", "Hausrat"}, {"000001", "Unfall"}, {"000003", "Glas"}},
                                  index, "Adressnr");
    gui::test::ModalScript script;
    prov::APP app(folder().string());
    app.startUp();
    script.expectBox(gui::BoxAnswer::Ok,
                     "Der Index Vertrag2.ntx der Tabelle Vertrag.dbf war nach einem anderen "
                     "Schlüssel sortiert (Adressnr) als vorgesehen (Verssparte+Adressnr)");
    std::vector<std::string> lines;
    {
        dbf::DbServer contracts;
        ASSERT_TRUE(contracts.open(table, /*shared=*/true));
        ASSERT_TRUE(contracts.setIndex(index));
        for (contracts.goTop(); !contracts.eof(); contracts.skip())
            lines.push_back(contracts.fieldTrimmed("VERSSPARTE"));
    }
    app.shutDown();
    EXPECT_EQ(lines, (std::vector<std::string>{"Glas", "Hausrat", "Unfall"}));
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].title, "Index neu aufgebaut");
    EXPECT_EQ(testsupport::storedIndexKey(index), "Verssparte+Adressnr");
    EXPECT_EQ(dbf::validateTable(table, {index}), std::vector<std::string>{});
}

TEST_F(ProgramStartTest, ToleranceAndColoursComeFromTheSettingsFile) {
    std::ofstream(programPath("Brimsel.Exe")) << "";
    shelltest::makeTable(programPath("SteuP.dbf"), {{"START", 1}}, {{"START", 'N', 1, 0}});
    std::ofstream(dataPath("ProvUser.dbf")) << "";
    writeFile(dataPath("Selvane.ini"),
              {"[BBColor]", "R=10", "G=20", "B=30", "[Buchungen]", "Differenz=1.25"});
    gui::test::ModalScript quiet;
    prov::APP app(folder().string());
    app.startUp();
    EXPECT_DOUBLE_EQ(prov::BUCHUNGSDIFFERENZ, 1.25);
    EXPECT_EQ(shell::colorOf(GETGLOBAL("BRUSHBB"), {}), (gui::Color{10, 20, 30}));
}

// Scheme and broker saves killed before their end leave their private files in the data
// folder; the next start removes those of processes that no longer run, and nothing else.
TEST_F(ProgramStartTest, TheStartRemovesTheWorkFilesOfKilledSaves) {
    std::ofstream(programPath("Brimsel.Exe")) << "";
    shelltest::makeTable(programPath("SteuP.dbf"), {{"START", 1}}, {{"START", 'N', 1, 0}});
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string dead = std::to_string(child);
    const std::string alive = std::to_string(::getpid());
    const std::vector<std::string> killed{"TabSchem." + dead + ".dbf", "TabSchem." + dead + ".dbj",
                                          "TabSch2." + dead + ".ntx", "ProvSV." + dead + ".dbf",
                                          "PROVSV_1." + dead + ".NTX"};
    const std::vector<std::string> kept{"TabSchem." + alive + ".dbf", "Notizen." + dead + ".txt",
                                        "TabSchem.dbf.alt"};
    for (const std::string& name : killed) std::ofstream(dataPath(name)) << "x";
    for (const std::string& name : kept) std::ofstream(dataPath(name)) << "x";

    gui::test::ModalScript quiet;
    prov::APP app(folder().string());
    app.startUp();
    for (const std::string& name : killed) EXPECT_FALSE(fs::exists(dataPath(name))) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(dataPath(name))) << name;
}

// An earlier version's reorganisation killed while the insurers went back from their copy: 10 of
// 40 in ProvSG.dbf, the full table in ProvSG1.dbf. The start puts the 30 back before any window
// opens the table and says so naming table and copy; the index fits the table again.
TEST_F(ProgramStartTest, InsurersThatOnlyTheBackupCopyStillHeldAreBackAfterTheStart) {
    startOnceOnAFreshFolder();
    const schema::TableDecl& insurers = schema::commissionTable("ProvSG.dbf");
    ASSERT_TRUE(prov::STAMMPROVGESELL(dataPath(""), "Voll"));
    {
        dbf::DbServer table;
        ASSERT_TRUE(table.open(dataPath("ProvSG.dbf")));
        for (int n = 1; n <= 40; ++n) {
            ASSERT_TRUE(table.append());
            table.fieldPut("Gesell", rt::Value("Gesellschaft " + std::to_string(n)));
        }
        ASSERT_TRUE(table.close());
    }
    schema::BuildContext ctx;
    ctx.programFolder = dataPath("");
    reorgkill::leaveShortTable(ctx, insurers, 10);

    shell::resetGlobalStores();
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok,
                         "„ProvSG.dbf“ (Sicherungskopie „ProvSG1.dbf“): 30 Datensätze wurden "
                         "wieder aufgenommen.");
        prov::APP app(folder().string());
        app.startUp();
        app.shutDown();
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].title, "Abgebrochene Reorganisation");
    }
    processEvents();
    EXPECT_EQ(reorgkill::countTable(dataPath("ProvSG.dbf")), (reorgkill::Count{40, 40}));
    EXPECT_EQ(reorgkill::indexProblems(ctx, {&insurers}), "");
}

}  // namespace
