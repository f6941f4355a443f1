#pragma once
// Tables that a window of this program holds for itself while it is open: the scheme window
// holds TabSchem.dbf exclusively. A table that cannot be opened because of such a window is
// held by the clerk's own workstation, not by another user, and the words say so.

#include <string>
#include <string_view>

namespace gui {
class Window;
}

namespace prov {

// The title of this program's own open window that holds the table for itself, found among the
// windows of the main window of `asking`; "" when none does.
std::string ownWindowHolding(const gui::Window& asking, std::string_view fileName);

// The words for a table that could not be opened: this workstation's own window where that
// holds it, else masterTableRefusal (naming the other users logged in when a data folder is
// given).
std::string tableRefusalFor(const gui::Window& asking, std::string_view fileName,
                            const std::string& dataFolder = {});

}  // namespace prov
