// Tab control and tab pages: pages created on first selection, their server linked while they
// are the visible page and let go when hidden, page tables from code and from an INI section,
// the status-bar text of the focused control, validity carried to the window.

#include "framework/tabstandard.h"

#include <QApplication>
#include <QTabWidget>

#include <fstream>
#include <map>

#include "framework/dtawindow.h"
#include "framework/subwindow.h"
#include "framework/tabtab.h"
#include "platform/gui/form.h"
#include "platform/gui/singlelineedit.h"
#include "platform/gui/statusbar.h"
#include "tests/framework/datawintest.h"

namespace {

// How many pages of each class were made.
std::map<std::string, int>& made() {
    // Lives for the whole run, so SetUp empties it before each test. Reading a class that was
    // never made inserts it with 0, which is why a test can expect 0 without looking the key up
    // first.
    static std::map<std::string, int> counts;
    return counts;
}

// The customer window of the tests: its server is DB, its tab control TABCONTROL.
class DTAKUNDEN : public fw::DTAWINDOW {
public:
    // The tab control goes to the window with its unique_ptr; tabs is only a second, non-owning
    // pointer to it. The cast holds because the object is made as a TABSTANDARD in the same
    // expression. The server is taken last, when the control is already there.
    DTAKUNDEN(gui::Window* owner, dbf::DbServer* db) : fw::DTAWINDOW(owner), db_(db) {
        tabs = static_cast<fw::TABSTANDARD*>(
            &addControl(std::make_unique<fw::TABSTANDARD>(*this, 100, "TABCONTROL")));
        use(db);
    }
    // Lets go of the server while the window is still a whole DTAKUNDEN, before the base class is
    // torn down.
    ~DTAKUNDEN() override { use(nullptr); }
    // Pages ask here for their server. The pointer is kept apart from use(), so it stays the same
    // after use(nullptr).
    dbf::DbServer* DB() const { return db_; }

    static const gui::CommandTable& classCommands() {
        static const gui::CommandTable table =
            gui::CommandTable::of<DTAKUNDEN>("DTAKUNDEN", &fw::DTAWINDOW::classCommands(),
                                             {{"DATENSATZNEU", &DTAKUNDEN::DATENSATZNEU}});
        return table;
    }
    const gui::CommandTable& commands() const override { return classCommands(); }
    // Leaves a trace in ran, so a test can tell that this window, and not the page or the shell,
    // ran the command.
    void DATENSATZNEU() { ran.push_back("DATENSATZNEU"); }
    std::vector<std::string> ran;

    fw::TABSTANDARD* tabs;

private:
    dbf::DbServer* db_;
};

// A page that takes the window's server when it is shown; one edit bound to NAME.
template <const char* Name>
class TabKunde : public fw::TABTAB {
public:
    // Pages are counted here, so a page made by hand with new counts just like one the tab control
    // makes.
    TabKunde(gui::Window* owner, int id) : fw::TABTAB(owner, id) {
        ++made()[Name];
        name = static_cast<gui::SingleLineEdit*>(
            &addControl(std::make_unique<gui::SingleLineEdit>(*this, 100, "NAME")));
        // Gives "Name auf TABA" on page TABA. The second edit, FREI, is left without a description
        // on purpose: the status bar test needs a control that empties the text.
        name->hyperLabel().description = std::string("Name auf ") + Name;
        other = static_cast<gui::SingleLineEdit*>(
            &addControl(std::make_unique<gui::SingleLineEdit>(*this, 101, "FREI")));
    }
    using fw::TABTAB::LINKSERVER;
    // Takes the server from the owning window, and does nothing under an owner of another class.
    // This override would hide the base class's LINKSERVER that takes a server; the using line
    // above keeps it callable, here and in the tests.
    void LINKSERVER() override {
        if (auto* w = dynamic_cast<DTAKUNDEN*>(owner())) fw::TABTAB::LINKSERVER(w->DB());
    }
    static const gui::CommandTable& classCommands() {
        // A static of a class template exists once per instantiation, so TABA, TABB and TABC each
        // have a table under their own name.
        static const gui::CommandTable table =
            gui::CommandTable::of<TabKunde>(Name, &fw::TABTAB::classCommands(), {});
        return table;
    }
    const gui::CommandTable& commands() const override { return classCommands(); }

