#pragma once
// The commission program's answer to an error of the runtime or the table layer that no window
// handles itself: a German box that says what failed, on which file and why, and offers to try
// again where the operation can be repeated. Without it such an error ended the command without
// a word, so that a table that could not be written looked as if it had been saved.

#include "platform/runtime/error.h"

namespace prov {

// Asks the user through the program's message boxes and gives the runtime its answer:
// - a text with a character the tables cannot hold: one plain box naming it, the put fails;
// - an operation that can be repeated: "Wiederholen" tries again, "Abbrechen" lets it fail;
// - any other: the box, then the operation fails where it may, else the command ends.
rt::ErrorAnswer answerError(rt::ErrorObject& error);

// Installs answerError as the program's error handler.
void installErrorBox();

}  // namespace prov
