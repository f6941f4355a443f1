// The reorganisation run: the guard and its warning, the progress steps with their captions,
// the gates, the cancel points, a full run on an empty folder and an index run after it, and
// the choice dialog.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/filesizelimit.h"
#include "tests/support/fulldisk.h"
#include "buildtest_support.h"
#include "framework/dlgprogress.h"
#include "main/schema/builders.h"
#include "main/schema/dateien.h"
#include "framework/hiddenrecordsoffer.h"
#include "framework/tableinuse.h"
#include "framework/dlgreorganisation.h"
#include "main/schema/reorgguard.h"
#include "main/schema/reorgsteps.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/hiddenrecords.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/radiobutton.h"
#include "platform/runtime/clock.h"
#include "reorgtest_support.h"

namespace {

using reorgtest::MainWindow;
using reorgtest::RegisteredWindow;
using schema::DATEIEN;
using Step = std::pair<int, std::string>;

// The progress lines of a run with the calendar tables of its own, as the user sees them.
const std::vector<Step> kAllSteps = {
    {1, "Adressen"},
    {2, "Gesellschaften"},
    {2, "Steuerdatei"},
    {2, "Termine"},
    {2, "Aufgaben"},
    {2, "Wiedervorlagen"},
    {3, "SteuerB"},
    {4, "Filter"},
    {5, "Adressen Temporär"},
    {6, "Adressen Vermittler"},
    {7, "Adress Gesellschaften"},
    {8, "Gesellschaften Eigen"},
    {9, "Deckungsaufrtäge"},
    {10, "Protokolle A"},
    {11, "Protokolle "},
    {12, "Protokolltexte a"},
    {13, "Protokolltexte i"},
    {14, "Risikoschlüssel"},
    {15, "Risikoschlüssel Eigen"},
    {16, "Schaden"},
    {17, "Einstellungen Spalten"},
    {18, "Einstellungen SpaltenA"},
    {19, "Einstellungen SpaltenS"},
    {20, "Einstellungen SpaltenV"},
    {21, "Vermittler"},
    {22, "Verträge"},
    {23, "Vertragb"},
    {24, "Vertrago"},
    {24, "Daten übertragen '1'"},
    {24, "Daten übertragen '2'"},
    {25, "Bausparen"},
    {26, "Berufsunfähigkeit"},
    {27, "Fonds"},
    {28, "Hausrat"},
    {29, "Glasversicherung Verträge"},
    {30, "Glasversicherung Positionen"},
    {31, "KFZ"},
    {32, "KFZ-Sonderzubehör"},
    {33, "KFZ-Sonderzubehör Stammdaten"},
    {34, "Kranken"},
    {35, "Leben"},
    {36, "Privathaftpflicht"},
    {37, "Rente"},
    {38, "Rechtsschutz"},
    {39, "Unfall"},
    {40, "Wohn"},
    {41, "Technische Versicherungen"},
    {42, "Dokumente"},
    {43, "Dokumente Einstellungen"},
    {44, "Dokumente Ablage"},
    {45, "Textvorlagen"},
    {46, "Protokoll Selektion"},
    {47, "Memodatenbank erzeugen"},
    {48, "Tabelle 'Akademische Titel' "},
    {49, "Tabelle 'KFZ-Hersteller' "},
    {50, "Tabelle 'Ursprung' "},
    {51, "Tabelle 'Rechtsform' "},
    {52, "Tabelle 'Vertragsart' "},
    {53, "Tabelle 'Funktion' "},
    {54, "Tabelle 'Selbstbeteiligung' "},
    {55, "Tabelle 'Deckungssummen' "},
    {56, "Tabelle 'KFZ Deckung' "},
    {57, "Tabelle 'WKZ' "},
    {58, "Backup"},
};

class Reorganisation : public ::testing::Test {
protected:
    Reorganisation() : clock_(rt::Date::fromYmd(2024, 3, 11), {14, 5, 9, 0}), useClock_(clock_) {}