    gui::SingleLineEdit* name;
    gui::SingleLineEdit* other;
};

// A template argument of type const char* must point to an object with static storage; a string
// literal is not allowed there. Hence these named arrays.
constexpr char kTabA[] = "TABA";
constexpr char kTabB[] = "TABB";
constexpr char kTabC[] = "TABC";
using TABA = TabKunde<kTabA>;
using TABB = TabKunde<kTabB>;
using TABC = TabKunde<kTabC>;

// Each test gets its own folder, table, shell and window, and adds its own tabs, since the window
// starts with none.
class TabPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::registerPageClass<TABA>("TABA");
        // Registered in mixed case while the tabs ask for "TABB": the lookup of page classes must
        // not depend on case.
        fw::registerPageClass<TABB>("TabB");
        fw::registerPageClass<TABC>("TABC");
        made().clear();
        // Two records are enough to see a move: the server stands on Meier after opening, and
        // skip(1) brings Schulz.
        path = dwtest::makeCustomers(folder, {"Meier", "Schulz"});
        ASSERT_TRUE(server.open(path));
        window = std::make_unique<DTAKUNDEN>(&shell, &server);
    }
    // The window goes first, while the server and the shell it points to are still alive.
    void TearDown() override { window.reset(); }

    // Null as long as the tab still holds its placeholder, so a test must have selected the tab
    // before it uses the page.
    TABA* pageA() const { return dynamic_cast<TABA*>(window->tabs->GETPAGESYM("TABA")); }
    TABB* pageB() const { return dynamic_cast<TABB*>(window->tabs->GETPAGESYM("TABB")); }

    testsupport::ScratchFolder folder;
    std::string path;
    dbf::DbServer server;
    dwtest::TestShell shell;
    std::unique_ptr<DTAKUNDEN> window;
};

TEST_F(TabPagesTest, PagesAreCreatedOnFirstSelectionAndHoldTheServerOnlyWhileVisible) {
    fw::TABSTANDARD& tabs = *window->tabs;
    window->ADDTABPAGES(tabs, {{"TABA", "Adressen", 1, "Eingabe"},
                               {"TABB", " Firma ", std::nullopt, "Firmendaten"},
                               {"TABC", "Nie"}});
    // Adding the table selects its first tab, which makes TABA at once; the other two tabs get
    // only placeholders.
    EXPECT_EQ(made()["TABA"], 1);
    EXPECT_EQ(made()["TABB"], 0);
    EXPECT_TRUE(fw::TABSTANDARD::isPlaceholder(tabs.GETPAGESYM("TABB")));
    ASSERT_NE(pageA(), nullptr);
    EXPECT_EQ(pageA()->server(), &server);
    EXPECT_EQ(pageA()->name->text(), "Meier");

    // The user's click: the window's TABSELECT creates the page.
    tabs.chooseTab("TABB");
    EXPECT_EQ(made()["TABB"], 1);
    ASSERT_NE(pageB(), nullptr);
    EXPECT_EQ(tabs.currentPage(), pageB());
    EXPECT_EQ(pageA()->server(), nullptr);
    EXPECT_EQ(pageB()->server(), &server);

    // A move of the server reaches the visible page only.
    ASSERT_TRUE(server.skip(1));
    EXPECT_EQ(pageB()->name->text(), "Schulz");
    // The hidden page keeps the text it had when its server was taken away. It is stale until the
    // page is linked again, which is why TABA shows Schulz only after the next selection.
    EXPECT_EQ(pageA()->name->text(), "Meier");

    tabs.chooseTab("TABA");
    EXPECT_EQ(pageA()->server(), &server);
    EXPECT_EQ(pageA()->name->text(), "Schulz");
    EXPECT_EQ(pageB()->server(), nullptr);
    tabs.SELECTTAB("tabb");  // from the program, any case: the same page again
    EXPECT_EQ(made()["TABB"], 1);
    EXPECT_EQ(tabs.currentPage(), pageB());

    // The third tab was never selected: no page of its class exists.
    EXPECT_EQ(made()["TABC"], 0);
    // GETPAGENUM counts from 1, the list from PAGES() from 0: number 3 is TABC, pages[1] is TABB.
    EXPECT_TRUE(fw::TABSTANDARD::isPlaceholder(tabs.GETPAGENUM(3)));
    const std::vector<fw::TabPageEntry> pages = tabs.PAGES();
    ASSERT_EQ(pages.size(), 3u);
    // The blanks around the caption stay as given; captions from an INI section, in contrast, are
    // trimmed.
    EXPECT_EQ(pages[1].caption, " Firma ");
    EXPECT_EQ(pages[1].page, pageB());
    EXPECT_EQ(fw::GETSHELL(*pageB()), &shell);
}

