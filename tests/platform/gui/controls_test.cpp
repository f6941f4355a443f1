// The event rules of the controls: the user's actions reach the window, the program's settings
// do not (except an edit's change, see edit_test.cpp).

#include <QAbstractScrollArea>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/listbox.h"
#include "platform/gui/listview.h"
#include "platform/gui/menu.h"
#include "platform/gui/multilineedit.h"
#include "platform/gui/progressbar.h"
#include "platform/gui/radiobutton.h"
#include "platform/gui/radiobuttongroup.h"
#include "platform/gui/tabcontrol.h"
#include "platform/gui/treeview.h"
#include "tests/platform/gui/guitest.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using gui::testing::RecordingWindow;

// Builds a control whose constructor takes the window first and the remaining arguments after it,
// hands the ownership to the window and gives back a typed reference. The cast relies on
// addControl returning the very object it was given. The reference is good only while the window
// keeps the control, so each test declares its window first.
template <class T, class... Args>
T& add(gui::Window& w, Args&&... args) {
    return static_cast<T&>(w.addControl(std::make_unique<T>(w, std::forward<Args>(args)...)));
}

TEST(ControlEvents, ProgramSettingsSendNoClickOrSelection) {
    RecordingWindow w;
    auto& check = add<gui::CheckBox>(w, 1, "CHK");
    auto& radio = add<gui::RadioButton>(w, 2, "RAD");
    auto& list = add<gui::ListBox>(w, 3, "LST");
    auto& combo = add<gui::ComboBox>(w, 4, "CMB");
    auto& view = add<gui::ListView>(w, 5, "LV");
    auto& tree = add<gui::TreeView>(w, 6, "TV");
    auto& tabs = add<gui::TabControl>(w, 7, "TAB");

    // Both calls change the state, on and off again, so an event sent by either route would have
    // had a reason to appear.
    check.setChecked(true);
    check.setValue(rt::Value(false));
    radio.setChecked(true);
    for (const char* t : {"Herr", "Frau", "Firma"}) {
        list.addItem(t);
        combo.addItem(t);
    }
    // Three routes move the selection each time: the index goes to 1 (Frau), the text to 2
    // (Firma), the value to 0 (Herr). The items were added without a value of their own, so the
    // value is matched against the text. The last call decides the 0 expected below.
    list.setCurrentItem(1);
    list.setText("Firma");
    list.setValue(rt::Value("Herr"));
    combo.setCurrentItem(2);
    combo.setText("Frau");
    view.addColumn("Nr");
    view.addRow({"1"});
    view.addRow({"2"});
    view.selectRow(1);
    // Parent 0 stands for the top level; the returned id is what later calls use as parent or
    // selection.
    const int root = tree.addItem(0, "Wurzel");
    tree.addItem(root, "Blatt");
    tree.selectItem(root);
    tabs.appendTab("TABA", "A");
    tabs.appendTab("TABB", "B");
    tabs.selectTab("TABB");

    // The streamed front() is evaluated only if the expectation fails, so it is not called on an
    // empty list.
    EXPECT_TRUE(w.events.empty()) << w.events.front();
    EXPECT_EQ(list.currentItem(), 0);
    EXPECT_EQ(combo.text(), "Frau");
    EXPECT_EQ(view.selectedRow(), 1);
    EXPECT_EQ(tree.selectedItem(), root);
    EXPECT_EQ(tabs.selectedTab(), "TABB");
    // A selection made by the program does not count as a changed value; chooseItem in the next
    // test does set the mark.
    EXPECT_FALSE(list.valueChanged());
}

