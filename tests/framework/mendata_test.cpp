// MENDATA: the data-window menu's items, keys and buttons share their ids and reach the
// window's methods, else the main window's; F4 and the filter button of a window without a
// filter do nothing; the window list follows the "&Fenster" items.

#include "framework/mendata.h"

#include <QApplication>
#include <QMenu>

#include <set>

#include "framework/bmptoolbar.h"
#include "framework/dtawindow.h"
#include "framework/toolbar97.h"
#include "platform/gui/singlelineedit.h"
#include "platform/gui/toolbar.h"
#include "tests/framework/datawintest.h"

namespace {

// A data window with the record commands of its own, and optionally the filter command.
class MenuDataWindow : public fw::DTAWINDOW {
public:
    explicit MenuDataWindow(gui::Window* owner) : fw::DTAWINDOW(owner) {
        // The window takes over the menu, and with it the accelerator and tool bar that the tests
        // reach through menu().
        setMenu(std::make_unique<fw::MENDATA>());
        setCaption("Kunden");
    }
    // The table is built on the first call and shared by all windows of the class. It names the
    // parent's table, so the commands of DTAWINDOW, such as the record moves, stay within reach.
    // Being static, it can in turn be named as parent by a derived class.
    static const gui::CommandTable& classCommands() {
        static const gui::CommandTable table = gui::CommandTable::of<MenuDataWindow>(
            "DTAKUNDE", &fw::DTAWINDOW::classCommands(),
            {{"DATENSATZNEU", &MenuDataWindow::DATENSATZNEU},
             {"FENSTERSCHLIESSEN", &MenuDataWindow::FENSTERSCHLIESSEN}});
        return table;
    }
    // Virtual, so that code working on the base class gets the table of the object's own class; a
    // derived class that adds commands must override it again.
    const gui::CommandTable& commands() const override { return classCommands(); }
    void DATENSATZNEU() { ran.push_back("DATENSATZNEU"); }
    void FENSTERSCHLIESSEN() { ran.push_back("FENSTERSCHLIESSEN"); }
    // Names of the commands run, in order; a test clears the list between its steps.
    std::vector<std::string> ran;
};

// Differs from its base by one command, DATEIFILTER, and writes to the inherited list. With the
// base class it forms the pair of windows with and without a filter.
class DTAFILTER : public MenuDataWindow {
public:
    using MenuDataWindow::MenuDataWindow;
    static const gui::CommandTable& classCommands() {
        static const gui::CommandTable table =
            gui::CommandTable::of<DTAFILTER>("DTAFILTER", &MenuDataWindow::classCommands(),
                                             {{"DATEIFILTER", &DTAFILTER::DATEIFILTER}});
        return table;
    }
    const gui::CommandTable& commands() const override { return classCommands(); }
    void DATEIFILTER() { ran.push_back("DATEIFILTER"); }
};

TEST(MenDataTest, LayoutOfTheFourPopups) {
    const fw::MENDATA menu;
    ASSERT_EQ(menu.popupCount(), 4);
    EXPECT_EQ(menu.popupText(0), "&Datei");
    EXPECT_EQ(menu.popupText(1), "Daten&satz");
    EXPECT_EQ(menu.popupText(2), "&Fenster");
    EXPECT_EQ(menu.popupText(3), "&Hilfe");
    // The index of "&Fenster", counted from 0; the window list is filled into this popup.
    EXPECT_EQ(menu.windowListPopup(), 2);
    EXPECT_TRUE(menu.hasItem(fw::mendata::FILE));
    EXPECT_TRUE(menu.hasItem(fw::mendata::HELP));

    struct Item {
        int id;
        const char* caption;
        const char* command;
        const char* description;
    };
    // Ten of the 27 items. The part of a caption after the tab is just the key shown to the user;
    // the key itself works through the accelerator, which the next test checks.
    const Item items[] = {
        {26998, "&Filter setzen", "DATEIFILTER",
         "damit setzen Sie auf die aktuelle Datenbank einen Filter "},
        {27000, "S&tart", "DATEISTART", ""},
        {27003, "Info&system\tF4", "DATEIINFO", "Öffnen des Infosystem"},
        {27006, "&Vermittler", "DATEIVERMITTLER", ""},
        {27014, "&Ende\tALT+F4", "DATEIENDE", "Applikation beenden; zurück zu Windows"},
        {27017, "Loes&chen\tSTRG+L", "DATENSATZLOESCHEN", "Aktuellen Datensatz löschen"},
        {27023, "&Naechster\tSTRG+N", "SKIPNEXT", "Sprung zum nächsten Datensatz"},
        {27026, "&Überlappend", "FENSTERUNTEREINANDER", "Daten-Fenster übereinander anordnen"},
        {27028, "Aktuelles &Schliessen\tSTRG+F4", "FENSTERSCHLIESSEN",
         "Aktuelles Daten-Fenster schließen"},
        {32031, "&Über...", "HILFEUEBER", "Nähere Informationen zur Applikation "},
    };
    for (const Item& i : items) {
        EXPECT_EQ(menu.itemText(i.id), i.caption) << i.id;
        EXPECT_EQ(menu.commandName(i.id), i.command) << i.id;
        EXPECT_EQ(menu.description(i.id), i.description) << i.id;
    }
    const std::vector<int> ids = menu.itemIds();
    EXPECT_EQ(ids.size(), 27u);
    EXPECT_EQ(ids.front(), 26998);
    EXPECT_EQ(ids.back(), 32031);
}

TEST(MenDataTest, KeysAndButtonsSendMenuItems) {
    const fw::MENDATA menu;
    ASSERT_NE(menu.accelerator(), nullptr);
    const std::pair<const char*, int> keys[] = {
        {"F1", 27031},     {"F2", 27007},     {"F3", 27002},     {"F4", 27003},
        {"F5", 27004},     {"F7", 27005},     {"F8", 27009},     {"F9", 27011},
        {"F10", 27016},    {"F12", 27027},    {"Alt+F4", 27014}, {"Ctrl+F4", 27028},
        {"Ctrl+L", 27017}, {"Ctrl+N", 27023}, {"Ctrl+S", 27019},
    };
    // Comparing the size as well catches a key that the menu has but this table lacks; the loop
    // alone would miss it.
    EXPECT_EQ(menu.accelerator()->size(), std::size(keys));
    for (const auto& [key, id] : keys) {
        EXPECT_EQ(menu.accelerator()->itemFor(key), id) << key;
        EXPECT_TRUE(menu.hasItem(id)) << key;
    }
    // 0 stands for a key without an item.
    EXPECT_EQ(menu.accelerator()->itemFor("F6"), 0);

    const fw::TOOLBAR97* bar = menu.toolBar97();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isFlat());
    EXPECT_EQ(bar->IMAGECOUNT(), fw::BMPTOOLBAR::kPictureCount);
    EXPECT_EQ(bar->buttonSize(), (gui::Size{20, 16}));
    // The order is that of the buttons on the bar, which differs from the order of the ids.
    const std::vector<int> expected = {27028, 27002, 27004, 27006, 27005, 27016, 27017, 27018,
                                       27009, 27021, 27022, 27023, 27024, 27019, 26998, 26999};
    EXPECT_EQ(bar->itemIds(), expected);
    // Runs parallel to the ids above, so both lists must be changed together: 27006 is the fourth
    // button and shows picture 18. The numbers 3, 6, 15 and 16 do not occur, so there are more
    // pictures than buttons.
    const int pictures[] = {1, 2, 4, 18, 5, 8, 9, 10, 7, 11, 12, 13, 14, 17, 19, 20};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(bar->pictureOf(expected[i]), pictures[i]) << expected[i];
        // A button sends its id as a menu item, so one without an item in the menu would have no
        // command behind it.
        EXPECT_TRUE(menu.hasItem(expected[i])) << expected[i];
    }
    EXPECT_EQ(bar->tipText(27028), "Aktuelles Fenster schließen    Strg+F4");
    EXPECT_EQ(bar->tipText(27017), "aktuellen Datensatz löschen    Strg L");
    EXPECT_EQ(bar->tipText(26999), "Selektion auf die Vertragsdaten erstellen");
}

class MenDataDispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = new MenuDataWindow(&shell);
        // The window deletes itself once it is destroyed, so the fixture keeps a plain pointer and
        // must not delete it.
        window->deleteWhenDestroyed();
        fwtest::activate(shell);
        window->show();
        fwtest::settle();
    }
    gui::Menu& menu() const { return *window->menu(); }

    // The main window that owns the data window. It has a list of its own, so a test can tell
    // which of the two ran a command.
    dwtest::TestShell shell;
    MenuDataWindow* window = nullptr;
};

TEST_F(MenDataDispatchTest, ItemKeyAndButtonReachTheSameCommand) {
    // The window's own command, by menu item and button.
    ASSERT_TRUE(menu().choose(fw::mendata::FENSTERSCHLIESSEN));
    ASSERT_TRUE(menu().toolBar()->click(fw::mendata::FENSTERSCHLIESSEN));
    // Two entries, one for each way; a click that ran the command twice would show up as a third.
    EXPECT_EQ(window->ran, (std::vector<std::string>(2, "FENSTERSCHLIESSEN")));

    // A command of the main window.
    window->ran.clear();
    // The data window has no DATEIADRESSEN, so item, button and F3 all pass it by and reach the
    // main window: three entries there and none here.
    ASSERT_TRUE(menu().choose(fw::mendata::DATEIADRESSEN));
    ASSERT_TRUE(menu().toolBar()->click(fw::mendata::DATEIADRESSEN));
    fwtest::key(window->surface(), Qt::Key_F3);
    EXPECT_EQ(shell.ran, (std::vector<std::string>(3, "DATEIADRESSEN")));
    EXPECT_TRUE(window->ran.empty());

    // F10 and the new-record button.
    fwtest::key(window->surface(), Qt::Key_F10);
    menu().toolBar()->click(fw::mendata::DATENSATZNEU);
    EXPECT_EQ(window->ran, (std::vector<std::string>(2, "DATENSATZNEU")));
}