TEST_F(TabPagesTest, PicturesAndTooltipsAreReadAsTheFirstRowSays) {
    fw::TABSTANDARD& tabs = *window->tabs;
    tabs.addImage(QPixmap(15, 15));
    tabs.addImage(QPixmap(15, 15));
    // First row of two elements: later rows' pictures and tooltips are not read.
    window->ADDTABPAGES(tabs, {{"TABA", "A"}, {"TABB", "B", 2, "Tipp"}});
    // The first row ends after its caption, so picture 2 and "Tipp" of the second row are dropped.
    // 0 means no picture; pictures count from 1 in the order they were added.
    EXPECT_EQ(tabs.tabImage("TABB"), 0);
    EXPECT_EQ(tabs.tipText("TABB"), "");

    DTAKUNDEN second(&shell, &server);
    fw::TABSTANDARD& more = *second.tabs;
    more.addImage(QPixmap(15, 15));
    more.addImage(QPixmap(15, 15));
    second.ADDTABPAGES(more, {{"TABA", "A", 1, "Tipp A"},
                              {"TABB", "B", std::nullopt, "Tipp B"},
                              {"TABC", "C", 2, std::nullopt}});
    // Here the first row has all four elements, so the later rows are read in full. An element
    // given as nullopt leaves its tab without that picture (0) or that tooltip (empty).
    EXPECT_EQ(more.tabImage("TABA"), 1);
    EXPECT_EQ(more.tabImage("TABB"), 0);
    EXPECT_EQ(more.tipText("TABB"), "Tipp B");
    EXPECT_EQ(more.tabImage("TABC"), 2);
    EXPECT_EQ(more.tipText("TABC"), "");

    // An empty table adds no tab and selects none.
    DTAKUNDEN third(&shell, &server);
    third.ADDTABPAGES(*third.tabs, {});
    EXPECT_EQ(third.tabs->tabCount(), 0);
    third.use(nullptr);
    second.use(nullptr);
}

TEST_F(TabPagesTest, GivenPagesAndUnknownClassesAreNeverCreated) {
    fw::TABSTANDARD& tabs = *window->tabs;
    auto* given = new TABB(window.get(), 0);
    given->deleteWhenDestroyed();
    tabs.APPENDTAB("TABB", "B", given);
    tabs.APPENDTAB("TABUNBEKANNT", "?");
    // The page made by hand above has already counted as one TABB. Emptying the counts now makes
    // the 0 below mean that selecting the tab made no second page.
    made().clear();
    tabs.SELECTTAB("TABB");
    EXPECT_EQ(made()["TABB"], 0);
    EXPECT_EQ(tabs.currentPage(), given);

    EXPECT_FALSE(tabs.CREATEPAGE("TABUNBEKANNT", window.get()));
    tabs.SELECTTAB("TABUNBEKANNT");  // no such class: the placeholder stays, nothing breaks
    EXPECT_EQ(tabs.selectedTab(), "TABUNBEKANNT");
    EXPECT_TRUE(fw::TABSTANDARD::isPlaceholder(tabs.currentPage()));
    // False for another reason than above: there the tab exists but its class is not registered,
    // here there is no such tab. Neither call may add one, so the count stays at 2.
    EXPECT_FALSE(tabs.CREATEPAGE("KEINTAB", window.get()));
    EXPECT_EQ(tabs.tabCount(), 2);
}

