#pragma once
// What the allocation grids need of the grid's view beyond the grid kit's settings:
// - the cell editor of the columns with a fixed choice (payment frequency, contract state): a
//   drop-down list of the column's values in place of the grid's text edit. The chosen text goes
//   into the cell as a typed text would, so the grid writes it into the row and the window's
//   edit rules follow;
// - a grid without caption row (the lower grid stands under the upper grid's captions): the
//   kit's caption height 0 means "as high as the captions need";
// - the percentage columns, shown as rateText gives them: "≈ 3,281" where the row's base times
//   the rate does not give the amount beside it (a typed amount is the figure). Typing into such
//   a cell stays as the grid's own. The settlement window's lines show their rates so too.

#include <string>
#include <vector>

namespace grid {
class Browser;
}

namespace prov {

// Gives the shown column of the field (any case) the list editor with these values; nothing
// when the grid has no such column.
void setListEditor(grid::Browser& browser, const std::string& field,
                   const std::vector<std::string>& values);

// Hides the caption row of the grid (and of its frozen columns).
void hideCaptionRow(grid::Browser& browser);

// Shows the percentage column `percent` of a grid over the allocation's rows marked where the
// row's base (commissionBase of Verssparte, BewSumme, Netto) times the rate does not give the
// row's `amount`; nothing when the grid has no such column.
void setRateDisplay(grid::Browser& browser, const std::string& percent, const std::string& amount);
// Takes every rate display off the grid, for a grid that shows other columns next (the
// settlement window's views share one grid).
void clearRateDisplay(grid::Browser& browser);

// What the cell of the row (1-based) in the column of the field shows: the rate display's text
// in a percentage column, else the grid's cell text.
std::string shownCellText(grid::Browser& browser, int row, const std::string& field);

}  // namespace prov
