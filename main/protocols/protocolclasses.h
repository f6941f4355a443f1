#pragma once
// What the protocols offer the rest of the program by name: the customer window's protocol page
// TABPROTOKOLL (made by the tab control on first selection) and the archive dialog
// DLGARCHIVZEIGEN that the customer window's protocol button opens. The program's main calls
// it after the report classes; calling it again does no harm.

namespace protocols {

void registerProtocolClasses();

}  // namespace protocols