    const schema::BuildContext& ctx() const { return scratch_.context(); }
    std::string programFile(std::string_view name) const {
        return ctx().pathIn(schema::Folder::Program, name);
    }

    // Runs ANLEGEN and records the progress lines; press: the step whose line presses
    // "Abbruch" (0: none).
    std::vector<Step> run(std::string_view mode, int press = 0, gui::Window* owner = nullptr) {
        std::vector<Step> trace;
        DATEIEN run(owner, ctx());
        run.setStepObserver([&](const schema::ReorgStep& row, fw::DLGPROGRESS& progress) {
            trace.emplace_back(row.step, std::string(row.caption));
            if (row.step == press) progress.control<gui::PushButton>("PSHCANCEL")->click();
        });
        run.ANLEGEN(owner != nullptr ? owner : &main_, 0, mode);
        outcome_ = run.outcome();
        keptNotice_ = run.keptRecordsNotice();
        EXPECT_EQ(run.ODLGPROGRESS(), nullptr);  // the dialog is ended in every case
        return trace;
    }

    buildtest::EngineSettings settings_;
    buildtest::Scratch scratch_;
    buildtest::Handler handler_;
    rt::FixedClock clock_;
    rt::ScopedClock useClock_;
    MainWindow main_;
    DATEIEN::Outcome outcome_ = DATEIEN::Outcome::NotRun;
    std::string keptNotice_;
};

TEST_F(Reorganisation, GuardCountsTheDataWindowsAndTheOtherUsers) {
    using schema::GuardRefusal;
    struct Case {
        std::vector<const char*> windows;
        const char* user;  // nullptr: no SteuB.dbf
        GuardRefusal verdict;
    };
    const Case cases[] = {
        {{}, nullptr, GuardRefusal::None},
        {{"DTASTART"}, "1", GuardRefusal::None},
        {{"DTASTART", "TABEINSTELL"}, "1", GuardRefusal::None},
        {{"TABEINSTELL"}, "0", GuardRefusal::None},
        {{"DTASTART", "DTAADRESS"}, "1", GuardRefusal::DataWindowsOpen},
        // The start window was closed: the one data window still counts.
        {{"DTAADRESS"}, "1", GuardRefusal::DataWindowsOpen},
        {{"TABEINSTELL", "DTATERMIN"}, "1", GuardRefusal::DataWindowsOpen},
        {{"DTASTART"}, "2", GuardRefusal::OtherUsers},
        {{"DTASTART"}, " 12", GuardRefusal::OtherUsers},
        {{"DTASTART"}, "", GuardRefusal::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.windows) + " USER=" + (c.user ? c.user : "none"));
        std::filesystem::remove(programFile("SteuB.dbf"));
        if (c.user != nullptr) reorgtest::writeUserCounter(ctx(), c.user);
        std::vector<std::unique_ptr<RegisteredWindow>> open;
        for (const char* name : c.windows)
            open.push_back(std::make_unique<RegisteredWindow>(main_, name));
        EXPECT_EQ(schema::checkReorganisationGuard(ctx(), &main_), c.verdict);
        // The owner may be a window of the main window (the backup dialog).
        gui::Window child(&main_, gui::Placement::TopLevel);
        EXPECT_EQ(schema::checkReorganisationGuard(ctx(), &child), c.verdict);
    }
}

TEST_F(Reorganisation, GuardRefusesWhileTheAddressTableIsOpenElsewhere) {
    schema::ADRESSENDBF(ctx(), "Voll");
    dbf::DbServer elsewhere;
    ASSERT_TRUE(elsewhere.open(ctx().pathIn(schema::Folder::AddressData, "Adressen.dbf")));
    EXPECT_EQ(schema::checkReorganisationGuard(ctx(), &main_),
              schema::GuardRefusal::AddressesInUse);
    elsewhere.close();
    EXPECT_EQ(schema::checkReorganisationGuard(ctx(), &main_), schema::GuardRefusal::None);
}

