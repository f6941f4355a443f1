// The event rules of the controls: the user's actions reach the window, the program's settings
// do not (except an edit's change, see edit_test.cpp).

#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/listbox.h"
#include "platform/gui/listview.h"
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

    check.setChecked(true);
    check.setValue(rt::Value(false));
    radio.setChecked(true);
    for (const char* t : {"Herr", "Frau", "Firma"}) {
        list.addItem(t);
        combo.addItem(t);
    }
    list.setCurrentItem(1);
    list.setText("Firma");
    list.setValue(rt::Value("Herr"));
    combo.setCurrentItem(2);
    combo.setText("Frau");
    view.addColumn("Nr");
    view.addRow({"1"});
    view.addRow({"2"});
    view.selectRow(1);
    const int root = tree.addItem(0, "Wurzel");
    tree.addItem(root, "Blatt");
    tree.selectItem(root);
    tabs.appendTab("TABA", "A");
    tabs.appendTab("TABB", "B");
    tabs.selectTab("TABB");

    EXPECT_TRUE(w.events.empty()) << w.events.front();
    EXPECT_EQ(list.currentItem(), 0);
    EXPECT_EQ(combo.text(), "Frau");
    EXPECT_EQ(view.selectedRow(), 1);
    EXPECT_EQ(tree.selectedItem(), root);
    EXPECT_EQ(tabs.selectedTab(), "TABB");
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
    view.selectRow(0);
    const int leaf = tree.addItem(0, "Blatt");
    tabs.appendTab("TABA", "A");
    tabs.appendTab("TABB", "B");

    check.click();
    list.chooseItem(1);
    list.doubleClickItem(1);
    combo.chooseItem(1);
    view.chooseRow(1);
    view.clickColumn(0);
    view.doubleClickRow(1);
    tree.chooseItem(leaf);
    tabs.chooseTab("tabb");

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
    off.disable();
    for (gui::Control* c : std::initializer_list<gui::Control*>{&check, &combo, &off})
        c->holdReadOnly(true);
    check.enable();
    combo.setEnabled(true);
    check.click();
    combo.chooseItem(0);
    EXPECT_TRUE(w.events.empty());
    EXPECT_FALSE(check.isChecked());
    EXPECT_FALSE(combo.isEnabled());

    off.enable();
    off.disable();
    for (gui::Control* c : std::initializer_list<gui::Control*>{&check, &combo, &off})
        c->holdReadOnly(false);
    EXPECT_TRUE(check.isEnabled());
    EXPECT_TRUE(combo.isEnabled());
    EXPECT_FALSE(off.isEnabled()) << "the state last asked for";
    check.click();
    EXPECT_TRUE(check.isChecked());
}

TEST(Lists, ItemsCarryValuesAndKeepTheirOrder) {
    RecordingWindow w;
    auto& combo = add<gui::ComboBox>(w, 1, "CMB");
    combo.setSorted(true);
    combo.addItem("Schmidt", rt::Value(3));
    combo.addItem("Albers", rt::Value(1));
    combo.addItem("meier", rt::Value(2));
    EXPECT_EQ(combo.itemText(0), "Albers");
    EXPECT_EQ(combo.itemText(1), "meier");
    combo.setValue(rt::Value(3));
    EXPECT_EQ(combo.text(), "Schmidt");
    EXPECT_EQ(combo.value().asNumber(), 3);
    combo.deleteItem(0);
    EXPECT_EQ(combo.itemValue(0).asNumber(), 2) << "values move with their items";
    combo.setText("gibt es nicht");
    EXPECT_EQ(combo.currentItem(), -1) << "a drop-down list selects nothing for an unknown text";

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
    view.sortByColumn(0);
    EXPECT_EQ(view.rowText(0, 0), "Meier") << "the program's text order: capitals first";
    EXPECT_EQ(view.rowText(2, 0), "albers");
    view.sort([](const gui::ListView::Row& a, const gui::ListView::Row& b) {
        return a.value.asNumber() > b.value.asNumber();
    });
    EXPECT_EQ(view.rowValue(0).asNumber(), 9);
    EXPECT_EQ(view.value().asNumber(), 7) << "the selection stays with its row";
    EXPECT_EQ(w.events.size(), 1u) << "sorting sends no selection events";
}

TEST(Lists, RadioButtonGroupReadsTheCheckedButtonsValue) {
    RecordingWindow w;
    auto& group = add<gui::RadioButtonGroup>(w, 1, "GRP");
    auto& a = add<gui::RadioButton>(w, 2, "RADA");
    auto& b = add<gui::RadioButton>(w, 3, "RADB");
    group.addButton(a, rt::Value("privat"));
    group.addButton(b, rt::Value("gewerblich"));
    EXPECT_TRUE(group.value().isNil());
    group.setValue(rt::Value("gewerblich"));
    EXPECT_TRUE(b.isChecked());
    a.click();
    EXPECT_FALSE(b.isChecked());
    EXPECT_EQ(group.value().asString(), "privat");
    EXPECT_EQ(w.events, (std::vector<std::string>{"BUTTONCLICK RADA"}));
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
    EXPECT_EQ(tree.addItem(999, "x"), 0) << "no such parent";
    EXPECT_EQ(tree.childrenOf(0), (std::vector<int>{a, b}));
    EXPECT_EQ(tree.parentOf(a2), a1);
    tree.deleteItem(a1);
    EXPECT_FALSE(tree.hasItem(a2));
    EXPECT_EQ(tree.childrenOf(a), std::vector<int>{});
    EXPECT_EQ(tree.itemValue(a).asNumber(), 1);
}

TEST(ProgressBar, PositionStaysInsideItsRange) {
    gui::Window w;
    auto& bar = add<gui::ProgressBar>(w, 1, "BAR");
    bar.setRange(1, 58);
    bar.setPosition(100);
    EXPECT_EQ(bar.position(), 58);
    bar.setPosition(0);
    EXPECT_EQ(bar.position(), 1);
    bar.advance(5);
    EXPECT_EQ(bar.position(), 6);
}

}  // namespace
