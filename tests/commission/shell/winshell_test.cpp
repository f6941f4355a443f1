// The commission program's main window: first start, find-or-create of the windows of other
// parts, rights refusal, the exclusive test, login and logoff, colours, reorganisation, files.

#include "commission/shell/winshell.h"

#include <QApplication>
#include <QMdiArea>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "commission/shell/dtastart.h"
#include "commission/shell/loginrights.h"
#include "commission/shell/shellmenus.h"
#include "commission/shell/shellrights.h"
#include "commission/shell/shellvariables.h"
#include "commission/shell/tablescreators.h"
#include "commission/shell/tablesscrambler.h"
#include "framework/brush.h"
#include "framework/commission/dtawindow.h"
#include "framework/globalstore.h"
#include "framework/inifile.h"
#include "framework/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/menu.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/statusbar.h"
#include "platform/runtime/strings.h"
#include "shelltest.h"

namespace {

namespace fs = std::filesystem;
using shelltest::CommissionShellTest;

// Runs a real main window over small table files, while windows, dialogs and routines of other
// parts are replaced by substitutes registered under their names. A test lays out its tables and
// registrations first and then calls open(), because showing the window already carries out the
// first start and the login. It then issues commands, by method or by runCommand, and reads the
// outcome from the child windows, the globals, the message boxes and the table fields. Boxes and
// dialogs are modal, so their answers have to be queued or registered before the command that
// raises them.
class MainWindowTest : public CommissionShellTest {
protected:
    // The window is destroyed before the base class tears down, so that nothing the window does
    // while it goes can run against a fixture that is already gone.
    void TearDown() override {
        main_.reset();
        CommissionShellTest::TearDown();
    }
    // The reference stays valid until main_ is reset or open() is called again. A second call
    // constructs the new window before the old one is released, so a test that needs a true
    // restart resets main_ first.
    prov::WINSHELL& open(bool show = true) {
        main_ = std::make_unique<prov::WINSHELL>();
        if (show) main_->SHOW(1);
        return *main_;
    }
    // A user table of its creator whose administrator has the password.
    void adminWithPassword(const std::string& data, std::string_view password) {
        // The program's own creator builds the user table, so its structure is the one the login
        // expects. The administrator has to be record 1, since the password below is written by
        // record number.
        prov::SYSTEMUSERDBF(data, "Voll");
        dbf::DbServer users;
        ASSERT_TRUE(users.open(dataPath("ProvUser.dbf"), true));
        users.goTo(1);
        // The field holds the scrambled form of the password. Text put there directly would not
        // match what the login compares, hence the scrambling helper.
        prov::scrambledFieldPut(users, "UserPW", password);
        users.close();
    }
    // Writes the one-digit START flag that decides about the first start: with 0 the main window
    // still has to set up the installation, with 1 it has been done.
    void makeSteuP(int start) {
        shelltest::makeTable(programPath("SteuP.dbf"), {{"START", start}}, {{"START", 'N', 1, 0}});
    }
    // Owns the window; empty until open() has been called.
    std::unique_ptr<prov::WINSHELL> main_;
};

// Covers two starts in a row over the same flag table: the first finds START 0, runs the creation
// and sets the flag to 1, the second reads that 1.
TEST_F(MainWindowTest, FirstStartCreatesTablesOnceAndAsksForTheAdministrator) {
    // The routine has to be registered before the window is shown, since the first start looks for
    // it then. Its runs are counted in routineRuns_ under the same name.
    registerCountingRoutines({"DATEIEN:ANLEGEN"});
    makeSteuP(0);
    {
        gui::test::ModalScript script;
        // The box appears inside open(), which returns once it has been answered, so the answer is
        // queued beforehand.
        script.expectBox(gui::BoxAnswer::Ok, "Usernamen  Admin  an");
        prov::WINSHELL& main = open();
        EXPECT_TRUE(main.firstStartCompleted());
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].title, "Erste Anmeldung");
        EXPECT_EQ(script.shown()[0].text,
                  "Beim ersten Start melden Sie sich bitte mit dem\r\n"
                  "Usernamen  Admin  an. Es wird kein Passwort benötigt.");
    }
    EXPECT_EQ(routineRuns_["DATEIEN:ANLEGEN"], 1);
    EXPECT_EQ(shelltest::fieldOf(programPath("SteuP.dbf"), "START").asNumber(), 1);
    // The next start finds START 1: no creation, no box.
    main_.reset();
    // No answers are queued, as this start is expected to ask nothing.
    gui::test::ModalScript quiet;
    open();
    // The count is still the 1 of the first start, which shows that the second one did not create
    // the tables again.
    EXPECT_EQ(routineRuns_["DATEIEN:ANLEGEN"], 1);
}