// The settings window kept the firm settings table open while the run it started rebuilt it:
// the run met the table "in use" halfway. A table the run replaces that anybody holds refuses
// the run now; a table it does not replace does not.
TEST_F(Reorganisation, GuardRefusesWhileATableTheRunReplacesIsHeld) {
    reorgtest::writeAndererPfad(ctx(), "Ja");
    run("Voll");
    ASSERT_EQ(outcome_, DATEIEN::Outcome::Completed);
    schema::DATERMINDBF(ctx(), "Voll");  // there, but the other program's while "Ja"
    const std::vector<std::string> replaced =
        schema::tablesOfRun(ctx(), schema::readRunGates(ctx()));
    struct Case {
        const char* table;
        schema::GuardRefusal verdict;
    };
    const Case cases[] = {
        {"Steuer.dbf", schema::GuardRefusal::TablesInUse},
        {"Vertrag.dbf", schema::GuardRefusal::TablesInUse},
        {"Memo.dbf", schema::GuardRefusal::TablesInUse},
        {"Datermin.dbf", schema::GuardRefusal::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        dbf::DbServer held;
        ASSERT_TRUE(held.open(programFile(c.table)));
        EXPECT_EQ(schema::checkReorganisationGuard(ctx(), &main_, replaced), c.verdict);
        // Without the tables to replace the guard looks at the address table only.
        EXPECT_EQ(schema::checkReorganisationGuard(ctx(), &main_), schema::GuardRefusal::None);
    }
    // Held by another workstation, or by another xBase program with its lock on the file: the
    // warning names the table in German, and nothing is changed.
    for (const bool otherProgram : {false, true}) {
        SCOPED_TRACE(otherProgram ? "another xBase program" : "another workstation");
        dbf::DbServer held;
        int locked = -1;
        if (otherProgram) {
            locked = ::open(programFile("Steuer.dbf").c_str(), O_RDWR);
            ASSERT_GE(locked, 0);
            ASSERT_EQ(::flock(locked, LOCK_SH | LOCK_NB), 0);
        } else {
            ASSERT_TRUE(held.open(programFile("Steuer.dbf")));
        }
        const std::string before = buildtest::listing(scratch_.path());
        const std::string bytes = buildtest::bytesOf(programFile("Vertrag.dbf"));
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Achtung zur Reorganisation");
        EXPECT_TRUE(run("Voll").empty());
        held.close();
        if (locked >= 0) ::close(locked);
        EXPECT_EQ(outcome_, DATEIEN::Outcome::Refused);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text,
                  std::string(schema::kReorgWarningText) +
                      "\r\n\r\nDie Tabelle „Steuer.dbf“ wird gerade von einem anderen Fenster "
                      "oder Arbeitsplatz benutzt.");
        EXPECT_EQ(buildtest::listing(scratch_.path()), before);
        EXPECT_EQ(buildtest::bytesOf(programFile("Vertrag.dbf")), bytes);
        EXPECT_TRUE(handler_.seen.empty()) << handler_.descriptions();
    }
}

