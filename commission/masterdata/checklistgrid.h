#pragma once
// The grid of a checklist dialog (the contract states of the allocation, the lines of business
// with a cancellation reserve): in-memory rows of a mark `Aktiv` and a text `Status`, shown in
// two columns with a check box in the first, and marked one by one or all at once.

#include <memory>
#include <vector>

#include "commission/masterdata/gridsetup.h"

namespace grid {
class ArrayServer;
class Browser;
}  // namespace grid

namespace prov {

struct ChecklistRow;

// The rows in memory, standing on the first.
std::unique_ptr<grid::ArrayServer> makeChecklistRows(const std::vector<ChecklistRow>& rows);

// Binds the grid to the rows with the two columns (mark, text), rows 25 pixels high.
void showChecklist(grid::Browser& browser, grid::ArrayServer& rows,
                   const GridColumnEntry (&columns)[2]);

// Sets or clears the mark of the current row, or of every row keeping the position, and
// redraws the grid when there is one.
void markChecklist(grid::Browser* browser, grid::ArrayServer& rows, bool everyRow, bool active);

// The rows as the user left them, in their order.
std::vector<ChecklistRow> checklistRowsOf(grid::ArrayServer& rows);

}  // namespace prov
