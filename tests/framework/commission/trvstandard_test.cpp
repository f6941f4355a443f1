// The tree view: opening whole subtrees, listings and their pauses, Return and the menu key.

#include "framework/commission/trvstandard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTreeWidget>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/commission/fwdataviewkeys.h"
#include "platform/gui/menu.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/window.h"
#include "tests/framework/fwtest.h"

namespace {

using rt::Value;

// A window that owns one tree and takes part in the Return protocol. ONRETURNKEY stores the
// address of the reporting view, so a test can check how often it was called and by which control.
class TreeOwner : public gui::Window, public fwc::ReturnKeyOwner {
public:
    TreeOwner() : gui::Window(nullptr, gui::Placement::TopLevel) {
        setClientSize({300, 400});
        // addControl takes the unique_ptr, so the window owns the tree and `tree` is a borrowed
        // pointer that must not be deleted or used after the window is gone.
        tree = static_cast<fwc::TRVSTANDARD*>(
            &addControl(std::make_unique<fwc::TRVSTANDARD>(*this, 100, "TRVSCHEMA")));
        tree->setGeometry({5, 5, 290, 390});
    }
    void ONRETURNKEY(gui::Control& view) override { returns.push_back(&view); }
    fwc::TRVSTANDARD* tree;
    std::vector<gui::Control*> returns;
};

// The same window without ReturnKeyOwner, so its tree has nobody to report Return to. Its tree
// starts without items, which also serves the listing tests.
class PlainOwner : public gui::Window {
public:
    PlainOwner() : gui::Window(nullptr, gui::Placement::TopLevel) {
        tree = static_cast<fwc::TRVSTANDARD*>(
            &addControl(std::make_unique<fwc::TRVSTANDARD>(*this, 100, "TRVSCHEMA")));
    }
    fwc::TRVSTANDARD* tree;
};

class FwcTrvStandardTest : public ::testing::Test {
protected:
    // Insurers (no value) with lines (no value) with risk keys (a value each):
    //   ALSENIA > KFZ > {VK, TK}; ALSENIA > HAFT > {PHV}; BORSUM > HAUS > {VGV}
    void SetUp() override {
        owner = std::make_unique<TreeOwner>();
        fwc::TRVSTANDARD& t = tree();
        // ADDITEM returns the handle that later calls pass as the parent, so a parent must be
        // added before its children. The parent 0 puts an item at the top level.
        alsenia = t.ADDITEM(0, "ALSENIA", "Alsenia");
        kfz = t.ADDITEM(alsenia, "KFZ", "Kraftfahrt");
        // Value(0) here and Value("") on the next item are values like any other. An item added
        // without the fourth argument has none, which the listings write as NIL.
        vk = t.ADDITEM(kfz, "VK", "Vollkasko", Value(0));
        tk = t.ADDITEM(kfz, "TK", "Teilkasko", Value(""));
        haft = t.ADDITEM(alsenia, "HAFT", "Haftpflicht");
        phv = t.ADDITEM(haft, "PHV", "Privathaftpflicht", Value(12.5));
        borsum = t.ADDITEM(0, "BORSUM", "Borsum");
        haus = t.ADDITEM(borsum, "HAUS", "Hausrat");
        vgv = t.ADDITEM(haus, "VGV", "Gebäude", Value(1));
        fwtest::activate(*owner);
    }
    fwc::TRVSTANDARD& tree() { return *owner->tree; }
    QTreeWidget& widget() { return *static_cast<QTreeWidget*>(tree().widget()); }
    // The five items that have children, from top to bottom. expanded() keeps this order, so an
    // expected list must name its handles in the same order or the comparison fails.
    std::vector<int> branches() { return {alsenia, kfz, haft, borsum, haus}; }
    std::vector<int> expanded() {
        std::vector<int> open;
        for (int h : branches())
            if (tree().isExpanded(h)) open.push_back(h);
        return open;
    }

