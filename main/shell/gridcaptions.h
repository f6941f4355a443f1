#pragma once
// The captions of the program's sortable grids over rows in memory: the headline colour
// (value store COLORFGHEADLINE) for every caption and the sort colour (COLORFGSORTIERUNG) for
// the column the rows are sorted by, and the re-sorting after a click on a caption.

#include <functional>

#include "platform/gui/color.h"

namespace grid {
class ArrayServer;
class Browser;
class Column;
}  // namespace grid

namespace shell {

// The colours now, or the program's defaults (0, 0, 147 and 255, 0, 0) while the store holds
// none.
gui::Color headlineColour();
gui::Color sortColour();

// After a click on the caption of a sortable column: the rows' former order is dropped, sort
// builds the new one, the rows stand on their first row, the clicked caption takes the sort
// colour and every other the headline colour (alignments kept), and the grid shows it all.
void resortByCaption(grid::Browser& grid, grid::ArrayServer& rows, grid::Column& clicked,
                     const std::function<void()>& sort);

}  // namespace shell
