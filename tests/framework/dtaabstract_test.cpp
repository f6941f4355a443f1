// DTAABSTRACT: binding and moves, validity, modal mode, read-only switching, the pop-up menu
// and its dispatch, binding to field specs, refresh of windows on the same table,
// help requests and the window functions.

#include "framework/dtaabstract.h"

#include <QApplication>
#include <QMenu>
#include <QWidget>

#include <memory>

#include "framework/subwindow.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/menu.h"
#include "platform/gui/multilineedit.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/screen.h"
#include "platform/gui/singlelineedit.h"
#include "platform/runtime/strings.h"
#include "tests/framework/datawintest.h"

namespace {

// A data window with a few commands and a record of the notifications it received.
class DTAKUNDE : public fw::DTAABSTRACT {
public:
    using fw::DTAABSTRACT::DTAABSTRACT;
    static const gui::CommandTable& classCommands() {
        static const gui::CommandTable table = gui::CommandTable::of<DTAKUNDE>(
            "DTAKUNDE", &fw::DTAABSTRACT::classCommands(),
            {{"NURFENSTER", &DTAKUNDE::NURFENSTER}, {"BEIDE", &DTAKUNDE::BEIDE}});
        return table;
    }
    const gui::CommandTable& commands() const override { return classCommands(); }

    void NURFENSTER() { ran.push_back("DTAKUNDE:NURFENSTER"); }
    void BEIDE() { ran.push_back("DTAKUNDE:BEIDE"); }
    bool NOTIFY(dbf::Notification code, const rt::Value& d) override {
        codes.push_back(int(code));
        if (code == dbf::Notification::IntentToMove && refuseMoves) return false;
        return fw::DTAABSTRACT::NOTIFY(code, d);
    }
    bool callFromSelf(const char* routine) {
        RT_ACTIVATION(routine);
        return fw::CALLFROMSELF(*this);
    }

    template <class T, class... More>
    T& add(const char* name, More... more) {
        return static_cast<T&>(
            addControl(std::make_unique<T>(*this, 100 + int(controls().size()), name, more...)));
    }

    std::vector<std::string> ran;
    std::vector<int> codes;
    bool refuseMoves = false;
};

// The owner of an embedded window, answering two of the pop-up's commands itself.
class DTAHAUPT : public fw::DTAABSTRACT {
public:
    using fw::DTAABSTRACT::DTAABSTRACT;
    static const gui::CommandTable& classCommands() {
        static const gui::CommandTable table = gui::CommandTable::of<DTAHAUPT>(
            "DTAHAUPT", &fw::DTAABSTRACT::classCommands(),
            {{"BEIDE", &DTAHAUPT::BEIDE}, {"NUREIGNER", &DTAHAUPT::NUREIGNER}});
        return table;
    }
    const gui::CommandTable& commands() const override { return classCommands(); }
    void BEIDE() { ran.push_back("DTAHAUPT:BEIDE"); }
    void NUREIGNER() { ran.push_back("DTAHAUPT:NUREIGNER"); }
    std::vector<std::string> ran;
};

class DtaAbstractTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = dwtest::makeCustomers(folder, {"Meier", "Schulz", "Wagner"});
        ASSERT_TRUE(server.open(path));
    }

    testsupport::ScratchFolder folder;
    std::string path;
    dbf::DbServer server;
};

TEST_F(DtaAbstractTest, BoundControlsShowTheRecordAndEditsReachTheBufferOnFocusLoss) {
    dwtest::TestShell shell;
    DTAKUNDE window(&shell);
    auto& name = window.add<gui::SingleLineEdit>("NAME");
    auto& town = window.add<gui::SingleLineEdit>("ORT");
    window.use(&server);
    EXPECT_EQ(name.text(), "Meier");
    EXPECT_EQ(town.text(), "Ort Meier");

    fwtest::activate(shell);
    window.show();
    fwtest::settle();
    name.setFocus();
    fwtest::settle();
    name.setText("Maier");
    name.setValueChanged(true);
    town.setFocus();  // name loses the focus: its value goes into the record buffer
    fwtest::settle();
    EXPECT_EQ(rt::rtrim(server.fieldGet("NAME").asString()), "Maier");

    // Moving the server writes the buffer into the file and shows the next record.
    ASSERT_TRUE(window.skip(1));
    EXPECT_EQ(dwtest::storedName(path, 1), "Maier");
    EXPECT_EQ(name.text(), "Schulz");
    window.use(nullptr);
}