TEST_F(MainWindowTest, FirstStartWithoutTheTableCreationKeepsTheFlag) {
    // The creation is not there: the installation is not marked as set up, and no box claims
    // that it is.
    makeSteuP(0);
    // No creation routine is registered in this test. START must stay 0, because a 1 would make
    // the next start skip the creation and leave the program without its tables.
    gui::test::ModalScript quiet;
    open();
    EXPECT_FALSE(main_->firstStartCompleted());
    EXPECT_EQ(shelltest::fieldOf(programPath("SteuP.dbf"), "START").asNumber(), 0);
}

// Showing the window fills the globals that other windows read, so they have to be complete before
// a child window opens.
TEST_F(MainWindowTest, ShowStoresColoursAndLineGroupsAndOpensTheStartPage) {
    prov::WINSHELL& main = open();
    EXPECT_EQ(shell::colorOf(GETGLOBAL("COLORFGHEADLINE"), {}), (gui::Color{0, 0, 147}));
    EXPECT_EQ(shell::colorOf(GETGLOBAL("COLORFGSORTIERUNG"), {}), (gui::Color{255, 0, 0}));
    // The footer background is stored as a brush object, not as a plain colour. The next check
    // shows that colorOf reads the colour out of a brush as well.
    EXPECT_EQ(GETGLOBAL("COLORBGFOOTER").asObject()->className(), "BRUSH");
    EXPECT_EQ(shell::colorOf(GETGLOBAL("COLORBGFOOTER"), {}), (gui::Color{222, 222, 222}));
    EXPECT_EQ(shell::colorOf(GETGLOBAL("COLORFGFOOTER"), {}), (gui::Color{0, 0, 147}));
    EXPECT_EQ(shell::colorOf(GETGLOBAL("COLORBGKONTRASTHEADER"), {}), (gui::Color{240, 144, 80}));
    EXPECT_EQ(shell::colorOf(GETGLOBAL("COLORBGKONTRASTLINE"), {}), (gui::Color{248, 184, 128}));
    const rt::Value groups = GETGLOBAL("BUCHUNGSSPARTEN");
    // Stops here if the global is not an array, because the loop below dereferences it.
    ASSERT_TRUE(groups.isArray());
    std::vector<std::string> texts;
    for (const rt::Value& v : *groups.asArray()) texts.push_back(v.asString());
    // The whole list is compared, so the order counts too: the two general entries come before the
    // line groups.
    EXPECT_EQ(texts, (std::vector<std::string>{"<alle>", "ohne Spartentrennung", "KV", "LV", "Sach",
                                               "Invest", "Bauspar"}));
    ASSERT_NE(main.FINDCHILDCLASS("DTASTART"), nullptr);
    // The start page is already open from the showing, so this call has to find it again; a second
    // page would make the count 2.
    main.SYSTEMSTART();
    EXPECT_EQ(main.COUNTCHILD("DTASTART"), 1);
    EXPECT_EQ(main.APPLICATION(), "Applikation: Quessa");
    EXPECT_EQ(main.VERSION(), "Version:     1.0 Rel.1");
}

