// The main window: its registry, the commands that find or create their window, the menu and
// its keys, the status bar, the program end with the backup decision, and the background.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/inifile.h"
#include "framework/setasidenotice.h"
#include "framework/stddatawindow.h"
#include "main/backup/backuprestore.h"
#include "main/shell/app.h"
#include "main/shell/brush.h"
#include "main/shell/dlgabout.h"
#include "main/shell/dtastart.h"
#include "main/shell/globalstore.h"
#include "main/shell/helpfiles.h"
#include "main/shell/mdiclientbackground.h"
#include "main/shell/menshell.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"
#include "main/shell/shippedtables.h"
#include "main/shell/winshell.h"
#include "platform/gui/accelerator.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/menu.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/statusbar.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/strings.h"
#include "tests/support/scratchfolder.h"
#include "shelltest.h"

namespace {

namespace fs = std::filesystem;
using shelltest::StandInWindow;

class MainWindowTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        PROGRAMMPFAD = folder().string() + "/";
        GETSETGLOBAL("PATHTEXTE", PROGRAMMPFAD + "Texte/");
    }
    void TearDown() override {
        main_.reset();
        ShellTest::TearDown();
    }
    // A main window over a folder without SteuB.dbf: no first-start creation.
    WINSHELL& open(bool show = true) {
        main_ = std::make_unique<WINSHELL>(nullptr, false);
        if (show) main_->SHOW(1);
        return *main_;
    }
    std::unique_ptr<WINSHELL> main_;
};

TEST_F(MainWindowTest, ConstructorStoresPickListsDefaultsAndStatusBar) {
    LANDNAME = "Österreich";
    WAEHRUNGSANZEIGE = "ATS";
    WINSHELL& main = open(false);
    EXPECT_EQ(VERSIONKURZ, "V 3.2 R3");
    EXPECT_EQ(shelltest::texts(GETSETGLOBAL("VERSSPARTE")).size(), 25u);
    EXPECT_EQ(shelltest::texts(GETSETGLOBAL("VERTRAG")).size(), 16u);
    EXPECT_EQ(GETSETGLOBAL("PATH2").asString(), PROGRAMMPFAD);
    EXPECT_EQ(shelltest::texts(GETSETGLOBAL("GF")), std::vector<std::string>{" 000000"});
    EXPECT_FALSE(GETSETGLOBAL("ADRTEMP").asLogic());
    EXPECT_TRUE(GETSETGLOBAL("ADRTEMP").isLogic());
    EXPECT_EQ(GETSETGLOBAL("GESELLSCHAFT").asString(), "");
    EXPECT_TRUE(GETSETGLOBAL("ENTWICKLER").isNil());
    EXPECT_EQ(main.statusBar()->itemText("LAND"), "Land: Österreich");
    EXPECT_EQ(main.statusBar()->itemText("WAEHRUNG"), "Währung: ATS");
    LANDNAME = "Deutschland";
    WAEHRUNGSANZEIGE = "EURO";
    main.REFRESHSTATUSBAR();
    EXPECT_EQ(main.statusBar()->itemText("LAND"), "Land: Deutschland");
    EXPECT_EQ(main.statusBar()->itemText("WAEHRUNG"), "Währung: EURO");
    // SHOW sets the list colours of the second store.
    main.SHOW(1);
    EXPECT_EQ(shell::colorOf(GETGLOBAL("COLORFGHEADLINE"), {}), (gui::Color{0, 0, 147}));
    EXPECT_EQ(shell::colorOf(GETGLOBAL("COLORFGSORTIERUNG"), {}), (gui::Color{255, 0, 0}));
    EXPECT_EQ(GETGLOBAL("COLORBGFOOTER").asObject()->className(), "BRUSH");
    EXPECT_EQ(shell::colorOf(GETGLOBAL("COLORBGFOOTER"), {}), (gui::Color{222, 222, 222}));
}