// Beside other workstations the warning says how many copies of the program are counted and
// names each table of the run someone else holds; nothing is changed. While the warning waits
// for the clerk the office is no longer held: a colleague is not told that its tables are being
// reorganised by a run that does not take place.
TEST_F(Reorganisation, ARefusedRunShowsTheWarningAndTouchesNoTable) {
    const std::string warning =
        "Achtung zur Reorganisation dürfen weder Datei-Fenster geöffnet sein, noch andere User an "
        "anderen Rechnern angemeldet sein!  \r\n\r\n";
    // The one warning box of a refused run, which changes no file.
    const auto refusal = [&]() -> std::string {
        const std::string before = buildtest::listing(scratch_.path());
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Reorganisation", [&] {
            EXPECT_EQ(schema::officeReorganisedText({ctx().programFolder}), "");
        });
        EXPECT_TRUE(run("Voll").empty());
        EXPECT_EQ(outcome_, DATEIEN::Outcome::Refused);
        EXPECT_EQ(buildtest::listing(scratch_.path()), before);
        if (script.shown().size() != 1u) return "boxes: " + std::to_string(script.shown().size());
        EXPECT_EQ(script.shown()[0].kind, gui::ModalKind::MessageBox);
        EXPECT_EQ(script.shown()[0].boxKind, gui::BoxKind::Warning);
        EXPECT_EQ(script.shown()[0].title, "Reorganisation");
        return script.shown()[0].text;
    };
    reorgtest::writeUserCounter(ctx(), "2");
    EXPECT_EQ(refusal(),
              warning + "Das Programm ist noch an einem weiteren Arbeitsplatz angemeldet.");

    reorgtest::writeUserCounter(ctx(), "1");
    run("Voll");
    ASSERT_EQ(outcome_, DATEIEN::Outcome::Completed);
    reorgtest::writeUserCounter(ctx(), "3");
    dbf::DbServer contracts, firm;
    ASSERT_TRUE(contracts.open(programFile("Vertrag.dbf")));
    ASSERT_TRUE(firm.open(programFile("Steuer.dbf")));
    EXPECT_EQ(refusal(), warning +
                             "Das Programm ist noch an 2 weiteren Arbeitsplätzen angemeldet.\r\n"
                             "Die Tabelle „Steuer.dbf“ wird gerade von einem anderen Fenster oder "
                             "Arbeitsplatz benutzt.\r\n"
                             "Die Tabelle „Vertrag.dbf“ wird gerade von einem anderen Fenster oder "
                             "Arbeitsplatz benutzt.");
}

// The look before the run found every table free; a colleague opens the contracts only while
// the run is at the customers. The run goes on, names the table in German in its last words
// instead of calling itself done (the program's error box hears nothing of it), and leaves it as
// it was, byte for byte.
TEST_F(Reorganisation, ATableOpenedElsewhereAtItsTurnIsNamedAtTheEndAndLeftAsItWas) {
    run("Voll");
    ASSERT_EQ(outcome_, DATEIEN::Outcome::Completed);
    handler_.seen.clear();
    const std::string contracts = programFile("Vertrag.dbf");
    const std::string bytes = buildtest::bytesOf(contracts);
    dbf::DbServer colleague;
    {
        DATEIEN later(&main_, ctx());
        later.setStepObserver([&](const schema::ReorgStep& row, fw::DLGPROGRESS&) {
            if (row.step == 1) {
                ASSERT_TRUE(colleague.open(contracts, /*shared=*/true));
            }
        });
        later.ANLEGEN(&main_, 0, "Voll");
        EXPECT_EQ(later.outcome(), DATEIEN::Outcome::Incomplete);
        EXPECT_EQ(later.notBuiltNotice(),
                  "Die Reorganisation ist bis zum Ende gelaufen, doch diese Tabellen wurden nicht "
                  "neu aufgebaut und sind unverändert geblieben:\r\n„Vertrag.dbf“ wird gerade von "
                  "einem anderen Fenster oder Arbeitsplatz benutzt\r\n\r\nBitte schließen Sie die "
                  "Tabellen an den anderen Arbeitsplätzen und in anderen Programmen und starten "
                  "Sie die Reorganisation erneut.");
    }
    colleague.close();
    EXPECT_EQ(buildtest::bytesOf(contracts), bytes);
    EXPECT_TRUE(handler_.seen.empty()) << handler_.descriptions();
    // The next run, with the table free again, is done.
    run("Voll");
    EXPECT_EQ(outcome_, DATEIEN::Outcome::Completed);
}

