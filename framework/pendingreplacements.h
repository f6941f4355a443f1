#pragma once
// What a start mends after a program was killed while it replaced tables: only what the table
// engine itself wrote down it was doing. A table replacement (a reorganisation's rebuild, a
// copy, a restore) marks a slot of the table's change marker dirty before it writes anything;
// killed, it leaves either the old table or the whole new one in place, with the slot dirty.
// Each program's start settles every such slot of the office's tables before its first window,
// as the next open for writing of that table would: the new memo file a replacement killed
// between its renames left beside the new table follows it, the indexes the slot names are
// rebuilt over the table in place, and the work files go (the new table's with them). A slot a
// live program holds (a colleague's reorganisation going on) is left alone. Nothing else is
// looked at: no backup copy is read, no record is put back or taken away. The mark a killed
// reorganisation left on the folders goes too (tableinuse.h).

#include <string>
#include <vector>

#include "framework/officefolders.h"

namespace dbf {
class FileSystem;
}

namespace fw {

// Settles the replacements killed programs left in the markers of the office's tables (the
// program, commission, address and mail folders). Errors of the table layer are answered
// without a window; a table that cannot be mended now is mended by its next open for writing.
// fs: nullptr takes the table engine's file system. Throws nothing.
void settlePendingReplacements(const OfficeFolders& office, dbf::FileSystem* fs = nullptr);

// The tables of the folder that have a change marker (<table>.dbj), as the folder spells them; a
// work table's own marker is left out (it goes with its table's work files). Throws IoError when
// the folder cannot be read.
std::vector<std::string> tablesWithMarkers(dbf::FileSystem& fs, const std::string& folderPath);

}  // namespace fw
