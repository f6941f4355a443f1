#pragma once
// The address-data folder as Tarvik.ini keeps it (section "Verzeichnisse", key "Orvath").
//
// A folder inside the program folder is written relative to it (".\" for the program folder
// itself), so that a copy of the whole folder — a test copy, a second firm, a backup restored
// elsewhere — works on its own tables and never on the original's. A folder elsewhere is written
// as given. Reading takes both: a relative entry lies in the program folder, an absolute one
// (as firms have stored them) is kept.

#include <string>
#include <string_view>

namespace shell {

// The entry for `folder` (native, ending in '/') with the program folder `programFolder`
// (native, ending in '/'): relative with backslashes inside the program folder, else `folder`.
std::string storedDataFolder(std::string_view folder, std::string_view programFolder);

// The folder an entry names is read in one place with the office's other folders:
// fw::addressFolderEntry (framework/officefolders.h).

}  // namespace shell