TEST_F(TabPagesTest, CurrentPageAssignIsRecordedUntilTheNextSelection) {
    fw::TABSTANDARD& tabs = *window->tabs;
    window->ADDTABPAGES(tabs, {{"TABA", "A"}, {"TABB", "B"}});
    // Both tabs are selected once so that page TABB really exists; otherwise pageB() would be null
    // below.
    tabs.SELECTTAB("TABB");
    tabs.SELECTTAB("TABA");
    tabs.CURRENTPAGE(pageB());
    EXPECT_EQ(tabs.CURRENTPAGE(), pageB());
    EXPECT_EQ(pageB()->server(), nullptr);  // nothing was shown
    tabs.CURRENTTAB("TABB");
    EXPECT_EQ(tabs.CURRENTTAB(), "TABB");
    // A real selection replaces both recorded values. TABB comes first so that going to TABA is a
    // change of tab again.
    tabs.SELECTTAB("TABB");
    tabs.SELECTTAB("TABA");
    EXPECT_EQ(tabs.CURRENTPAGE(), pageA());
}

TEST_F(TabPagesTest, TabPagesFromAnIniSection) {
    const std::string ini = folder / "Laschen.ini";
    std::ofstream(ini) << "[Kunde]\r\nLaschen=3\r\nLasche1= TABA , Adressen ,3, Tipp \r\n"
                          "Lasche2=TABB\r\n";
    fw::TABSTANDARD& tabs = *window->tabs;
    tabs.addImage(QPixmap(15, 15));
    tabs.addImage(QPixmap(15, 15));
    tabs.addImage(QPixmap(15, 15));
    // The section is written [Kunde] and asked for as "kunde", so its name is matched in any case.
    // The blanks around the values of Lasche1 are dropped, as the checks below show.
    window->ADDTABPAGESINI(tabs, ini, "kunde");
    ASSERT_EQ(tabs.tabCount(), 2);  // Lasche3 is missing: no tab without a page class
    EXPECT_EQ(tabs.tabCaption("TABA"), "Adressen");
    EXPECT_EQ(tabs.tabImage("TABA"), 3);
    EXPECT_EQ(tabs.tipText("TABA"), "Tipp");
    EXPECT_EQ(tabs.tabCaption("TABB"), "");
    EXPECT_EQ(tabs.tabImage("TABB"), 0);
    EXPECT_EQ(made()["TABA"], 1);

    const fw::PageRow row = fw::detail::pageRowOfIni("TABY");
    EXPECT_EQ(row.symbol, "TABY");
    EXPECT_EQ(row.caption, "");
    EXPECT_EQ(row.image, 0);
    EXPECT_EQ(row.tooltip, "");
    // A lone symbol still makes a row of four elements, the missing ones empty or 0. ADDTABPAGES
    // goes by the length of the first row, so a shorter one would switch off the pictures and
    // tooltips of the rows after it.
    EXPECT_EQ(row.length(), 4);

    // A missing file or section yields no tab.
    DTAKUNDEN other(&shell, &server);
    other.ADDTABPAGESINI(*other.tabs, folder / "Fehlt.ini", "Kunde");
    EXPECT_EQ(other.tabs->tabCount(), 0);
    other.use(nullptr);
}

TEST_F(TabPagesTest, FocusedControlsDescriptionGoesToTheStatusBar) {
    fw::TABSTANDARD& tabs = *window->tabs;
    window->ADDTABPAGES(tabs, {{"TABA", "A"}});
    // Qt gives the keyboard focus only within an active window, so the shell is activated before
    // any setFocus. The settle after each step lets the focus change arrive before the text is
    // read.
    fwtest::activate(shell);
    window->show();
    fwtest::settle();
    TABA& page = *pageA();
    page.other->setFocus();
    fwtest::settle();
    EXPECT_EQ(shell.statusBar()->controlText(), "");
    page.name->setFocus();
    fwtest::settle();
    EXPECT_EQ(shell.statusBar()->controlText(), "Name auf TABA");
    page.other->setFocus();  // a control with an empty description empties the text
    fwtest::settle();
    EXPECT_EQ(shell.statusBar()->controlText(), "");

    // A sub-form reports the same way.
    fw::SUBWINDOW sub(&page);
    auto& edit = sub.addControl(std::make_unique<gui::SingleLineEdit>(sub, 100, "ORT"));
    edit.hyperLabel().description = "Wohnort";
    sub.show();
    edit.setFocus();
    fwtest::settle();
    EXPECT_EQ(shell.statusBar()->controlText(), "Wohnort");
}