TEST_F(MainWindowTest, MenuItemsFollowDeveloperModeAndAvailableWindows) {
    {
        WINSHELL& main = open(false);
        gui::Menu& menu = *main.menu();
        EXPECT_FALSE(menu.isItemEnabled(menshell::DATEIOEFFNEN));
        // Windows of subsystems that are not there: greyed; the shell's own commands: enabled.
        EXPECT_FALSE(menu.isItemEnabled(menshell::DATEIADRESSEN));
        EXPECT_FALSE(menu.isItemEnabled(menshell::DATEISCHNELLSUCHE));
        EXPECT_TRUE(menu.isItemEnabled(menshell::DATEIREORGANISATION));
        EXPECT_TRUE(menu.isItemEnabled(menshell::DATEIENDE));
        EXPECT_TRUE(menu.isItemEnabled(menshell::HILFEUEBER));
        shelltest::registerStandIn("DTAADRESS");
        main.updateCommandItems();
        EXPECT_TRUE(menu.isItemEnabled(menshell::DATEIADRESSEN));
        EXPECT_TRUE(menu.isItemEnabled(menshell::DATEIADRESSENSELEKTION));
        // Status-bar descriptions as the menu gives them.
        EXPECT_EQ(menu.description(menshell::DATEIREORGANISATION),
                  "Datenbanken komprimieren, Index-Dateien neu aufbauen");
        EXPECT_EQ(menu.description(menshell::DATEIVERMITTLER), "");
    }
    main_.reset();
    std::ofstream(folder() / "qjw.exe") << "";
    WINSHELL& main = open(false);
    EXPECT_TRUE(main.menu()->isItemEnabled(menshell::DATEIOEFFNEN));
    EXPECT_TRUE(GETSETGLOBAL("ENTWICKLER").asLogic());
}

TEST_F(MainWindowTest, KeysSendTheItemsOfTheirCommands) {
    WINSHELL& main = open(false);
    const gui::Accelerator& keys = *main.menu()->accelerator();
    const std::pair<const char*, const char*> cases[] = {
        {"F3", "DATEIADRESSEN"},     {"F5", "DATEIGESELLSCHAFTEN"}, {"F7", "DATEITERMIN"},
        {"F2", "DATEISCHNELLSUCHE"}, {"F9", "DATEIEINSTELLUNGEN"},  {"F12", "DATEIREORGANISATION"},
        {"Alt+F4", "DATEIENDE"},     {"F1", "HILFEINDEX"},          {"Ctrl+D", "DATEIOEFFNEN"},
    };
    for (const auto& [key, command] : cases) {
        SCOPED_TRACE(key);
        EXPECT_EQ(main.menu()->commandName(keys.itemFor(key)), command);
    }
    // F12 runs the reorganisation: its dialog comes, and cancelling it ends the command.
    gui::test::ModalScript script;
    script.expectDialog("DLGREORGANISATION", [](gui::DialogWindow& d) { d.endDialog(2); });
    EXPECT_TRUE(main.menu()->choose(keys.itemFor("F12")));
    EXPECT_FALSE(main.lastReorganisationCompleted());
    // "Datei neu" opens a new text in the word processor, as the manual says.
    std::vector<StandInWindow*> editors;
    shelltest::registerStandIn("RTFEDITOR", &editors);
    main.updateCommandItems();
    EXPECT_TRUE(main.menu()->isItemEnabled(menshell::DATEI_DATEI_NEU));
    script.expectBox(gui::BoxAnswer::Ok, "Hinweis zu Textvorlagen");
    EXPECT_TRUE(main.menu()->choose(menshell::DATEI_DATEI_NEU));
    ASSERT_EQ(editors.size(), 1u);
    EXPECT_EQ(editors[0]->arguments().at(0).asString(), "Unbenannt 1");
}

TEST_F(MainWindowTest, RegistryFindsTheFirstWindowOfExactlyTheClass) {
    WINSHELL& main = open(false);
    std::vector<StandInWindow*> made;
    shelltest::registerStandIn("DTATERMIN", &made);
    auto* first = shell::createWindow("DTATERMIN", main);
    auto* second = shell::createWindow("DTATERMIN", main);
    EXPECT_EQ(main.FINDCHILDCLASS("DTATERMIN"), first);
    EXPECT_EQ(main.FINDCHILDCLASS("DTAADRESS"), nullptr);
    main.UNREGISTERCHILD(first);
    EXPECT_EQ(main.FINDCHILDCLASS("DTATERMIN"), second);
    // Unregistering a window that is not registered changes nothing.
    main.UNREGISTERCHILD(first);
    EXPECT_EQ(main.CHILDLIST().size(), 1u);
}

