// Events and commands by name: a button runs its owner's method of the button's name, a menu
// command the method of the command's name on the window, its owners or the main window.

#include "platform/gui/datawindow.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/menu.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/shellwindow.h"
#include "platform/runtime/error.h"
#include "tests/platform/gui/guitest.h"
#include "tests/support/qtmessages.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Shared log of the shell, the document window and the page below: each method appends
// "class:method", so one list shows who ran and in which order. It outlives the single test, so
// the fixture empties it before each one.
std::vector<std::string> calls;

class WINSHELL : public gui::ShellWindow {
    TARVIK_COMMANDS
public:
    void DATEIADRESSEN() { calls.push_back("WINSHELL:DATEIADRESSEN"); }
    void DATEIENDE() { calls.push_back("WINSHELL:DATEIENDE"); }
    // The document window has a command of the same name, which lets the tests show that the
    // nearest window wins.
    void DATENSATZNEU() { calls.push_back("WINSHELL:DATENSATZNEU"); }
};
// The table ties each name to a member function and names the base class. C++ cannot find a method
// by its name at run time, so a new command needs its entry here as well as its method.
TARVIK_COMMAND_TABLE(WINSHELL, gui::ShellWindow, {"DATEIADRESSEN", &WINSHELL::DATEIADRESSEN},
                     {"DATEIENDE", &WINSHELL::DATEIENDE}, {"DATENSATZNEU", &WINSHELL::DATENSATZNEU})

class DTAKUNDE : public gui::DataWindow {
    TARVIK_COMMANDS
public:
    using gui::DataWindow::DataWindow;
    void DATENSATZNEU() { calls.push_back("DTAKUNDE:DATENSATZNEU"); }
    // The page has no such method, so a click on its button of this name has to climb to this
    // window.
    void PSHVERGLEICH() { calls.push_back("DTAKUNDE:PSHVERGLEICH"); }
    std::vector<std::string> menuCommands;
    // Keeps id and name of the menu commands that arrive here, apart from the shared log, so a
    // test can tell them from commands that ran a method.
    void MENUCOMMAND(const gui::MenuCommandEvent& e) override {
        menuCommands.push_back(std::to_string(e.itemId) + " " + e.name);
    }
};
TARVIK_COMMAND_TABLE(DTAKUNDE, gui::DataWindow, {"DATENSATZNEU", &DTAKUNDE::DATENSATZNEU},
                     {"PSHVERGLEICH", &DTAKUNDE::PSHVERGLEICH})

// A page of the window, embedded in it.
class TABSEITE : public gui::DataWindow {
    TARVIK_COMMANDS
public:
    using gui::DataWindow::DataWindow;
    void PSHOK() { calls.push_back("TABSEITE:PSHOK"); }
    void BUTTONCLICK(const gui::ControlEvent& e) override {
        gui::DataWindow::BUTTONCLICK(e);  // the layer's dispatch first, as the program does
        // Logged after the dispatch, so the entry of the method that ran stands before this one,
        // even when that method belongs to the owner.
        calls.push_back("TABSEITE:BUTTONCLICK " + e.name());
    }
};
// Written in small letters on purpose of the lookup: the button is called PSHOK and must still
// find its method.
TARVIK_COMMAND_TABLE(TABSEITE, gui::DataWindow, {"pshok", &TABSEITE::PSHOK})

class DLGFRAGE : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    using gui::DialogWindow::DialogWindow;
    void PSHOK() { endDialog(1); }
};
TARVIK_COMMAND_TABLE(DLGFRAGE, gui::DialogWindow, {"PSHOK", &DLGFRAGE::PSHOK})

gui::PushButton& button(gui::Window& w, int id, const char* name) {
    // The window takes ownership of the button, and the reference lasts as long as the window
    // keeps it.
    return static_cast<gui::PushButton&>(
        w.addControl(std::make_unique<gui::PushButton>(w, id, name)));
}

// The members are built in the order of their declaration, and each needs the one before: the
// shell owns the window, the window owns the page. Moving a declaration would pass an owner that
// is not yet built.
class DispatchTest : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    WINSHELL shell;
    DTAKUNDE& window = *new DTAKUNDE(&shell);
    TABSEITE& page = *new TABSEITE(&window);
    // Takes the chain down from the inside: the page before its window, and both before the shell,
    // which as a member is destroyed only after TearDown.
    void TearDown() override {
        delete &page;
        delete &window;
    }
};

TEST_F(DispatchTest, ClassesKnowTheirNamesAndBases) {
    EXPECT_EQ(window.className(), "DTAKUNDE");
    // isA accepts the class's bases as well, in any case of letters.
    EXPECT_TRUE(window.isA("datawindow"));
    EXPECT_TRUE(window.isA("WINDOW"));
    EXPECT_FALSE(window.isA("DIALOGWINDOW"));
    EXPECT_EQ(shell.className(), "WINSHELL");
    EXPECT_EQ(gui::Window().className(), "WINDOW");
    // The placement follows from the owner, as no test sets it: owned by the shell a data window
    // becomes an MDI child, owned by another data window it is embedded.
    EXPECT_EQ(window.placement(), gui::Placement::MdiChild);
    EXPECT_EQ(page.placement(), gui::Placement::Embedded);
    // The page was given only its window; the shell is found by way of the owners.
    EXPECT_EQ(page.shell(), &shell);
    EXPECT_EQ(gui::mainWindow(), &shell);
}

