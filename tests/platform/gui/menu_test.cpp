// Menus, accelerators and toolbars from data, as a shell shows them.

#include "platform/gui/accelerator.h"
#include "platform/gui/datawindow.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/menu.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/shellwindow.h"
#include "platform/gui/singlelineedit.h"
#include "platform/gui/statusbar.h"
#include "platform/gui/toolbar.h"
#include "tests/platform/gui/guitest.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QToolBar>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Rows form a tree through .level: a row belongs to the nearest row above it with a smaller level.
// 27100 becomes a sub-menu because 27101 follows one level deeper, and a row with nothing but a
// level is a separator. The pop-ups count from zero, 0 "&Datei", 1 "Daten&satz", 2 "&Fenster"; the
// tests index them by these numbers, so inserting a level 0 row shifts them. Text after the tab is
// the key as shown to the user; the key that works comes from kKeys.
constexpr gui::MenuRow kMenuRows[] = {
    {.level = 0, .id = 26997, .text = "&Datei", .command = "FILE"},
    {.level = 1,
     .id = 27002,
     .text = "&Interessenten und Kunden\tF3",
     .command = "DATEIADRESSEN",
     .description = "Öffnen der Interessenten und Kundenverwaltung"},
    {.level = 1},
    {.level = 1, .id = 27100, .text = "E&xtras", .command = "EXTRAS"},
    {.level = 2,
     .id = 27101,
     .text = "&Protokoll",
     .command = "PROTOKOLL",
     .flags = gui::menuflag::Checked},
    {.level = 1, .id = 27014, .text = "&Ende\tALT+F4", .command = "DATEIENDE"},
    {.level = 0, .id = 27015, .text = "Daten&satz", .command = "EDIT"},
    {.level = 1, .id = 27016, .text = "Ne&u\tF10", .command = "DATENSATZNEU"},
    {.level = 1,
     .id = 27017,
     .text = "Loes&chen\tSTRG+L",
     .command = "DATENSATZLOESCHEN",
     .flags = gui::menuflag::Disabled},
    {.level = 0, .id = 27025, .text = "&Fenster", .command = "WINDOW"},
    {.level = 1, .id = 27028, .text = "Aktuelles &Schliessen", .command = "FENSTERSCHLIESSEN"},
};

// Keys are tied to items by id, so each id here has to exist in kMenuRows. The spelling differs
// from the labels there: the item reads "STRG+L" while the binding is "Ctrl+L".
constexpr gui::AcceleratorRow kKeys[] = {
    {"F3", 27002}, {"F10", 27016}, {"Ctrl+L", 27017}, {"Alt+F4", 27014}, {"Ctrl+F4", 27028},
};

// .picture counts from 1 along the strip, and the empty row is a separator. A button has no
// enabled state of its own here: 27017 is grey because its menu item carries the Disabled flag.
constexpr gui::ToolBarRow kButtons[] = {
    {.picture = 1, .itemId = 27028, .tooltip = "Aktuelles Fenster schließen    Strg+F4"},
    {},
    {.picture = 2, .itemId = 27002, .tooltip = "Interessenten und Kundenverwaltung    F3"},
    {.picture = 3, .itemId = 27017, .tooltip = "aktuellen Datensatz löschen    Strg L"},
};

// Shared log of Shell and Document. The prefix names the window whose handler ran, which is how
// the tests see where a command ended up. It outlives a single test, so SetUp() clears it.
std::vector<std::string> menuCalls;

// Handles just the two commands Document lacks. When one of them is chosen from the document's
// menu, key or toolbar, it has to travel on from the document to this shell.
class Shell : public gui::ShellWindow {
    TARVIK_COMMANDS
public:
    void DATEIADRESSEN() { menuCalls.push_back("Shell:DATEIADRESSEN"); }
    void DATEIENDE() { menuCalls.push_back("Shell:DATEIENDE"); }
};
// The strings have to match the .command names in kMenuRows; a menu item finds its method through
// them, not through the C++ name.
TARVIK_COMMAND_TABLE(Shell, gui::ShellWindow, {"DATEIADRESSEN", &Shell::DATEIADRESSEN},
                     {"DATEIENDE", &Shell::DATEIENDE})