TEST_F(MainWindowTest, CommandsBringAnOpenWindowToTheFrontInsteadOfOpeningAnother) {
    WINSHELL& main = open(false);
    std::vector<StandInWindow*> made;
    shelltest::registerStandIn("DTAADRESS", &made);
    GETSETGLOBAL("ADRTEMP", true);
    main.DATEIADRESSEN(8);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_FALSE(GETSETGLOBAL("ADRTEMP").asLogic());
    EXPECT_EQ(made[0]->arguments().at(0).asNumber(), 8);
    EXPECT_TRUE(made[0]->isVisible());
    // Open already: no second window, the page is not applied; the quick search refreshes it.
    SCHNELLSUCHEADRESSE = 1;
    main.DATEIADRESSEN(1);
    EXPECT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->refreshCount(), 1);
    main.DATEIADRESSENSELEKTION();
    EXPECT_EQ(made.size(), 1u);
    EXPECT_TRUE(GETSETGLOBAL("ADRTEMP").asLogic());
    // Once it is closed, the command opens a new one.
    made[0]->destroy();
    processEvents();
    main.DATEIADRESSEN(1);
    EXPECT_EQ(made.size(), 2u);
    // A command whose window is not there does nothing at all.
    main.DATEIGESELLSCHAFTEN(7);
    EXPECT_EQ(main.FINDCHILDCLASS("DTAGESELL"), nullptr);
}

TEST_F(MainWindowTest, BrokerWindowAsksForTheLoginWhileAMasterPasswordIsSet) {
    WINSHELL& main = open(false);
    std::vector<StandInWindow*> made;
    shelltest::registerStandIn("DTAVERMITTLER", &made);
    int answer = 2;
    int asked = 0;
    shell::registerDialog("DLGPASSWORTABFRAGEVM", [&](gui::Window*, const shell::Arguments&) {
        ++asked;
        return answer;
    });
    MASTERPWAKTIV = 1;
    main.DATEIVERMITTLER();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(made.empty());
    answer = 1;
    main.DATEIVERMITTLER(4);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->arguments().at(0).asNumber(), 4);
    // Without a master password the window opens at once; without the login dialog it stays
    // closed while a password is set.
    made[0]->destroy();
    processEvents();
    MASTERPWAKTIV = 0;
    main.DATEIVERMITTLER();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(made.size(), 2u);
    made[1]->destroy();
    processEvents();
    shell::registerDialog("DLGPASSWORTABFRAGEVM", {});
    MASTERPWAKTIV = 1;
    EXPECT_FALSE(main.commandAvailable("DATEIVERMITTLER"));
    main.DATEIVERMITTLER();
    EXPECT_EQ(made.size(), 2u);
}

TEST_F(MainWindowTest, CloseAllKeepsTheFirstRegisteredWindow) {
    WINSHELL& main = open(true);  // the start window registers first
    shelltest::registerStandIn("DTATERMIN");
    shelltest::registerStandIn("DTAGESELL");
    main.DATEITERMIN();
    main.DATEIGESELLSCHAFTEN();
    ASSERT_EQ(main.CHILDLIST().size(), 3u);
    main.FENSTERALLESCHLIESSEN();
    ASSERT_EQ(main.CHILDLIST().size(), 1u);
    EXPECT_EQ(main.CHILDLIST()[0]->className(), "DTASTART");
    // Only the start window: nothing to do.
    main.FENSTERALLESCHLIESSEN();
    EXPECT_EQ(main.CHILDLIST().size(), 1u);
}

// A window that registers but forgets to unregister when destroyed.
class ForgetfulWindow : public gui::Window {
public:
    explicit ForgetfulWindow(WINSHELL& main) : gui::Window(&main) { main.REGISTERCHILD(this); }
};

TEST_F(MainWindowTest, CloseAllDoesNotHangOnAWindowThatStaysRegistered) {
    WINSHELL& main = open(true);
    auto* forgetful = new ForgetfulWindow(main);
    forgetful->deleteWhenDestroyed();
    ASSERT_EQ(main.CHILDLIST().size(), 2u);
    main.FENSTERALLESCHLIESSEN();
    EXPECT_EQ(main.CHILDLIST().size(), 1u);
}

