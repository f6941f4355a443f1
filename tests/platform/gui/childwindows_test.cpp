// The main window's document windows: they open inside its area when it keeps them there, and
// closing one brings back the window the user came from, not the first one made.

#include <QApplication>

#include <gtest/gtest.h>

#include <string>

#include "platform/gui/childappwindow.h"
#include "platform/gui/shellwindow.h"
#include "tests/support/placement.h"

namespace {

TEST(ChildWindows, ClosingOneReturnsToTheWindowTheUserCameFrom) {
    gui::ShellWindow shell;
    shell.setSize({800, 600});
    shell.show();
    // The start window first, then the customer window; from the customer window a letter.
    gui::ChildAppWindow start(&shell);
    start.setCaption("Start");
    start.show();
    gui::ChildAppWindow customer(&shell);
    customer.setCaption("Kunden");
    customer.show();
    gui::ChildAppWindow other(&shell);
    other.setCaption("Gesellschaften");
    other.show();
    customer.toTop();  // the user went back to the customer window ...
    QApplication::processEvents();
    ASSERT_EQ(shell.activeChild(), &customer);
    gui::ChildAppWindow letter(&shell);  // ... and opened a letter from it
    letter.setCaption("Brief");
    letter.show();
    QApplication::processEvents();
    ASSERT_EQ(shell.activeChild(), &letter);

    letter.close();
    QApplication::processEvents();
    EXPECT_EQ(shell.activeChild(), &customer) << "not the start window, not the last one made";

    customer.close();
    QApplication::processEvents();
    EXPECT_EQ(shell.activeChild(), &other);
}

TEST(ChildWindows, AMainWindowThatKeepsItsChildrenInsideOpensThemInside) {
    gui::ShellWindow shell;
    shell.setSize({640, 480});
    shell.setKeepChildrenInside(true);
    shell.show();
    QApplication::processEvents();

    struct Case {
        const char* what;
        gui::Point origin;
        gui::Size client;
        bool resizable;
    };
    for (const Case& c : {Case{"larger than the area", {0, 0}, {2000, 1500}, true},
                          Case{"beyond the right and lower edges", {500, 400}, {300, 200}, true},
                          Case{"too wide and fixed in size", {10, 10}, {300, 900}, false},
                          Case{"inside already", {20, 30}, {200, 100}, true}}) {
        SCOPED_TRACE(c.what);
        gui::ChildAppWindow child(&shell);
        child.setClientSize(c.client);
        child.setOrigin(c.origin);
        child.setResizable(c.resizable);
        const gui::Size before = child.size();
        child.show();
        if (c.resizable) {
            testsupport::expectInsideItsArea(child);
        } else {
            // A window of fixed size keeps it and stands at the top-left corner.
            EXPECT_EQ(child.size(), before);
            EXPECT_EQ(child.origin().y, 0);
        }
        if (std::string(c.what) == "inside already") {
            EXPECT_EQ(child.origin(), c.origin);
            EXPECT_EQ(child.clientSize(), c.client);
        }
        child.destroy();
    }
}

TEST(ChildWindows, KeepingInsideIsTheMainWindowsChoice) {
    gui::ShellWindow shell;
    shell.setSize({640, 480});
    shell.show();
    gui::ChildAppWindow child(&shell);
    child.setClientSize({2000, 1500});
    child.show();
    EXPECT_EQ(child.clientSize(), (gui::Size{2000, 1500})) << "not asked to keep it inside";
    child.keepInsideArea();
    testsupport::expectInsideItsArea(child);
}

}  // namespace
