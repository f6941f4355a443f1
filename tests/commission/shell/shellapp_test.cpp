// The program's start on a fresh folder and its end: data folder, first-start table, first
// tables, settings, the shown main window with its start page, and the released value store.

#include "commission/shell/app.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "commission/shell/dateien.h"
#include "commission/shell/dtastammanwender.h"
#include "commission/shell/shellvariables.h"
#include "commission/shell/tablescreators.h"
#include "commission/shell/winshell.h"
#include "framework/brush.h"
#include "framework/globalstore.h"
#include "framework/gridbrush.h"
#include "framework/serviceregistry.h"
#include "framework/commissiontables.h"
#include "framework/maintables.h"
#include "main/schema/builders.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/tablecheck.h"
#include "platform/gui/modalscript.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "shelltest.h"
#include "tests/support/indexkeys.h"
#include "tests/support/plantedentries.h"
#include "tests/support/reorgkill.h"
#include "tests/support/scratchfolder.h"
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
// A FIFO at the name of every table's backup copy, in Prov and in the main program's folder, is
// no table to read: the start never opens it and reaches its window. (An alarm ends a start
// that waits on one.)
TEST_F(ProgramStartTest, AFifoAtEveryCopyNameKeepsNoStartFromItsWindow) {
    startOnceOnAFreshFolder();
    std::vector<fs::path> fifos;
    for (const schema::TableDecl& table : schema::commissionTables())
        if (!table.backupName.empty()) fifos.push_back(dataPath(table.backupName));
    for (const schema::TableDecl& table : schema::allTables())
        if (!table.backupName.empty() && table.folder != schema::Folder::MailTemplate)
            fifos.push_back(programPath(table.backupName));
    ASSERT_GT(fifos.size(), 10u);
    for (const fs::path& fifo : fifos) ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << fifo;

    ::alarm(120);
    {
        gui::test::ModalScript quiet;
        prov::APP app(folder().string());
        EXPECT_TRUE(app.startUp().isVisible());
        app.shutDown();
    }
    ::alarm(0);
    processEvents();
    for (const fs::path& fifo : fifos) EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo))) << fifo;
}

// A thousand forged change markers in the commission folder: one box names them all before the
// login, each a line of its list.
TEST_F(ProgramStartTest, AThousandForgedMarkersAreNamedInOneBoxAtTheStart) {
    startOnceOnAFreshFolder();
    constexpr int kMarkers = 1000;
    for (int n = 0; n < kMarkers; ++n)
        testsupport::forgeMarker(dataPath("Fremd" + std::to_string(n) + ".dbj"),
                                 "/anderswo/Fremd.ntx");
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Stellen fand sich etwas");
    prov::APP app(folder().string());
    EXPECT_TRUE(app.startUp().isVisible());
    ASSERT_EQ(script.shown().size(), 1U);
    EXPECT_EQ(script.shown()[0].items.size(), static_cast<std::size_t>(kMarkers));
    app.shutDown();
}

// Files in the data folder whose names only look like the work files of a save (a clerk's copy
// of a year, a number that once was a process's) are nobody's work of this program: the start
// leaves each as it was.
TEST_F(ProgramStartTest, TheStartLeavesFilesThatOnlyLookLikeWorkFiles) {
    std::ofstream(programPath("Brimsel.Exe")) << "";
    shelltest::makeTable(programPath("SteuP.dbf"), {{"START", 1}}, {{"START", 'N', 1, 0}});
    const std::vector<std::string> names{"ProvSV.2023.dbf", "ProvSV.2023.dbt", "TabSchem.4711.dbf",
                                         "TabSch2.4711.ntx", "PROVSV_1.2023.NTX"};
    for (const std::string& name : names) std::ofstream(dataPath(name)) << "Kopie " << name;

    gui::test::ModalScript quiet;
    prov::APP app(folder().string());
    app.startUp();
    for (const std::string& name : names) {
        std::ifstream in(dataPath(name), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "Kopie " + name) << name;
    }
}

// The tests that run several reorganisations keep their program folder on a RAM disk where there
// is one: each run syncs what it writes.
class ProgramStartAfterRunsTest : public ProgramStartTest {
protected:
    fs::path scratchUnder() const override { return testsupport::ramDiskIfRoomy(); }
};