class Document : public gui::DataWindow {
    TARVIK_COMMANDS
public:
    using gui::DataWindow::DataWindow;
    // These three are absent from Shell, so a "Document:" entry in the log shows that the active
    // document was asked for its own commands.
    void DATENSATZNEU() { menuCalls.push_back("Document:DATENSATZNEU"); }
    void DATENSATZLOESCHEN() { menuCalls.push_back("Document:DATENSATZLOESCHEN"); }
    void FENSTERSCHLIESSEN() { menuCalls.push_back("Document:FENSTERSCHLIESSEN"); }
    // Only logs and does not call the base class. A choice in a pop-up shown by showPopup()
    // therefore ends here: "Document:MENUCOMMAND DATENSATZNEU" is logged, and DATENSATZNEU()
    // itself is not run.
    void MENUCOMMAND(const gui::MenuCommandEvent& e) override {
        menuCalls.push_back("Document:MENUCOMMAND " + e.name);
    }
};
TARVIK_COMMAND_TABLE(Document, gui::DataWindow, {"DATENSATZNEU", &Document::DATENSATZNEU},
                     {"DATENSATZLOESCHEN", &Document::DATENSATZLOESCHEN},
                     {"FENSTERSCHLIESSEN", &Document::FENSTERSCHLIESSEN})

std::unique_ptr<gui::Menu> dataMenu() {
    auto menu = std::make_unique<gui::Menu>(kMenuRows);
    menu->setAccelerator(std::make_unique<gui::Accelerator>(kKeys));
    auto bar = std::make_unique<gui::ToolBar>(kButtons);
    // Three pictures of 20 by 16 side by side, each in its own colour, so that one pixel is enough
    // to tell which picture a button got.
    QPixmap strip(60, 16);
    QPainter p(&strip);
    p.fillRect(0, 0, 20, 16, Qt::red);
    p.fillRect(20, 0, 20, 16, Qt::green);
    p.fillRect(40, 0, 20, 16, Qt::blue);
    // The painter has to let go of the pixmap before the strip is handed on and read.
    p.end();
    bar->setStrip(strip, 20);
    bar->setButtonSize({20, 16});
    // The menu owns the toolbar from here on; the tests reach it through
    // document.menu()->toolBar().
    menu->setToolBar(std::move(bar));
    // Index 2 is the third pop-up, "&Fenster", which gets the list of open documents below its own
    // item.
    menu->setWindowListPopup(2);
    return menu;
}

// Reads the titles as Qt holds them, with the & of the mnemonic. The cast is unchecked and relies
// on the shell's frame being a QMainWindow.
std::vector<std::string> barTexts(const gui::ShellWindow& shell) {
    std::vector<std::string> texts;
    auto* mw = static_cast<QMainWindow*>(shell.frameWidget());
    for (QAction* a : mw->menuBar()->actions()) texts.push_back(a->text().toStdString());
    return texts;
}

