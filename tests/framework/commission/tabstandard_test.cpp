// The tab control: pages made on first selection, keys and clicks that skip disabled tabs.

#include "framework/commission/tabstandard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/commandtable.h"
#include "platform/gui/window.h"
#include "tests/framework/fwtest.h"

namespace {

// Counts the pages made, by class name. Reading a name that was not counted yet adds it with 0, so
// a test can ask for a page that was not made. SetUp empties the map, which otherwise lives on
// between tests.
std::map<std::string, int>& made() {
    static std::map<std::string, int> counts;
    return counts;
}

// A page of its own class, counted when made.
template <const char* Name>
class Page : public gui::Window {
public:
    Page(gui::Window* owner, int) : gui::Window(owner, gui::Placement::Embedded) { ++made()[Name]; }
    // Each page class gets a table of its own, bearing its Name and resting on the window's table.
    // This is what lets a test recognise the made page by className.
    static const gui::CommandTable& classCommands() {
        static const gui::CommandTable table =
            gui::CommandTable::of<Page>(Name, &gui::Window::classCommands(), {});
        return table;
    }
    const gui::CommandTable& commands() const override { return classCommands(); }
};

// Named arrays are needed here, because a string literal cannot be a template argument.
constexpr char kA[] = "PAGEA";
constexpr char kB[] = "PAGEB";
constexpr char kC[] = "PAGEC";

// The window the tab control lives on; it writes down the user's selections.
class Owner : public gui::Window {
public:
    Owner() : gui::Window(nullptr, gui::Placement::TopLevel) {
        setClientSize({500, 300});
        tabs = static_cast<fwc::TABSTANDARD*>(
            &addControl(std::make_unique<fwc::TABSTANDARD>(*this, 100, "TABCONTROL")));
        tabs->setGeometry({10, 10, 480, 280});
    }
    // Writes down the tab that is selected when the event arrives. Selections made by SELECTTAB do
    // not show up in this list, but those made by click or key do.
    void TABSELECT(const gui::ControlEvent&) override { selections.push_back(tabs->selectedTab()); }
    fwc::TABSTANDARD* tabs;
    std::vector<std::string> selections;
};

class FwcTabStandardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The control makes a page from the name of its tab, so the classes must be known before
        // the first selection.
        fw::registerPageClass<Page<kA>>("PAGEA");
        fw::registerPageClass<Page<kB>>("PAGEB");
        fw::registerPageClass<Page<kC>>("PAGEC");
        made().clear();
        owner = std::make_unique<Owner>();
        tabs().APPENDTAB("PAGEA", "Anfang");
        tabs().APPENDTAB("PAGEB", "Mitte");
        tabs().APPENDTAB("PAGEC", "Ende");
        fwtest::activate(*owner);
    }
    fwc::TABSTANDARD& tabs() { return *owner->tabs; }
    // Keys and clicks go to the bar inside the tab widget, and tabRect gives its positions
    // relative to that bar.
    QTabBar* bar() { return static_cast<QTabWidget*>(tabs().widget())->tabBar(); }
    void press(int qtKey) { fwtest::key(bar(), qtKey); }
    void clickTab(int index) { fwtest::click(bar(), bar()->tabRect(index).center()); }

    std::unique_ptr<Owner> owner;
};