TEST_F(DtaAbstractTest, MovingTheServerWritesControlsThatStillHaveTheFocus) {
    DTAKUNDE window(nullptr);
    auto& name = window.add<gui::SingleLineEdit>("NAME");
    window.use(&server);
    name.setText("Neumann");
    name.setValueChanged(true);
    ASSERT_TRUE(server.skip(1));  // moved from outside the window
    EXPECT_EQ(dwtest::storedName(path, 1), "Neumann");
    EXPECT_EQ(name.text(), "Schulz");
    window.use(nullptr);
}

TEST_F(DtaAbstractTest, ARefusedMoveKeepsTheRecordAndTheUsersChange) {
    DTAKUNDE window(nullptr);
    auto& name = window.add<gui::SingleLineEdit>("NAME");
    window.use(&server);

    // The window itself refuses.
    window.refuseMoves = true;
    EXPECT_FALSE(server.skip(1));
    EXPECT_EQ(server.recNo(), 1u);
    EXPECT_EQ(name.text(), "Meier");
    window.refuseMoves = false;

    // The record is locked by another user: the change cannot be written, so the window
    // refuses to leave the record instead of dropping what the user typed.
    dbf::DbServer other;
    ASSERT_TRUE(other.open(path));
    ASSERT_TRUE(other.rlock(1));
    name.setText("Gesperrt");
    name.setValueChanged(true);
    {
        dwtest::QuietErrors errors;
        EXPECT_FALSE(server.skip(1));
        EXPECT_GE(errors.count, 1);
    }
    EXPECT_EQ(server.recNo(), 1u);
    EXPECT_EQ(name.text(), "Gesperrt");
    EXPECT_TRUE(name.valueChanged());
    // The window's own move writes the controls before it asks the table: the same.
    {
        dwtest::QuietErrors errors;
        EXPECT_FALSE(window.skip(1));
        EXPECT_FALSE(window.goBottom());
    }
    EXPECT_EQ(server.recNo(), 1u);
    EXPECT_EQ(name.text(), "Gesperrt");
    EXPECT_TRUE(name.valueChanged());

    // Once the lock is gone the move succeeds and the change is saved.
    other.unlock();
    EXPECT_TRUE(server.skip(1));
    EXPECT_EQ(dwtest::storedName(path, 1), "Gesperrt");
    window.use(nullptr);
}

TEST_F(DtaAbstractTest, ValidFlagGreysTheCloseCommandAndDecidesClosing) {
    dwtest::TestShell shell;
    auto* window = new DTAKUNDE(&shell);
    window->deleteWhenDestroyed();
    EXPECT_TRUE(window->VALID());
    EXPECT_TRUE(window->isCloseEnabled());

    window->VALID(false);
    EXPECT_FALSE(window->isCloseEnabled());
    EXPECT_FALSE(window->QUERYCLOSE(gui::Event{}));
    EXPECT_FALSE(window->ENDWINDOW());
    EXPECT_FALSE(window->isDestroyed());

    window->VALID(true);
    EXPECT_TRUE(window->isCloseEnabled());
    EXPECT_TRUE(window->QUERYCLOSE(gui::Event{}));
    EXPECT_TRUE(window->ENDWINDOW());
    EXPECT_TRUE(window->isDestroyed());
    QApplication::processEvents();
}

TEST_F(DtaAbstractTest, ModalModeDisablesTheSiblingsUntilTheWindowCloses) {
    dwtest::TestShell shell;
    auto* a = new DTAKUNDE(&shell);
    a->deleteWhenDestroyed();
    DTAKUNDE b(&shell);
    DTAKUNDE c(&shell);
    fw::DTAABSTRACT embedded(&b);  // of another level: untouched

    a->SETMODAL();
    EXPECT_TRUE(a->isModal());
    EXPECT_TRUE(a->isEnabled());
    EXPECT_FALSE(b.isEnabled());
    EXPECT_FALSE(c.isEnabled());
    EXPECT_TRUE(shell.isEnabled());

    ASSERT_TRUE(a->close());
    EXPECT_TRUE(b.isEnabled());
    EXPECT_TRUE(c.isEnabled());

    // Destroyed without being closed, a modal window enables its siblings as well.
    b.SETMODAL(true);
    EXPECT_FALSE(c.isEnabled());
    b.destroy();
    EXPECT_TRUE(c.isEnabled());
    QApplication::processEvents();
}