TEST(Menu, BuiltFromRows) {
    const gui::Menu menu(kMenuRows);
    EXPECT_EQ(menu.popupCount(), 3);
    EXPECT_EQ(menu.popupText(1), "Daten&satz");
    // Ids come in row order. 26997, 27015 and 27025 are missing as top-level pop-ups and 27100 as
    // a sub-menu, although all four rows have an id and a command name.
    EXPECT_EQ(menu.itemIds(), (std::vector<int>{27002, 27101, 27014, 27016, 27017, 27028}))
        << "separators and pop-ups run no command";
    EXPECT_EQ(menu.commandName(27016), "DATENSATZNEU");
    EXPECT_EQ(menu.commandName(26997), "") << "a pop-up's label is no command";
    // Looking up an item by its command name ignores case.
    EXPECT_EQ(menu.itemId("datenSatzNeu"), 27016);
    EXPECT_EQ(menu.description(27002), "Öffnen der Interessenten und Kundenverwaltung");
    EXPECT_EQ(menu.itemText(27014), "&Ende\tALT+F4");
    EXPECT_TRUE(menu.isItemChecked(27101));
    EXPECT_FALSE(menu.isItemEnabled(27017));
    EXPECT_FALSE(menu.hasItem(0));

    const std::vector<QMenu*> popups = menu.popupMenus();
    ASSERT_EQ(popups.size(), 3u);
    const QList<QAction*> file = popups[0]->actions();
    // The separator and the sub-menu each count as one action: "Interessenten", separator,
    // "E&xtras", "&Ende". "&Protokoll" sits one level down and is not among them.
    ASSERT_EQ(file.size(), 4);
    EXPECT_TRUE(file[1]->isSeparator());
    ASSERT_NE(file[2]->menu(), nullptr) << "E&xtras holds a sub-menu";
    EXPECT_EQ(file[2]->menu()->actions().front()->text().toStdString(), "&Protokoll");
    EXPECT_EQ(file[0]->statusTip().toStdString(), "Öffnen der Interessenten und Kundenverwaltung");
}

TEST(Menu, MalformedRowsAreRefused) {
    // A first row at level 1 has no pop-up to belong to.
    static constexpr gui::MenuRow outside[] = {{.level = 1, .id = 1, .text = "x", .command = "X"}};
    // Going down from level 0 to level 2 skips the parent that row 2 would need. Going up by
    // several levels is fine, as kMenuRows does from 27101 to its neighbours.
    static constexpr gui::MenuRow jump[] = {
        {.level = 0, .id = 1, .text = "a", .command = "A"},
        {.level = 2, .id = 2, .text = "b", .command = "B"},
    };
    EXPECT_THROW(gui::Menu{outside}, std::invalid_argument);
    EXPECT_THROW(gui::Menu{jump}, std::invalid_argument);
    // Key texts are parsed when the table is built, so a bad one throws at construction and not at
    // the first key press.
    static constexpr gui::AcceleratorRow bad[] = {{"Strg+Gurke", 1}};
    EXPECT_THROW(gui::Accelerator{bad}, std::invalid_argument);
}

class ShellMenuTest : public ::testing::Test {
protected:
    // The document is shown after the shell and so ends up as its active child. The final
    // processEvents() lets the activation take effect before a test starts. Only the document's
    // menu has a toolbar and a window list; the shell's has just the keys.
    void SetUp() override {
        menuCalls.clear();
        shell.setMenu(std::make_unique<gui::Menu>(kMenuRows));
        shell.menu()->setAccelerator(std::make_unique<gui::Accelerator>(kKeys));
        shell.show();
        document.setMenu(dataMenu());
        edit = static_cast<QLineEdit*>(
            document.addControl(std::make_unique<gui::SingleLineEdit>(document, 1, "NAME"))
                .widget());
        document.show();
        QApplication::processEvents();
    }
    // The order of these members matters: the document is built with a pointer to the shell, and
    // as members are destroyed in reverse order it goes before the shell does.
    Shell shell;
    Document document{&shell};
    // Borrowed from the control that the document owns.
    QLineEdit* edit = nullptr;
};

// All keys go to the edit field inside the document. F10 gives 27016, which Document handles
// itself; F3 gives 27002 and Alt+F4 gives 27014, which Document lacks, so they arrive at the
// Shell.
TEST_F(ShellMenuTest, AcceleratorsSendTheirItemsBeforeTheControlSeesTheKey) {
    gui::testing::pressKey(edit, Qt::Key_F10);
    gui::testing::pressKey(edit, Qt::Key_F3);
    gui::testing::pressKey(edit, Qt::Key_L, "l", Qt::ControlModifier);
    gui::testing::pressKey(edit, Qt::Key_F4, {}, Qt::AltModifier);
    EXPECT_EQ(menuCalls, (std::vector<std::string>{"Document:DATENSATZNEU", "Shell:DATEIADRESSEN",
                                                   "Shell:DATEIENDE"}))
        << "Ctrl+L belongs to a disabled item and does nothing";
    EXPECT_EQ(edit->text().toStdString(), "");

    menuCalls.clear();
    // Enables the item in the document's menu only. The shell's menu was built from the same rows
    // but keeps its own state, so this also shows whose menu decides about the key.
    document.menu()->enableItem(27017);
    gui::testing::pressKey(edit, Qt::Key_L, "l", Qt::ControlModifier);
    EXPECT_EQ(menuCalls, (std::vector<std::string>{"Document:DATENSATZLOESCHEN"}));
}

