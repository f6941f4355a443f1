#pragma once
// What the reminders offer the rest of the program by name: the memo window DTAMEMO, its
// dialogs DLGMEMODATENABFRAGE, DLGMEMOKALENDER and DLGMEMOAUSWAHL, and the reminder rebuild
// MEMODATENERZEUGEN, and the first start's MEMOEINSTELLUNGENVORSCHLAGEN. Registered, they enable
// the main window's memo commands and the start window's "Memo" tile. The program's main calls it
// after the customer classes; calling it again does no harm.

namespace memo {

void registerMemoClasses();

}  // namespace memo