TEST_F(DtaAbstractTest, ReadOnlySwitchesEveryControlAndLeavesTheFocusWhereItWas) {
    DTAKUNDE window(nullptr);
    auto& name = window.add<gui::SingleLineEdit>("NAME");
    auto& notes = window.add<gui::MultiLineEdit>("NOTIZ");
    auto& ok = window.add<gui::PushButton>("PSHOK");
    auto& flag = window.add<gui::CheckBox>("AKTIV");
    auto& title = window.add<gui::ComboBox>("TITEL", true);
    auto& shown = window.add<gui::SingleLineEdit>("SHOWN");
    shown.setReadOnly(true);
    fwtest::activate(window);
    notes.setFocus();
    fwtest::settle();
    ASSERT_EQ(window.CURRENTCONTROL(), &notes);

    window.SETREADONLY();
    fwtest::settle();
    EXPECT_TRUE(window.READONLY());
    EXPECT_FALSE(window.EDIT());
    EXPECT_TRUE(name.isReadOnly());
    EXPECT_TRUE(notes.isReadOnly());
    EXPECT_TRUE(name.isEnabled());
    EXPECT_FALSE(ok.isEnabled());
    EXPECT_FALSE(flag.isEnabled());
    EXPECT_FALSE(title.isEnabled());
    EXPECT_EQ(window.CURRENTCONTROL(), &notes);
    EXPECT_TRUE(notes.hasFocus());
    // A window that lays itself out anew (a person's fields for a firm's) enables nothing the
    // read-only state holds: the title list takes no typing.
    title.enable();
    flag.enable();
    EXPECT_FALSE(title.isEnabled());
    EXPECT_FALSE(flag.isEnabled());

    window.SETREADWRITE();
    EXPECT_FALSE(window.READONLY());
    EXPECT_FALSE(name.isReadOnly());
    EXPECT_FALSE(notes.isReadOnly());
    EXPECT_TRUE(ok.isEnabled());
    EXPECT_TRUE(flag.isEnabled());
    EXPECT_TRUE(title.isEnabled());
    EXPECT_TRUE(shown.isReadOnly()) << "read-only by its form before, and so after";

    // The flag alone does not touch the controls.
    window.READONLY(true);
    EXPECT_FALSE(name.isReadOnly());
    window.EDIT(true);
    EXPECT_FALSE(window.READONLY());

    EXPECT_FALSE(fw::EDITSETREADONLY(ok));
    EXPECT_TRUE(fw::EDITSETREADONLY(name));
    EXPECT_TRUE(name.isReadOnly());
    EXPECT_TRUE(fw::EDITSETREADWRITE(name));
    EXPECT_FALSE(name.isReadOnly());
}

// Rows of a pop-up menu: one pop-up whose items name commands of the window, of its owner,
// of both, of the main window only, and of nobody.
constexpr gui::MenuRow kPopupRows[] = {
    {.level = 0, .id = 500, .text = "Liste", .command = "LISTE"},
    {.id = 501, .text = "Fenster", .command = "NURFENSTER"},
    {.id = 502, .text = "Beide", .command = "BEIDE"},
    {.id = 503, .text = "Eigner", .command = "NUREIGNER"},
    {.id = 504, .text = "Haupt", .command = "NURHAUPTFENSTER"},
    {.id = 505, .text = "Niemand", .command = "GIBTESNICHT"},
};

TEST_F(DtaAbstractTest, PopupCommandsRunOnTheWindowElseItsOwnerElseNowhere) {
    dwtest::TestShell shell;
    DTAHAUPT owner(&shell);
    DTAKUNDE window(&owner);

    // Without a pop-up menu an item does nothing.
    window.MENUCOMMAND(gui::MenuCommandEvent{501, "NURFENSTER", nullptr});
    EXPECT_TRUE(window.ran.empty());

    window.POPUPMENU(std::make_unique<gui::Menu>(kPopupRows));
    window.POPUPMENUNO(0);
    for (int id : {501, 502, 503, 504, 505})
        window.MENUCOMMAND(gui::MenuCommandEvent{id, "", window.POPUPMENU()});
    EXPECT_EQ(window.ran, (std::vector<std::string>{"DTAKUNDE:NURFENSTER", "DTAKUNDE:BEIDE"}));
    EXPECT_EQ(owner.ran, (std::vector<std::string>{"DTAHAUPT:NUREIGNER"}));
    // The main window is not asked: it is not the window's owner.
    EXPECT_TRUE(shell.ran.empty());
}