TEST(ControlEvents, UserActionsReachTheWindow) {
    RecordingWindow w;
    auto& check = add<gui::CheckBox>(w, 1, "CHK");
    auto& list = add<gui::ListBox>(w, 3, "LST");
    auto& combo = add<gui::ComboBox>(w, 4, "CMB");
    auto& view = add<gui::ListView>(w, 5, "LV");
    auto& tree = add<gui::TreeView>(w, 6, "TV");
    auto& tabs = add<gui::TabControl>(w, 7, "TAB");
    for (const char* t : {"Herr", "Frau"}) {
        list.addItem(t);
        combo.addItem(t);
    }
    view.addColumn("Nr");
    view.addRow({"1"});
    view.addRow({"2"});
    // Row 0 is selected beforehand so that choosing row 1 has a row to leave: that one choice then
    // gives two events, the deselection of 0 before the selection of 1.
    view.selectRow(0);
    const int leaf = tree.addItem(0, "Blatt");
    tabs.appendTab("TABA", "A");
    tabs.appendTab("TABB", "B");

    // The click and choose calls play the user, in contrast to the set and select calls of the
    // program.
    check.click();
    list.chooseItem(1);
    list.doubleClickItem(1);
    combo.chooseItem(1);
    view.chooseRow(1);
    view.clickColumn(0);
    view.doubleClickRow(1);
    tree.chooseItem(leaf);
    // Tabs are found whatever the case of the name: "tabb" means TABB.
    tabs.chooseTab("tabb");

    // The whole list is compared, so an extra event or a changed order fails as much as a missing
    // one. The combo box reports its choice under the list box's event name, and only the control
    // name tells them apart.
    EXPECT_EQ(w.events, (std::vector<std::string>{
                            "BUTTONCLICK CHK",
                            "LISTBOXSELECT LST",
                            "LISTBOXCLICK LST",
                            "LISTBOXSELECT CMB",
                            "LISTVIEWITEMCHANGED LV 0 deselected",
                            "LISTVIEWITEMCHANGED LV 1 selected",
                            "LISTVIEWCOLUMNCLICK LV 0",
                            "LISTVIEWMOUSEBUTTONDOUBLECLICK LV 1",
                            "TREEVIEWSELECTIONCHANGED TV",
                            "TABSELECT TAB",
                        }));
    EXPECT_TRUE(check.isChecked());
    EXPECT_TRUE(list.valueChanged());
    // An item added without a value answers with its text.
    EXPECT_EQ(combo.value().asString(), "Frau");
}

TEST(ControlEvents, DisabledControlsIgnoreTheUser) {
    RecordingWindow w;
    auto& check = add<gui::CheckBox>(w, 1, "CHK");
    auto& list = add<gui::ListBox>(w, 2, "LST");
    list.addItem("a");
    check.disable();
    list.disable();
    check.click();
    list.chooseItem(0);
    EXPECT_TRUE(w.events.empty());
    EXPECT_FALSE(check.isChecked());
}

// A control held read-only stays so whatever the program enables meanwhile (a page laying itself
// out for a person), and takes the state last asked for when the hold ends.
TEST(ControlEvents, AControlHeldReadOnlyTakesNothingUntilReleased) {
    RecordingWindow w;
    auto& check = add<gui::CheckBox>(w, 1, "CHK");
    auto& combo = add<gui::ComboBox>(w, 2, "CMB", true);
    auto& off = add<gui::CheckBox>(w, 3, "OFF");
    combo.addItem("Dr.");
    // Disabled before the hold starts, while the other two are enabled, so the hold has to cope
    // with both starting states.
    off.disable();
    for (gui::Control* c : std::initializer_list<gui::Control*>{&check, &combo, &off})
        c->holdReadOnly(true);
    // While held, a request to enable is only remembered: the click and the choice below have no
    // effect, and isEnabled() still answers false.
    check.enable();
    combo.setEnabled(true);
    check.click();
    combo.chooseItem(0);
    EXPECT_TRUE(w.events.empty());
    EXPECT_FALSE(check.isChecked());
    EXPECT_FALSE(combo.isEnabled());

    // Two opposite requests during the hold: the later one must win. A release that simply enabled
    // everything, or kept the first request, would fail the check on this control.
    off.enable();
    off.disable();
    for (gui::Control* c : std::initializer_list<gui::Control*>{&check, &combo, &off})
        c->holdReadOnly(false);
    EXPECT_TRUE(check.isEnabled());
    EXPECT_TRUE(combo.isEnabled());
    EXPECT_FALSE(off.isEnabled()) << "the state last asked for";
    // The enabled state alone would not show that the user's actions get through again, so the box
    // is clicked once more.
    check.click();
    EXPECT_TRUE(check.isChecked());
}

