#pragma once
// Hands a chosen quick-search hit to the window that shows it, through the main window: the
// key goes into the value store (GESELLADRESSNR, GESELLSCHAFT or VERMITTLERADRESSE), the
// program-wide hand-over variables are set (SCHNELLSUCHEADRESSE for name order,
// SCHNELLSUCHEVERTRAG for the contract to open), then the main window's DATEIADRESSEN,
// DATEIGESELLSCHAFTEN or DATEIVERMITTLER opens the window. The flags are set only here, when a
// hit really is handed over. A contract goes to the customer window's contract page, also in a
// customer window that was open already on another page.

#include "main/search/quicksearch.h"

namespace gui {
class Window;
}

namespace search {

// from: the dialog or result window; its owner (or the first shell up the chain) is the main
// window. Returns false, handing nothing over, when there is no main window.
bool handOverHit(gui::Window& from, const QuickHandOver& hit);

}  // namespace search