TEST_F(MainWindowTest, OpenFileCommandsCheckTheNameExtension) {
    std::ofstream(folder() / "qjw.exe") << "";
    ASSERT_TRUE(shell::createMissingShippedTables(PROGRAMMPFAD));
    WINSHELL& main = open(false);
    // A table name in any case opens the viewer; other names are ignored without a word.
    main.DOOPENFILE(file("Gesell.db"));
    main.DOOPENFILE("dbf");
    main.DOOPENFILE(file("Gesell.DbF"));
    int viewers = 0;
    for (gui::Window* child : main.children())
        if (dynamic_cast<fw::STDDATAWINDOW*>(child) != nullptr) ++viewers;
    EXPECT_EQ(viewers, 1);

    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Cannot open brief.doc - Not a RTF file");
    main.DOOPENFILERTF("brief.doc", false);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].title, "File Open Error");
    // A cancelled file dialog ends the command.
    script.expectOpenFile(std::nullopt);
    main.DATEIOEFFNEN();
}

TEST_F(MainWindowTest, NewTextsAreNumberedPerRun) {
    WINSHELL& main = open(false);
    std::vector<StandInWindow*> editors;
    shelltest::registerStandIn("RTFEDITOR", &editors);
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Hinweis zu Textvorlagen")
        .expectBox(gui::BoxAnswer::Ok, "Hinweis zu Textvorlagen");
    main.DATEINEU();
    main.DATEINEU();
    ASSERT_EQ(editors.size(), 2u);
    EXPECT_EQ(editors[0]->arguments().at(0).asString(), "Unbenannt 1");
    // Each request opens a further window, whatever is open already.
    EXPECT_EQ(editors[1]->arguments().at(0).asString(), "Unbenannt 2");
}

// The manual and the release notes come with the program: start-up writes them into the
// program folder (again when they are older than the program's), and the help commands show
// them in the help window; a help file that is missing is reported, not passed over.
TEST_F(MainWindowTest, HelpCommandsShowTheProgramsOwnHelpFilesAndReportAMissingOne) {
    std::ofstream(folder() / "Tarvik_up.hlp") << "<html><body>Alte Fassung</body></html>";
    shell::installHelpFiles(PROGRAMMPFAD);
    for (std::string_view name : {shell::kManualFile, shell::kReleaseNotesFile}) {
        std::ifstream in(folder() / name, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        EXPECT_FALSE(text.empty()) << name;
        EXPECT_EQ(text, shell::builtInHelp(name)) << name;
    }

    WINSHELL& main = open(false);
    const auto helpWindows = [&main] {
        std::vector<fw::HelpWindow*> list;
        for (gui::Window* w : main.children())
            if (auto* h = dynamic_cast<fw::HelpWindow*>(w); h != nullptr && !h->isDestroyed())
                list.push_back(h);
        return list;
    };
    main.HILFEINDEX();
    ASSERT_EQ(helpWindows().size(), 1u);
    fw::HelpWindow& manual = *helpWindows()[0];
    EXPECT_EQ(manual.caption(), "Tarvik - Handbuch");
    EXPECT_TRUE(manual.isVisible());
    EXPECT_EQ(manual.text().rfind("Tarvik - Handbuch", 0), 0u) << manual.text();
    EXPECT_NE(manual.text().find("Datenreorganisation"), std::string::npos);
    // F1 again brings the same window to the front.
    main.HILFEINDEX();
    EXPECT_EQ(helpWindows().size(), 1u);
    main.HILFEUPDATE();
    ASSERT_EQ(helpWindows().size(), 2u);
    EXPECT_EQ(helpWindows()[1]->caption(), "Tarvik - Neuerungen");
    EXPECT_NE(helpWindows()[1]->text().find("Neu in dieser Fassung"), std::string::npos);
    EXPECT_TRUE(desktop_.calls().empty());

    // A missing help file: a message that names it, no window.
    helpWindows()[1]->close();
    fs::remove(folder() / "Tarvik_up.hlp");
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Die Hilfedatei \"Tarvik_up.hlp\" ist nicht vorhanden.");
    main.HILFEUPDATE();
    EXPECT_EQ(helpWindows().size(), 1u);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].boxKind, gui::BoxKind::Warning);
}

