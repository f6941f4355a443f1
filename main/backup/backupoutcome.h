#pragma once
// What a finished backup tells the clerk: done, done but not whole (each file left out in the
// box's list), or failed with the file and reason that stood in the way.

#include <string>
#include <vector>

namespace gui {
class Window;
}

namespace schema {

// Shows the outcome of DATENBACKUP (ok, told, notCarried as it gave them) over owner. A whole
// backup is told only when sayDone: the backup at the end of the program goes quietly when all
// went well, and says so when it did not.
void tellBackupOutcome(gui::Window* owner, bool ok, const std::string& told,
                       const std::vector<std::string>& notCarried, bool sayDone);

}  // namespace schema