TEST_F(MainWindowTest, WindowCommandsFindOrCreateAndAreDisabledWithoutTheirWindow) {
    prov::WINSHELL& main = open();
    gui::Menu* menu = main.menu();
    // The short menu until login.
    EXPECT_TRUE(menu->hasItem(prov::menshell::SYSTEMANMELDEN));
    // Availability follows the registrations at the moment of asking: the same question gives true
    // further down, once the window class is registered, without reopening the main window.
    EXPECT_FALSE(main.commandAvailable("STAMMKONTO"));
    main.STAMMKONTO();  // nothing registered: nothing happens
    EXPECT_EQ(main.COUNTCHILD("DTASTAMMKONTO"), 0);

    std::vector<gui::Window*> made;
    // Each window created through this registration is added to the vector, so its size counts
    // creations, not calls of the command.
    shelltest::registerStandInWindow("DTASTAMMKONTO", &made);
    EXPECT_TRUE(main.commandAvailable("STAMMKONTO"));
    main.STAMMKONTO();
    main.STAMMKONTO();
    // Two calls, one creation: the second call found the open window. The check has to stop the
    // test on failure, because made[0] is used next.
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(main.FINDCHILDCLASS("DTASTAMMKONTO"), made[0]);
    EXPECT_TRUE(made[0]->isVisible());
    // Closed, it is made anew.
    ASSERT_TRUE(made[0]->close());
    // The closed window is no longer among the children, so the search finds none and the command
    // creates a second one, this time by way of the command name.
    main.runCommand("STAMMKONTO");
    EXPECT_EQ(made.size(), 2u);
}

TEST_F(MainWindowTest, AWindowIsListedOnceAndLeavesWhenItCloses) {
    prov::WINSHELL& main = open();
    // The constructor already enters the window with its owner, which makes the explicit
    // registration below the second one.
    auto* window = new fwc::DTAWINDOW(&main);
    // The window frees itself once it is destroyed, so the test does not delete it and must not
    // use the pointer after close().
    window->deleteWhenDestroyed();
    main.REGISTERCHILD(window);  // its class registers it a second time
    EXPECT_EQ(main.COUNTCHILD("DTAWINDOW"), 1);
    window->show();
    ASSERT_TRUE(window->close());
    EXPECT_EQ(main.COUNTCHILD("DTAWINDOW"), 0);
}

// The voucher is handed over at creation only. The second call finds the open window, so "Beleg 2"
// reaches no constructor and the argument list keeps its single entry.
TEST_F(MainWindowTest, AllocationKeepsTheVoucherItWasOpenedWith) {
    std::vector<gui::Window*> made;
    std::vector<std::vector<rt::Value>> arguments;
    shelltest::registerStandInWindow("DTAPROVGESELLZUORDNEN", &made, &arguments);
    prov::WINSHELL& main = open();
    main.ABRECHNUNGGESELLZUORDNEN(rt::Value("Beleg 1"));
    main.ABRECHNUNGGESELLZUORDNEN(rt::Value("Beleg 2"));
    ASSERT_EQ(arguments.size(), 1u);
    EXPECT_EQ(arguments[0].at(0).asString(), "Beleg 1");
}

TEST_F(MainWindowTest, MissingRightIsRefusedWithTheAreaText) {
    std::vector<gui::Window*> made;
    shelltest::registerStandInWindow("DTAPROVGESELLAUS", &made);
    std::vector<std::string> refused;
    std::vector<std::string> asked;
    // The first function answers whether a right is held, the second reports a refusal. Here one
    // area is denied and the others are granted, so a refusal can come from that area alone.
    prov::setRightsCheck(
        [&](std::string_view area, std::string_view kind) {
            asked.push_back(std::string(area) + "/" + std::string(kind));
            return area != "PROVGESELLAUS";
        },
        [&](gui::Window*, std::string_view action) { refused.emplace_back(action); });
    prov::WINSHELL& main = open();
    main.ABRECHNUNGGESELLAUS();
    EXPECT_TRUE(made.empty());
    // The refusal carries the readable name of the area, not the key that was asked for.
    EXPECT_EQ(refused, std::vector<std::string>{"Gesellschaft [Auswertung]"});
    // Only the last question is compared, since other rights may have been asked for before the
    // command ran.
    EXPECT_EQ(asked.back(), "PROVGESELLAUS/FR");
}