TEST_F(FwcTabStandardTest, APageIsMadeOnItsFirstSelectionOnlyWhateverSelectsIt) {
    tabs().SELECTTAB("PAGEA");
    // The second call names the same tab in small letters. The count must stay at 1: the name is
    // found regardless of case, and the page is not made again.
    tabs().SELECTTAB("pagea");
    EXPECT_EQ(made()[kA], 1);
    EXPECT_EQ(made()[kB], 0);
    EXPECT_EQ(tabs().GETPAGESYM("PAGEA")->className(), "PAGEA");

    clickTab(1);
    EXPECT_EQ(made()[kB], 1);
    EXPECT_EQ(tabs().selectedTab(), "PAGEB");
    EXPECT_EQ(tabs().GETPAGESYM("PAGEB")->className(), "PAGEB");
    EXPECT_TRUE(tabs().GETPAGESYM("PAGEB")->isVisible());
    // There is one entry although three selections were made, because the first two came from the
    // program and not from the user.
    EXPECT_EQ(owner->selections, std::vector<std::string>{"PAGEB"});

    press(Qt::Key_Right);
    EXPECT_EQ(tabs().selectedTab(), "PAGEC");
    EXPECT_EQ(made()[kC], 1);
    EXPECT_EQ(owner->selections.back(), "PAGEC");

    // A page given with the tab is never replaced.
    auto* own = new Page<kA>(owner.get(), 0);
    own->deleteWhenDestroyed();
    tabs().APPENDTAB("PAGEA2", "Eigene", own);
    tabs().SELECTTAB("PAGEA2");
    // The same address proves that the given page is used. No class is registered as PAGEA2, so
    // the page cannot have been made from the tab's name.
    EXPECT_EQ(tabs().GETPAGESYM("PAGEA2"), own);
}

TEST_F(FwcTabStandardTest, KeysMoveToEnabledTabsWithoutWrappingAround) {
    struct Case {
        std::vector<const char*> disabled;
        const char* from;
        int key;
        const char* to;
    };
    // Covers skipping a disabled tab in the middle, staying put at either end, and Home and End
    // stopping at the nearest enabled tab. With PAGEC disabled, for example, End leads from PAGEA
    // to PAGEB.
    const std::vector<Case> cases = {
        {{"PAGEB"}, "PAGEA", Qt::Key_Right, "PAGEC"},
        {{"PAGEB"}, "PAGEC", Qt::Key_Left, "PAGEA"},
        {{"PAGEB"}, "PAGEC", Qt::Key_Right, "PAGEC"},
        {{"PAGEB"}, "PAGEA", Qt::Key_Left, "PAGEA"},
        {{"PAGEC"}, "PAGEA", Qt::Key_End, "PAGEB"},
        {{"PAGEB", "PAGEC"}, "PAGEA", Qt::Key_End, "PAGEA"},
        {{"PAGEA"}, "PAGEC", Qt::Key_Home, "PAGEB"},
        {{}, "PAGEA", Qt::Key_End, "PAGEC"},
    };
    for (const Case& c : cases) {
        // Undoes the disabling of the case before. The start tab is selected while all are
        // enabled, and no case disables its start tab, so the selection stays there until the key
        // is pressed.
        tabs().ENABLEALLEX("");
        tabs().SELECTTAB(c.from);
        for (const char* d : c.disabled) tabs().DISABLE(d);
        press(c.key);
        EXPECT_EQ(tabs().selectedTab(), c.to) << c.from << " " << c.key;
    }
}

TEST_F(FwcTabStandardTest, DisablingTheSelectedTabSelectsTheFirstEnabledOneUnlessNoneIsLeft) {
    tabs().SELECTTAB("PAGEB");
    tabs().DISABLE("PAGEA");
    tabs().DISABLE("PAGEB");
    // PAGEA comes first but is disabled too, so the selection moves on to PAGEC.
    EXPECT_EQ(tabs().selectedTab(), "PAGEC");
    EXPECT_FALSE(bar()->isTabEnabled(1));
    tabs().DISABLE("PAGEC");
    // With no enabled tab left there is nowhere to go, so the selection stays on the disabled tab.
    EXPECT_EQ(tabs().selectedTab(), "PAGEC");
    EXPECT_EQ(tabs().disabledTabs(), (std::vector<std::string>{"PAGEA", "PAGEB", "PAGEC"}));

    tabs().DISABLE("pageb");  // listed once
    // A name without a tab is ignored and does not enter the list of disabled tabs.
    tabs().DISABLE("KEINE");
    EXPECT_EQ(tabs().disabledTabs().size(), 3u);
    tabs().ENABLE("PAGEB");
    EXPECT_TRUE(tabs().ISENABLED("PAGEB"));
    EXPECT_TRUE(bar()->isTabEnabled(1));
    EXPECT_TRUE(tabs().ISENABLED(""));
    tabs().ENABLE("PAGEB");  // not disabled: only painted again
    EXPECT_EQ(tabs().disabledTabs().size(), 2u);

    // The name given is the exception: the other tabs are enabled, and PAGEA stays disabled.
    tabs().ENABLEALLEX("PAGEA");
    EXPECT_EQ(tabs().disabledTabs(), std::vector<std::string>{"PAGEA"});
    tabs().SELECTTAB("PAGEB");
    // Without a name the selected tab is the exception, so PAGEB stays enabled.
    tabs().DISABLEALLEX();
    EXPECT_EQ(tabs().disabledTabs(), (std::vector<std::string>{"PAGEA", "PAGEC"}));
}

