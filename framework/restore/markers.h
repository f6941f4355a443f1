#pragma once
// The change markers a restore killed before its commit point leaves beside the tables it was
// replacing: each of its table replacements had claimed a slot of the table's marker and marked
// it dirty, and the undo that puts the old tables back and removes the work files leaves those
// slots dirty. They are settled when the undo is done (dbf::settleDeadReplacements), so that no
// marker with a dirty slot stays in a folder the restore worked in until each table happens to
// be opened for writing.

#include "framework/restore/folder.h"

namespace dbf {
class FileSystem;
}

namespace fw {

// Settles the dead replacements in the marker of every table in the folder, the markers found
// through the folder held open. Throws nothing.
void settleRestoreMarkers(dbf::FileSystem& fs, const RestoreFolder& folder);

}  // namespace fw
