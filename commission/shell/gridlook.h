#pragma once
// The look every grid of the commission windows shares: the colours the main window keeps in
// the value store (column headings, the sorted column's heading, footers), the count text of a
// footer and the footer's sums.

#include <cstdint>
#include <string>

#include "platform/gui/color.h"

namespace prov {

// COLORFGHEADLINE, COLORFGSORTIERUNG, COLORFGFOOTER and COLORBGFOOTER of the value store, or
// the main window's defaults while the store holds none.
gui::Color headlineColour();
gui::Color sortColour();
gui::Color footerTextColour();
gui::Color footerBackColour();

// "keine Vorgänge", "1 Vorgang", "<n> Vorgänge".
std::string countText(std::uint64_t count);

// A footer sum: FORMNUMERIC(sum, 2, 0, 84).
std::string footerSum(double sum);

}  // namespace prov
