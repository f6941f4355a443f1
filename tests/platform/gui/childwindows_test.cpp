// The main window's document windows: they open inside its area when it keeps them there, a
// window of fixed size too large for it with its form scrolling, and closing one brings back
// the window the user came from, not the first one made.

#include <QApplication>
#include <QKeyEvent>
#include <QRegion>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

#include "platform/gui/childappwindow.h"
#include "platform/gui/childfit.h"
#include "platform/gui/singlelineedit.h"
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

// The area maximises each window the user comes to while one is maximised, and shows the one it
// leaves at its normal size. When a maximised window closes, the window coming back is maximised
// as well: a maximised window that a print preview came over is not left at its normal size. A
// window the user restored to its normal size before closing it leaves the other as it is, and a
// window of fixed size is never maximised.
TEST(ChildWindows, AWindowComesBackMaximisedWhenTheMaximisedWindowOverItCloses) {
    enum class Before { Maximised, Normal, Fixed };
    struct Case {
        const char* what;
        Before before;
        bool overClosesMaximised;
        bool maximised;  // expected of the window coming back
    };
    const Case cases[] = {
        {"maximised, the window over it closes maximised", Before::Maximised, true, true},
        {"maximised, the window over it was restored", Before::Maximised, false, false},
        {"normal, the window over it closes maximised", Before::Normal, true, true},
        {"normal, the window over it closes normal", Before::Normal, false, false},
        {"of fixed size", Before::Fixed, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gui::ShellWindow shell;
        shell.setSize({900, 700});
        shell.show();
        gui::ChildAppWindow settlement(&shell);
        settlement.setCaption("Abrechnung");
        settlement.setClientSize({400, 300});
        if (c.before == Before::Fixed) settlement.setResizable(false);
        settlement.show(c.before == Before::Maximised ? gui::ShowState::Maximized
                                                      : gui::ShowState::Normal);
        QApplication::processEvents();
        ASSERT_EQ(settlement.frameWidget()->isMaximized(), c.before == Before::Maximised);

        gui::ChildAppWindow preview(&shell);
        preview.setCaption("Vorschau");
        preview.show();
        QApplication::processEvents();
        ASSERT_EQ(shell.activeChild(), &preview);
        ASSERT_EQ(preview.frameWidget()->isMaximized(), c.before == Before::Maximised)
            << "the area hands its maximised state on";
        preview.show(c.overClosesMaximised ? gui::ShowState::Maximized : gui::ShowState::Normal);
        QApplication::processEvents();

        preview.close();
        QApplication::processEvents();
        EXPECT_EQ(shell.activeChild(), &settlement);
        EXPECT_EQ(settlement.frameWidget()->isMaximized(), c.maximised);
    }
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
        child.show();
        QApplication::processEvents();
        testsupport::expectInsideItsArea(child);
        // A window of fixed size keeps its form, which scrolls inside it.
        if (!c.resizable) {
            EXPECT_EQ(child.clientSize(), c.client);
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

// The whole control is in sight: inside the main window's area and not clipped by the frame or
// the scroll area it lies in.
bool wholeInSight(const gui::Control& control) {
    const QWidget* w = control.widget();
    return w->isVisible() && w->visibleRegion().boundingRect() == w->rect();
}

// A document window of fixed size that the main window's area cannot hold would have its lower
// rows cut off under the status line: it is made as large as the area, its form scrolls, and
// the control at the form's lower right corner is scrolled into sight whole when it gets the
// focus, and takes typing. When the main window grows, the window grows back to its whole form
// and nothing scrolls; when it shrinks again, the window is fitted again. A window that fits
// keeps its size and has nothing to scroll.
TEST(ChildWindows, AFixedWindowLargerThanTheAreaScrollsItsFormAndFollowsTheMainWindow) {
    struct Case {
        gui::Size form;
        bool scrolls;
    } cases[] = {{{400, 700}, true}, {{1000, 300}, true}, {{900, 900}, true}, {{300, 200}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.form.width) + "x" + std::to_string(c.form.height));
        gui::ShellWindow shell;
        shell.enableStatusBar();
        shell.setKeepChildrenInside(true);
        shell.setSize({800, 500});
        shell.show();
        QApplication::processEvents();
        gui::ChildAppWindow child(&shell);
        child.setCaption("Kunden");
        child.setClientSize(c.form);
        auto& top = child.addControl(std::make_unique<gui::SingleLineEdit>(child, 1, "OBEN"));
        top.setGeometry({10, 10, 100, 20});
        auto& bottom = child.addControl(std::make_unique<gui::SingleLineEdit>(child, 2, "PSHOK"));
        bottom.setGeometry({c.form.width - 110, c.form.height - 30, 100, 20});
        child.setResizable(false);
        const gui::Size whole = child.size();
        child.show();
        QApplication::processEvents();

        testsupport::expectInsideItsArea(child);
        EXPECT_EQ(gui::formScrolls(child), c.scrolls);
        EXPECT_EQ(child.caption(), "Kunden");
        EXPECT_EQ(child.clientSize(), c.form) << "the form keeps its size and its controls";
        EXPECT_EQ(bottom.geometry().y, c.form.height - 30);
        if (!c.scrolls) {
            EXPECT_EQ(child.size(), whole);
        }
        bottom.setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(wholeInSight(bottom));
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        QApplication::sendEvent(bottom.widget(), &key);
        EXPECT_EQ(bottom.text(), "a");
        top.setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(wholeInSight(top));

        shell.setSize({1400, 1300});
        QApplication::processEvents();
        EXPECT_EQ(child.size(), whole) << "grown back to its whole form, no scroll bar";
        EXPECT_TRUE(wholeInSight(bottom));

        shell.setSize({800, 500});
        QApplication::processEvents();
        testsupport::expectInsideItsArea(child);
        bottom.setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(wholeInSight(bottom));
        child.destroy();
    }
}

}  // namespace