// A run on a disk that fills names the full disk for each table it left as it was, not a table
// in use nor a failure without a cause, once at its end and never in the program's error box, and
// says to make room; the tables it could not rebuild stay as they were.
TEST_F(Reorganisation, ARunOnAFullDiskNamesTheFullDiskAtTheEnd) {
    run("Voll");
    ASSERT_EQ(outcome_, DATEIEN::Outcome::Completed);
    const std::string contracts = programFile("Vertrag.dbf");
    const std::string bytes = buildtest::bytesOf(contracts);
    std::optional<testsupport::FileSizeLimit> full;
    {
        DATEIEN later(&main_, ctx());
        later.setStepObserver([&](const schema::ReorgStep& row, fw::DLGPROGRESS&) {
            if (row.step == 1) full.emplace(64);
        });
        later.ANLEGEN(&main_, 0, "Voll");
        full.reset();
        EXPECT_NE(later.outcome(), DATEIEN::Outcome::Completed);
        const std::string notice = later.notBuiltNotice();
        // Every table left for the full disk is named in one sentence, so that the box of a run
        // on a full disk fits on the screen however many tables it left.
        const std::size_t line = notice.find("\r\n„");
        ASSERT_NE(line, std::string::npos) << notice;
        const std::size_t end = notice.find("\r\n", line + 2);
        const std::string named = notice.substr(line + 2, end - line - 2);
        EXPECT_NE(named.find("„Vertrag.dbf“"), std::string::npos) << notice;
        EXPECT_GT(std::count(named.begin(), named.end(), ','), 10) << notice;
        EXPECT_TRUE(named.ends_with("konnten nicht neu aufgebaut werden (Datenträger voll)"))
            << notice;
        EXPECT_LT(std::count(notice.begin(), notice.end(), '\n'), 6) << notice;
        EXPECT_EQ(notice.find("benutzt"), std::string::npos) << notice;
        EXPECT_EQ(notice.find("schließen"), std::string::npos) << notice;
        EXPECT_NE(notice.find("Bitte schaffen Sie Platz auf dem Datenträger und starten Sie die "
                              "Reorganisation erneut."),
                  std::string::npos)
            << notice;
    }
    EXPECT_TRUE(handler_.seen.empty()) << handler_.descriptions();
    EXPECT_EQ(buildtest::bytesOf(contracts), bytes);
}

// The same through the table of every save and run on a full disk (tests/support/fulldisk.h):
// the run's first table write fails for a full disk.
TEST_F(Reorganisation, OnAFullDiskAtItsFirstTableWriteTheRunSaysToMakeRoom) {
    run("Voll");
    ASSERT_EQ(outcome_, DATEIEN::Outcome::Completed);
    const auto state = [&] {
        return std::to_string(buildtest::physicalCount(programFile("Vertrag.dbf"))) + " " +
               std::to_string(buildtest::physicalCount(
                   ctx().pathIn(schema::Folder::AddressData, "Adressen.dbf")));
    };
    fulldisk::Row full{"the main program's reorganisation",
                       {fulldisk::Point::FirstTableWrite},
                       [] {},
                       state,
                       [&] {
                           DATEIEN later(&main_, ctx());
                           later.ANLEGEN(&main_, 0, "Voll");
                           EXPECT_EQ(later.outcome(), DATEIEN::Outcome::Incomplete);
                           return later.notBuiltNotice();
                       }};
    full.writesJournal = false;
    fulldisk::runRows({full});
}

TEST_F(Reorganisation, ProgressShowsEveryStepCaptionInOrder) {
    reorgtest::writeAndererPfad(ctx(), "Nein");
    EXPECT_EQ(run("Voll"), kAllSteps);
    EXPECT_EQ(outcome_, DATEIEN::Outcome::Completed);
    EXPECT_TRUE(handler_.seen.empty()) << handler_.descriptions();
    // The rows without progress ran too: the e-mail lists, as the mail folder is in use.
    EXPECT_TRUE(buildtest::fileThere(ctx().pathIn(schema::Folder::MailTemplate, "TabAnred.dbf")));
    EXPECT_TRUE(buildtest::fileThere(programFile("Datermin.dbf")));
}

