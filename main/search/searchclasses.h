#pragma once
// Registers what the search subsystem offers by name: the quick search and its result window,
// the customer search, the index seek dialogs, the address filter and contract selection
// dialogs and the evaluations, which the main window, the start window and the data windows
// open by name.

namespace search {

void registerSearchClasses();

}  // namespace search
