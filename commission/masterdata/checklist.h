#pragma once
// A checklist table: rows of a logical mark `Aktiv` and a text `Status` (the contract states the
// allocation admits, TabVF.dbf). The checklist dialog reads the rows into memory, lets the user
// change the marks and writes them back as a whole.

#include <string>
#include <vector>

namespace dbf {
class DbServer;
}

namespace prov {

struct ChecklistRow {
    bool active = false;
    std::string status;  // as stored, trailing blanks included
};

// Every visible row of the table in the server's current order. The server's notifications are
// suspended meanwhile; it is left at its end.
std::vector<ChecklistRow> readChecklist(dbf::DbServer& table);

// Replaces the table's rows by `rows`, in their order (the rows get new record numbers). The new
// rows are appended before the old ones are marked deleted, so that an interruption leaves the
// old rows or both, never an empty table; a failed append takes the new rows back and leaves the
// old ones. The deleted rows are removed from the file when no other user has the table open;
// otherwise they stay hidden until the next reorganisation. A file lock the server held before
// is held again afterwards. False when the table could not be written (it then keeps its rows).
bool rewriteChecklist(dbf::DbServer& table, const std::vector<ChecklistRow>& rows);

// Removes the deleted rows of a shared table when no other server has it open; answers false,
// without a message, when someone else has it open. A file lock held before is taken again.
bool packWhenAlone(dbf::DbServer& table);

}  // namespace prov
