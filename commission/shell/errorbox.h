#pragma once
// The commission program's answer to an error of the runtime or the table layer that no window
// handles itself: a German box that says what failed, on which file and why, and offers to try
// again where the operation can be repeated. Without it such an error ended the command without
// a word, so that a table that could not be written looked as if it had been saved.

#include "platform/runtime/error.h"

namespace prov {

// What the clerk does about a table whose file hides records beyond its header's count
// (platform/dbf/hiddenrecords.h), which refuses new rows until they are taken in: this
// program's reorganisation takes them in.
inline constexpr const char* kHiddenRecordsRemedy =
    "Bitte starten Sie die Reorganisation (Menü „System“, „Reorganisation“), wenn kein anderer "
    "Benutzer angemeldet ist, und nehmen Sie die Datensätze dort auf; danach werden neue "
    "Datensätze wieder angehängt.";

// Asks the user through the program's message boxes and gives the runtime its answer:
// - a text with a character the tables cannot hold: one plain box naming it, the put fails;
// - a new row refused over records the table's file hides: one plain box with the table
//   engine's words and kHiddenRecordsRemedy, the append fails;
// - an operation that can be repeated: "Wiederholen" tries again, "Abbrechen" lets it fail;
// - any other: the box, then the operation fails where it may, else the command ends.
rt::ErrorAnswer answerError(rt::ErrorObject& error);

// Installs answerError as the program's error handler.
void installErrorBox();

}  // namespace prov