TEST_F(MenDataDispatchTest, InfoSystemAndFilterDoNothingWhereNobodyAnswers) {
    // The results are not checked, because no window has these commands. What counts is that both
    // lists stay empty, for the item and for F4, which sends the same id.
    menu().choose(fw::mendata::DATEIINFO);
    fwtest::key(window->surface(), Qt::Key_F4);
    menu().toolBar()->click(fw::mendata::DATEIFILTER);
    menu().choose(fw::mendata::DATEISELEKTION);
    EXPECT_TRUE(window->ran.empty());
    EXPECT_TRUE(shell.ran.empty());

    // The counterpart: the same button on a window that has the command runs it, so the silence
    // above came from the missing command and not from a dead button.
    auto* customers = new DTAFILTER(&shell);
    customers->deleteWhenDestroyed();
    customers->show();
    fwtest::settle();
    customers->menu()->toolBar()->click(fw::mendata::DATEIFILTER);
    EXPECT_EQ(customers->ran, (std::vector<std::string>{"DATEIFILTER"}));
}

TEST_F(MenDataDispatchTest, RecordMovesOfTheMenuMoveTheWindowsServer) {
    testsupport::ScratchFolder folder;
    const std::string path = dwtest::makeCustomers(folder, {"Meier", "Schulz", "Wagner"});
    dbf::DbServer server;
    ASSERT_TRUE(server.open(path));
    // The edit is tied to the field by its name, so its text tells on which record the server
    // stands.
    auto& name = window->addControl(std::make_unique<gui::SingleLineEdit>(*window, 100, "NAME"));
    window->use(&server);
    // The moves go through item, button and key in turn: last record, one back to Schulz, Ctrl+N
    // forward to Wagner, then the first. Each step starts from the record the one before it
    // reached.
    menu().choose(fw::mendata::GOBOTTOM);
    EXPECT_EQ(name.text(), "Wagner");
    menu().toolBar()->click(fw::mendata::SKIPPREVIOUS);
    EXPECT_EQ(name.text(), "Schulz");
    fwtest::key(window->surface(), Qt::Key_N, {}, Qt::ControlModifier);
    EXPECT_EQ(name.text(), "Wagner");
    menu().choose(fw::mendata::GOTOP);
    EXPECT_EQ(name.text(), "Meier");
    // The server is a local and ends with this test, while the window lives on in the fixture, so
    // it has to let go of the server first.
    window->use(nullptr);
}

TEST_F(MenDataDispatchTest, WindowMenuListsTheOpenDocumentWindows) {
    // On the stack, unlike the fixture's window, so it must not be told to delete itself.
    MenuDataWindow second(&shell);
    second.setCaption("Gesellschaften");
    second.show();
    fwtest::settle();
    shell.refreshMenu();
    QMenu* popup = second.menu()->popupMenus()[2];
    // The signal is sent by hand in place of opening the popup, which would wait for the user.
    Q_EMIT popup->aboutToShow();
    std::set<QString> texts;
    for (QAction* a : popup->actions()) texts.insert(a->text());
    // The fixed items have to stay beside the listed windows. These are numbered in the order they
    // were opened, and the "&" makes the digit the key that picks the window.
    EXPECT_TRUE(texts.count("&Alle schliessen"));
    EXPECT_TRUE(texts.count("&1 Kunden"));
    EXPECT_TRUE(texts.count("&2 Gesellschaften"));
}

}  // namespace