TEST_F(DispatchTest, ButtonRunsTheMethodNamedAfterIt) {
    button(page, 1, "PSHOK").click();
    EXPECT_EQ(calls, (std::vector<std::string>{"TABSEITE:PSHOK", "TABSEITE:BUTTONCLICK PSHOK"}));
}

TEST_F(DispatchTest, ButtonWithoutMethodReachesBUTTONCLICKAndGoesUpFromAnEmbeddedWindow) {
    // The base's BUTTONCLICK finds nothing on the page and goes on to the owner. Only when that
    // has run does the page write its own entry, hence the order expected.
    button(page, 2, "PSHVERGLEICH").click();
    EXPECT_EQ(calls, (std::vector<std::string>{"DTAKUNDE:PSHVERGLEICH",
                                               "TABSEITE:BUTTONCLICK PSHVERGLEICH"}))
        << "the page has no method of that name; its owner has";
    calls.clear();
    button(window, 3, "PSHNIEMAND").click();
    EXPECT_TRUE(calls.empty()) << "a document window does not pass clicks to the shell";
}

TEST_F(DispatchTest, DialogEndsFromItsButtonsMethod) {
    gui::testing::RecordingWindow owner;
    DLGFRAGE dialog(&owner, false);
    button(dialog, 1, "PSHOK").click();
    // Ending hides the dialog but does not destroy it, so the result can still be read afterwards.
    EXPECT_TRUE(dialog.isEnded());
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(DispatchTest, CommandsRunOnTheWindowElseItsOwnersElseTheMainWindow) {
    // Each call goes one step further out: the page itself, its window, the shell. DATENSATZNEU
    // exists on both window and shell, and the search stops at the window.
    EXPECT_TRUE(page.runCommand("PSHOK"));
    EXPECT_TRUE(page.runCommand("datensatzneu")) << "the page has none: its window's";
    EXPECT_TRUE(page.runCommand("DATEIADRESSEN")) << "nor the window: the shell's";
    // A name nobody knows answers false and leaves no entry in the log.
    EXPECT_FALSE(page.runCommand("GIBTESNICHT"));
    EXPECT_EQ(calls, (std::vector<std::string>{"TABSEITE:PSHOK", "DTAKUNDE:DATENSATZNEU",
                                               "WINSHELL:DATEIADRESSEN"}));

    calls.clear();
    gui::Window loose;  // not below the shell at all
    // Without an owner the search goes straight to the main window, which is the fixture's shell.
    EXPECT_TRUE(loose.runCommand("DATEIENDE"));
    EXPECT_EQ(calls, (std::vector<std::string>{"WINSHELL:DATEIENDE"}));
}

TEST_F(DispatchTest, MenuItemsRunTheirCommandsOrReachMENUCOMMAND) {
    static constexpr gui::MenuRow rows[] = {
        {.level = 0, .id = 100, .text = "&Datei", .command = "FILE"},
        {.level = 1, .id = 101, .text = "Ne&u\tF10", .command = "DATENSATZNEU"},
        {.level = 1, .id = 102, .text = "&Kunden", .command = "DATEIADRESSEN"},
        {.level = 1, .id = 103, .text = "Info&system", .command = "DATEIINFO"},
    };
    window.setMenu(std::make_unique<gui::Menu>(rows));
    ASSERT_TRUE(window.menu()->choose(101));
    ASSERT_TRUE(window.menu()->choose(102));
    // choose() answers true here too although no method has the name: handing the item to
    // MENUCOMMAND counts as handled.
    ASSERT_TRUE(window.menu()->choose(103));
    EXPECT_EQ(calls, (std::vector<std::string>{"DTAKUNDE:DATENSATZNEU", "WINSHELL:DATEIADRESSEN"}));
    EXPECT_EQ(window.menuCommands, (std::vector<std::string>{"103 DATEIINFO"}))
        << "nobody has DATEIINFO: the window's MENUCOMMAND hears of it";
}

// The procedures the activation stack names while a method runs, innermost first.
std::vector<std::string> stackNames() {
    std::vector<std::string> names;
    // The names are copied, since the records themselves are gone once the method has ended.
    for (const rt::ActivationInfo& a : rt::activationStack()) names.push_back(a.procName);
    return names;
}

// A window whose methods note the activation stack, and one whose method fails with an error
// that nobody takes (without a handler the answer is abort).
class DLGSTACK : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    using gui::DialogWindow::DialogWindow;
    void PSHZEIGEN() { seen = stackNames(); }
    void PSHFEHLER() {
        rt::ErrorObject e;
        e.genCode = rt::kGenOpen;
        // With no handler this throws rt::AbortError, so the next line is not reached; the flag
        // would show it if the method went on.
        rt::raiseError(e);
        reachedAfterError = true;
    }
    void MENUCOMMAND(const gui::MenuCommandEvent&) override { seen = stackNames(); }
    std::vector<std::string> seen;
    bool reachedAfterError = false;
};
TARVIK_COMMAND_TABLE(DLGSTACK, gui::DialogWindow, {"PSHZEIGEN", &DLGSTACK::PSHZEIGEN},
                     {"PSHFEHLER", &DLGSTACK::PSHFEHLER})