TEST_F(Reorganisation, CalendarTablesRunOnlyWhenTheSettingsSayNein) {
    for (const char* value : {"", "Ja", "nein", "absent"}) {
        SCOPED_TRACE(value);
        if (std::string(value) != "absent") reorgtest::writeAndererPfad(ctx(), value);
        std::vector<Step> expected;
        for (const Step& s : kAllSteps)
            if (s.second != "Termine" && s.second != "Aufgaben" && s.second != "Wiedervorlagen")
                expected.push_back(s);
        EXPECT_EQ(run("Index"), expected);
        EXPECT_FALSE(buildtest::fileThere(programFile("Datermin.dbf")));
        EXPECT_FALSE(buildtest::fileThere(programFile("Datodo.dbf")));
    }
}

// The first start builds without the calendar tables (the address-data choice is not made
// yet); the index run that followed the choice "Nein" met them missing and reported each.
TEST_F(Reorganisation, AnIndexRunBuildsTheTablesAnEarlierRunLeftOut) {
    run("Voll");
    ASSERT_EQ(outcome_, DATEIEN::Outcome::Completed);
    ASSERT_FALSE(buildtest::fileThere(programFile("Datermin.dbf")));
    std::filesystem::remove(programFile("VBUSelb.dbf"));
    std::filesystem::remove(programFile("Steuer.dbf"));
    reorgtest::writeAndererPfad(ctx(), "Nein");
    run("Index");
    EXPECT_EQ(outcome_, DATEIEN::Outcome::Completed);
    EXPECT_TRUE(handler_.seen.empty()) << handler_.descriptions();
    for (const char* table :
         {"Datermin.dbf", "Datodo.dbf", "Datwv.dbf", "VBUSelb.dbf", "Steuer.dbf"}) {
        SCOPED_TRACE(table);
        const schema::TableDecl& t = schema::declaredTable(table);
        ASSERT_TRUE(buildtest::fileThere(programFile(table)));
        EXPECT_EQ(buildtest::structureOf(programFile(table)).size(), t.fields.size());
        for (const schema::IndexDecl& index : t.indexes)
            EXPECT_TRUE(buildtest::fileThere(scratch_.fileBeside(t, index.fileName)));
    }
}

TEST_F(Reorganisation, CancelStopsAtTheNextCancelPointAndNotAfterStep46) {
    struct Case {
        int pressedAt;
        int lastStep;
        DATEIEN::Outcome outcome;
    };
    const Case cases[] = {
        {2, 2, DATEIEN::Outcome::Cancelled},   {30, 34, DATEIEN::Outcome::Cancelled},
        {46, 46, DATEIEN::Outcome::Cancelled}, {47, 58, DATEIEN::Outcome::Completed},
        {50, 58, DATEIEN::Outcome::Completed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressedAt);
        buildtest::Scratch fresh;
        std::swap(scratch_.context(), fresh.context());
        const std::vector<Step> trace = run("Voll", c.pressedAt);
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(trace.back().first, c.lastStep);
        EXPECT_EQ(outcome_, c.outcome);
        if (c.pressedAt == 30) {
            // Kranken ran before the cancel point, Leben did not.
            EXPECT_TRUE(buildtest::fileThere(programFile("VKranken.dbf")));
            EXPECT_FALSE(buildtest::fileThere(programFile("VLV.dbf")));
            EXPECT_FALSE(buildtest::fileThere(programFile("Backup.dbf")));
        }
        std::swap(scratch_.context(), fresh.context());
    }
}

TEST_F(Reorganisation, EveryRowNamesABuilderOfTheProgram) {
    int rows = 0;
    for (const schema::ReorgStep& row : schema::reorganisationSteps()) {
        EXPECT_TRUE(schema::runReorgStep(ctx(), row, "Index")) << row.builder;
        ++rows;
    }
    EXPECT_EQ(rows, 67);
}