TEST(Lists, ItemsCarryValuesAndKeepTheirOrder) {
    RecordingWindow w;
    auto& combo = add<gui::ComboBox>(w, 1, "CMB");
    // Set before the items come, so each one is put in its place as it is added. The order ignores
    // case: "meier" stands between Albers and Schmidt, whereas capitals first would put it last.
    combo.setSorted(true);
    combo.addItem("Schmidt", rt::Value(3));
    combo.addItem("Albers", rt::Value(1));
    combo.addItem("meier", rt::Value(2));
    EXPECT_EQ(combo.itemText(0), "Albers");
    EXPECT_EQ(combo.itemText(1), "meier");
    // The item is found by its own value, not its text: 3 belongs to Schmidt.
    combo.setValue(rt::Value(3));
    EXPECT_EQ(combo.text(), "Schmidt");
    EXPECT_EQ(combo.value().asNumber(), 3);
    // Albers goes, and meier moves up to index 0 with its value 2. Values kept by position would
    // answer 1 here.
    combo.deleteItem(0);
    EXPECT_EQ(combo.itemValue(0).asNumber(), 2) << "values move with their items";
    combo.setText("gibt es nicht");
    EXPECT_EQ(combo.currentItem(), -1) << "a drop-down list selects nothing for an unknown text";

    // With the last argument true the text can be edited: a text that matches no item is kept and
    // becomes the value, where the plain drop-down list above ends at -1.
    auto& editable = add<gui::ComboBox>(w, 2, "TITEL", true);
    editable.addItem("Dr.");
    editable.setText("Prof.");
    EXPECT_EQ(editable.text(), "Prof.");
    EXPECT_EQ(editable.value().asString(), "Prof.");
    EXPECT_EQ(w.count("EDITCHANGE TITEL"), 1u);

    auto& view = add<gui::ListView>(w, 3, "LV");
    view.addColumn("Name", 80);
    view.addColumn("Ort", 60, gui::Alignment::Right);
    view.addRow({"Meier", "Ulm"}, rt::Value(7));
    view.addRow({"albers", "Bonn"}, rt::Value(8));
    view.addRow({"Zander", "Aue"}, rt::Value(9));
    view.selectRow(0);
    // Gives Meier, Zander, albers, since "Z" comes before "a" in this order. The sorted combo box
    // above compares differently, so the two must not be made to share one comparison.
    view.sortByColumn(0);
    EXPECT_EQ(view.rowText(0, 0), "Meier") << "the program's text order: capitals first";
    EXPECT_EQ(view.rowText(2, 0), "albers");
    // Descending by value: Zander 9, albers 8, Meier 7. The selected Meier moves from row 0 to row
    // 2, and value() still answers 7 because the selection follows the row, not the index.
    view.sort([](const gui::ListView::Row& a, const gui::ListView::Row& b) {
        return a.value.asNumber() > b.value.asNumber();
    });
    EXPECT_EQ(view.rowValue(0).asNumber(), 9);
    EXPECT_EQ(view.value().asNumber(), 7) << "the selection stays with its row";
    // The one event is the EDITCHANGE of the editable combo box above; the list view has added
    // nothing.
    EXPECT_EQ(w.events.size(), 1u) << "sorting sends no selection events";
}

TEST(Lists, RadioButtonGroupReadsTheCheckedButtonsValue) {
    RecordingWindow w;
    auto& group = add<gui::RadioButtonGroup>(w, 1, "GRP");
    auto& a = add<gui::RadioButton>(w, 2, "RADA");
    auto& b = add<gui::RadioButton>(w, 3, "RADB");
    // The buttons are controls of the window in their own right; the group only pairs each with
    // the value it stands for.
    group.addButton(a, rt::Value("privat"));
    group.addButton(b, rt::Value("gewerblich"));
    // With no button checked the value is nil, not the value of the first button.
    EXPECT_TRUE(group.value().isNil());
    group.setValue(rt::Value("gewerblich"));
    EXPECT_TRUE(b.isChecked());
    // A user's click on one button clears the other. Only the click is recorded: neither setValue
    // before it nor the clearing of the second button sends an event.
    a.click();
    EXPECT_FALSE(b.isChecked());
    EXPECT_EQ(group.value().asString(), "privat");
    EXPECT_EQ(w.events, (std::vector<std::string>{"BUTTONCLICK RADA"}));
    // A value that belongs to no button clears the choice instead of leaving the old button
    // checked.
    group.setValue(rt::Value("unbekannt"));
    EXPECT_EQ(group.checkedButton(), nullptr);
}

