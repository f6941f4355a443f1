#pragma once
// A group of tables that the program changes together (changeset.h): the table whose file holds
// the group's gate, beside which its undo journal lies, and the folders whose tables its changes
// write. A journal names each table it touched by the number of its folder here and its plain
// name, never by a path of its own.

#include <string>
#include <string_view>
#include <vector>

namespace dbf {

// A table that a group's changes may write, with the index files the program declares for it.
struct GroupTable {
    int folder = 0;                    // its folder's number in ChangeGroup::folders()
    std::string name;                  // the plain file name, "Vertrag.dbf"
    std::vector<std::string> indexes;  // plain file names of its folder, "Vertrag1.ntx"
};

struct ChangeGroup {
    // The anchor table, a full path: its file holds the gate (FORMAT.md, "Locks"), and the
    // journal <anchor>.dbu lies beside it.
    std::string anchor;
    // The folders other than the anchor's whose tables the group's changes write, full paths.
    std::vector<std::string> otherFolders;
    // The tables of those folders that the program declares, with their indexes: a change
    // enrols no other table and notes only these indexes, and a journal that names any other
    // table or index is no journal of the program's (it is set aside, nothing it says done).
    // Empty: any table of the folders, with any index of its own folder.
    std::vector<GroupTable> tables;
    // What the clerk knows the group's tables by ("Provisionsbelege"), for the words about its
    // gate; empty: they are named by the anchor's file name.
    std::string words;

    // The anchor's folder (number 0), then the others.
    std::vector<std::string> folders() const;
    // Whether the table lies in one of the folders (spelled alike, else the same folder on disk).
    bool holds(const std::string& tablePath) const;
    // The declared table of that folder and name (any case); nullptr when there is none.
    const GroupTable* declared(int folder, std::string_view name) const;
    // Whether the index (a plain name, any case) is one the program declares for the table.
    static bool declares(const GroupTable& table, std::string_view index);
};

}  // namespace dbf