TEST_F(ShellMenuTest, ADialogsKeysStayInTheDialog) {
    // The dialog is a child of the document, whose menu binds F10 to DATENSATZNEU. The empty log
    // shows that the key does not climb from the dialog to its parent.
    gui::DialogWindow dialog(&document, false);
    auto* field = static_cast<QLineEdit*>(
        dialog.addControl(std::make_unique<gui::SingleLineEdit>(dialog, 1, "X")).widget());
    gui::testing::pressKey(field, Qt::Key_F10);
    EXPECT_TRUE(menuCalls.empty());
}

TEST_F(ShellMenuTest, ShellShowsTheActiveDocumentsMenuAndToolbar) {
    EXPECT_EQ(shell.activeChild(), &document);
    // Both menus are built from kMenuRows, so these titles read the same for either one. The
    // toolbar, which only the document's menu has, is what tells the two apart here.
    EXPECT_EQ(barTexts(shell), (std::vector<std::string>{"&Datei", "Daten&satz", "&Fenster"}));
    auto* mw = static_cast<QMainWindow*>(shell.frameWidget());
    // Taken before document.destroy() and read again after it, so the test relies on the toolbar
    // widget living on in the document's menu while the shell no longer shows it.
    QToolBar* bar = document.menu()->toolBar()->widget();
    EXPECT_EQ(bar->parentWidget(), mw);
    EXPECT_TRUE(bar->isVisibleTo(mw));

    document.destroy();
    QApplication::processEvents();
    EXPECT_EQ(shell.activeChild(), nullptr);
    EXPECT_EQ(barTexts(shell), (std::vector<std::string>{"&Datei", "Daten&satz", "&Fenster"}))
        << "the shell's own menu again";
    EXPECT_FALSE(bar->isVisibleTo(mw)) << "the document's toolbar went with its menu";
}

TEST_F(ShellMenuTest, ToolbarButtonsSendTheirItemsWithPicturesFromTheStrip) {
    gui::ToolBar& bar = *document.menu()->toolBar();
    // Counts and ids leave the separator out, while the widget's actions include it. Button 27002
    // is therefore second in itemIds() but at index 2 of actions().
    EXPECT_EQ(bar.buttonCount(), 3u);
    EXPECT_EQ(bar.itemIds(), (std::vector<int>{27028, 27002, 27017}));
    EXPECT_EQ(bar.tipText(27028), "Aktuelles Fenster schließen    Strg+F4");
    const QList<QAction*> actions = bar.widget()->actions();
    ASSERT_EQ(actions.size(), 4) << "three buttons and a separator";
    EXPECT_TRUE(actions[1]->isSeparator());
    // Asks for the icon at the strip's own picture size and looks at its middle. Picture 2 covers
    // x from 20 to 39 of the strip, the green part.
    const QImage second = actions[2]->icon().pixmap(20, 16).toImage();
    EXPECT_EQ(QColor(second.pixel(10, 8)), QColor(Qt::green)) << "picture 2 of the strip";

    EXPECT_TRUE(bar.click(27028));
    EXPECT_TRUE(bar.click(27002));
    // click() reports whether the command was sent; for a grey item it returns false and the log
    // stays as it was.
    EXPECT_FALSE(bar.click(27017)) << "disabled with its menu item";
    EXPECT_EQ(menuCalls,
              (std::vector<std::string>{"Document:FENSTERSCHLIESSEN", "Shell:DATEIADRESSEN"}));
}