TEST_F(DtaAbstractTest, ARightClickShowsThePopupAndItsChoiceComesBackAsMenuCommand) {
    DTAHAUPT owner(nullptr);
    DTAKUNDE window(&owner);
    gui::MouseEvent right;
    right.button = gui::MouseButton::Right;
    window.MOUSEBUTTONDOWN(right);  // no pop-up menu: nothing shows
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    window.POPUPMENU(std::make_unique<gui::Menu>(kPopupRows));
    fwtest::activate(owner);
    window.MOUSEBUTTONDOWN(right);
    fwtest::settle();
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    QAction* chosen = nullptr;
    for (QAction* a : popup->actions())
        if (a->text() == "Eigner") chosen = a;
    ASSERT_NE(chosen, nullptr);
    chosen->trigger();
    popup->close();
    fwtest::settle();
    EXPECT_EQ(owner.ran, (std::vector<std::string>{"DTAHAUPT:NUREIGNER"}));
}

// A server that describes its fields for the forms.
class BeschriebenerServer : public fw::FieldSpecServer {
public:
    std::vector<fw::FieldSpecEntry> FIELDSPECS() const override { return specs; }
    std::vector<fw::FieldSpecEntry> specs;
};

TEST_F(DtaAbstractTest, ShowBindsControlsToTheServersFieldSpecs) {
    BeschriebenerServer described;
    ASSERT_TRUE(described.open(path));
    described.specs = {
        {"NAME", {"NAME", 'C', 20, 0}, {"NAME", "Name", "Name des Kunden", "HLPNAME"}},
        {"ORT", {"ORT", 'C', 20, 0}, {"ORT", "Wohnort", "", ""}},
        {"BETRAG", {"BETRAG", 'N', 10, 2}, {"BETRAG", "Betrag", "Jahresbeitrag", ""}},
    };
    DTAKUNDE window(nullptr);
    auto& name = window.add<gui::SingleLineEdit>("NAME");
    auto& town = window.add<gui::SingleLineEdit>("ORT");
    auto& amount = window.add<gui::SingleLineEdit>("BETRAG");
    auto& loose = window.add<gui::SingleLineEdit>("FREI");
    name.hyperLabel() = {"NAME", "alt", "eigene Beschreibung", ""};
    town.hyperLabel() = {"ORT", "Ort alt", "", ""};
    loose.hyperLabel() = {"FREI", "frei", "", ""};
    window.use(&described);
    window.codes.clear();

    window.show();
    // Own description kept; caption, name and the missing help context from the field.
    EXPECT_EQ(name.hyperLabel().caption, "Name");
    EXPECT_EQ(name.hyperLabel().description, "eigene Beschreibung");
    EXPECT_EQ(name.hyperLabel().helpContext, "HLPNAME");
    // Neither side has description or help: the control keeps its hyperlabel.
    EXPECT_EQ(town.hyperLabel().caption, "Ort alt");
    // The field's description; the edit now reads its text as a number.
    EXPECT_EQ(amount.hyperLabel().description, "Jahresbeitrag");
    EXPECT_EQ(amount.valueType(), 'N');
    EXPECT_EQ(loose.hyperLabel().caption, "frei");
    EXPECT_EQ(window.codes, (std::vector<int>{5}));
    window.use(nullptr);
}

TEST_F(DtaAbstractTest, ShowLeavesControlsAloneForServersWithoutFieldSpecs) {
    BeschriebenerServer empty;
    ASSERT_TRUE(empty.open(path));
    for (dbf::DbServer* s : {&server, static_cast<dbf::DbServer*>(&empty)}) {
        DTAKUNDE window(nullptr);
        auto& name = window.add<gui::SingleLineEdit>("NAME");
        name.hyperLabel() = {"NAME", "alt", "", ""};
        window.use(s);
        window.codes.clear();
        window.show();
        EXPECT_EQ(name.hyperLabel().caption, "alt");
        EXPECT_TRUE(window.codes.empty());
        window.use(nullptr);
    }
}