// The command needs the broker table to itself. Another open handle is enough to stop it, even
// though that handle locks no record.
TEST_F(MainWindowTest, TableHeldElsewhereStopsTheBrokerAgreements) {
    std::vector<gui::Window*> made;
    shelltest::registerStandInWindow("DTASTAMMVERMITTLER", &made);
    shelltest::makeTable(dataPath("ProvSV.dbf"), {{"VERMITTLER", "0815"}},
                         {{"VERMITTLER", 'C', 15, 0}});
    prov::WINSHELL& main = open();
    {
        // The inner block limits the life of this handle: at its end the table is free again, and
        // the same command then opens the window.
        dbf::DbServer holder;
        ASSERT_TRUE(holder.open(dataPath("ProvSV.dbf"), true));
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Vermittlerstammdaten");
        main.STAMMVERMITTLER();
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].title, "Hinweis");
        EXPECT_EQ(script.shown()[0].text,
                  "Die Vermittlerstammdaten wurden durch einen anderen Benutzer\r\n"
                  "gesperrt und können daher nicht bearbeitet werden!");
        // The test for the table comes before the creation, so a refused command leaves no
        // half-opened window behind.
        EXPECT_TRUE(made.empty());
    }
    main.STAMMVERMITTLER();
    EXPECT_EQ(made.size(), 1u);
}

TEST_F(MainWindowTest, MissingSchemeTableIsCreatedBeforeTheTest) {
    shelltest::registerStandInWindow("DTAPROVSCHEMA");
    // Creates the table under the name the command looks for. Without it there would be no file to
    // test for exclusive use, so the creation has to run first.
    fw::registerRoutine("TABPROVSCHEMA", [this](gui::Window&) {
        shelltest::makeTable(dataPath("TabSchem.dbf"), {}, {{"GESELL", 'C', 15, 0}});
    });
    prov::WINSHELL& main = open();
    main.STAMMAGENTURPROVISIONSSCHEMA();
    EXPECT_TRUE(fs::exists(dataPath("TabSchem.dbf")));
    EXPECT_NE(main.FINDCHILDCLASS("DTAPROVSCHEMA"), nullptr);
}

TEST_F(MainWindowTest, LoginSwitchesToTheFullMenuAndClosingLogsOff) {
    const std::string data = dataPath("");
    adminWithPassword(data, "Start-1");
    // The dialog function holds this variable by reference, so the one registration can first
    // decline with 2 and later log in with 1.
    int answer = 2;
    fw::registerDialog("DLGPASSWORT", [&answer, data](gui::Window*, const fw::Arguments&) {
        // The dialog itself performs the login; the returned 1 tells the main window to take it
        // over.
        if (answer == 1) prov::ANMELDEN(data, "Admin", "Start-1");
        return answer;
    });
    prov::setRightsCheck(
        [](std::string_view area, std::string_view) { return area == "PROVGESELLPA"; }, {});
    prov::WINSHELL& main = open();
    // Login refused: short menu, empty status.
    EXPECT_FALSE(main.loggedIn());
    EXPECT_EQ(main.statusBar()->itemText("USER"), "");
    answer = 1;
    main.runCommand("SYSTEMANMELDEN");
    ASSERT_TRUE(main.loggedIn());
    // The status bar shows the name in capitals although it was entered as "Admin".
    EXPECT_EQ(main.statusBar()->itemText("USER"), "User: ADMIN");
    EXPECT_TRUE(shelltest::fieldOf(dataPath("ProvUser.dbf"), "ANGEMELDET").asLogic());
    // The menu is fetched after the login because the main window has exchanged the short menu for
    // another object; a pointer taken earlier would refer to the old one.
    gui::Menu* menu = main.menu();
    ASSERT_NE(dynamic_cast<prov::MENDATA*>(menu), nullptr);
    EXPECT_FALSE(menu->isItemEnabled(prov::mendata::SYSTEMANMELDEN));
    // Compares the item with the command's own answer instead of a fixed value, so menu and
    // command cannot drift apart whichever way the answer falls.
    EXPECT_TRUE(menu->isItemEnabled(prov::mendata::SYSTEMREORGANISATION) ==
                main.commandAvailable("SYSTEMREORGANISATION"));

    // Closing also logs off, which clears the flag the login had set in the user table.
    main.close();
    EXPECT_FALSE(shelltest::fieldOf(dataPath("ProvUser.dbf"), "ANGEMELDET").asLogic());
}