TEST_F(ShellMenuTest, APressedButtonStaysAsTheProgramPutsIt) {
    gui::ToolBar& bar = *document.menu()->toolBar();
    // Index 2 is the button of 27002, after the first button and the separator.
    QAction* action = bar.widget()->actions()[2];
    EXPECT_FALSE(bar.isItemPressed(27002));
    bar.setItemPressed(27002, true);
    EXPECT_TRUE(bar.isItemPressed(27002));
    EXPECT_TRUE(action->isChecked());
    // The click runs the command; the command (here) leaves the state alone, so the button does.
    EXPECT_TRUE(bar.click(27002));
    // Qt flips a checkable action whenever it is triggered, so the pressed state has to be put
    // back after a click. The second half checks the same for a button that is up.
    EXPECT_TRUE(action->isChecked());
    bar.setItemPressed(27002, false);
    EXPECT_TRUE(bar.click(27002));
    EXPECT_FALSE(action->isChecked());
    EXPECT_FALSE(bar.isItemPressed(27002));
    EXPECT_EQ(menuCalls, (std::vector<std::string>{"Shell:DATEIADRESSEN", "Shell:DATEIADRESSEN"}));
}

TEST_F(ShellMenuTest, WindowPopupListsTheOpenDocuments) {
    document.setCaption("Kunden");
    Document second(&shell);
    second.setCaption("Gesellschaften");
    second.show();
    document.toTop();
    QApplication::processEvents();
    QMenu* popup = document.menu()->popupMenus()[2];
    // Emitting the signal by hand fills the list just as opening the pop-up would, without putting
    // it on the screen.
    Q_EMIT popup->aboutToShow();
    std::vector<std::string> texts;
    for (QAction* a : popup->actions())
        if (!a->isSeparator()) texts.push_back(a->text().toStdString());
    EXPECT_EQ(texts, (std::vector<std::string>{"Aktuelles &Schliessen", "&1 Kunden",
                                               "&2 Gesellschaften"}));
    Q_EMIT popup->aboutToShow();
    // Four are the pop-up's own item, a separator and two documents. Appending a second list would
    // have made it seven.
    EXPECT_EQ(popup->actions().size(), 4) << "the list is rebuilt, not appended to";
}

TEST_F(ShellMenuTest, PopupMenuSendsItsChoiceToMENUCOMMAND) {
    // Pop-up 1 is "Daten&satz", so its first action is 27016. The call returns while the pop-up is
    // still open, which lets the test fetch it and choose from it.
    document.menu()->showPopup(document, {10, 10}, 1);
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    popup->actions().front()->trigger();
    popup->close();
    EXPECT_EQ(menuCalls, (std::vector<std::string>{"Document:MENUCOMMAND DATENSATZNEU"}));
}