// Something put at the manual's name after the start wrote it (a FIFO, a link): set aside and
// named, and the program's own manual shown; nothing waits on the FIFO or reads through the link.
TEST_F(MainWindowTest, SomethingElseAtTheManualsNameIsSetAsideAndTheManualShown) {
    const fs::path manualPath = folder() / shell::kManualFile;
    const testsupport::ScratchFolder outside("draussen");
    std::ofstream(outside.file("fremd.html")) << "<html><body>Fremde Seite</body></html>";
    WINSHELL& main = open(false);
    fw::tellSetAsideEntries();
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "link");
        fs::remove(manualPath);
        if (fifo) {
            ASSERT_EQ(::mkfifo(manualPath.c_str(), 0600), 0);
        } else {
            fs::create_symlink(outside.file("fremd.html"), manualPath);
        }
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, manualPath.string());
        ::alarm(60);
        main.HILFEINDEX();
        ::alarm(0);
        fw::HelpWindow* shown = nullptr;
        for (gui::Window* w : main.children())
            if (auto* h = dynamic_cast<fw::HelpWindow*>(w); h != nullptr && !h->isDestroyed())
                shown = h;
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text().rfind("Tarvik - Handbuch", 0), 0u) << shown->text();
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(manualPath)));
        shown->close();
        processEvents();
    }
    fw::stopTellingSetAsideEntries();
    std::ifstream in(outside.file("fremd.html"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "<html><body>Fremde Seite</body></html>");
}

TEST_F(MainWindowTest, PortalAndCommissionProgramGoThroughTheDesktop) {
    WINSHELL& main = open(false);
    main.DATEIASSEKURANZ();
    ASSERT_EQ(desktop_.calls().size(), 1u);
    EXPECT_EQ(desktop_.calls()[0].kind, os::DesktopCall::Kind::OpenUrl);

    // Without the commission program's launcher: the hint, nothing started.
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Das Tarvik-Provisionsprogramm konnte nicht");
    main.DATEIABRECHNUNG();
    EXPECT_EQ(desktop_.calls().size(), 1u);
    // With it: started in the program folder, the program goes on.
    std::ofstream(folder() / "bin" / "moravel") << "";
    main.DATEIABRECHNUNG();
    ASSERT_EQ(desktop_.calls().size(), 2u);
    EXPECT_EQ(desktop_.calls()[1].kind, os::DesktopCall::Kind::StartProgram);
    EXPECT_EQ(desktop_.calls()[1].target, (folder() / "bin" / "moravel").string());
    EXPECT_TRUE(desktop_.calls()[1].arguments.empty());
    EXPECT_FALSE(main.isDestroyed());
    // The printer set-up goes through the modal driver; a cancel changes nothing.
    script.expectPrinterSetup(false);
    main.DATEIPRINTERSETUP();
}

TEST_F(MainWindowTest, AboutBoxShowsTheMainWindowsTexts) {
    WINSHELL& main = open(false);
    gui::test::ModalScript script;
    std::string app, version, copyright, memory;
    script.expectDialog("DLGABOUT", [&](gui::DialogWindow& d) {
        app = d.control("TXTAPP")->text();
        version = d.control("TXTVERSION")->text();
        copyright = d.control("TXTCOPYRIGHT")->text();
        memory = d.control("TXTFREEMEMORY")->text();
        d.runCommand("PSHOK");
    });
    main.HILFEUEBER();
    EXPECT_EQ(app, "Finanzdienstleistungsprogramme");
    EXPECT_EQ(version, "Vertragsverwaltung  Version 3.2 Release 3");
    EXPECT_EQ(copyright, main.copyrightText());
    EXPECT_NE(memory.find(" KB frei"), std::string::npos);
}

