#pragma once
// The steps the master-data grids share: a column with its heading in the headline colour, the
// end of a grid's set-up (every second row on the BRUSHBB brush, laid out, at the top, shown),
// and ordering and marking the rows of an in-memory table.

#include <memory>
#include <string_view>

#include "platform/grid/column.h"
#include "platform/runtime/value.h"

namespace dbf {
class DbServer;
}
namespace grid {
class ArrayServer;
class Browser;
}  // namespace grid

namespace prov {

struct GridColumnEntry {
    const char* field;
    const char* caption;
    int width;
    grid::ColumnAlignment alignment = grid::ColumnAlignment::Left;
    bool editable = false;
};

// Opens the column with its caption, width, value alignment and editability; the heading takes
// the headline colour and the given heading alignment.
void openGridColumn(grid::Browser& browser, std::unique_ptr<grid::Column> column,
                    const GridColumnEntry& entry,
                    grid::ColumnAlignment heading = grid::ColumnAlignment::Left);
void openGridColumn(grid::Browser& browser, const GridColumnEntry& entry,
                    grid::ColumnAlignment heading = grid::ColumnAlignment::Left);

// Paints every second row with BRUSHBB, recalculates, goes to the top, resumes the grid's
// notifications (suspended by the caller) and refreshes it. The shading replaces the grid's
// colour conditions, so that a grid set up again keeps one, however often it is rebuilt.
void finishGrid(grid::Browser& browser, dbf::DbServer* server);
void finishGrid(grid::Browser& browser, grid::ArrayServer* server);

// Orders the rows by the expression ("Server:Vermittler"): by the order of that expression when
// the rows have one (upper and lower case alike), else by a new one; then goes to the first
// row. A blank expression changes nothing.
void orderRows(grid::ArrayServer& rows, std::string_view expression);

// Puts the value into the field of the current row / of every row, keeping the position.
void setCurrentRow(grid::ArrayServer& rows, std::string_view field, const rt::Value& value);
void setEveryRow(grid::ArrayServer& rows, std::string_view field, const rt::Value& value);

}  // namespace prov