// The road of an office: a full run with a backup copy of that day left beside the vouchers,
// vouchers deleted and renamed, an index run, a start, a full run. The start changes nothing
// beside the older copy, the full run takes nothing from it, and every voucher the clerk left
// is there once, as named last.
TEST_F(ProgramStartAfterRunsTest, AFullIndexStartFullRoadKeepsEveryVoucherOnceAsTheClerkLeftIt) {
    startOnceOnAFreshFolder();
    const auto reorganise = [&](std::string_view mode) {
        gui::test::ModalScript quiet;
        prov::DATEIEN run(nullptr, dataPath(""));
        run.ANLEGEN(nullptr, false, mode);
        EXPECT_EQ(run.outcome(), prov::DATEIEN::Outcome::Completed) << mode << run.failureReport();
    };
    const auto visible = [&] {
        std::multiset<std::string> rows;
        dbf::DbServer vouchers;
        EXPECT_TRUE(vouchers.open(dataPath("ProvGB.dbf"), /*shared=*/true, /*readOnly=*/true));
        for (std::uint32_t r = 1; r <= vouchers.lastRec(); ++r) {
            vouchers.goTo(r);
            if (!vouchers.deleted())
                rows.insert(vouchers.fieldTrimmed("BelegID") + " " +
                            vouchers.fieldTrimmed("GesBelegNr"));
        }
        return rows;
    };
    const auto bytesOf = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    reorganise("Voll");
    {
        dbf::DbServer vouchers;
        ASSERT_TRUE(vouchers.open(dataPath("ProvGB.dbf")));
        for (int n = 1; n <= 100; ++n) {
            ASSERT_TRUE(vouchers.append());
            vouchers.fieldPut("BelegID", rt::Value(double(n)));
            vouchers.fieldPut("GesBelegNr", rt::Value("Beleg " + std::to_string(n)));
            vouchers.fieldPut("ProvBetrag", rt::Value(100.0 + n));
        }
        ASSERT_TRUE(vouchers.close());
    }
    reorganise("Voll");
    // A backup copy of that day stays beside the table (a run ended early, a copy by hand).
    fs::copy_file(dataPath("ProvGB.dbf"), dataPath("ProvGB1.dbf"));
    {
        // Thirty vouchers deleted, five renamed.
        dbf::DbServer vouchers;
        ASSERT_TRUE(vouchers.open(dataPath("ProvGB.dbf")));
        for (std::uint32_t r = 3; r <= 90; r += 3) {
            vouchers.goTo(r);
            ASSERT_TRUE(vouchers.deleteRecord());
        }
        for (std::uint32_t r = 95; r <= 99; ++r) {
            vouchers.goTo(r);
            ASSERT_TRUE(vouchers.rlock());
            vouchers.fieldPut("GesBelegNr", rt::Value("Umbenannt " + std::to_string(r)));
            ASSERT_TRUE(vouchers.commit());
        }
        ASSERT_TRUE(vouchers.close());
    }
    const std::multiset<std::string> kept = visible();
    ASSERT_EQ(kept.size(), 70u);
    reorganise("Index");
    const std::string indexed = bytesOf(dataPath("ProvGB.dbf"));

    shell::resetGlobalStores();
    {
        gui::test::ModalScript script;  // nothing to tell
        prov::APP app(folder().string());
        app.startUp();
        app.shutDown();
    }
    processEvents();
    // The copy of the day before beside the table changed nothing.
    EXPECT_EQ(bytesOf(dataPath("ProvGB.dbf")), indexed);
    EXPECT_EQ(visible(), kept);

    reorganise("Voll");
    EXPECT_EQ(visible(), kept);
    EXPECT_EQ(reorgkill::countTable(dataPath("ProvGB.dbf")), (reorgkill::Count{70, 70}));
    schema::BuildContext ctx;
    ctx.programFolder = dataPath("");
    EXPECT_EQ(reorgkill::indexProblems(ctx, {&schema::commissionTable("ProvGB.dbf")}), "");
}

// A reorganisation killed between renaming the new dunning table into place and its memo file
// after it: the next start, before any window, puts the memo file in place, rebuilds the index
// over the new table and removes the work files; every text reads right.
TEST_F(ProgramStartAfterRunsTest, TheStartSettlesWhatAKilledReorganisationLeftBeforeAnyWindow) {
    startOnceOnAFreshFolder();
    ASSERT_TRUE(prov::STAMMMAHNTEXT(dataPath(""), "Voll"));
    {
        dbf::DbServer texts;
        ASSERT_TRUE(texts.open(dataPath("ProvMtxt.dbf")));
        for (int n = 1; n <= 40; ++n) {
            ASSERT_TRUE(texts.append());
            texts.fieldPut("Bezeich", rt::Value("Mahnung " + std::to_string(n)));
            texts.fieldPut("Mahntext", rt::Value("Text der Mahnung " + std::to_string(n)));
        }
        ASSERT_TRUE(texts.close());
    }
    // Killed right before the memo file's rename, the step after the table's.
    const reorgkill::Ended whole =
        reorgkill::reorganiseAndDie("commission", dataPath(""), "Voll", 0, {"provmtxt"});
    const int memoStep = whole.stepOnto("provmtxt.dbt");
    ASSERT_GT(memoStep, 1);
    ASSERT_EQ(whole.stepFiles[std::size_t(memoStep) - 2], "provmtxt.dbf");
    ASSERT_EQ(
        reorgkill::reorganiseAndDie("commission", dataPath(""), "Voll", memoStep, {"provmtxt"})
            .exit,
        9);
    ASSERT_NE(reorgkill::leftovers(dataPath("")), "");

    shell::resetGlobalStores();
    {
        gui::test::ModalScript script;
        prov::APP app(folder().string());
        app.startUp();
        EXPECT_EQ(reorgkill::leftovers(dataPath("")), "");
        app.shutDown();
    }
    processEvents();
    schema::BuildContext ctx;
    ctx.programFolder = dataPath("");
    EXPECT_EQ(reorgkill::indexProblems(ctx, {&schema::commissionTable("ProvMtxt.dbf")}), "");
    EXPECT_EQ(reorgkill::memoProblems(
                  dataPath("ProvMtxt.dbf"), "Mahntext",
                  [](dbf::DbServer& row) { return "Text der " + row.fieldTrimmed("Bezeich"); }),
              "");
}

}  // namespace
