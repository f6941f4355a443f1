#pragma once
// What the documents offer the rest of the program by name: the word-processor window, the
// document register page TABDOKUMENTE that the customer, insurer and broker windows name in
// their tab rows, and the dialogs other windows open. The program's main calls it after the
// customer classes; calling it again does no harm.

namespace documents {

void registerDocumentClasses();

}  // namespace documents
