#pragma once
// What the printed evaluation shows: the texts of the grid as it stands (its shown columns in
// their order with captions and alignment, every row's cells, the footer totals) and the
// selection of the run that filled it. The printout works on this copy, so that it prints
// exactly what the user sees and needs neither the window nor its tables.

#include <string>
#include <vector>

#include "platform/grid/column.h"
#include "platform/runtime/date.h"

namespace grid {
class Browser;
}

namespace prov {

// The selection as the list's head prints it.
struct SheetSelection {
    rt::Date from, to;
    rt::Date previousFrom, previousTo;
    std::string line;     // "alle" for all line groups
    std::string insurer;  // "alle" for all insurers
};

struct SheetColumn {
    std::string caption;  // lines separated by CR LF, as the grid shows it
    grid::ColumnAlignment alignment = grid::ColumnAlignment::Left;
    std::string footer;
};

struct EvaluationSheet {
    SheetSelection selection;
    std::vector<SheetColumn> columns;
    std::vector<std::vector<std::string>> rows;  // one text per column
};

// The grid's shown columns, rows and footers.
EvaluationSheet sheetOf(const grid::Browser& browser, SheetSelection selection);

}  // namespace prov