TEST_F(DtaAbstractTest, RefreshReadsTheRecordAgainInWindowsAndSubFormsOnTheChangedTable) {
    const std::string towns = dwtest::makeCustomers(folder, {"Bonn"}, "Orte.dbf");
    dbf::DbServer townServer;
    ASSERT_TRUE(townServer.open(towns));
    dbf::DbServer forSub;
    ASSERT_TRUE(forSub.open(path));
    dbf::DbServer writer;
    ASSERT_TRUE(writer.open(path));

    DTAKUNDE same(nullptr);
    auto& sameName = same.add<gui::SingleLineEdit>("NAME");
    same.use(&server);
    DTAKUNDE changer(nullptr);
    changer.use(&writer);
    DTAKUNDE elsewhere(nullptr);
    auto& townName = elsewhere.add<gui::SingleLineEdit>("NAME");
    elsewhere.use(&townServer);
    fw::SUBWINDOW sub(&elsewhere);
    auto& subName = sub.addControl(std::make_unique<gui::SingleLineEdit>(sub, 100, "NAME"));
    sub.use(&forSub);

    writer.fieldPut("NAME", rt::Value("Geaendert"));
    ASSERT_TRUE(writer.commit());
    ASSERT_EQ(sameName.text(), "Meier");

    same.REFRESH(&changer);
    EXPECT_EQ(sameName.text(), "Geaendert");

    // Another table: the window stays as it is, its sub-form on the changed table is read.
    elsewhere.REFRESH(&changer);
    EXPECT_EQ(townName.text(), "Bonn");
    EXPECT_EQ(subName.text(), "Geaendert");

    // A window without a server changes nothing.
    DTAKUNDE bare(nullptr);
    writer.fieldPut("NAME", rt::Value("Nochmal"));
    ASSERT_TRUE(writer.commit());
    same.REFRESH(&bare);
    EXPECT_EQ(sameName.text(), "Geaendert");

    same.use(nullptr);
    changer.use(nullptr);
    elsewhere.use(nullptr);
    sub.use(nullptr);
}

TEST_F(DtaAbstractTest, ChangedControlKeyListAndHelpRequest) {
    dwtest::TestShell shell;
    DTAKUNDE window(&shell);
    window.add<gui::SingleLineEdit>("NAME");
    auto& town = window.add<gui::SingleLineEdit>("ORT");
    EXPECT_EQ(window.CHANGEDCONTROL(), 0);
    town.setValueChanged(true);
    EXPECT_EQ(window.CHANGEDCONTROL(), 2);

    window.SETKEY(113, rt::Value("F2")).SETKEY(114, rt::Value(3));
    ASSERT_EQ(window.SETKEY().size(), 2u);
    EXPECT_EQ(window.SETKEY()[1].first, 114);

    window.HELPREQUEST({""});  // the window has no help context: nothing to show
    window.HYPERLABEL({"DTAKUNDE", "Kunden", "", "HLPKUNDE"});
    window.HELPREQUEST({"EIGENER"});  // the request has its own context
    window.HELPREQUEST({""});
    EXPECT_EQ(shell.help, (std::vector<std::string>{"HLPKUNDE"}));
}

TEST_F(DtaAbstractTest, WindowFunctions) {
    dwtest::TestShell shell;
    DTAHAUPT outer(&shell);
    DTAKUNDE inner(&outer);
    EXPECT_EQ(fw::GETSHELL(inner), &shell);
    EXPECT_EQ(fw::GETSHELL(shell), nullptr);

    EXPECT_TRUE(inner.callFromSelf("DTAKUNDE:PRUEFE"));
    EXPECT_TRUE(inner.callFromSelf("dtaabstract:show"));  // a base class, any case
    EXPECT_FALSE(inner.callFromSelf("DTAHAUPT:PRUEFE"));
    EXPECT_FALSE(inner.callFromSelf("DTAKUNDEN:PRUEFE"));
    EXPECT_FALSE(fw::CALLFROMSELF(inner));

    auto& name = outer.addControl(std::make_unique<gui::SingleLineEdit>(outer, 100, "NAME"));
    fw::SUBWINDOW sub(&outer);
    const std::vector<fw::ChildObject> children = fw::GETALLCONTROLS(outer);
    bool sawName = false;
    bool sawSub = false;
    for (const fw::ChildObject& c : children) {
        sawName = sawName || c.control == &name;
        sawSub = sawSub || c.window == &sub;
    }
    EXPECT_TRUE(sawName);
    EXPECT_TRUE(sawSub);
    EXPECT_TRUE(fw::ISENABLED(name));
    name.disable();
    EXPECT_FALSE(fw::ISENABLED(name));
    EXPECT_TRUE(fw::ISENABLED(inner));

    DTAKUNDE top(nullptr);
    top.setSize({200, 100});
    ASSERT_TRUE(fw::CENTERWINDOW(top));
    EXPECT_EQ(top.origin(),
              gui::centredOrigin({gui::screenWidth(), gui::screenHeight()}, top.size()));
    EXPECT_GT(fw::GETCAPTIONY(), 0);
    EXPECT_GT(fw::GETMENUY(), 0);
    EXPECT_GE(fw::GETFRAMEY(), 0);
}

}  // namespace
