#pragma once
// The background of the shaded rows of grids and list pages — the brush the program keeps in
// its value store under BRUSHBB. The store belongs to the main program; the framework asks
// for the brush through this hook, which the program points at its store at start. Until it
// does, and whenever the hook answers with a colour, that colour is used; a hook that answers
// nothing (the store holds no brush, as after the program released its brushes) leaves the
// rows on the grid's own background.

#include <functional>
#include <optional>

#include "platform/gui/color.h"

namespace fw {

// The colour the program makes BRUSHBB of when its settings name none.
inline constexpr gui::Color kDefaultGridBrush{210, 210, 210};

using GridBrushSource = std::function<std::optional<gui::Color>()>;

// The brush of BRUSHBB now: the source's answer, or kDefaultGridBrush while no source is set.
std::optional<gui::Color> gridBrush();

// Sets the source (an empty function returns to the default). Returns the previous one, so
// that a test can put it back.
GridBrushSource setGridBrushSource(GridBrushSource source);

}  // namespace fw