// The tables the run builds, as their declarations give them (the builders of the run only:
// the shipped SteuB.dbf and the work tables of other commands are not among them).
std::vector<const schema::TableDecl*> tablesOfTheRun() {
    std::vector<const schema::TableDecl*> tables;
    for (const schema::ReorgStep& row : schema::reorganisationSteps()) {
        for (const schema::TableDecl& t : schema::allTables())
            if (t.builder == row.builder) tables.push_back(&t);
    }
    return tables;
}

TEST_F(Reorganisation, AFullRunOnAnEmptyFolderBuildsTheDataModelAndAnIndexRunChangesNoRecord) {
    reorgtest::writeAndererPfad(ctx(), "Nein");
    run("Voll");
    ASSERT_EQ(outcome_, DATEIEN::Outcome::Completed);
    EXPECT_TRUE(handler_.seen.empty()) << handler_.descriptions();
    const std::vector<const schema::TableDecl*> tables = tablesOfTheRun();
    EXPECT_EQ(tables.size(), 65u);
    for (const schema::TableDecl* t : tables) {
        SCOPED_TRACE(std::string(t->fileName));
        const std::string file = scratch_.tableFile(*t);
        if (t->builder == "GESELLORG") {  // only indexes the shipped insurer list
            EXPECT_FALSE(buildtest::fileThere(file));
            continue;
        }
        ASSERT_TRUE(buildtest::fileThere(file));
        EXPECT_EQ(buildtest::structureOf(file).size(), t->fields.size());
        for (const schema::IndexDecl& index : t->indexes)
            EXPECT_EQ(buildtest::indexFacts(file, scratch_.fileBeside(*t, index.fileName)).key,
                      index.key);
    }

    // Records of our own, then the index run.
    {
        dbf::DbServer addresses;
        ASSERT_TRUE(addresses.open(ctx().pathIn(schema::Folder::AddressData, "Adressen.dbf")));
        for (const char* name : {"Huber", "Abel", "Zorn"}) {
            ASSERT_TRUE(addresses.append());
            addresses.fieldPut("NNAME", rt::Value(std::string(name)));
        }
        addresses.close();
    }
    std::map<std::string, std::string> before;
    for (const schema::TableDecl* t : tables) {
        const std::string file = scratch_.tableFile(*t);
        if (buildtest::fileThere(file)) before[file] = buildtest::bytesOf(file);
    }
    run("Index");
    ASSERT_EQ(outcome_, DATEIEN::Outcome::Completed);
    for (const auto& [file, bytes] : before) EXPECT_EQ(buildtest::bytesOf(file), bytes) << file;
    // Every index holds a key for each record, ours included.
    const schema::TableDecl& addresses = schema::declaredTable("Adressen.dbf");
    const std::string file = scratch_.tableFile(addresses);
    EXPECT_GE(buildtest::physicalCount(file), 3u);
    for (const schema::IndexDecl& index : addresses.indexes) {
        EXPECT_EQ(buildtest::indexFacts(file, scratch_.fileBeside(addresses, index.fileName)).keys,
                  buildtest::physicalCount(file))
            << index.fileName;
    }
    EXPECT_TRUE(handler_.seen.empty()) << handler_.descriptions();
}

