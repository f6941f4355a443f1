// The footer row of a grid: a total below its column that stays while the rows scroll, follows
// the column sideways, keeps frozen columns in place and shows nothing where no footer is set.

#include <QImage>
#include <QScrollBar>
#include <QTableView>

#include <memory>

#include <gtest/gtest.h>

#include "platform/grid/arrayserver.h"
#include "platform/grid/browser.h"
#include "platform/grid/gridview.h"
#include "tests/platform/grid/gridtest.h"

namespace {

constexpr gui::Color kFooterBack{255, 255, 0};

class BrowserFooterTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::vector<rt::Value>> rows;
        for (int i = 1; i <= 60; ++i)
            rows.push_back({rt::Value("Name " + std::to_string(i)), rt::Value(double(i))});
        server = std::make_unique<grid::ArrayServer>(
            std::vector<grid::ArrayField>{{"NNAME", 'C', 15, 0}, {"BEITRAG", 'N', 9, 2}},
            std::move(rows));
        browser = &static_cast<grid::Browser&>(
            owner.addControl(std::make_unique<grid::Browser>(owner, 100, "BBLISTE")));
        browser->view()->resize(220, 200);
        browser->Use(server.get(), std::vector<std::string>{});
        for (const char* field : {"NNAME", "BEITRAG"}) {
            grid::Column* c = browser->AddColumn(std::make_unique<grid::Column>(field));
            c->Width(150);
            browser->OpenColumn(c);
        }
        total = browser->GetColumn("BEITRAG");
        total->FooterVisible(true);
        total->Footer("1830.00");
        total->FooterView({std::nullopt, kFooterBack, grid::ColumnAlignment::Right});
    }

    gridtest::Settings settings;
    gridtest::OwnerWindow owner;
    std::unique_ptr<grid::ArrayServer> server;
    grid::Browser* browser = nullptr;
    grid::Column* total = nullptr;
};

TEST_F(BrowserFooterTest, ShowsTheFootersOnlyWithAFooterRow) {
    EXPECT_EQ(browser->footerText(2), "");  // no footer row yet
    browser->FooterHeight(20);
    EXPECT_EQ(browser->FooterHeight(), 20);
    EXPECT_EQ(browser->footerText(1), "");  // a column without a footer
    EXPECT_EQ(browser->footerText(2), "1830.00");
    total->Footer("12.50");
    EXPECT_EQ(browser->footerText(2), "12.50");
    total->FooterVisible(false);
    EXPECT_EQ(browser->footerText(2), "");
    EXPECT_EQ(browser->footerText(9), "");
}

TEST_F(BrowserFooterTest, TheRowSitsBelowTheRowsAndFollowsTheColumnsSideways) {
    browser->FooterHeight(20);
    auto* view = static_cast<grid::detail::GridView*>(browser->view());
    view->show();
    // The rows end above the footer, which keeps its place while they scroll sideways.
    EXPECT_LE(view->viewport()->geometry().bottom() + 20, view->height());
    EXPECT_EQ(view->footerColumnX(1), 150);
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    EXPECT_LT(view->footerColumnX(1), 150);
    // A frozen column stays where it is.
    browser->Freeze(1);
    EXPECT_EQ(view->footerColumnX(0), 0);
    // The cell is painted in the footer's colours.
    view->horizontalScrollBar()->setValue(0);
    const QImage picture = view->grab().toImage();
    const QPoint inFooter(view->frameWidth() + 150 + 20,
                          view->viewport()->geometry().bottom() + 10);
    EXPECT_EQ(picture.pixelColor(inFooter), QColor(255, 255, 0));
}

}  // namespace