// "Fenster › Untereinander" stacks the open windows: each data window the full width of the
// main window's window area and a third of its height, one below the other, the window in front
// at the top; the start page, which keeps its size, stays inside the area.
TEST_F(MainWindowTest, UntereinanderStacksTheWindowsInFullWidth) {
    const std::string data = dataPath("");
    adminWithPassword(data, "Start-1");
    fw::registerDialog("DLGPASSWORT", [data](gui::Window*, const fw::Arguments&) {
        prov::ANMELDEN(data, "Admin", "Start-1");
        return 1;
    });
    prov::WINSHELL& main = open();
    main.setSize({1000, 760});
    main.runCommand("SYSTEMANMELDEN");
    // The arranging command chosen below belongs to the full menu, which is there only after the
    // login.
    ASSERT_TRUE(main.loggedIn());
    for (int i = 0; i < 2; ++i) {
        auto* window = new fwc::DTAWINDOW(&main);
        window->deleteWhenDestroyed();
        // Far smaller than a third of the area in full width, so the sizes checked below can only
        // come from the arrangement.
        window->setSize({300, 200});
        window->show();
    }
    QApplication::processEvents();
    ASSERT_EQ(main.mdiChildren().size(), 3u);  // the start page and the two
    // Taken before the arrangement, since the window in front at that moment is the one that has
    // to end up at the top. It must be a data window, as the start page is not stretched.
    gui::Window* front = main.activeChild();
    ASSERT_NE(front, nullptr);
    ASSERT_NE(front, main.FINDCHILDCLASS("DTASTART"));

    ASSERT_TRUE(main.menu()->choose(prov::mendata::FENSTERUNTEREINANDER));
    QApplication::processEvents();
    const QRect space = main.mdiArea()->viewport()->rect();
    std::vector<int> tops;
    for (gui::Window* child : main.mdiChildren()) {
        const QRect frame = child->frameWidget()->geometry();
        SCOPED_TRACE(child->className());
        EXPECT_EQ(frame.left(), space.left());
        EXPECT_TRUE(space.contains(frame)) << frame.top() << " " << frame.height();
        // The start page has a fixed size, so it is checked for position alone and is not among
        // the tops collected here.
        if (child == main.FINDCHILDCLASS("DTASTART")) continue;
        EXPECT_EQ(frame.width(), space.width());
        // The start page counts as one of the three, hence a third each. The tolerance covers
        // integer division: a height of 700 gives 233, so 232 to 234 pass.
        EXPECT_NEAR(frame.height(), space.height() / 3, 1);
        tops.push_back(frame.top());
    }
    EXPECT_EQ(front->frameWidget()->geometry().top(), space.top());
    // The two data windows lie one below the other, without a gap.
    ASSERT_EQ(tops.size(), 2u);
    // One step between the tops means that the two are neighbours. With a height of 700 they
    // differ by about 233; with the start page between them it would be about 467 and the check
    // would fail.
    EXPECT_NEAR(std::abs(tops[0] - tops[1]), space.height() / 3, 1);
}