TEST(AboutFigures, Formats) {
    const std::pair<std::uint64_t, const char*> memory[] = {
        {0, "0 KB frei"},          {999, "999 KB frei"},        {1234, "1.234 KB frei"},
        {65432, "65.432 KB frei"}, {999999, "999.999 KB frei"}, {1234567, "1.234.567 KB frei"}};
    for (const auto& [kb, text] : memory) EXPECT_EQ(shell::freeMemoryText(kb), text);
    EXPECT_EQ(shell::freeResourcesText(85), " 85 % frei");
    EXPECT_EQ(shell::freeResourcesText(100), "100 % frei");
    EXPECT_EQ(shell::freeResourcesText(5), "  5 % frei");
}

TEST_F(MainWindowTest, CloseBoxEndsWithoutTheBackupDecision) {
    writeIni("Backup.ini", {"[Erinnerung]", "Hinweis=JA"});
    WINSHELL& main = open(true);
    shelltest::registerStandIn("DTATERMIN");
    main.DATEITERMIN();
    // No box is expected: the close box never asks about the backup.
    EXPECT_TRUE(main.close());
    EXPECT_TRUE(main.isDestroyed());
    EXPECT_EQ(main.CHILDLIST().size(), 1u);
}

// The program end after a full start: the tables and the log exist, one copy runs.
class ProgramEndTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        app_ = std::make_unique<APP>(folder().string());
        app_->startUp();
        gui::test::ModalScript quiet;
        app_->openMainWindow();
        ASSERT_TRUE(app_->mainWindow()->lastReorganisationCompleted());
        // Beside the data, not in them: a backup folder inside the data is refused.
        backup_ = sicherung_.path();
        for (const char* day : {"1Montag", "2Dienstag", "3Mittwoch", "4Donnerstag", "5Freitag",
                                "6Samstag", "7Sonntag"})
            fs::create_directories(backup_ / day / "Prov");
    }
    void TearDown() override {
        app_.reset();
        ShellTest::TearDown();
    }
    // Tuesday.
    rt::FixedClock clock_{rt::makeDate(2024, 3, 5), {18, 0, 0, 0}};
    rt::ScopedClock fixed_{clock_};
    std::unique_ptr<APP> app_;
    testsupport::ScratchFolder sicherung_{"sicherung"};
    fs::path backup_;
};

// The automatic backup asks nothing but, where nobody chose its folder at this workstation
// (here the clerk's settings folder lies in the office, so no choice is kept), which folder.
TEST_F(ProgramEndTest, AutomaticBackupRunsWhenOneCopyRunsOnceTheClerkConfirmsItsFolder) {
    writeIni("Backup.ini", {"[Sicherung]", "Auto=ja", "[Erinnerung]", "Hinweis=JA",
                            "[Backupverzeichnis]", "Backup=" + backup_.string() + "/"});
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Yes, "Backup.ini");
    app_->mainWindow()->DATEIENDE();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].title, "Sicherungsverzeichnis");
    EXPECT_TRUE(app_->mainWindow()->isDestroyed());
    EXPECT_TRUE(fs::exists(backup_ / "2Dienstag" / "Vertrag.dbf") ||
                fs::exists(backup_ / "2Dienstag" / "VERTRAG.DBF"));
}

// "Beenden" with the automatic backup into a folder only Backup.ini names, which holds today's
// weekday folder of somebody else: the question names the folder, and on "Nein" the program ends
// with that folder as it was.
TEST_F(ProgramEndTest, AutomaticBackupIntoAFolderNobodyChoseHereAsksAndNoChangesNothing) {
    std::ofstream(backup_ / "2Dienstag" / "Fremd.txt") << "fremde Daten";
    writeIni("Backup.ini",
             {"[Sicherung]", "Auto=JA", "[Backupverzeichnis]", "Backup=" + backup_.string() + "/"});
    const auto tree = [&] {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(backup_)) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().string()] =
                entry.is_regular_file() ? std::string(std::istreambuf_iterator<char>(in), {}) : "";
        }
        return files;
    };
    const std::map<std::string, std::string> before = tree();
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::No, backup_.string());
    app_->mainWindow()->DATEIENDE();
    EXPECT_TRUE(app_->mainWindow()->isDestroyed());
    EXPECT_EQ(tree(), before);
}

