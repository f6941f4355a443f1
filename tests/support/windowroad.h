#pragma once
// The windows of both programs at real sizes: shown in a main window of 1400 × 900 and of
// 1024 × 768, maximised and normal, each of their grids holding one row less than fits, exactly
// as many and one more; after every step the program's events must run dry within a bound, and
// each grid's scroll bars stand as its final sizes ask.

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dbf/dbserver.h"
#include "platform/grid/arrayserver.h"
#include "platform/grid/browser.h"
#include "platform/gui/screen.h"
#include "platform/gui/window.h"
#include "tests/support/settle.h"

namespace testsupport {

// A main window's size and how the window stands in it.
struct RoadScreen {
    const char* name;
    gui::Size main;
    bool maximised;
};

inline const std::vector<RoadScreen>& roadScreens() {
    static const std::vector<RoadScreen> screens = {
        {"1400x900 maximiert", {1400, 900}, true},
        {"1400x900", {1400, 900}, false},
        {"1024x768 maximiert", {1024, 768}, true},
        {"1024x768", {1024, 768}, false},
    };
    return screens;
}

// The grids shown in the window and in the pages it holds.
inline void collectGrids(const gui::Window& window, std::vector<grid::Browser*>& grids) {
    for (gui::Control* control : window.controls())
        if (auto* grid = dynamic_cast<grid::Browser*>(control);
            grid != nullptr && grid->view() != nullptr && grid->view()->isVisible())
            grids.push_back(grid);
    const QWidget* frame = window.frameWidget();
    for (const gui::Window* child : window.children()) {
        const QWidget* page = child->frameWidget();
        if (!child->isDestroyed() && frame != nullptr && page != nullptr &&
            frame->isAncestorOf(page))
            collectGrids(*child, grids);
    }
}

inline std::vector<grid::Browser*> gridsOf(const gui::Window& window) {
    std::vector<grid::Browser*> grids;
    collectGrids(window, grids);
    return grids;
}

// How many rows of the grid's height fit its room as its final sizes give it: the frame, the
// caption row, the footer and a horizontal scroll bar its columns need taken off.
inline int rowsThatFit(const grid::Browser& grid) {
    const QTableView& v = *grid.view();
    const int frame = 2 * v.frameWidth();
    const int caption = v.horizontalHeader()->isHidden() ? 0 : v.horizontalHeader()->height();
    const bool sideways = v.horizontalHeader()->length() > v.width() - frame;
    const int room = v.height() - frame - caption - grid.FooterHeight() -
                     (sideways ? v.horizontalScrollBar()->sizeHint().height() : 0);
    const int row = std::max(1, v.verticalHeader()->defaultSectionSize());
    return std::max(0, room / row);
}

// The scroll bars stand as the final sizes ask: the vertical one exactly when the rows reach
// beyond the viewport, its range what they reach beyond.
inline ::testing::AssertionResult barsSettled(const grid::Browser& grid) {
    const QTableView& v = *grid.view();
    const int rows = v.verticalHeader()->length();
    const int room = v.viewport()->height();
    const bool needed = rows > room;
    if (v.verticalScrollBar()->isVisible() != needed ||
        v.verticalScrollBar()->maximum() != std::max(0, rows - room))
        return ::testing::AssertionFailure()
               << "the vertical scroll bar of " << grid.name() << " is "
               << (v.verticalScrollBar()->isVisible() ? "shown" : "hidden") << " with range "
               << v.verticalScrollBar()->maximum() << " for rows of " << rows
               << " pixels in a viewport of " << room;
    return ::testing::AssertionSuccess();
}

// The clerk's own buttons for a grid's rows: a new row appended (true when it was), and the row
// of a record deleted. For a dialog that keeps books beside the rows of its grid, so that the
// rows a road adds and takes away are ones the dialog knows.
struct RowButtons {
    std::function<bool()> append;
    std::function<bool(std::uint32_t record)> remove;
};

// Brings the grid's server to a number of rows and back: copies of its first row (or blank rows)
// appended, or the last rows deleted, through the server or through the clerk's buttons;
// restore() and the destructor take the appended rows out and recall the deleted ones.
class GridRows {
public:
    explicit GridRows(grid::Browser& grid, const RowButtons* buttons = nullptr)
        : grid_(grid), buttons_(buttons) {}
    ~GridRows() { restore(); }
    GridRows(const GridRows&) = delete;
    GridRows& operator=(const GridRows&) = delete;

    // False when the grid does not come to n rows (its server's filter hides a new row).
    bool set(int n) {
        while (grid_.rowCount() < n) {
            const int before = grid_.rowCount();
            if (!append()) return false;
            grid_.Refresh();
            if (grid_.rowCount() <= before) return false;
        }
        while (grid_.rowCount() > n) {
            const std::uint32_t record = grid_.recNoOfRow(grid_.rowCount());
            if (record == 0 || !remove(record)) return false;
            grid_.Refresh();
        }
        return grid_.rowCount() == n;
    }

    void restore() {
        for (auto it = changed_.rbegin(); it != changed_.rend(); ++it) {
            if (it->appended)
                removeRaw(it->record);
            else
                recallRaw(it->record);
        }
        if (!changed_.empty()) grid_.Refresh();
        changed_.clear();
    }

private:
    struct Change {
        std::uint32_t record;
        bool appended;
    };