TEST(Lists, TreeItemsGoWithTheirParent) {
    RecordingWindow w;
    auto& tree = add<gui::TreeView>(w, 1, "TV");
    const int a = tree.addItem(0, "A", rt::Value(1));
    const int a1 = tree.addItem(a, "A1");
    const int a2 = tree.addItem(a1, "A2");
    const int b = tree.addItem(0, "B");
    // An unknown parent adds nothing and answers 0. That is also the number of the top level, so a
    // caller must test the result before using it as a parent: otherwise the children would land
    // at the top.
    EXPECT_EQ(tree.addItem(999, "x"), 0) << "no such parent";
    EXPECT_EQ(tree.childrenOf(0), (std::vector<int>{a, b}));
    EXPECT_EQ(tree.parentOf(a2), a1);
    // Removes the whole branch: A2 goes with A1, while A stays with its value and an empty list of
    // children.
    tree.deleteItem(a1);
    EXPECT_FALSE(tree.hasItem(a2));
    EXPECT_EQ(tree.childrenOf(a), std::vector<int>{});
    EXPECT_EQ(tree.itemValue(a).asNumber(), 1);
}

TEST(ProgressBar, PositionStaysInsideItsRange) {
    gui::Window w;
    auto& bar = add<gui::ProgressBar>(w, 1, "BAR");
    // Both ends belong to the range: 100 is cut to 58 and 0 is raised to 1. The advance by 5 then
    // starts from the stored 1 and gives 6; had the 0 been kept, it would give 5.
    bar.setRange(1, 58);
    bar.setPosition(100);
    EXPECT_EQ(bar.position(), 58);
    bar.setPosition(0);
    EXPECT_EQ(bar.position(), 1);
    bar.advance(5);
    EXPECT_EQ(bar.position(), 6);
}

}  // namespace

// --- the mouse over lists ------------------------------------------------------------------------

// A control of any kind that writes down the presses it is told of.
template <class Base>
class ListMousePressed : public Base {
public:
    using Base::Base;
    std::vector<gui::MouseEvent> presses;
    // The base's handling is not called, so the list records the press and does nothing more of
    // its own in this handler.
    void MOUSEBUTTONDOWN(const gui::MouseEvent& e) override { presses.push_back(e); }
};

QWidget* listMouseViewport(gui::Control& c) {
    // Holds only for controls whose widget is a QAbstractScrollArea, as the lists and the
    // multi-line edit are here; the cast does not check it.
    return static_cast<QAbstractScrollArea*>(c.widget())->viewport();
}

// Presses the button over the control's viewport at `at` (viewport coordinates) through the
// window system, as a real mouse does: Qt hands the press to the viewport, then, for the right
// button, a context-menu request.
void listMousePress(gui::Window& w, gui::Control& c, Qt::MouseButton button, QPoint at) {
    // A widget has a native window handle only once that window has been created, so callers show
    // the window and wait for it before pressing.
    QWindow* handle = w.frameWidget()->window()->windowHandle();
    // The native window expects positions relative to the top-level window, hence the mapping from
    // the viewport.
    const QPoint inWindow = listMouseViewport(c)->mapTo(w.frameWidget()->window(), at);
    QTest::mousePress(handle, button, Qt::NoModifier, inWindow);
    // The release leaves no button down for the next press.
    QTest::mouseRelease(handle, button, Qt::NoModifier, inWindow);
}

