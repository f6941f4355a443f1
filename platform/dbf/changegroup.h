#pragma once
// A group of tables that the program changes together (changeset.h): the table whose file holds
// the group's gate, beside which its undo journal lies, and the folders whose tables its changes
// write. A journal names each table it touched by the number of its folder here and its plain
// name, never by a path of its own.

#include <string>
#include <vector>

namespace dbf {

struct ChangeGroup {
    // The anchor table, a full path: its file holds the gate (FORMAT.md, "Locks"), and the
    // journal <anchor>.dbu lies beside it.
    std::string anchor;
    // The folders other than the anchor's whose tables the group's changes write, full paths.
    std::vector<std::string> otherFolders;

    // The anchor's folder (number 0), then the others.
    std::vector<std::string> folders() const;
    // Whether the table lies in one of the folders (spelled alike, else the same folder on disk).
    bool holds(const std::string& tablePath) const;
};

}  // namespace dbf
