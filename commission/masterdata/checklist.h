#pragma once
// A checklist table: rows of a logical mark `Aktiv` and a text `Status` (the contract states the
// allocation admits, TabVF.dbf). The checklist dialog reads the rows into memory, lets the user
// change the marks and writes the changed marks back.

#include <cstdint>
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

// Every visible row of the table in the server's current order; `records`, when given, gets
// each row's record number. The server's notifications are suspended meanwhile; it is left at
// its end.
std::vector<ChecklistRow> readChecklist(dbf::DbServer& table,
                                        std::vector<std::uint32_t>* records = nullptr);

// Writes the marks of `rows` into the records they were read from (`records`, same order), only
// where they differ from the table, each in place: the table is never emptied or rewritten, so
// an interruption leaves every row once, with its old mark or its new one, and other users
// reading the table keep their record numbers. When a mark cannot be written, the marks already
// written are put back and false is answered. The caller holds the file lock.
bool writeChecklistMarks(dbf::DbServer& table, const std::vector<std::uint32_t>& records,
                         const std::vector<ChecklistRow>& rows);

// Removes the deleted rows of a shared table when no other server has it open; answers false,
// without a message, when someone else has it open. A file lock held before is taken again.
bool packWhenAlone(dbf::DbServer& table);

}  // namespace prov
