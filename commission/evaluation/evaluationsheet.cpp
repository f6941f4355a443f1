// Copies what the evaluation grid shows, so the printout prints exactly that without the window.

#include "commission/evaluation/evaluationsheet.h"

#include "platform/grid/browser.h"

namespace prov {

// Copies the grid's open columns and then every row's texts into a sheet of its own, asking the
// grid by column and row numbers that start at 1 while the sheet's vectors start at 0.
EvaluationSheet sheetOf(const grid::Browser& browser, SheetSelection selection) {
    EvaluationSheet sheet;
    sheet.selection = std::move(selection);
    const int columns = browser.ColumnCount();
    for (int c = 1; c <= columns; ++c) {
        const grid::Column* column = browser.GetOpenColumn(c);
        SheetColumn printed;
        printed.caption = column->Caption();
        printed.alignment = column->Alignment();
        printed.footer = browser.footerText(c);
        sheet.columns.push_back(std::move(printed));
    }
    // Cells are taken in the same column order as above, so cells[i] belongs to columns[i].
    for (int r = 1; r <= browser.rowCount(); ++r) {
        std::vector<std::string> cells;
        cells.reserve(std::size_t(columns));
        for (int c = 1; c <= columns; ++c) cells.push_back(browser.cellText(r, c));
        sheet.rows.push_back(std::move(cells));
    }
    return sheet;
}

}  // namespace prov
