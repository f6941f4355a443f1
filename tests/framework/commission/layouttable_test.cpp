// The resizable windows' layout table: controls keep their edges as their flags say, and the
// changes add up from one pass to the next.

#include "framework/commission/layouttable.h"

#include <memory>

#include <gtest/gtest.h>

#include "platform/gui/dialogwindow.h"
#include "platform/gui/pushbutton.h"

namespace {

gui::Control& addButton(gui::DialogWindow& dialog, int id, gui::Rect rect) {
    auto& button = dialog.addControl(std::make_unique<gui::PushButton>(dialog, id));
    button.setGeometry(rect);
    return button;
}

}  // namespace

TEST(fwshellLAYOUTTABLE, MovesAndGrowsByFlagsAndAddsUpTheChanges) {
    gui::DialogWindow dialog(nullptr, false);
    dialog.setClientSize({400, 300});
    gui::Control& title = addButton(dialog, 100, {0, 0, 400, 20});
    gui::Control& grid = addButton(dialog, 101, {10, 30, 380, 200});
    gui::Control& close = addButton(dialog, 102, {300, 260, 90, 24});
    gui::Control& left = addButton(dialog, 103, {10, 260, 90, 24});
    fwc::LAYOUTTABLE table;
    table.add(&title, false, true, true, false);
    table.add(&grid, false, true, true, true);
    table.add(&close, true, false, false, false);
    table.add(&left, false, false, false, false);
    table.add(nullptr, true, true, true, true);
    table.recordSize(dialog);
    EXPECT_EQ(table.rows().size(), 4u);

    // An unchanged window moves nothing.
    EXPECT_FALSE(table.apply(dialog));
    table.applyChange(100, 50);
    EXPECT_EQ(title.geometry(), (gui::Rect{0, 0, 500, 20}));
    EXPECT_EQ(grid.geometry(), (gui::Rect{10, 30, 480, 250}));
    EXPECT_EQ(close.geometry(), (gui::Rect{400, 310, 90, 24}));
    EXPECT_EQ(left.geometry(), (gui::Rect{10, 310, 90, 24}));

    // Back to the first size: every control where it began.
    table.applyChange(-100, -50);
    EXPECT_EQ(grid.geometry(), (gui::Rect{10, 30, 380, 200}));
    EXPECT_EQ(close.geometry(), (gui::Rect{300, 260, 90, 24}));
}
