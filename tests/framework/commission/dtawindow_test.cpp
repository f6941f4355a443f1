// The commission program's data-window base: registration with the main window until it closes,
// current child on activation, refused close while not valid, start pages selected on every
// show, tab definitions from an INI file, centring only a window that fits.

#include "framework/commission/dtawindow.h"

#include <QApplication>
#include <QPixmap>

#include <filesystem>
#include <string>
#include <fstream>

#include <gtest/gtest.h>

#include "framework/commission/winshellabstract.h"
#include "framework/tabstandard.h"
#include "platform/gui/screen.h"
#include "tests/support/scratchfolder.h"

namespace {

// A class with a name of its own, so that the main window can count its children by class name.
// Everything else is inherited, constructors included.
class DTAPROBE : public fwc::DTAWINDOW {
    TARVIK_COMMANDS
public:
    using fwc::DTAWINDOW::DTAWINDOW;
};
TARVIK_COMMAND_TABLE(DTAPROBE, fwc::DTAWINDOW)

// A page class for the tabs.
class PAGEPROBE : public gui::Window {
    TARVIK_COMMANDS
public:
    // The page is embedded because it lives inside a tab control. The int is part of the
    // constructor's form and is not used.
    PAGEPROBE(gui::Window* owner, int) : gui::Window(owner, gui::Placement::Embedded) {}
};
TARVIK_COMMAND_TABLE(PAGEPROBE, gui::Window)

class CommissionDataWindowTest : public ::testing::Test {
protected:
    // The tab control and page classes are registered under their names once for all tests of the
    // suite; ADDTABPAGES refers to pages by these names.
    static void SetUpTestSuite() {
        fw::registerTabStandard();
        for (const char* name : {"PAGEA", "PAGEB", "PAGEC"}) fw::registerPageClass<PAGEPROBE>(name);
    }
    // gtest calls TearDown before it destroys the fixture, so pending events are still handled
    // while main_ exists.
    void TearDown() override { QApplication::processEvents(); }
    fwc::WINSHELLABSTRACT main_;
};

TEST_F(CommissionDataWindowTest, StaysRegisteredUntilItClosesAndIsListedOnce) {
    auto* window = new DTAPROBE(&main_);
    // The window frees itself after closing, which is why it is made with new and the pointer is
    // not used after close().
    window->deleteWhenDestroyed();
    // The window is counted before it is shown, so registration happens in the constructor.
    EXPECT_EQ(main_.COUNTCHILD("DTAPROBE"), 1);
    window->show();
    ASSERT_TRUE(window->close());
    EXPECT_EQ(main_.COUNTCHILD(), 0);
    QApplication::processEvents();
}

TEST_F(CommissionDataWindowTest, ActivationSetsAndDeactivationClearsTheCurrentChild) {
    DTAPROBE first(&main_);
    DTAPROBE second(&main_);
    // The handlers are called directly, so the test does not depend on the window system giving
    // the focus to a window.
    first.ACTIVATE(gui::Event{});
    EXPECT_EQ(main_.CURRENTCHILD(), &first);
    second.ACTIVATE(gui::Event{});
    EXPECT_EQ(main_.CURRENTCHILD(), &second);
    // A late deactivation of the first window clears whatever is current.
    first.DEACTIVATE(gui::Event{});
    EXPECT_EQ(main_.CURRENTCHILD(), nullptr);
    // A window under an owner that is no main window tells nobody.
    DTAPROBE inner(&first);
    // The owner here is another data window, so there is no main window to inform and the current
    // child stays empty.
    inner.ACTIVATE(gui::Event{});
    EXPECT_EQ(main_.CURRENTCHILD(), nullptr);
}

TEST_F(CommissionDataWindowTest, AnInvalidWindowRefusesToClose) {
    DTAPROBE window(&main_);
    window.show();
    window.VALID(false);
    // Unlike the dialog base, the data window passes the flag on to the main window at once, which
    // then cannot be closed either.
    EXPECT_FALSE(main_.isCloseEnabled());
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    // A refused close also leaves the registration alone; the count drops only when the window
    // really closes.
    EXPECT_EQ(main_.COUNTCHILD(), 1);
    window.VALID(true);
    EXPECT_TRUE(main_.isCloseEnabled());
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(main_.COUNTCHILD(), 0);
}

TEST_F(CommissionDataWindowTest, EveryShowSelectsTheStartPages) {
    DTAPROBE window(&main_);
    fw::TABSTANDARD first(window, 1, "TAB1");
    fw::TABSTANDARD second(window, 2, "TAB2");
    // The start page counts from 1, so 3 means PAGEC. Without a number, as for the second control,
    // the first page is the start page.
    window.ADDTABPAGES(first, {{"PAGEA", "A"}, {"PAGEB", "B"}, {"PAGEC", "C"}}, 3);
    window.ADDTABPAGES(second, {{"PAGEA", "A"}, {"PAGEB", "B"}});
    window.ADDTABPAGES(second, {});  // no rows: nothing recorded
    EXPECT_EQ(window.ASTARTPAGES().size(), 2u);
    // Adding selects nothing and makes no page yet.
    EXPECT_TRUE(fw::TABSTANDARD::isPlaceholder(first.page("PAGEC")));
    window.show();
    EXPECT_EQ(first.selectedTab(), "PAGEC");
    EXPECT_EQ(second.selectedTab(), "PAGEA");
    ASSERT_NE(first.page("PAGEC"), nullptr);
    // Showing the window selects the start page, and that selection replaces the placeholder with
    // the real page.
    EXPECT_FALSE(fw::TABSTANDARD::isPlaceholder(first.page("PAGEC")));
    first.SELECTTAB("PAGEA");
    second.SELECTTAB("PAGEB");
    // The window is already visible, and the second show() still puts both controls back to their
    // start pages. A selection made in between is lost.
    window.show();
    EXPECT_EQ(first.selectedTab(), "PAGEC");
    EXPECT_EQ(second.selectedTab(), "PAGEA");
}

TEST_F(CommissionDataWindowTest, PicturesAndTooltipsFollowTheFirstRow) {
    DTAPROBE window(&main_);
    fw::TABSTANDARD plain(window, 1, "TAB1");
    plain.addImage(QPixmap(16, 16));
    plain.addImage(QPixmap(16, 16));
    // The first row decides for the whole control whether pictures and tooltips are used. PAGEA
    // has neither, so picture 2 and "Tipp" of PAGEB are ignored.
    window.ADDTABPAGES(plain, {{"PAGEA", "A"}, {"PAGEB", "B", 2, "Tipp"}});
    EXPECT_EQ(plain.tabImage("PAGEB"), 0);
    EXPECT_EQ(plain.tipText("PAGEB"), "");
    fw::TABSTANDARD full(window, 2, "TAB2");
    full.addImage(QPixmap(16, 16));
    // Here the first row has both, so they are in use. PAGEB leaves them out, which gives picture
    // 0 and an empty tip.
    window.ADDTABPAGES(full, {{"PAGEA", "A", 1, "Erste"}, {"PAGEB", "B", std::nullopt, nullptr}});
    EXPECT_EQ(full.tabImage("PAGEA"), 1);
    EXPECT_EQ(full.tipText("PAGEA"), "Erste");
    EXPECT_EQ(full.tabImage("PAGEB"), 0);
    EXPECT_EQ(full.tipText("PAGEB"), "");
}

TEST_F(CommissionDataWindowTest, TabDefinitionsFromAnIniFileReadTabsAsBlanks) {
    const testsupport::ScratchFolder scratch("fwshell-ini");
    const std::filesystem::path& folder = scratch.path();
    const std::string ini = (folder / "Laschen.ini").string();
    {
        // Binary mode writes the line ends exactly as given, and the block closes the file before
        // it is read.
        std::ofstream out(ini, std::ios::binary);
        // "Laschen" gives the number of rows to read. Each LascheN holds page, caption, picture
        // and tip; the tab before "Erste" and the blanks around it and around 2 are dropped.
        out << "[Fenster]\r\nLaschen=2\r\nLasche1=PAGEA,\tErste , 2 ,Hilfe A\r\n"
               "Lasche2=PAGEB,Zweite\r\n";
    }
    DTAPROBE window(&main_);
    fw::TABSTANDARD tabs(window, 1, "TAB1");
    tabs.addImage(QPixmap(16, 16));
    tabs.addImage(QPixmap(16, 16));
    window.ADDTABPAGESINI(tabs, ini, "Fenster");
    ASSERT_EQ(tabs.tabCount(), 2);
    EXPECT_EQ(tabs.tabCaption("PAGEA"), "Erste");
    EXPECT_EQ(tabs.tabImage("PAGEA"), 2);
    EXPECT_EQ(tabs.tipText("PAGEA"), "Hilfe A");
    EXPECT_EQ(tabs.tabCaption("PAGEB"), "Zweite");
    EXPECT_EQ(tabs.tipText("PAGEB"), "");
    window.show();
    EXPECT_EQ(tabs.selectedTab(), "PAGEA");
    // A section without "Laschen" adds nothing.
    fw::TABSTANDARD none(window, 2, "TAB2");
    window.ADDTABPAGESINI(none, ini, "Fehlt");
    EXPECT_EQ(none.tabCount(), 0);
}

TEST_F(CommissionDataWindowTest, CenterMovesOnlyAWindowThatFits) {
    main_.setClientSize({800, 600});
    main_.show();
    DTAPROBE small(&main_);
    small.setSize({200, 100});
    small.setOrigin({5, 5});
    small.CENTER();
    // The area is read back from the window, as the expected position depends on the client size
    // it really has.
    const gui::Size area = main_.clientSize();
    EXPECT_EQ(small.origin().x, (area.width - 200) / 2);
    EXPECT_EQ(small.origin().y, (area.height - 100) / 2);

    DTAPROBE wide(&main_);
    wide.setOrigin({7, 9});
    // Being too wide is enough to leave the window where it is: the height of 100 would fit, yet y
    // is not centred either.
    wide.setSize({area.width + 50, 100});
    wide.CENTER();
    EXPECT_EQ(wide.origin().x, 7);
    EXPECT_EQ(wide.origin().y, 9);
}

}  // namespace
