// The list view: sorting by heading, item values and check boxes, styles, keys and listings.

#include "framework/commission/livstandard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/commission/fwdataviewkeys.h"
#include "platform/gui/menu.h"
#include "platform/gui/window.h"
#include "platform/runtime/date.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"
#include "tests/framework/fwtest.h"

namespace {

using rt::Value;

// A window that sorts its list by the heading the user clicks and hears Return.
class ListOwner : public gui::Window, public fwc::ReturnKeyOwner {
public:
    // addControl takes ownership of the list and returns it as a plain control, so the cast is
    // needed to reach the list's own methods. The pointer kept in list is borrowed and is good as
    // long as this window lives.
    ListOwner() : gui::Window(nullptr, gui::Placement::TopLevel) {
        setClientSize({600, 300});
        list = static_cast<fwc::LIVSTANDARD*>(
            &addControl(std::make_unique<fwc::LIVSTANDARD>(*this, 100, "LVLISTE")));
        list->setGeometry({5, 5, 590, 290});
    }
    // The event carries a column number while SETSORTCOLUMN wants a name, so the number goes
    // through COLUMNNAME first. The direction is not chosen here: SETSORTCOLUMN turns it by itself
    // on each call.
    void LISTVIEWCOLUMNCLICK(const gui::ListViewEvent& event) override {
        list->SETSORTCOLUMN(list->COLUMNNAME(event.column));
    }
    // Keeps the address of the view, so a test can check both how often Return arrived and which
    // control it came from.
    void ONRETURNKEY(gui::Control& view) override { returns.push_back(&view); }
    fwc::LIVSTANDARD* list;
    std::vector<gui::Control*> returns;
};

// A window without the Return hook.
class PlainOwnerFwdatalivstandard : public gui::Window {
public:
    // The same list under an owner that does not derive from ReturnKeyOwner, so Return has nobody
    // to go to.
    PlainOwnerFwdatalivstandard() : gui::Window(nullptr, gui::Placement::TopLevel) {
        list = static_cast<fwc::LIVSTANDARD*>(
            &addControl(std::make_unique<fwc::LIVSTANDARD>(*this, 100, "LVLISTE")));
    }
    fwc::LIVSTANDARD* list;
};

// Text and value of a column are stored apart. BETRAG gets the number as its value and the
// formatted string as its text, and the two may disagree on purpose: that is how a test tells a
// comparison by value from one by shown text.
fwc::LISTVIEWITEM item(const std::string& name, double amount, const std::string& shown) {
    fwc::LISTVIEWITEM i;
    i.SETTEXT("NAME", name);
    i.SETVALUE("NAME", Value(name));
    i.SETVALUE("BETRAG", Value(amount));
    i.SETTEXT("BETRAG", shown);
    return i;
}

class FwcLivStandardTest : public ::testing::Test {
protected:
    // Name becomes column 0 and Betrag column 1, which the numbers in the tests rely on. The
    // window is activated last, with the columns in place, so that clicks and keys reach a shown
    // list.
    void SetUp() override {
        owner = std::make_unique<ListOwner>();
        list().ADDCOLUMN("Name", "Name", 150);
        list().ADDCOLUMN("Betrag", "Betrag", 100, gui::Alignment::Right);
        fwtest::activate(*owner);
    }
    fwc::LIVSTANDARD& list() { return *owner->list; }
    QTreeWidget& tree() { return *static_cast<QTreeWidget*>(list().widget()); }
    // Turns the shown German number into the numeric value. The points go before the comma becomes
    // one: "1.234,50" gives "1234,50", then "1234.50". In the other order the decimal point would
    // be removed as well and the value would be 123450.
    void fill(const std::vector<std::pair<std::string, std::string>>& rows) {
        for (const auto& [name, shown] : rows)
            list().ADDITEM(
                item(name, rt::val(rt::strTran(rt::strTran(shown, ".", ""), ",", ".")), shown));
    }
    // Reads what the rows show from top to bottom. rowText counts rows from 0, whereas GETITEM
    // counts from 1.
    std::vector<std::string> column(int c) {
        std::vector<std::string> texts;
        for (int r = 0; r < list().ITEMCOUNT(); ++r) texts.push_back(list().rowText(r, c));
        return texts;
    }
    // Clicks the middle of the section, away from the edges where a header takes a press as the
    // start of a resize. sectionViewportPosition allows for scrolling, which matches the viewport
    // the click is sent to.
    void clickHeading(int c) {
        QHeaderView* h = tree().header();
        fwtest::click(h->viewport(), QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2,
                                            h->height() / 2));
    }