TEST_F(TabPagesTest, ShownPageFocusesItsFirstControlAndLinksItsSubForms) {
    fw::TABSTANDARD& tabs = *window->tabs;
    window->ADDTABPAGES(tabs, {{"TABA", "A"}, {"TABB", "B"}});
    TABA& page = *pageA();
    // The sub-form is a local owned by the page: it goes at the end of the test body, before
    // TearDown destroys the page.
    fw::SUBWINDOW sub(&page);
    fwtest::activate(shell);
    window->show();
    // TABA was linked before the sub-form existed. Leaving it and coming back links the page
    // again, this time with the sub-form in place.
    tabs.SELECTTAB("TABB");
    tabs.SELECTTAB("TABA");
    fwtest::settle();
    EXPECT_EQ(page.CURRENTCONTROL(), page.name);
    EXPECT_EQ(sub.server(), &server);

    // Hiding lets go of the page's server only; UNLINKSERVER lets go of both.
    tabs.SELECTTAB("TABB");
    EXPECT_EQ(page.server(), nullptr);
    EXPECT_EQ(sub.server(), &server);
    // The page is still hidden and is linked by hand, so that UNLINKSERVER has both servers to let
    // go of.
    page.LINKSERVER(&server);
    page.UNLINKSERVER();
    EXPECT_EQ(page.server(), nullptr);
    EXPECT_EQ(sub.server(), nullptr);
}

TEST_F(TabPagesTest, CommandsOfAPageGoToThePageThenItsWindowThenTheMainWindow) {
    window->ADDTABPAGES(*window->tabs, {{"TABA", "A"}});
    TABA& page = *pageA();
    // Lower case on purpose: commands are found in any case. The move goes from Meier to Schulz.
    EXPECT_TRUE(page.runCommand("skipnext"));  // the page's own (its data window's move)
    EXPECT_EQ(page.name->text(), "Schulz");
    EXPECT_TRUE(page.runCommand("DATENSATZNEU"));
    EXPECT_EQ(window->ran, (std::vector<std::string>{"DATENSATZNEU"}));
    EXPECT_TRUE(page.runCommand("DATEIADRESSEN"));
    EXPECT_EQ(shell.ran, (std::vector<std::string>{"DATEIADRESSEN"}));
    // Neither the page, the window nor the shell knows it, and the caller learns so from the
    // false.
    EXPECT_FALSE(page.runCommand("GIBTESNICHT"));
}

TEST_F(TabPagesTest, PageValidityReachesTheWindowAndTheMainWindow) {
    fw::TABSTANDARD& tabs = *window->tabs;
    window->ADDTABPAGES(tabs, {{"TABA", "A"}});
    // The page reports to its window, and the window to the shell. While one page is invalid
    // neither may be closed; making it valid again must clear the whole chain.
    pageA()->VALID(false);
    EXPECT_FALSE(window->VALID());
    EXPECT_FALSE(window->isCloseEnabled());
    EXPECT_FALSE(shell.isCloseEnabled());
    pageA()->VALID(true);
    EXPECT_TRUE(window->VALID());
    EXPECT_TRUE(shell.isCloseEnabled());
}

TEST(TabStandardFormTest, AFormRowMakesATabStandard) {
    // Must come before buildForm, which has to find the class named in the row's className.
    fw::registerTabStandard();
    constexpr gui::ControlRow rows[] = {
        {.id = 100,
         .kind = gui::ControlKind::TabControl,
         .name = "TABCONTROL",
         .width = 200,
         .height = 100,
         .className = "TABSTANDARD"},
    };
    const gui::FormSpec form{.name = "DTATEST", .width = 210, .height = 110, .controls = rows};
    fw::DTAWINDOW window(nullptr);
    gui::buildForm(window, form);
    EXPECT_NE(window.control<fw::TABSTANDARD>("TABCONTROL"), nullptr);
}

}  // namespace