TEST_F(FwcTabStandardTest, AClickOnADisabledTabChangesNothing) {
    tabs().SELECTTAB("PAGEA");
    tabs().DISABLE("PAGEB");
    clickTab(1);
    EXPECT_EQ(tabs().selectedTab(), "PAGEA");
    EXPECT_EQ(made()[kB], 0);
    EXPECT_TRUE(owner->selections.empty());
    // The tab's centre is known relative to the bar, but the method expects a position in the
    // control, hence mapTo. A disabled tab is still found by its position.
    EXPECT_EQ(tabs().GETSYMITEMFROMPOS(bar()->mapTo(tabs().widget(), bar()->tabRect(1).center())),
              "PAGEB");
    // Near the right edge of the 480 wide control, beyond the three short tabs, there is no tab to
    // name.
    EXPECT_EQ(tabs().GETSYMITEMFROMPOS(QPoint(470, 5)), "");
    clickTab(2);
    EXPECT_EQ(tabs().selectedTab(), "PAGEC");
}

TEST_F(FwcTabStandardTest, TextsDeletionAndSpacing) {
    EXPECT_FALSE(tabs().CHANGETABTEXT("PAGEA", ""));
    EXPECT_EQ(tabs().GETTABTEXT("PAGEA"), "Anfang");
    EXPECT_FALSE(tabs().CHANGETABTEXT("KEINE", "x"));
    // A text that is too long is cut and not refused: 130 letters are accepted, 127 remain. An
    // empty text, by contrast, is refused and the old one stays.
    EXPECT_TRUE(tabs().CHANGETABTEXT("PAGEA", std::string(130, 'a')));
    EXPECT_EQ(tabs().GETTABTEXT("PAGEA"), std::string(127, 'a'));
    EXPECT_EQ(tabs().GETTABTEXT("KEINE"), "");
    tabs().CHANGETABTEXT("PAGEA", "Übersicht");
    EXPECT_EQ(tabs().GETTABTEXT("PAGEA"), "Übersicht");

    tabs().SELECTTAB("PAGEB");
    const int before = bar()->tabRect(0).width();
    tabs().PADTABS(20, 6);
    // Lets the bar lay itself out again before its new width is read. Selection and texts have to
    // come through the new spacing unchanged.
    QApplication::processEvents();
    EXPECT_GT(bar()->tabRect(0).width(), before);
    EXPECT_EQ(tabs().selectedTab(), "PAGEB");
    EXPECT_EQ(tabs().GETTABTEXT("PAGEA"), "Übersicht");

    tabs().DISABLE("PAGEC");
    EXPECT_TRUE(tabs().DELETETAB("PAGEC"));
    EXPECT_FALSE(tabs().DELETETAB("PAGEC"));
    // Deleting a tab must also take it off the list of disabled tabs, or a later tab of the same
    // name would start out disabled.
    EXPECT_TRUE(tabs().disabledTabs().empty());
    tabs().DISABLE("PAGEA");
    EXPECT_TRUE(tabs().DELETEALLTABS());
    EXPECT_EQ(tabs().tabCount(), 0);
    EXPECT_TRUE(tabs().disabledTabs().empty());
    // With no tabs at all the search ends with an empty name.
    EXPECT_EQ(tabs().SEARCHTAB(fwc::TABSTANDARD::Next), "");
}

}  // namespace