    std::unique_ptr<ListOwner> owner;
};

TEST_F(FwcLivStandardTest, AClickOnAHeadingSortsByItTurningTheDirectionWithEveryClick) {
    fill({{"Meier", "20,00"}, {"Albers", "5,00"}, {"Zorn", "100,00"}});
    clickHeading(0);
    EXPECT_EQ(column(0), (std::vector<std::string>{"Albers", "Meier", "Zorn"}));
    EXPECT_EQ(list().CAPTION("NAME"), " / Name");
    clickHeading(0);
    EXPECT_EQ(column(0), (std::vector<std::string>{"Zorn", "Meier", "Albers"}));
    EXPECT_EQ(list().CAPTION("NAME"), " \\ Name");
    clickHeading(0);
    EXPECT_EQ(list().CAPTION("NAME"), " / Name");

    // Another column: the direction turns again, whichever column sorted last.
    clickHeading(1);
    // There is one direction for the whole list, not one per column. NAME was last sorted upwards,
    // so the first click on Betrag sorts downwards, and the mark leaves NAME, whose caption is
    // plain again.
    EXPECT_EQ(list().CAPTION("NAME"), "Name");
    EXPECT_EQ(list().CAPTION("BETRAG"), " \\ Betrag");
    // This order shows that amounts are compared as numbers. As text, downwards would give "5,00",
    // "20,00", "100,00".
    EXPECT_EQ(column(1), (std::vector<std::string>{"100,00", "20,00", "5,00"}));
    // The values beside the rows moved with them.
    EXPECT_EQ(list().GETITEM(1)->GETVALUE("NAME").asString(), "Zorn");
    // GETITEM counts from 1, so 3 is the last row, now Albers with the value 5.
    EXPECT_EQ(list().GETITEM(3)->GETVALUE("BETRAG").asNumber(), 5);
}

TEST_F(FwcLivStandardTest, TheComparisonsOrderByTheirKeys) {
    // The two items are built so that the keys contradict each other: by value a is smaller (1
    // against 2), by shown text it is larger (1234.50 against 99).
    fwc::LISTVIEWITEM a = item("abc", 1, "1.234,50");
    fwc::LISTVIEWITEM b = item("ABC", 2, "99,00");
    // Without a sort column there is no key to read, and two items count as equal.
    EXPECT_EQ(list().SORTINGUP(a, b), 0);  // no sort column yet
    EXPECT_EQ(list().SORTINGUPVAL(a, b), 0);
    list().SORTCOLUMN("NAME");
    // "abc" and "ABC" are equal once upper-cased but differ as plain text. For the plain
    // comparison the test fixes no order, just that down is the exact opposite of up.
    EXPECT_EQ(list().SORTINGUPTEXTUPPER(a, b), 0);
    EXPECT_NE(list().SORTINGUPTEXT(a, b), 0);
    EXPECT_EQ(list().SORTINGUPTEXT(a, b), -list().SORTINGDOWNTEXT(a, b));
    list().SORTCOLUMN("BETRAG");
    // Reads the stored values, 1 against 2, hence -1. SORTINGUPVAL further down turns the shown
    // text into a number and so answers 1 for the same pair.
    EXPECT_EQ(list().SORTINGUP(a, b), -1);
    EXPECT_EQ(list().SORTINGDOWNVALUE(a, b), 1);
    EXPECT_EQ(list().SORTINGUPVAL(a, b), 1);  // 1234.50 after 99
    a.image = 3;
    b.image = 1;
    EXPECT_EQ(list().SORTINGUPIMAGE(a, b), 1);
    EXPECT_EQ(list().SORTINGDOWNIMAGE(a, b), -1);

    fill({{"A", "1.234,50"}, {"B", "99,00"}, {"C", "1.000,00"}});
    // Method names are found whatever their case. An unknown name is answered with false.
    EXPECT_TRUE(list().SORTINGUPMETHOD("sortingupval"));
    EXPECT_FALSE(list().SORTINGDOWNMETHOD("SORTIERENAB"));
    // SETSORTCOLUMN turns the direction before it sorts, so it must stand at down for the next
    // sort to run upwards. The chosen SORTINGUPVAL then reads 99, 1000 and 1234.50 from the texts.
    list().SORTUP(false);
    list().SETSORTCOLUMN("BETRAG");
    EXPECT_EQ(column(1), (std::vector<std::string>{"99,00", "1.000,00", "1.234,50"}));
}

