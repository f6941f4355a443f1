// DTAWINDOW: registration with the main window, closing by hiding, validity carried to the main
// window, placement, TOKEN; and the list of the main window's hooks.

#include "framework/dtawindow.h"
#include "platform/gui/screen.h"

#include <QApplication>
#include <QWidget>

#include "framework/tabstandard.h"
#include "tests/framework/datawintest.h"

namespace {

// Drives data windows through registration, validity, closing and placement against a TestShell
// standing in as main window. DTATEST adds no behaviour to DTAWINDOW, just a command table under
// its own name, so a test can tell its windows from other classes. A window given the shell as
// owner enters the shell's child list on construction and leaves it on close or destruction, and
// the tests read that list back in registration order. TOKEN and the two origin functions need no
// window and are checked with plain values.
class DTATEST : public fw::DTAWINDOW {
public:
    using fw::DTAWINDOW::DTAWINDOW;
    static const gui::CommandTable& classCommands() {
        // Built once, on the first call, and kept for the program's life, so the returned
        // reference stays valid. The empty braces add no commands to those of DTAWINDOW.
        static const gui::CommandTable table =
            gui::CommandTable::of<DTATEST>("DTATEST", &fw::DTAWINDOW::classCommands(), {});
        return table;
    }
    const gui::CommandTable& commands() const override { return classCommands(); }
};

TEST(DtaWindowTest, RegistersWithTheMainWindowWhileItLives) {
    dwtest::TestShell shell;
    auto* first = new DTATEST(&shell);
    // The test never deletes this heap window itself; it is left to go away after its close.
    first->deleteWhenDestroyed();
    {
        DTATEST second(&shell);
        EXPECT_EQ(shell.registeredChildren(), (std::vector<gui::Window*>{first, &second}));
        // The lookup ignores case, and of two windows of the same class it returns the one
        // registered earlier.
        EXPECT_EQ(shell.FINDCHILDCLASS("dtatest"), first);
        EXPECT_EQ(shell.FINDCHILDCLASS("DTAADRESS"), nullptr);
    }  // deleted without being closed: it leaves the list all the same
    EXPECT_EQ(shell.registeredChildren(), (std::vector<gui::Window*>{first}));

    // Closing hides the window first and agrees even while the valid flag is false.
    first->show();
    first->VALID(false);
    ASSERT_TRUE(first->close());
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(shell.registeredChildren().empty());
    // Runs what the close left pending. The visibility check has to come before this, because the
    // window may be gone afterwards.
    QApplication::processEvents();

    // A window without a main window above it registers nowhere.
    DTATEST alone(nullptr);
    // Its owner is a data window but no main window, so having an owner is not enough to be
    // registered.
    fw::DTAWINDOW inner(&alone);
    EXPECT_TRUE(shell.registeredChildren().empty());
}

TEST(DtaWindowTest, WindowsOfADeletedMainWindowDoNotReachBack) {
    // Held by pointer so that the main window can be destroyed while a window it owns lives on.
    auto shell = std::make_unique<dwtest::TestShell>();
    auto* child = new DTATEST(shell.get());
    child->deleteWhenDestroyed();
    DTATEST detached(shell.get());
    shell.reset();  // deletes `child`, detaches `detached`: neither touches the gone list
    EXPECT_EQ(detached.owner(), nullptr);
}

TEST(DtaWindowTest, ChildListKeepsDuplicatesAndRemovesTheFirst) {
    dwtest::TestShell shell;
    gui::Window a(nullptr);
    gui::Window b(nullptr);
    shell.REGISTERCHILD(&a);
    shell.REGISTERCHILD(&b);
    shell.REGISTERCHILD(&a);
    // A null window is ignored: the list below holds three entries, not four.
    shell.REGISTERCHILD(nullptr);
    EXPECT_EQ(shell.registeredChildren(), (std::vector<gui::Window*>{&a, &b, &a}));
    // One call takes out one entry, the earliest: {a, b, a} becomes {b, a}.
    shell.UNREGISTERCHILD(&a);
    EXPECT_EQ(shell.registeredChildren(), (std::vector<gui::Window*>{&b, &a}));
    gui::Window stranger(nullptr);
    shell.UNREGISTERCHILD(&stranger);
    EXPECT_EQ(shell.registeredChildren().size(), 2u);
    EXPECT_EQ(shell.FINDCHILDCLASS("WINDOW"), &b);
}

TEST(DtaWindowTest, ValidFlagReachesTheMainWindowsCloseCommand) {
    dwtest::TestShell shell;
    DTATEST window(&shell);
    window.VALID(false);
    EXPECT_FALSE(window.isCloseEnabled());
    EXPECT_FALSE(shell.isCloseEnabled());
    // Enabling the command directly leaves the valid flag false, which is why opening the menu can
    // grey it again.
    window.setCloseEnabled(true);
    window.MENUINIT(gui::Event{});  // the menu opens: the command is greyed again
    EXPECT_FALSE(window.isCloseEnabled());
    window.VALID(true);
    EXPECT_TRUE(window.isCloseEnabled());
    EXPECT_TRUE(shell.isCloseEnabled());

    // Under a window that is no shell only the window's own command changes.
    DTATEST owner(nullptr);
    DTATEST inner(&owner);
    inner.VALID(false);
    EXPECT_TRUE(owner.isCloseEnabled());
}

TEST(DtaWindowTest, Token) {
    struct Case {
        const char* text;
        int position;
        const char* field;
    };
    // Positions count fields from 1, and anything below 1 gives the first field. Past the last
    // field the result is empty, as it is between two adjacent separators or after a trailing one.
    // Blanks are kept.
    const Case cases[] = {
        {"a,b,c", 2, "b"},     {"a,b,c", 4, ""},  {"a,b,c", 0, "a"}, {"a,b,c", -3, "a"},
        {"a,b,c", 3, "c"},     {"", 1, ""},       {"a,,c", 2, ""},   {"a,b,", 3, ""},
        {" x , y ", 2, " y "}, {"abc", 1, "abc"}, {"abc", 2, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fw::TOKEN(c.text, c.position), c.field) << c.text << " @" << c.position;
    EXPECT_EQ(fw::TOKEN("a;b", 2, ";"), "b");
    // A longer separator is matched as a whole, so "::" leaves no empty field between its two
    // colons.
    EXPECT_EQ(fw::TOKEN("a::b::c", 3, "::"), "c");
}

TEST(DtaWindowTest, CenterOnTheScreenKeepsSmallScreensAtTheTop) {
    struct Case {
        gui::Size screen;
        gui::Size window;
        gui::Point origin;
    };
    // A screen 600 high or less puts the window at y = 1; at 601 it is centred, (601 - 301) / 2 =
    // 150. Halves are cut off, (1024 - 401) / 2 = 311, and a window larger than the screen starts
    // at 0 rather than at a negative place.
    const Case cases[] = {
        {{800, 600}, {400, 300}, {200, 1}},    {{800, 601}, {400, 301}, {200, 150}},
        {{1024, 768}, {401, 300}, {311, 234}}, {{640, 480}, {700, 500}, {0, 1}},
        {{1024, 768}, {1100, 900}, {0, 0}},
    };
    for (const Case& c : cases) {
        const gui::Point p = fw::detail::center2Origin(c.screen, c.window);
        EXPECT_EQ(p, c.origin) << c.screen.width << "x" << c.screen.height;
    }
    EXPECT_EQ(fw::detail::centerOrigin({500, 300}, {200, 101}), (gui::Point{150, 99}));
}

TEST(DtaWindowTest, CenterFirstRestoresAnOwnerSmallerThanTheWindow) {
    dwtest::TestShell shell;
    shell.setClientSize({300, 200});
    shell.show(gui::ShowState::Minimized);
    QApplication::processEvents();
    DTATEST window(&shell);
    window.setSize({500, 400});
    window.CENTER();
    EXPECT_FALSE(shell.frameWidget()->isMinimized());

    DTATEST small(&shell);
    small.setSize({100, 50});
    // Measured before the call, so the expected origin comes from the area the window is centred
    // in.
    const gui::Size area = shell.clientSize();
    small.CENTER();
    EXPECT_EQ(small.origin(), fw::detail::centerOrigin(area, small.size()));
}

TEST(DtaWindowTest, CenterOnTheScreenKeepsADocumentWindowInsideTheMainWindow) {
    // Fixes the screen size the expected numbers rest on: (1280 - 400) / 2 = 440 and (1024 - 300)
    // / 2 = 362.
    const gui::ScopedScreenSize screen({1280, 1024});
    dwtest::TestShell shell;
    shell.setClientSize({600, 400});
    shell.show(gui::ShowState::Normal);
    QApplication::processEvents();
    // Read back rather than taken as 600 by 400, since the shown window may have another size.
    const gui::Size area = shell.clientSize();
    DTATEST window(&shell);
    window.setSize({400, 300});
    window.CENTER2();
    // Centred on the screen it would start at (440, 362), beyond the main window's area.
    EXPECT_EQ(window.origin(), (gui::Point{area.width - 400, area.height - 300}));
    EXPECT_LE(window.origin().x + 400, area.width);
    EXPECT_LE(window.origin().y + 300, area.height);
}

TEST(DtaWindowTest, NonResizeSwitch) {
    DTATEST window(nullptr);
    // The argument says whether resizing is allowed, the reverse of what the name suggests; left
    // out, it counts as false.
    window.SETNONRESIZE();
    EXPECT_FALSE(window.isResizable());
    window.SETNONRESIZE(true);
    EXPECT_TRUE(window.isResizable());
}

}  // namespace