    // A copy of the grid's first row (so that the grid's filter takes it too), or a blank row;
    // through the buttons the row the dialog makes.
    bool append() {
        std::uint32_t record = 0;
        if (buttons_ != nullptr) {
            if (!buttons_->append()) return false;
            if (dbf::DbServer* table = grid_.server())
                record = table->lastRec();
            else if (grid::ArrayServer* rows = grid_.arrayServer())
                record = rows->lastRec();
            if (record == 0) return false;
            changed_.push_back({record, true});
            return true;
        }
        const std::uint32_t first = grid_.rowCount() > 0 ? grid_.recNoOfRow(1) : 0;
        if (dbf::DbServer* table = grid_.server()) {
            std::vector<rt::Value> values;
            if (first != 0 && table->goTo(first))
                for (int pos = 1; pos <= int(table->structure().size()); ++pos)
                    values.push_back(table->fieldGet(pos));
            if (!table->append()) return false;
            for (std::size_t pos = 0; pos < values.size(); ++pos)
                table->fieldPut(int(pos) + 1, values[pos]);
            if (!table->commit()) return false;
            record = table->recNo();
        } else if (grid::ArrayServer* rows = grid_.arrayServer()) {
            std::vector<rt::Value> values;
            if (first != 0 && rows->goTo(first))
                for (int pos = 1; pos <= rows->fCount(); ++pos)
                    values.push_back(rows->fieldGet(pos));
            if (!rows->append()) return false;
            for (std::size_t pos = 0; pos < values.size(); ++pos)
                rows->fieldPut(int(pos) + 1, values[pos]);
            record = rows->recNo();
        } else {
            return false;
        }
        changed_.push_back({record, true});
        return true;
    }

    bool remove(std::uint32_t record) {
        for (auto it = changed_.begin(); it != changed_.end(); ++it) {
            if (it->record != record || !it->appended) continue;
            changed_.erase(it);
            return removeRaw(record);
        }
        if (!removeRaw(record)) return false;
        changed_.push_back({record, false});
        return true;
    }

    bool removeRaw(std::uint32_t record) {
        if (buttons_ != nullptr) return buttons_->remove(record);
        if (dbf::DbServer* table = grid_.server())
            return table->goTo(record) && table->deleteRecord() && table->commit();
        if (grid::ArrayServer* rows = grid_.arrayServer())
            return rows->goTo(record) && rows->deleteRecord();
        return false;
    }

    void recallRaw(std::uint32_t record) {
        if (dbf::DbServer* table = grid_.server()) {
            if (table->goTo(record) && table->recall()) table->commit();
        } else if (grid::ArrayServer* rows = grid_.arrayServer()) {
            if (rows->goTo(record)) rows->recall();
        }
    }

    grid::Browser& grid_;
    const RowButtons* buttons_;
    std::vector<Change> changed_;
};

// Every grid of the window with one row less than fits, exactly as many and one more: the
// events run dry after each, and the bars stand as the final sizes ask. Returns the number of
// grids whose rows could be brought to every count (the others were shown with what they had).
// The buttons, when given, bring the rows of every grid.
inline int expectGridsSettleAroundTheirHeight(gui::Window& window, const std::string& where,
                                              const RowButtons* buttons = nullptr) {
    int varied = 0;
    for (grid::Browser* grid : gridsOf(window)) {
        const int fit = rowsThatFit(*grid);
        GridRows rows(*grid, buttons);
        bool all = true;
        for (const int n : {fit - 1, fit, fit + 1}) {
            if (n < 0) continue;
            const bool reached = rows.set(n);
            all = all && reached;
            const std::string step = where + ", " + grid->name() + " mit " +
                                     std::to_string(grid->rowCount()) + " Zeilen (" +
                                     std::to_string(fit) + " passen)";
            EXPECT_TRUE(eventsRunDry()) << step;
            EXPECT_TRUE(barsSettled(*grid)) << step;
        }
        rows.restore();
        EXPECT_TRUE(eventsRunDry()) << where << ", " << grid->name() << " wieder wie zuvor";
        if (all) ++varied;
    }
    return varied;
}

// What a window's grids did on the road: how many were shown, and how many of them took every
// row count.
struct GridTally {
    int grids = 0;
    int varied = 0;
};

// A dialog (modal, inside its script, or modeless) at the sizes a clerk's screens give it: at
// its own size on each screen, and, where the clerk may resize it, as large as each screen, as
// maximising makes it; back at its own size at the end. A dialog of fixed size is the same on
// every screen and is shown once. At each size its grids hold one row less than fits, exactly
// as many and one more (through the buttons, when given), and the events run dry after every
// step.
inline GridTally expectDialogSettlesAtItsSizes(gui::Window& dialog, const std::string& where,
                                               const RowButtons* buttons = nullptr) {
    GridTally tally;
    const gui::Size own = dialog.size();
    const auto around = [&](const std::string& step) {
        EXPECT_TRUE(eventsRunDry()) << step;
        tally.grids += int(gridsOf(dialog).size());
        tally.varied += expectGridsSettleAroundTheirHeight(dialog, step, buttons);
    };
    if (!dialog.isResizable()) {
        around(where + ", feste Größe");
        return tally;
    }
    around(where + ", eigene Größe");
    for (const RoadScreen& screen : roadScreens()) {
        if (!screen.maximised) continue;
        const gui::ScopedScreenSize onScreen(screen.main);
        dialog.setSize(screen.main);
        around(where + ", " + screen.name);
    }
    dialog.setSize(own);
    EXPECT_TRUE(eventsRunDry()) << where << ", wieder in eigener Größe";
    return tally;
}

}  // namespace testsupport