// After the logoff another workstation logs the same user in; a further logoff of this window
// (its close after SYSTEMABMELDEN) must not take that login away.
TEST_F(MainWindowTest, TheLogoffRunsOncePerLogin) {
    const std::string data = dataPath("");
    adminWithPassword(data, "Start-1");
    // Returns 1 only for a login that really took place, so loggedIn() below reflects the outcome
    // of ANMELDEN.
    fw::registerDialog("DLGPASSWORT", [data](gui::Window*, const fw::Arguments&) {
        return prov::ANMELDEN(data, "Admin", "Start-1").outcome == prov::LoginOutcome::LoggedIn ? 1
                                                                                                : 2;
    });
    prov::WINSHELL& main = open();
    ASSERT_TRUE(main.loggedIn());
    main.SYSTEMABMELDEN();
    EXPECT_FALSE(main.loggedIn());
    EXPECT_FALSE(shelltest::fieldOf(dataPath("ProvUser.dbf"), "ANGEMELDET").asLogic());
    {
        // Plays the other workstation by setting the flag directly in the table, past the main
        // window, which therefore still counts as logged off.
        dbf::DbServer other;
        ASSERT_TRUE(other.open(dataPath("ProvUser.dbf"), true));
        other.goTo(1);
        other.fieldPut("Angemeldet", rt::Value(true));
        other.close();
    }
    // Neither this call nor the close has a login of its own to end, so both must leave the flag
    // as they find it.
    main.SYSTEMABMELDEN();
    main.close();
    EXPECT_TRUE(shelltest::fieldOf(dataPath("ProvUser.dbf"), "ANGEMELDET").asLogic());
}

TEST_F(MainWindowTest, ClosingWithoutLoginLeavesTheUserTableAlone) {
    // The flag is set although this window never logs in: it stands for the login of someone else,
    // which the closing must not clear.
    shelltest::makeTable(dataPath("ProvUser.dbf"), {{"USERNAME", "Admin"}, {"ANGEMELDET", true}},
                         {{"USERNAME", 'C', 15, 0}, {"ANGEMELDET", 'L', 1, 0}});
    prov::WINSHELL& main = open();
    std::vector<gui::Window*> made;
    shelltest::registerStandInWindow("DTASTAMMGESELL", &made);
    main.STAMMGESELL();
    main.SYSTEMENDE();
    // The command destroys the window, but main_ still owns the object, so its state can still be
    // asked.
    EXPECT_TRUE(main.isDestroyed());
    EXPECT_TRUE(made[0]->isDestroyed());
    EXPECT_TRUE(shelltest::fieldOf(dataPath("ProvUser.dbf"), "ANGEMELDET").asLogic());
}

TEST_F(MainWindowTest, ColourCommandsWriteTheSettingsFile) {
    prov::WINSHELL& main = open();
    gui::test::ModalScript script;
    // The answers are used up in the order of the commands: 10, 20, 30 goes to the input colour,
    // black to the browser colour.
    script.expectColor(gui::Color{10, 20, 30}).expectColor(gui::Color{0, 0, 0});
    main.OPTIONENFARBEEINGABE();
    main.OPTIONENFARBEBROWSER();  // black: nothing written
    const fw::INIFILE ini(dataPath("Selvane.ini"));
    EXPECT_EQ(ini.GETSTRING("SleColor", "R"), "10");
    EXPECT_EQ(ini.GETSTRING("SleColor", "G"), "20");
    EXPECT_EQ(ini.GETSTRING("SleColor", "B"), "30");
    // An entry that was not written reads as an empty string, whereas a stored black would read as
    // "0".
    EXPECT_EQ(ini.GETSTRING("BBColor", "R"), "");
}

