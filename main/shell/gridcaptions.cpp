// Caption colours of the sortable in-memory grids, and re-sorting the rows after a caption click.
#include "main/shell/gridcaptions.h"

#include "main/shell/brush.h"
#include "main/shell/globalstore.h"
#include "platform/grid/arrayserver.h"
#include "platform/grid/browser.h"
#include "platform/grid/column.h"

namespace shell {

gui::Color headlineColour() {
    return colorOf(GETGLOBAL("COLORFGHEADLINE"), gui::Color{0, 0, 147});
}

gui::Color sortColour() {
    return colorOf(GETGLOBAL("COLORFGSORTIERUNG"), gui::Color{255, 0, 0});
}

void resortByCaption(grid::Browser& grid, grid::ArrayServer& rows, grid::Column& clicked,
                     const std::function<void()>& sort) {
    // Notifications stay off from here until the new order and all captions are set, so the grid
    // need not follow the rows through the steps between.
    grid.SuspendNotification();
    if (rows.order() > 0) {
        rows.clearOrder();
        rows.goTop();
    }
    sort();
    // The loop gives the clicked column the headline colour too; the sort colour set after it
    // overrides that, so the two steps cannot be swapped.
    const gui::Color headline = headlineColour();
    for (grid::Column* column : grid.ColumnOpenList())
        column->CaptionView({headline, std::nullopt, column->CaptionView().alignment});
    clicked.CaptionView({sortColour(), std::nullopt, clicked.CaptionView().alignment});
    grid.ResetNotification();
    grid.Refresh(true);
}

}  // namespace shell