// Every list takes its presses on its viewport; the control hears them as presses on itself,
// in its own coordinates, once.
TEST(ListMouse, PressesOnTheViewportReachTheControlOnce) {
    RecordingWindow w;
    auto& list = add<ListMousePressed<gui::ListBox>>(w, 1, "LST");
    auto& view = add<ListMousePressed<gui::ListView>>(w, 2, "LV");
    auto& tree = add<ListMousePressed<gui::TreeView>>(w, 3, "TV");
    auto& text = add<ListMousePressed<gui::MultiLineEdit>>(w, 4, "MLE");
    // The four controls stand side by side without overlap, at x = 10, 170, 330 and 490 and each
    // 150 wide. The last ends at 640 within the 660 of the window, so each press meets exactly one
    // control.
    list.setGeometry({10, 10, 150, 120});
    view.setGeometry({170, 10, 150, 120});
    tree.setGeometry({330, 10, 150, 120});
    text.setGeometry({490, 10, 150, 120});
    view.addColumn("Nr", 100);
    w.setClientSize({660, 150});
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.frameWidget()->window()));

    // Takes the list of presses by reference, so it sees those added during the call.
    const auto check = [&](gui::Control& c, const std::vector<gui::MouseEvent>& presses) {
        SCOPED_TRACE(c.name());
        listMousePress(w, c, Qt::RightButton, {20, 30});
        // The edit's own menu of the right button would take the next press.
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        listMousePress(w, c, Qt::LeftButton, {25, 35});
        // Guards the two index accesses below. Inside the lambda a failed ASSERT leaves only the
        // lambda, so the other controls are still tried.
        ASSERT_EQ(presses.size(), 2u);
        EXPECT_EQ(presses[0].button, gui::MouseButton::Right);
        EXPECT_EQ(presses[1].button, gui::MouseButton::Left);
        // The event must carry the position in the control, not in its viewport, which may lie
        // further in because of a frame or header.
        const QPoint corner = listMouseViewport(c)->mapTo(c.widget(), QPoint(20, 30));
        EXPECT_EQ(presses[0].position, (gui::Point{corner.x(), corner.y()}));
        // yUp counts from the bottom line, which is 0: in a widget 120 high, y = 31 gives 88.
        EXPECT_EQ(presses[0].yUp, c.widget()->height() - 1 - corner.y());
    };
    check(list, list.presses);
    check(view, view.presses);
    check(tree, tree.presses);
    check(text, text.presses);

    // A press Qt hands on from the viewport to the list (one the viewport leaves) is the same
    // press: told once. A press on the list's own frame is one of its own.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(400, 300), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // Both events carry the same timestamp, button and global position, as one press handed on
    // does. Only the local point differs: (5, 5) in the viewport, (6, 6) in the list.
    press.setTimestamp(4711);
    QApplication::sendEvent(listMouseViewport(list), &press);
    QMouseEvent handedOn(QEvent::MouseButtonPress, QPointF(6, 6), QPointF(400, 300), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
    handedOn.setTimestamp(4711);
    QApplication::sendEvent(list.widget(), &handedOn);
    // Two presses are left from the check above, and the pair sent here adds one.
    EXPECT_EQ(list.presses.size(), 3u);
    QMouseEvent frame(QEvent::MouseButtonPress, QPointF(0, 0), QPointF(395, 295), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // Another timestamp and another global point make this a press of its own, so the count goes
    // to 4.
    frame.setTimestamp(4712);
    QApplication::sendEvent(list.widget(), &frame);
    EXPECT_EQ(list.presses.size(), 4u);
}

// The levels form the tree: the row of level 1 belongs to the row of level 0 before it.
constexpr gui::MenuRow kListMouseMenu[] = {
    {.level = 0, .id = 1, .text = "&Daten", .command = "DATEN"},
    {.level = 1, .id = 7, .text = "&Kopieren", .command = "KOPIEREN"},
};

// The right button over a list box chooses no line (the control's own handling decides what
// it means); the left one chooses as before. A list view's right button opens its context menu.
TEST(ListMouse, RightButtonOverAListBoxChoosesNothingAndAListViewShowsItsMenu) {
    RecordingWindow w;
    auto& list = add<ListMousePressed<gui::ListBox>>(w, 1, "LST");
    auto& view = add<gui::ListView>(w, 2, "LV");
    list.setGeometry({10, 10, 150, 120});
    view.setGeometry({170, 10, 150, 120});
    for (const char* t : {"erste", "zweite", "dritte"}) list.addItem(t);
    view.addColumn("Nr", 100);
    view.addRow({"1"});
    view.setContextMenu(std::make_unique<gui::Menu>(kListMouseMenu));
    w.setClientSize({340, 150});
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.frameWidget()->window()));
    auto* lines = static_cast<QListWidget*>(list.widget());
    // visualItemRect answers in viewport coordinates, which is what listMousePress takes. It is
    // asked after the window is shown, when the list has its layout.
    const QPoint second = lines->visualItemRect(lines->item(1)).center();
    list.setCurrentItem(0);
    w.clearEvents();

    listMousePress(w, list, Qt::RightButton, second);
    // The press itself is still reported to the control; only the choosing is left out.
    EXPECT_EQ(list.presses.size(), 1u);
    EXPECT_EQ(list.currentItem(), 0);
    EXPECT_EQ(w.count("LISTBOXSELECT LST"), 0u);
    listMousePress(w, list, Qt::LeftButton, second);
    EXPECT_EQ(list.currentItem(), 1);
    EXPECT_EQ(w.count("LISTBOXSELECT LST"), 1u);

    listMousePress(w, view, Qt::RightButton, {20, 10});
    // A QPointer turns null if the popup is deleted, so it never dangles.
    QPointer<QWidget> popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr) << "the list view's context menu";
    popup->close();
    // Carries out deletions put off with deleteLater now; otherwise they would wait for an event
    // loop to take them up.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