// F1 on a highlighted item asks for the item's help context, else for that of the nearest
// pop-up above it that has one; blanks count as none.
TEST(Menu, HelpOfAnItemFallsBackToItsPopups) {
    static constexpr gui::MenuRow rows[] = {
        {.level = 0, .id = 1, .text = "&Datei", .command = "FILE", .helpContext = "File"},
        {.level = 1, .id = 2, .text = "&Drucken", .command = "DRUCKEN", .helpContext = "Print"},
        {.level = 1, .id = 3, .text = "&Neu", .command = "NEU"},
        {.level = 1},
        {.level = 1, .id = 4, .text = "E&xtras", .command = "EXTRAS"},
        {.level = 2, .id = 5, .text = "&Protokoll", .command = "PROTOKOLL", .helpContext = " "},
        {.level = 0, .id = 6, .text = "F&ormat", .command = "FORMAT"},
        {.level = 1, .id = 7, .text = "&Fett", .command = "FETT"},
    };
    // The rows nest 5 in 4 in 1, and 7 in 6. Of the pop-ups only 1 has a help context.
    gui::Menu menu(rows);
    EXPECT_FALSE(menu.requestHelp(2)) << "no handler";
    std::vector<std::pair<int, std::string>> asked;
    menu.setHelpHandler(
        [&](int id, const std::string& context) { asked.emplace_back(id, context); });
    // 2 has its own context. 3 has none and takes "File" from 1. The blank of 5 counts as none, 4
    // has none either, so it also ends at "File". 7 finds nothing on its way up, yet the handler
    // is still called, with an empty context; only an unknown id such as 99 returns false.
    for (int id : {2, 3, 5, 1, 7}) EXPECT_TRUE(menu.requestHelp(id));
    EXPECT_FALSE(menu.requestHelp(99));
    EXPECT_EQ(asked, (std::vector<std::pair<int, std::string>>{
                         {2, "Print"}, {3, "File"}, {5, "File"}, {1, "File"}, {7, ""}}));
    // helpContext() gives back the row's text as it stands; the fallback belongs to requestHelp()
    // alone.
    EXPECT_EQ(menu.helpContext(5), " ");

    // The key itself, in an open pop-up: the highlighted item, else the pop-up; the pop-up
    // closes.
    asked.clear();
    QMenu* file = menu.popupMenus()[0];
    for (bool highlighted : {true, false}) {
        file->popup(QPoint(20, 20));
        QApplication::processEvents();
        // Action 1 is "&Neu", id 3, which falls back to "File". With nothing highlighted the
        // pop-up asks for itself, id 1. F1 closes the pop-up, so each pass opens it anew.
        file->setActiveAction(highlighted ? file->actions()[1] : nullptr);
        gui::testing::pressKey(file, Qt::Key_F1);
        EXPECT_FALSE(file->isVisible());
    }
    EXPECT_EQ(asked, (std::vector<std::pair<int, std::string>>{{3, "File"}, {1, "File"}}));
}

// Logging off puts the short menu back from the command of an item of the long one. The command
// runs inside Qt's handling of the key or click that chose it, which goes on using the pop-up,
// the toolbar button or the key's receiver once the command returns: the replaced menu's
// pop-ups and toolbar stay until that handling is done, and go afterwards.
constexpr gui::MenuRow kLongMenuRows[] = {
    {.level = 0, .id = 1, .text = "&System", .command = "SYSTEM"},
    {.level = 1, .id = 2, .text = "&Abmelden\tF9", .command = "ABMELDEN"},
};
// The title differs from the long menu's only in the place of the &, "S&ystem" against "&System",
// which is enough for barTexts() to show that the swap happened.
constexpr gui::MenuRow kShortMenuRows[] = {
    {.level = 0, .id = 3, .text = "S&ystem", .command = "SYSTEM"},
    {.level = 1, .id = 4, .text = "A&nmelden", .command = "ANMELDEN"},
};
// The key and the button below both lead to item 2, so that each road in the test ends in
// ABMELDEN().
constexpr gui::AcceleratorRow kLongMenuKeys[] = {{"F9", 2}};
constexpr gui::ToolBarRow kLongMenuButtons[] = {{.picture = 1, .itemId = 2, .tooltip = "Abmelden"}};

class LoggingOffShell : public gui::ShellWindow {
    TARVIK_COMMANDS
public:
    void logIn() {
        auto menu = std::make_unique<gui::Menu>(kLongMenuRows);
        menu->setAccelerator(std::make_unique<gui::Accelerator>(kLongMenuKeys));
        menu->setToolBar(std::make_unique<gui::ToolBar>(kLongMenuButtons));
        setMenu(std::move(menu));
    }
    // A QPointer turns null when its object is deleted. Both are taken from the old menu before
    // setMenu() replaces it, since menu() returns the short one afterwards, and are looked at
    // while the command is still running.
    void ABMELDEN() {
        const QPointer<QMenu> popup = menu()->popupMenus().front();
        const QPointer<QToolBar> bar = menu()->toolBar()->widget();
        setMenu(std::make_unique<gui::Menu>(kShortMenuRows));
        ++loggedOff;
        oldMenuOutlivedTheSwap = popup != nullptr && bar != nullptr;
    }
    int loggedOff = 0;
    // Starts as false, so a road that never reaches the command fails this check too.
    bool oldMenuOutlivedTheSwap = false;
};
TARVIK_COMMAND_TABLE(LoggingOffShell, gui::ShellWindow, {"ABMELDEN", &LoggingOffShell::ABMELDEN})