TEST_F(FwcLivStandardTest, TheSumVariantsKeepTheLastRowAtTheEnd) {
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"b", "2"}, {"c", "3"}, {"a", "1"}, {"Summe", "6"}};
    for (const char* up : {"SORTINGUPSUM", "SORTINGUPVALSUM", "SORTINGUPTEXTUPPERSUM"}) {
        // Starts each round with fresh rows, because the previous round leaves them sorted
        // downwards and the sum row has to be the last one added.
        list().DELETEALLITEMS();
        fill(rows);
        list().SORTINGUPMETHOD(up);
        // Makes the matching name for the other direction: position 7 is just behind "SORTING", so
        // the two letters "UP" there become "DOWN". The "UP" inside "UPPER" is not touched.
        list().SORTINGDOWNMETHOD(std::string(up).replace(7, 2, "DOWN"));
        list().SORTUP(false);
        list().SETSORTCOLUMN("NAME");
        EXPECT_EQ(column(0), (std::vector<std::string>{"a", "b", "c", "Summe"})) << up;
        list().SETSORTCOLUMN("NAME");
        // The telling case: sorted downwards without regard to case, "Summe" would come before
        // "c", yet it stays at the end.
        EXPECT_EQ(column(0), (std::vector<std::string>{"c", "b", "a", "Summe"})) << up;
    }
}

TEST_F(FwcLivStandardTest, ItemsKeepTheirValuesPicturesAndCheckBoxes) {
    fwc::LISTVIEWITEM i = item("Meier", 12.5, "12,50");
    // DATUM is not a column of the list. The item keeps such a value all the same, and GETITEM
    // gives it back as a date.
    i.SETVALUE("DATUM", Value(rt::Date::fromYmd(2024, 3, 1)));
    // State picture 2 is the ticked box: the checks below find this row checked, and find 2 again
    // in the row the user ticks.
    i.stateImage = 2;
    i.overlayImage = 1;
    const int position = list().ADDITEM(i);
    list().ADDITEM(item("Schulz", 1, "1,00"));
    EXPECT_EQ(position, 1);
    std::optional<fwc::LISTVIEWITEM> read = list().GETITEM(1);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GETTEXT("name"), "Meier");
    EXPECT_TRUE(read->GETVALUE("DATUM").isDate());
    EXPECT_EQ(read->overlayImage, 1);
    // Positions run from 1 to ITEMCOUNT. Both 0 and 3, one past the two rows, give an empty
    // optional.
    EXPECT_FALSE(list().GETITEM(3));
    EXPECT_FALSE(list().GETITEM(0));

    // ISCHECKED counts rows from 0, unlike GETITEM. It answers from the state picture even before
    // the boxes are shown.
    EXPECT_TRUE(list().ISCHECKED(0));
    EXPECT_FALSE(list().ISCHECKED(1));
    list().CHECKBOXES(true);
    EXPECT_TRUE(tree().topLevelItem(0)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_EQ(tree().topLevelItem(0)->checkState(0), Qt::Checked);
    // The user ticks the second row.
    tree().topLevelItem(1)->setCheckState(0, Qt::Checked);
    // A tick made in the widget finds its way back into the item's state picture, and it outlasts
    // switching the boxes off.
    EXPECT_TRUE(list().ISCHECKED(1));
    EXPECT_EQ(list().GETITEM(2)->stateImage, 2);
    list().CHECKBOXES(false);
    EXPECT_TRUE(list().ISCHECKED(1));

    // The item read is a copy, so changing it does nothing to the list until one of the UPDATE
    // methods hands it back. UPDATETEXT carries over the selection as well as the texts.
    read->SETTEXT("BETRAG", "99,00");
    read->selected = true;
    list().UPDATETEXT(*read);
    EXPECT_EQ(list().rowText(0, 1), "99,00");
    EXPECT_EQ(list().selectedRow(), 0);
    read->selected = false;
    list().UPDATESELECTED(*read);
    // No selected row is reported as -1, since 0 is the first row.
    EXPECT_EQ(list().selectedRow(), -1);
    read->focused = true;
    list().UPDATEFOCUSED(*read);
    EXPECT_TRUE(list().GETITEM(1)->focused);

    list().DELETEITEM(1);
    EXPECT_EQ(list().ITEMCOUNT(), 1);
    // Schulz has moved up from position 2 to 1, and its stored values must have moved with the
    // row.
    EXPECT_EQ(list().GETITEM(1)->GETVALUE("NAME").asString(), "Schulz");
}

