// The set-up steps every master-data grid shares, and ordering and marking in-memory rows.

#include "commission/masterdata/gridsetup.h"

#include "commission/shell/gridlook.h"
#include "framework/gridbrush.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/arrayserver.h"
#include "platform/grid/browser.h"
#include "platform/grid/colorcondition.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

// Sets a grid up in two stages: columns are opened one at a time, then a finishGrid overload
// installs the row shading and runs the closing steps below. Those steps recalculate and go to the
// top before notifications resume and the grid is redrawn, so it first shows in its final state.
// The row helpers work on an in-memory row set alone and need no grid.
void finish(grid::Browser& browser) {
    browser.Recalculate();
    browser.GoTop();
    browser.ResetNotification();
    browser.Refresh();
}

}  // namespace

void openGridColumn(grid::Browser& browser, std::unique_ptr<grid::Column> column,
                    const GridColumnEntry& entry, grid::ColumnAlignment heading) {
    column->Caption(entry.caption);
    column->Width(entry.width);
    column->Alignment(entry.alignment);
    column->Editable(entry.editable);
    column->CaptionView({headlineColour(), std::nullopt, heading});
    // The column is moved into the browser here, so its properties have to be set above this line.
    browser.OpenColumn(browser.AddColumn(std::move(column)));
}

void openGridColumn(grid::Browser& browser, const GridColumnEntry& entry,
                    grid::ColumnAlignment heading) {
    // Binds a new column to entry.field; the other overload never reads that member, so its caller
    // must bind the column itself.
    openGridColumn(browser, std::make_unique<grid::Column>(entry.field), entry, heading);
}

void finishGrid(grid::Browser& browser, dbf::DbServer* server) {
    browser.ColorCondition().Clear();
    // Rows whose OrderKeyNo is 2, 4 or 6 get the brush, while 1, 3 and 5 do not.
    browser.ColorCondition().Add(
        grid::ColorCondition("Server:OrderKeyNo%2==0", server, std::nullopt, fw::gridBrush()));
    finish(browser);
}

void finishGrid(grid::Browser& browser, grid::ArrayServer* server) {
    browser.ColorCondition().Clear();
    browser.ColorCondition().Add(
        grid::ColorCondition("Server:OrderKeyNo%2==0", server, std::nullopt, fw::gridBrush()));
    finish(browser);
    // The rows are all at hand: a long line of business or name shows whole.
    browser.FitColumnsToRows();
}

void orderRows(grid::ArrayServer& rows, std::string_view expression) {
    const std::string key = rt::alltrim(expression);
    if (key.empty()) return;
    // Order numbers start at 1. Reusing a match keeps repeated sorting by one expression from
    // adding a new order each time.
    for (int n = 1; n <= rows.orderCount(); ++n) {
        if (rt::upper(rows.OrderInfo(grid::ArrayOrderInfo::Expression, n).asString()) ==
            rt::upper(key)) {
            rows.setOrder(n);
            rows.goTop();
            return;
        }
    }
    rows.CreateOrder(key);
    rows.goTop();
}

void setCurrentRow(grid::ArrayServer& rows, std::string_view field, const rt::Value& value) {
    if (!rows.eof()) rows.fieldPut(field, value);
}

void setEveryRow(grid::ArrayServer& rows, std::string_view field, const rt::Value& value) {
    const std::uint32_t current = rows.recNo();
    // Notifications stay off while the loop moves the position, and resume only once the old row
    // is current again.
    rows.suspendNotification();
    for (rows.goTop(); !rows.eof(); rows.skip(1)) rows.fieldPut(field, value);
    rows.goTo(current);
    rows.resetNotification();
}

}  // namespace prov