TEST(Menu, AMenuReplacedByItsOwnItemsCommandOutlivesTheEventThatChoseIt) {
    using Road = std::function<void(gui::Menu&, LoggingOffShell&)>;
    // Processing events after popup() lets the pop-up settle on the screen before a road sends it
    // a key or asks for the place of an item.
    auto openPopup = [](gui::Menu& menu) {
        QMenu* popup = menu.popupMenus().front();
        popup->popup(QPoint(20, 20));
        QApplication::processEvents();
        return popup;
    };
    const std::vector<std::pair<const char*, Road>> roads = {
        {"Return on the highlighted item",
         [&](gui::Menu& menu, LoggingOffShell&) {
             QMenu* popup = openPopup(menu);
             popup->setActiveAction(popup->actions().front());
             gui::testing::pressKey(popup, Qt::Key_Return);
         }},
        {"a click on the item",
         [&](gui::Menu& menu, LoggingOffShell&) {
             QMenu* popup = openPopup(menu);
             QTest::mouseClick(popup, Qt::LeftButton, {},
                               popup->actionGeometry(popup->actions().front()).center());
         }},
        {"a click on the toolbar button",
         [](gui::Menu& menu, LoggingOffShell&) {
             QToolBar* bar = menu.toolBar()->widget();
             // The click has to go to the tool button that the bar made for the action, because
             // that is the widget which receives the mouse.
             QTest::mouseClick(bar->widgetForAction(bar->actions().front()), Qt::LeftButton);
         }},
        {"the item's key",
         [](gui::Menu&, LoggingOffShell& shell) {
             // No pop-up is open on this road; the key goes to the shell's surface and finds the
             // item through the accelerator.
             gui::testing::pressKey(shell.surface(), Qt::Key_F9);
         }},
    };
    for (const auto& [road, choose] : roads) {
        SCOPED_TRACE(road);
        LoggingOffShell shell;
        shell.logIn();
        shell.show();
        QApplication::processEvents();
        // Valid only until choose() has run, as the command replaces this menu. What is checked
        // afterwards is therefore held in the two QPointers and not read through longMenu.
        gui::Menu& longMenu = *shell.menu();
        const QPointer<QMenu> oldPopup = longMenu.popupMenus().front();
        const QPointer<QToolBar> oldBar = longMenu.toolBar()->widget();
        choose(longMenu, shell);
        EXPECT_EQ(shell.loggedOff, 1);
        EXPECT_TRUE(shell.oldMenuOutlivedTheSwap)
            << "the pop-up or toolbar of the menu went while its item's command ran";
        EXPECT_EQ(barTexts(shell), (std::vector<std::string>{"S&ystem"}));
        // No event loop runs in the test, and processEvents() leaves deletions posted by
        // deleteLater() waiting, so they are sent by hand here.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(oldPopup, nullptr) << "the old menu's pop-ups go once the event is done";
        EXPECT_EQ(oldBar, nullptr);
    }
}

