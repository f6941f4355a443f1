// A grid's layout settles in one pass at every size: with a footer row below its rows, the rows
// one less than, exactly and one more than fit, the view resized through the heights (and
// widths) where a scroll bar is just needed or not, the events run dry and the scroll bars end
// as the final sizes ask.

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <functional>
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

// What a grid's view shows of its columns: their widths in the grid and in its frozen part, and
// the row, caption and footer heights.
std::string shownColumns(const grid::Browser& browser) {
    const auto& v = static_cast<const grid::detail::GridView&>(*browser.view());
    const int columns = v.horizontalHeader()->count();
    std::string shown = std::to_string(columns) + " columns:";
    for (int c = 0; c < columns; ++c) shown += " " + std::to_string(v.columnWidth(c));
    const auto frozen = v.findChildren<QTableView*>();
    if (!frozen.empty()) {
        shown += " | frozen " + std::to_string(frozen.front()->isVisible()) + ":";
        for (int c = 0; c < v.frozenColumns() && c < columns; ++c)
            shown += " " + std::to_string(frozen.front()->columnWidth(c));
        shown += " " + std::to_string(frozen.front()->width());
    }
    return shown + " | row " + std::to_string(v.verticalHeader()->defaultSectionSize()) +
           " caption " + std::to_string(v.horizontalHeader()->height()) + " footer " +
           std::to_string(v.footerHeight());
}

// The same with the scroll bars and the row made current.
std::string shownLayout(const grid::Browser& browser) {
    const auto& v = static_cast<const grid::detail::GridView&>(*browser.view());
    return shownColumns(browser) + " | bars " + std::to_string(v.verticalScrollBar()->isVisible()) +
           std::to_string(v.horizontalScrollBar()->isVisible()) + " current " +
           std::to_string(v.currentIndex().row());
}

// A grid set up in a layout batch ends as the same grid set up one column and one setting at a
// time, and shows nothing of the batch's steps before the last batch ends. Both are set up as
// the windows set up theirs, with the grid's notifications suspended.
TEST(GridLayoutBatch, LaysOutOnceAsTheStepsWouldOneAtATime) {
    gridtest::Settings settings;
    gridtest::OwnerWindow owner;
    std::vector<std::vector<rt::Value>> rows;
    for (int i = 1; i <= 40; ++i)
        rows.push_back({rt::Value("Vertrag " + std::to_string(i)), rt::Value(double(i)),
                        rt::Value(double(i) * 2), rt::Value(i % 2 == 0)});
    const std::vector<grid::ArrayField> fields = {{"VERSNR", 'C', 15, 0},
                                                  {"BEITRAG", 'N', 9, 2},
                                                  {"PROVISION", 'N', 12, 2},
                                                  {"ERLEDIGT", 'L', 1, 0}};
    grid::ArrayServer oneByOne(fields, rows);
    grid::ArrayServer batched(fields, rows);
    const auto setUp = [&fields](grid::Browser& browser, grid::ArrayServer& server,
                                 const std::function<void()>& afterColumns) {
        browser.SuspendNotification();
        browser.Grid(1);
        browser.EnableCaptionClick(true);
        browser.Use(&server, std::vector<std::string>{});
        const char* captions[] = {"Vertrags-\r\nnummer:", "Netto\r\nBeitrag:", "PROVISIONSBETRAG",
                                  "Zuordnung\r\nerledigt:"};
        for (std::size_t i = 0; i < fields.size(); ++i) {
            grid::Column* column =
                browser.AddColumn(std::make_unique<grid::Column>(fields[i].name));
            column->Caption(captions[i]);
            column->Width(i == 0 ? 40 : 60);
            column->FooterVisible(i == 2);
            browser.OpenColumn(column);
        }
        afterColumns();
        browser.CaptionHeight(35);
        browser.Freeze(2);
        browser.RowHeight(20);
        browser.FooterHeight(20);
        server.CreateOrder("Server:Beitrag", {}, {}, true);
        server.goTop();
        browser.Recalculate();
        browser.GoTop();
    };
    auto& plain = static_cast<grid::Browser&>(
        owner.addControl(std::make_unique<grid::Browser>(owner, 100, "BBEINZELN")));
    auto& together = static_cast<grid::Browser&>(
        owner.addControl(std::make_unique<grid::Browser>(owner, 101, "BBGEMEINSAM")));
    owner.setSize({1000, 800});
    owner.show();
    plain.view()->setGeometry(0, 0, 300, 400);
    together.view()->setGeometry(400, 0, 300, 400);
    ASSERT_TRUE(testsupport::eventsRunDry());
    const std::string before = shownColumns(together);

    setUp(plain, oneByOne, [] {});
    {
        const grid::LayoutBatch outer(together);
        {
            const grid::LayoutBatch inner(together);
            setUp(together, batched,
                  [&] { EXPECT_EQ(shownColumns(together), before) << "within the batches"; });
        }
        EXPECT_EQ(shownColumns(together), before) << "the outer batch still open";
        EXPECT_EQ(together.ColumnCount(), 4) << "the columns are the grid's at once";
    }
    for (grid::Browser* browser : {&plain, &together}) {
        browser->ResetNotification();
        browser->Refresh();
    }
    ASSERT_TRUE(testsupport::eventsRunDry());
    EXPECT_NE(shownColumns(plain), before);
    EXPECT_EQ(shownLayout(together), shownLayout(plain));

    // A column closed in a batch goes with the batch's end too.
    {
        const grid::LayoutBatch batch(together);
        together.CloseColumn(together.GetOpenColumn(4));
        EXPECT_EQ(shownLayout(together), shownLayout(plain));
    }
    plain.CloseColumn(plain.GetOpenColumn(4));
    ASSERT_TRUE(testsupport::eventsRunDry());
    EXPECT_EQ(shownLayout(together), shownLayout(plain));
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