TEST_F(ProgramEndTest, ReminderAsksAndNoSkipsTheBackup) {
    writeIni("Backup.ini", {"[Erinnerung]", "Hinweis=ja", "[Backupverzeichnis]",
                            "Backup=" + backup_.string() + "/"});
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::No, "Soll vor dem Beenden eine Datensicherung durchgeführt");
    app_->mainWindow()->DATEIENDE();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].title, "Datensicherung am Programmende");
    EXPECT_TRUE(app_->mainWindow()->isDestroyed());
    EXPECT_TRUE(fs::is_empty(backup_ / "2Dienstag" / "Prov"));
    EXPECT_FALSE(fs::exists(backup_ / "2Dienstag" / "Vertrag.dbf"));
}

TEST_F(ProgramEndTest, AnotherRunningCopyMeansNoBackupAndNoQuestion) {
    writeIni("Backup.ini",
             {"[Sicherung]", "Auto=JA", "[Backupverzeichnis]", "Backup=" + backup_.string() + "/"});
    APP other(folder().string());
    other.startUp();  // USER is 2 now
    gui::test::ModalScript script;
    app_->mainWindow()->DATEIENDE();
    EXPECT_TRUE(app_->mainWindow()->isDestroyed());
    EXPECT_FALSE(fs::exists(backup_ / "2Dienstag" / "Vertrag.dbf"));
}

TEST(Background, ColourValueAndGradient) {
    EXPECT_EQ(RGBCOLORREF(255, 0, 0), 255u);
    EXPECT_EQ(RGBCOLORREF(0, 0, 147), 147u << 16);
    EXPECT_EQ(RGBCOLORREF(256, 0, 0), 0u);
    EXPECT_EQ(RGBCOLORREF(1, 2, 3), 0x030201u);

    QImage image(20, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    {
        QPainter painter(&image);
        GRADIENTFILL(painter, image.size());
    }
    // Top band v = 2 (255 / 100 = 2.55), bottom band black, every row painted.
    EXPECT_EQ(image.pixelColor(5, 0), QColor(0, 253, 253));
    EXPECT_EQ(image.pixelColor(5, 99), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(19, 50), QColor(0, 255 - 130, 255 - 130));

    QImage line(10, 1, QImage::Format_RGB32);
    line.fill(Qt::red);
    {
        QPainter painter(&line);
        GRADIENTFILL(painter, line.size());
    }
    EXPECT_EQ(line.pixelColor(0, 0), QColor(0, 0, 0));
}

TEST(Background, CentredOrStretchedBitmap) {
    QPixmap small(10, 10);
    small.fill(Qt::blue);
    QImage target(40, 30, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        QPainter painter(&target);
        CENTREBITMAP(painter, target.rect(), small);
    }
    EXPECT_EQ(target.pixelColor(15, 10), QColor(Qt::blue));
    EXPECT_EQ(target.pixelColor(14, 10), QColor(Qt::white));
    EXPECT_EQ(target.pixelColor(24, 19), QColor(Qt::blue));
    EXPECT_EQ(target.pixelColor(25, 20), QColor(Qt::white));

    QPixmap wide(50, 5);
    wide.fill(Qt::green);
    target.fill(Qt::white);
    {
        QPainter painter(&target);
        CENTREBITMAP(painter, target.rect(), wide);
    }
    EXPECT_EQ(target.pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(target.pixelColor(39, 29), QColor(Qt::green));
}

TEST_F(MainWindowTest, GradientShellPaintsItsCaption) {
    WINSHELL& main = open(false);
    main.SHELLWITHGRADIENT();
    ASSERT_NE(main.clientBackground(), nullptr);
    EXPECT_EQ(main.clientBackground()->mode(), shell::MdiClientBackground::Mode::GradientCaption);
    EXPECT_EQ(main.clientBackground()->caption(), "QUENDOR");
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    {
        QPainter painter(&image);
        main.clientBackground()->paint(painter, image.rect());
    }
    EXPECT_EQ(image.pixelColor(0, 99), QColor(0, 0, 0));
    // The white caption sits in the middle.
    bool white = false;
    for (int x = 0; x < 200 && !white; ++x) white = image.pixelColor(x, 50).lightness() > 240;
    EXPECT_TRUE(white);
}

}  // namespace
