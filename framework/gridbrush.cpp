// The hook through which grids ask the program's value store for the shaded-row brush.
#include "framework/gridbrush.h"

#include <utility>

namespace fw {

namespace {

GridBrushSource& source() {
    static GridBrushSource s;
    return s;
}

}  // namespace

std::optional<gui::Color> gridBrush() {
    const GridBrushSource& s = source();
    return s ? s() : std::optional<gui::Color>(kDefaultGridBrush);
}

GridBrushSource setGridBrushSource(GridBrushSource s) {
    return std::exchange(source(), std::move(s));
}

}  // namespace fw