    std::unique_ptr<TreeOwner> owner;
    int alsenia = 0, kfz = 0, vk = 0, tk = 0, haft = 0, phv = 0, borsum = 0, haus = 0, vgv = 0;
};

TEST_F(FwcTrvStandardTest, TheWholeTreeOpensAndClosesInOneStepWithoutRepaintsBetween) {
    std::vector<bool> updatesDuring;
    // The slot runs inside EXPANDALL, as sender and receiver share a thread, so it samples the
    // update flag in the middle of the work. It writes to a vector local to the test while the
    // widget lives longer, so nothing may expand items after the test body ends.
    QObject::connect(&widget(), &QTreeWidget::itemExpanded, &widget(),
                     [&] { updatesDuring.push_back(widget().updatesEnabled()); });
    tree().EXPANDALL();
    EXPECT_EQ(expanded(), branches());
    // Every item was told (leaves too), while the control painted nothing.
    EXPECT_EQ(updatesDuring, std::vector<bool>(9, false));
    EXPECT_TRUE(widget().updatesEnabled());
    tree().COLLAPSEALL();
    EXPECT_TRUE(expanded().empty());
    // Collapsing leaves the items and their handles intact. The search by name ignores case, as
    // "haus" finds HAUS, and answers 0 when there is no such item.
    EXPECT_EQ(tree().ITEMNAME(phv), "PHV");
    EXPECT_EQ(tree().ITEMBYNAME("haus"), haus);
    EXPECT_EQ(tree().ITEMBYNAME("KEINS"), 0);
}

TEST_F(FwcTrvStandardTest, WithoutAnItemTheSelectionDecidesWhichSubtreeOpens) {
    // Handle 0 names no item, and then the whole Alsenia branch opens while Borsum stays shut. vk
    // has a value, so its parent kfz is opened, and alsenia is open as an ancestor: {alsenia,
    // kfz}. haft has no value, so its own subtree opens and its sibling kfz stays closed.
    struct Case {
        int selected;
        std::vector<int> opened;
    };
    // A selected item with a value (even 0 or an empty text) opens its parent's subtree. The
    // selection itself opens the selected item's ancestors, so that it can be seen.
    const std::vector<Case> cases = {
        {0, {alsenia, kfz, haft}}, {vk, {alsenia, kfz}},     {tk, {alsenia, kfz}},
        {haft, {alsenia, haft}},   {borsum, {borsum, haus}}, {vgv, {borsum, haus}},
    };
    for (const Case& c : cases) {
        // Closing everything removes what the previous case opened. It has to come before
        // selectItem, because a collapse afterwards would shut the ancestors that the selection
        // opens.
        tree().COLLAPSEALL();
        tree().selectItem(c.selected);
        tree().EXPANDCOLLAPSEALL(true);
        EXPECT_EQ(expanded(), c.opened) << c.selected;
    }
    tree().EXPANDALL();
    // An item passed explicitly takes precedence over the selection, which is still vgv from the
    // last case: Alsenia's three branches close and Borsum's two stay open.
    tree().EXPANDCOLLAPSEALL(false, alsenia);
    EXPECT_EQ(expanded(), (std::vector<int>{borsum, haus}));
}

TEST_F(FwcTrvStandardTest, ListingsWriteEveryItemOrTheVisibleOnes) {
    std::ostringstream all;
    // Nothing has been expanded yet, so this shows that the full listing also writes items hidden
    // in closed branches. It goes depth first, parents before children, and the empty value of TK
    // leaves a blank at the end of its line.
    tree().__OUTPUTTREEVIEWITEMS(all);
    EXPECT_EQ(all.str(),
              "oTVI:nameSym, oTVI:textValue, oTVI:value\n"
              "ALSENIA Alsenia NIL\nKFZ Kraftfahrt NIL\nVK Vollkasko 0\nTK Teilkasko \n"
              "HAFT Haftpflicht NIL\nPHV Privathaftpflicht 12.5\nBORSUM Borsum NIL\n"
              "HAUS Hausrat NIL\nVGV Gebäude 1\n");

    // Opening Borsum's subtree makes HAUS and VGV visible. ALSENIA is still closed, so its own
    // line appears but none of the five below it.
    tree().EXPANDCOLLAPSEALL(true, borsum);
    std::ostringstream visible;
    tree().__OUTPUTTREEVIEWVISIBLE(visible);
    EXPECT_EQ(visible.str(),
              "oTVI:nameSym, oTVI:textValue, oTVI:value\n"
              "ALSENIA Alsenia NIL\nBORSUM Borsum NIL\nHAUS Hausrat NIL\nVGV Gebäude 1\n");

    // A tree without items still writes the heading line.
    PlainOwner empty;
    std::ostringstream none;
    empty.tree->__OUTPUTTREEVIEWITEMS(none);
    EXPECT_EQ(none.str(), "oTVI:nameSym, oTVI:textValue, oTVI:value\n");
}

TEST_F(FwcTrvStandardTest, ALongListingPausesBeforeThe22ndAndThe43rdLine) {
    // The number of pauses is (items - 1) / 21 in whole numbers: 21 items give 0, 22 and 42 give
    // 1, 43 and 50 give 2. The heading does not count as a line here.
    struct Case {
        int items;
        std::size_t pauses;
    };
    const std::vector<Case> cases = {{21, 0}, {22, 1}, {42, 1}, {43, 2}, {50, 2}};
    for (const Case& c : cases) {
        PlainOwner big;
        for (int i = 1; i <= c.items; ++i) big.tree->ADDITEM(0, "P" + std::to_string(i), "Posten");
        gui::test::ModalScript script;
        // The answers are lined up before the listing starts, because the boxes come up from
        // inside the call and the test gets no turn until it returns.
        for (std::size_t p = 0; p < c.pauses; ++p) script.expectBox(gui::BoxAnswer::Ok);
        std::ostringstream out;
        big.tree->__OUTPUTTREEVIEWITEMS(out);
        // Comparing the number of boxes shown also catches a pause that was expected but never
        // came.
        EXPECT_EQ(script.shown().size(), c.pauses) << c.items;
        for (const gui::ShownModal& box : script.shown()) EXPECT_EQ(box.text, "");
    }
}

TEST_F(FwcTrvStandardTest, ReturnReachesTheOwnerThatWantsItAndTheContextMenuKeyOpensTheMenu) {
    tree().setFocus();
    fwtest::key(tree().widget(), Qt::Key_Return);
    // The size is asserted first because front() on an empty vector is undefined. Exactly one
    // entry also shows that one key stroke is not reported twice.
    ASSERT_EQ(owner->returns.size(), 1u);
    EXPECT_EQ(owner->returns.front(), &tree());

    PlainOwner plain;
    // KEYUP is called directly, with no widget event in between. With an owner that does not want
    // Return the event stays unconsumed, so the caller can see that nobody handled it.
    gui::KeyEvent key{gui::key::Return, 0, 0, false, false};
    plain.tree->KEYUP(key);
    EXPECT_FALSE(key.consumed);

    // Static storage keeps the rows alive for as long as the menu built from them. The level nests
    // them: the row of level 1 belongs under "Baum" of level 0.
    static constexpr gui::MenuRow kMenu[] = {
        {.level = 0, .id = 10, .text = "Baum", .command = "BAUM"},
        {.level = 1, .id = 11, .text = "Alles öffnen", .command = "EXPANDALL"},
    };
    tree().setContextMenu(std::make_unique<gui::Menu>(kMenu));
    // The menu opens on the release of the key, so no press is sent. sendEvent delivers at once,
    // and the popup can be looked up on the next line without running the event loop.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Menu, Qt::NoModifier);
    QApplication::sendEvent(tree().widget(), &release);
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    // Left open, the popup would stay the application's active popup and take the input of later
    // tests.
    popup->close();
}

}  // namespace
