#pragma once
// The commission windows' and runs' quiet handling of the table layer's errors: every error that
// may be answered "default" is answered so and kept (fw::CollectedErrors, the one place where a
// failure becomes the clerk's words), so that the failing operation returns false and the caller
// says in German what failed, instead of ending the command silently. A table refused because a
// reorganisation elsewhere holds it is not kept: it goes on to the handler, which tells it in the
// run's words, and refused() says so.

#include <string>

#include "framework/collectederrors.h"

namespace gui {
class Window;
}

namespace prov {

using CollectedTableErrors = fw::CollectedErrors;
using fw::isTableRefusal;

// A window's own box "Hinweis" about a table it could not open or read: shown, unless the program
// told during this command that a reorganisation elsewhere holds the tables (the window would
// only say the same in other words, and wrongly: "used by another user").
void tellTableUnavailable(gui::Window* owner, const std::string& words);

}  // namespace prov