// Records the address table's header does not count (another program's append that died before
// the count): the run names them and asks before it starts. Declined, in either mode, the run
// leaves the table's records as they are (every byte of the file beyond its header, the two
// hidden records too), builds its indexes over the counted ones and says so at its end; the next
// run asks again. Taken in, they are the table's records with a key in every index.
TEST_F(Reorganisation, DeclinedHiddenRecordsSurviveTheRunAndTakenInTheyCount) {
    reorgtest::writeAndererPfad(ctx(), "Nein");
    run("Voll");
    ASSERT_EQ(outcome_, DATEIEN::Outcome::Completed);
    const schema::TableDecl& addresses = schema::declaredTable("Adressen.dbf");
    const std::string file = scratch_.tableFile(addresses);
    const std::uint32_t counted = buildtest::physicalCount(file);
    {
        dbf::DbServer table;
        ASSERT_TRUE(table.open(file));
        for (const char* name : {"Huber", "Abel"}) {
            ASSERT_TRUE(table.append());
            table.fieldPut("NNAME", rt::Value(std::string(name)));
        }
        table.close();
        auto raw = dbf::realFileSystem().open(file, dbf::OpenMode::ReadWrite);
        std::uint8_t count[4] = {static_cast<std::uint8_t>(counted), 0, 0, 0};
        raw->writeAt(4, count, sizeof count);
    }
    ASSERT_EQ(dbf::hiddenRecordsOf(file), 2u);
    const auto records = [&] {
        const std::string bytes = buildtest::bytesOf(file);
        // From the field descriptors on: the date and count before them are looked at apart.
        return bytes.substr(std::min<std::size_t>(bytes.size(), 32));
    };
    const std::string before = records();
    const auto indexesHoldTheCountedRecords = [&] {
        for (const schema::IndexDecl& index : addresses.indexes) {
            EXPECT_EQ(
                buildtest::indexFacts(file, scratch_.fileBeside(addresses, index.fileName)).keys,
                buildtest::physicalCount(file))
                << index.fileName;
        }
    };

    for (const char* mode : {"Index", "Voll"}) {
        SCOPED_TRACE(mode);
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::No, "2 vollständige Datensätze");
        run(mode);
        ASSERT_EQ(outcome_, DATEIEN::Outcome::Completed);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_NE(script.shown()[0].text.find(schema::kHiddenRecordsQuestion), std::string::npos);
        EXPECT_EQ(records(), before);
        EXPECT_EQ(buildtest::physicalCount(file), counted);
        EXPECT_EQ(dbf::hiddenRecordsOf(file), 2u);
        indexesHoldTheCountedRecords();
        EXPECT_NE(keptNotice_.find("Adressen.dbf: 2 verborgene Datensätze"), std::string::npos)
            << keptNotice_;
        EXPECT_NE(keptNotice_.find("unverändert gelassen"), std::string::npos) << keptNotice_;
    }

    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Yes, "2 vollständige Datensätze");
    run("Index");
    ASSERT_EQ(outcome_, DATEIEN::Outcome::Completed);
    EXPECT_EQ(buildtest::physicalCount(file), counted + 2u);
    EXPECT_EQ(dbf::hiddenRecordsOf(file), 0u);
    indexesHoldTheCountedRecords();
    EXPECT_EQ(keptNotice_, "");
    EXPECT_TRUE(handler_.seen.empty()) << handler_.descriptions();
}

TEST(DlgReorganisation, OffersTheIndexRunAndReportsTheChosenMode) {
    struct Case {
        const char* choose;  // radio button clicked first, nullptr: none
        const char* button;
        int result;
        std::string mode;
    };
    const Case cases[] = {
        {nullptr, "PSHOK", 1, "Index"},
        {"RDBVOLL", "PSHOK", 1, "Voll"},
        {"RDBINDEX", "PSHOK", 1, "Index"},
        {"RDBVOLL", "PSHABBRECHEN", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.choose ? c.choose : "-") + " " + c.button);
        gui::test::ModalScript script;
        schema::DLGREORGANISATION dialog(nullptr);
        script.expectDialog("DLGREORGANISATION", [&c](gui::DialogWindow& d) {
            EXPECT_TRUE(d.control<gui::RadioButton>("RDBINDEX")->isChecked());
            EXPECT_FALSE(d.control<gui::RadioButton>("RDBVOLL")->isChecked());
            if (c.choose != nullptr) d.control<gui::RadioButton>(c.choose)->click();
            d.control<gui::PushButton>(c.button)->click();
        });
        dialog.show();
        EXPECT_EQ(dialog.result(), c.result);
        EXPECT_EQ(dialog.CART(), c.mode);
        EXPECT_EQ(dialog.caption(), "Datenreorganisation");
    }
}

}  // namespace