TEST_F(MainWindowTest, ReorganisationRunsInTheModeTheDialogChose) {
    registerCountingRoutines({"DATEIEN:ANLEGEN", "DATEIEN:ANLEGEN:INDEX"});
    std::string mode;
    int result = 1;
    // The dialog reports its choice by appending to the array passed as first argument, and its
    // result decides whether anything runs: 1 goes ahead, 2 cancels. Mode and result are held by
    // reference, so each call below can change them.
    fw::registerDialog("DLGREORGANISATION", [&](gui::Window*, const fw::Arguments& arguments) {
        if (!mode.empty()) arguments.at(0).asArray()->push_back(rt::Value(mode));
        return result;
    });
    prov::WINSHELL& main = open();
    mode = "Voll";
    main.SYSTEMREORGANISATION();
    mode = "Index";
    main.SYSTEMREORGANISATION();
    mode.clear();  // no mode given: the dialog's default, indexing
    main.SYSTEMREORGANISATION();
    result = 2;
    main.SYSTEMREORGANISATION();
    // Of the four calls, "Voll" creates once, "Index" and the empty mode index once each, and the
    // cancelled one runs nothing: 1 and 2.
    EXPECT_EQ(routineRuns_["DATEIEN:ANLEGEN"], 1);
    EXPECT_EQ(routineRuns_["DATEIEN:ANLEGEN:INDEX"], 2);
}

// An open window holds its tables: the reorganisation is refused, naming the window, until it
// is closed; the start page does not count.
TEST_F(MainWindowTest, ReorganisationIsRefusedWhileAWindowIsOpen) {
    int asked = 0;
    // Counts how often the question is reached and then cancels, so no reorganisation follows from
    // it.
    fw::registerDialog("DLGREORGANISATION", [&](gui::Window*, const fw::Arguments&) {
        ++asked;
        return 2;
    });
    fw::registerRoutine("DATEIEN:ANLEGEN", [](gui::Window&) {});
    std::vector<gui::Window*> made;
    shelltest::registerStandInWindow("DTASTAMMGESELL", &made);
    prov::WINSHELL& main = open();
    ASSERT_NE(main.FINDCHILDCLASS("DTASTART"), nullptr);
    main.STAMMGESELL();
    ASSERT_EQ(made.size(), 1u);
    // The box lists open windows by caption, so a known one is set to be looked for in the text.
    made[0]->setCaption("Gesellschaften");
    {
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Bitte schließen Sie alle Fenster des Programms");
        main.runCommand("SYSTEMREORGANISATION");
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].title, "Reorganisation");
        EXPECT_NE(script.shown()[0].text.find("- Gesellschaften"), std::string::npos);
    }
    // The refusal comes before the dialog, so the user is not asked for a mode that could not be
    // carried out.
    EXPECT_EQ(asked, 0);
    made[0]->close();
    main.runCommand("SYSTEMREORGANISATION");
    // The start page is still open here, yet the dialog is reached.
    EXPECT_EQ(asked, 1);
}

TEST_F(MainWindowTest, OnlyTableFilesOpenInADataWindow) {
    shelltest::makeTable(programPath("Probe.DbF"), {{"NAME", "x"}}, {{"NAME", 'C', 5, 0}});
    prov::WINSHELL& main = open();
    // The start page is already open, so the counts are compared with this number and not with
    // zero.
    const std::size_t before = main.mdiChildren().size();
    // Near misses of the ending: the letters without a dot, another ending, and one that is a
    // letter short. Each is passed over without opening a window.
    for (const char* name : {"dbf", "Probe.txt", ".db"}) main.DOOPENFILE(name);
    EXPECT_EQ(main.mdiChildren().size(), before);
    // The mixed case of the ending shows that upper and lower case are not told apart.
    main.DOOPENFILE(programPath("Probe.DbF"));
    EXPECT_EQ(main.mdiChildren().size(), before + 1);
}

// The help files are shown by the program itself (the desktop has no handler for them): each
// missing one is reported with its name and place.
TEST_F(MainWindowTest, HelpShowsTheHelpFilesOfTheProgramFolderAndReportsMissingOnes) {
    prov::WINSHELL& main = open();
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "Die Hilfedatei \"Selvane.hlp\" ist nicht vorhanden.")
        .expectBox(gui::BoxAnswer::Ok, "Die Hilfedatei \"Selvup.hlp\" ist nicht vorhanden.");
    main.HILFEINDEX();
    main.HILFEUPDATE();
    EXPECT_EQ(script.shown().size(), 2u);
    // Nothing may be handed to the desktop, not even as a fallback when the file is missing.
    EXPECT_TRUE(desktop_.calls().empty());
}

}  // namespace
