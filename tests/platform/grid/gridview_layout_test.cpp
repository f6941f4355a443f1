// A grid's layout settles in one pass at every size: with a footer row below its rows, the rows
// one less than, exactly and one more than fit, the view resized through the heights (and
// widths) where a scroll bar is just needed or not, the events run dry and the scroll bars end
// as the final sizes ask.

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/grid/arrayserver.h"
#include "platform/grid/browser.h"
#include "platform/grid/gridview.h"
#include "tests/platform/grid/gridtest.h"
#include "tests/support/settle.h"

namespace {

struct LayoutCase {
    const char* name;
    int rows;
    int footer;   // footer row's height, 0 for none
    int caption;  // caption row's height, 0 for the style's own
    int frozen;
    int columnWidth;  // each of the three columns
};

class GridLayoutTest : public ::testing::TestWithParam<LayoutCase> {
protected:
    void build(const LayoutCase& c) {
        std::vector<std::vector<rt::Value>> rows;
        for (int i = 1; i <= c.rows; ++i)
            rows.push_back({rt::Value("Vertrag " + std::to_string(i)), rt::Value(double(i)),
                            rt::Value(double(i) * 2)});
        server = std::make_unique<grid::ArrayServer>(
            std::vector<grid::ArrayField>{
                {"VERSNR", 'C', 15, 0}, {"BEITRAG", 'N', 9, 2}, {"PROVISION", 'N', 9, 2}},
            std::move(rows));
        browser = &static_cast<grid::Browser&>(
            owner.addControl(std::make_unique<grid::Browser>(owner, 100, "BBLISTE")));
        browser->Use(server.get(), std::vector<std::string>{});
        for (const char* field : {"VERSNR", "BEITRAG", "PROVISION"}) {
            grid::Column* column = browser->AddColumn(std::make_unique<grid::Column>(field));
            column->Width(c.columnWidth);
            column->FooterVisible(true);
            column->Footer("Summe");
            browser->OpenColumn(column);
        }
        browser->RowHeight(20);
        if (c.caption > 0) browser->CaptionHeight(c.caption);
        browser->FooterHeight(c.footer);
        browser->Freeze(c.frozen);
        owner.setSize({1000, 800});
        owner.show();
        view = static_cast<grid::detail::GridView*>(browser->view());
    }

    // The height of the view at which the rows just fit above the footer, the caption and the
    // frame.
    int fittingHeight(const LayoutCase& c) const {
        return 2 * view->frameWidth() + view->horizontalHeader()->height() + c.rows * 20 + c.footer;
    }

    gridtest::Settings settings;
    gridtest::OwnerWindow owner;
    std::unique_ptr<grid::ArrayServer> server;
    grid::Browser* browser = nullptr;
    grid::detail::GridView* view = nullptr;
};

// What the final sizes ask of the vertical scroll bar: the rows' length beyond the viewport.
void expectSettledBars(const grid::detail::GridView& v, int footer, const std::string& where) {
    const int rowsLength = v.verticalHeader()->length();
    const int viewportHeight = v.viewport()->height();
    EXPECT_EQ(v.verticalScrollBar()->maximum(), std::max(0, rowsLength - viewportHeight)) << where;
    EXPECT_EQ(v.verticalScrollBar()->isVisible(), rowsLength > viewportHeight) << where;
    EXPECT_EQ(v.horizontalScrollBar()->isVisible(),
              v.horizontalHeader()->length() > v.viewport()->width())
        << where;
    // The footer lies below the rows, the horizontal scroll bar (when shown) below it.
    EXPECT_EQ(v.height() - v.frameWidth() - viewportHeight - v.horizontalHeader()->height() -
                  (v.horizontalScrollBar()->isVisible() ? v.horizontalScrollBar()->height() : 0),
              v.frameWidth() + footer)
        << where;
}

TEST_P(GridLayoutTest, SettlesAtEveryHeightNearItsRows) {
    const LayoutCase c = GetParam();
    build(c);
    ASSERT_TRUE(testsupport::eventsRunDry());
    const int fit = fittingHeight(c);
    // Through the heights around the one where the rows fit, up and down again: a scroll bar
    // that is just needed, or just not, must not come and go for ever.
    std::vector<int> heights;
    for (int h = fit - 45; h <= fit + 45; ++h) heights.push_back(h);
    for (int h = fit + 45; h >= fit - 45; h -= 3) heights.push_back(h);
    for (const int width : {900, 3 * c.columnWidth + 2 * view->frameWidth()}) {
        for (const int height : heights) {
            const std::string where =
                std::to_string(width) + "x" + std::to_string(height) + " (" + c.name + ")";
            view->resize(width, height);
            ASSERT_TRUE(testsupport::eventsRunDry()) << where;
            expectSettledBars(*view, c.footer, where);
        }
    }
}

// A model change at the size where the rows just fit: one row more, one row fewer.
TEST_P(GridLayoutTest, SettlesWhenRowsComeAndGoAtTheFittingSize) {
    const LayoutCase c = GetParam();
    build(c);
    view->resize(900, fittingHeight(c));
    ASSERT_TRUE(testsupport::eventsRunDry());
    expectSettledBars(*view, c.footer, "fitting");
    ASSERT_TRUE(server->append());
    ASSERT_TRUE(server->fieldPut("VERSNR", rt::Value(std::string("Vertrag neu"))));
    browser->Refresh();
    ASSERT_TRUE(testsupport::eventsRunDry());
    expectSettledBars(*view, c.footer, "one more");
    EXPECT_TRUE(view->verticalScrollBar()->isVisible());
    for (int n = 0; n < 2; ++n) {
        ASSERT_TRUE(server->goBottom());
        ASSERT_TRUE(server->deleteRecord());
    }
    browser->Refresh();
    ASSERT_TRUE(testsupport::eventsRunDry());
    expectSettledBars(*view, c.footer, "one fewer");
    EXPECT_FALSE(view->verticalScrollBar()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Grids, GridLayoutTest,
                         ::testing::Values(LayoutCase{"allocation", 15, 20, 35, 2, 280},
                                           LayoutCase{"footer", 15, 20, 0, 0, 250},
                                           LayoutCase{"fewrows", 3, 20, 0, 1, 300},
                                           LayoutCase{"nofooter", 15, 0, 0, 0, 250}),
                         [](const ::testing::TestParamInfo<LayoutCase>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