TEST_F(DispatchTest, WhileAMethodRunsTheActivationStackNamesItAndTheEventThatCalledIt) {
    gui::testing::RecordingWindow owner;
    DLGSTACK dialog(&owner, false);
    static constexpr gui::MenuRow rows[] = {
        {.level = 0, .id = 100, .text = "&Datei", .command = "FILE"},
        {.level = 1, .id = 101, .text = "&Zeigen", .command = "PSHZEIGEN"},
        {.level = 1, .id = 102, .text = "&Sonstiges", .command = "SONSTIGES"},
    };
    dialog.setMenu(std::make_unique<gui::Menu>(rows));
    const auto startsWith = [](const std::vector<std::string>& names,
                               std::vector<std::string> top) {
        // Compares only the innermost names, so records further out do not matter. The size is
        // tested first because std::equal would otherwise read past the end of a shorter list.
        return names.size() >= top.size() && std::equal(top.begin(), top.end(), names.begin());
    };

    // A click that Qt reports: the button's method inside the click event.
    static_cast<QPushButton*>(button(dialog, 1, "PSHZEIGEN").widget())->click();
    EXPECT_TRUE(startsWith(dialog.seen, {"DLGSTACK:PSHZEIGEN", "DLGSTACK:BUTTONCLICK"}))
        << ::testing::PrintToString(dialog.seen);
    // A menu item chosen in Qt's menu.
    dialog.seen.clear();
    // Popup 0 belongs to the row of level 0 and its actions are the rows of level 1 in order, so
    // action 0 is id 101. trigger() runs the command before it returns, so the result can be read
    // at once.
    dialog.menu()->popupMenus().at(0)->actions().at(0)->trigger();
    EXPECT_TRUE(startsWith(dialog.seen, {"DLGSTACK:PSHZEIGEN"}))
        << ::testing::PrintToString(dialog.seen);
    dialog.seen.clear();
    // No window has a method SONSTIGES, so the innermost record is MENUCOMMAND itself.
    dialog.menu()->popupMenus().at(0)->actions().at(1)->trigger();
    EXPECT_TRUE(startsWith(dialog.seen, {"DLGSTACK:MENUCOMMAND"}))
        << ::testing::PrintToString(dialog.seen);
    // A command by name; the records go when the method ends.
    dialog.seen.clear();
    EXPECT_TRUE(dialog.runCommand("pshzeigen"));
    EXPECT_TRUE(startsWith(dialog.seen, {"DLGSTACK:PSHZEIGEN"}));
    // Each run has taken its records off again; one left behind would show here.
    EXPECT_TRUE(rt::activationStack().empty());
}

TEST_F(DispatchTest, AnAbortedErrorEndsTheWorkWhereQtCalledTheProgram) {
    // Stands before the clicks so that it is there to hear what Qt says while they run.
    tarvik_test::QtMessages messages;
    gui::testing::RecordingWindow owner;
    DLGSTACK dialog(&owner, false);
    static constexpr gui::MenuRow rows[] = {
        {.level = 0, .id = 100, .text = "&Datei", .command = "FILE"},
        {.level = 1, .id = 101, .text = "&Fehler", .command = "PSHFEHLER"},
    };
    dialog.setMenu(std::make_unique<gui::Menu>(rows));
    // Through a button's click and a menu item: nothing travels into Qt, and the failing
    // method goes no further.
    EXPECT_NO_THROW(static_cast<QPushButton*>(button(dialog, 1, "PSHFEHLER").widget())->click());
    EXPECT_NO_THROW(dialog.menu()->popupMenus().at(0)->actions().at(0)->trigger());
    EXPECT_FALSE(dialog.reachedAfterError);
    // The records are taken off when a method is left by an exception as well, not only on a
    // normal return.
    EXPECT_TRUE(rt::activationStack().empty());
    // Called by the program itself, the abort goes on to the caller.
    EXPECT_THROW(dialog.runCommand("PSHFEHLER"), rt::AbortError);
    // Qt prints a warning when an exception reaches its event handling, so the silence shows that
    // the abort was stopped before it got there. The message text is read only if the check fails.
    EXPECT_FALSE(messages.contains("exception")) << messages.all().front().text;
}

}  // namespace