TEST_F(FwcLivStandardTest, ExtendedStylesSwitchOnAndOff) {
    list().ADDEXSTYLE(fwc::LIVSTANDARD::kGridLines | fwc::LIVSTANDARD::kFullRowSelect);
    // The grid lines are drawn through a style sheet, so its presence shows whether they are on.
    // Taking the style away must empty it and leave the other style bit standing.
    EXPECT_FALSE(tree().styleSheet().isEmpty());
    list().REMOVEEXSTYLE(fwc::LIVSTANDARD::kGridLines);
    EXPECT_EQ(list().EXSTYLE(), fwc::LIVSTANDARD::kFullRowSelect);
    EXPECT_TRUE(tree().styleSheet().isEmpty());
    EXPECT_EQ(tree().selectionBehavior(), QAbstractItemView::SelectRows);
    list().FULLROWSELECT(false);
    EXPECT_EQ(tree().selectionBehavior(), QAbstractItemView::SelectItems);
    list().GRIDLINES(false);
    EXPECT_EQ(list().EXSTYLE(), 0u);
    list().HEADERDRAGDROP(true);
    EXPECT_TRUE(tree().header()->sectionsMovable());

    // Sixty wide letters need more than the 150 the column was given in SetUp, so AUTOSIZE has to
    // widen it.
    list().ADDITEM(item(std::string(60, 'W'), 1, "1,00"));
    list().AUTOSIZE();
    EXPECT_GT(tree().columnWidth(0), 150);
}

TEST_F(FwcLivStandardTest, ReturnGoesToAnOwnerThatWantsItAndMenuKeysOpenTheContextMenu) {
    fill({{"Meier", "1,00"}});
    list().setFocus();
    fwtest::key(list().widget(), Qt::Key_Return);
    ASSERT_EQ(owner->returns.size(), 1u);
    EXPECT_EQ(owner->returns.front(), &list());

    static constexpr gui::MenuRow kMenu[] = {
        {.level = 0, .id = 10, .text = "Liste", .command = "LISTE"},
        {.level = 1, .id = 11, .text = "Markieren", .command = "PSHMARK"},
    };
    // Reports whether a menu is open and closes it in the same step, so that one case cannot leave
    // a popup behind for the next.
    const auto popupShown = [] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (popup == nullptr) return false;
        popup->close();
        return true;
    };
    fwtest::key(list().widget(), Qt::Key_Menu);
    // The menu key must do nothing while the list has no context menu. The same key opens one as
    // soon as it is set.
    EXPECT_FALSE(popupShown());  // no context menu yet
    list().setContextMenu(std::make_unique<gui::Menu>(kMenu));
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool opens;
    };
    const std::vector<Case> cases = {{Qt::Key_Menu, Qt::NoModifier, true},
                                     {Qt::Key_F1, Qt::ShiftModifier, true},
                                     {Qt::Key_F10, Qt::ShiftModifier, false},
                                     {Qt::Key_F1, Qt::NoModifier, false}};
    for (const Case& c : cases) {
        // Just the release is sent, so an opened menu proves that the list acts when the key comes
        // up. sendEvent delivers at once and does not take the event over, which is why it may
        // live on the stack.
        QKeyEvent release(QEvent::KeyRelease, c.key, c.modifiers);
        QApplication::sendEvent(list().widget(), &release);
        EXPECT_EQ(popupShown(), c.opens) << c.key;
    }

    PlainOwnerFwdatalivstandard plain;
    gui::KeyEvent key{gui::key::Return, 0, 0, false, false};
    // Calls the handler directly. With an owner that does not want Return, the key has to stay
    // unconsumed.
    plain.list->KEYUP(key);
    EXPECT_FALSE(key.consumed);
}

TEST_F(FwcLivStandardTest, TheListingNamesCountsAndTexts) {
    fill({{"Meier", "1,00"}, {"Schulz", "2,00"}});
    std::ostringstream out;
    list().__OUTPUTLISTVIEW(out);
    // A blank follows each text, the last one of a row included, so the lines end in a blank
    // before the line break.
    EXPECT_EQ(out.str(), "2 Elemente mit 2 Spalten:\nMeier 1,00 \nSchulz 2,00 \n");
}

}  // namespace