// A grey item the program greyed for a reason tells it where the clerk clicks it: the pop-up
// closes and a box says why, and the command does not run; enabled again, the item runs and the
// reason is gone; an item greyed for no reason stays silent.
TEST(Menu, AClickOnAnItemGreyedForAReasonTellsTheReason) {
    LoggingOffShell shell;
    shell.logIn();
    shell.show();
    QApplication::processEvents();
    gui::Menu& menu = *shell.menu();
    QMenu* popup = menu.popupMenus().front();
    // The first processEvents() gets the pop-up ready for the click; the second runs whatever the
    // click has posted, before the caller checks the result.
    const auto clickTheItem = [popup] {
        popup->popup(QPoint(20, 20));
        QApplication::processEvents();
        QTest::mouseClick(popup, Qt::LeftButton, {},
                          popup->actionGeometry(popup->actions().front()).center());
        QApplication::processEvents();
    };

    menu.disableItem(2, "Sie sind als Vermittler angemeldet.");
    EXPECT_EQ(menu.greyedWhy(2), "Sie sind als Vermittler angemeldet.");
    {
        // The script has to be in place before the click, because the box is modal and needs an
        // answer for the click to return. The block ends it before the next part sets up its own.
        gui::test::ModalScript script;
        script.expectBox(gui::BoxAnswer::Ok, "Sie sind als Vermittler angemeldet.");
        clickTheItem();
        EXPECT_EQ(script.shown().size(), 1u);
    }
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(shell.loggedOff, 0);

    // Enabling drops the reason, so the plain disableItem() after it leaves the item grey with
    // nothing to tell.
    menu.enableItem(2);
    menu.disableItem(2);
    {
        gui::test::ModalScript script;
        clickTheItem();
        EXPECT_TRUE(script.shown().empty());
        // Put away by hand, so that the next clickTheItem() starts from a closed pop-up.
        popup->hide();
    }
    menu.disableItem(2, "Grund");
    menu.enableItem(2);
    EXPECT_EQ(menu.greyedWhy(2), "");
    clickTheItem();
    // One in total: neither click on the grey item ran the command. This last click also replaced
    // the menu, so menu and popup must not be used after it.
    EXPECT_EQ(shell.loggedOff, 1);
}

// A pop-up of a menu stays open on its own; a choice made in it after its menu or its window
// went reaches nothing.
TEST(Menu, APopupChoiceAfterItsMenuOrWindowWentRunsNothing) {
    for (const bool windowGoes : {false, true}) {
        SCOPED_TRACE(windowGoes ? "the window went" : "the menu went");
        // RecordingWindow writes down menu choices among its other events, so a choice that still
        // got through would show up in events.
        gui::testing::RecordingWindow window;
        window.show();
        gui::Control& edit =
            window.addControl(std::make_unique<gui::SingleLineEdit>(window, 1, "NAME"));
        edit.setContextMenu(std::make_unique<gui::Menu>(kMenuRows));
        edit.contextMenu()->showPopup(window, {10, 10}, 1);
        // Held weakly, because the menu or window that goes next may take the pop-up with it
        // sooner or later; it has to last at least until the trigger below.
        const QPointer<QMenu> popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        if (windowGoes)
            window.destroy();
        else
            edit.setContextMenu(nullptr);
        popup->actions().front()->trigger();
        EXPECT_TRUE(window.events.empty());
        if (popup != nullptr) popup->close();
        // Runs the pending deletions before the next pass opens a new pop-up.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(StatusBar, NamedItemsAndControlText) {
    gui::ShellWindow shell;
    EXPECT_EQ(shell.statusBar(), nullptr);
    shell.enableStatusBar();
    gui::StatusBar& bar = *shell.statusBar();
    bar.addItem("LAND", 40, "D");
    bar.addItem("WAEHRUNG", 40);
    // Item names ignore case, so "land" is the existing "LAND" and its "A" is dropped.
    bar.addItem("land", 80, "A");
    bar.setItemText("Waehrung", "EUR");
    bar.setControlText("Nachname des Kunden");
    EXPECT_EQ(bar.itemText("LAND"), "D") << "adding a name twice changes nothing";
    EXPECT_EQ(bar.itemText("WAEHRUNG"), "EUR");
    EXPECT_FALSE(bar.hasItem("PLZ"));
    EXPECT_EQ(bar.controlText(), "Nachname des Kunden");
    // The message and the control's text are kept separately: setting and clearing a message
    // leaves the control's text as it was.
    bar.setMessage("Applikation beenden");
    EXPECT_EQ(bar.message(), "Applikation beenden");
    bar.setMessage("");
    EXPECT_EQ(bar.controlText(), "Nachname des Kunden");
}

}  // namespace
