#pragma once
// The lines of business that carry a cancellation reserve (TabSR.dbf: Aktiv L, Status C 50,
// index TabSR1.NTX on Status). The dialog DLGSTORNORESERVE reads them with their marks, lets
// the user change the marks in memory and writes the marks back; lines are never added or
// removed.

#include <cstdint>
#include <string>
#include <vector>

namespace dbf {
class DbServer;
}

namespace prov {

struct StornoReserveLine {
    std::uint32_t record = 0;  // the row in TabSR.dbf
    bool aktiv = false;
    std::string status;  // as stored, trailing blanks included
};

// Opens TabSR.DBF of the data folder shared with TabSR1.NTX as order 1, on its first row; a
// missing table is first created with its default lines (TABSTORNORES "Voll").
bool openStornoReserveTable(dbf::DbServer& table, const std::string& dataFolder);

// Every visible row in the table's current order.
std::vector<StornoReserveLine> readStornoReserveLines(dbf::DbServer& table);

enum class MarksSaved { Written, InUse, Failed };

// Writes each line's mark into its own row, under a lock of the whole table, so that nobody
// sees the table short of a line: the rows stay where they are and only Aktiv changes (rows
// whose mark is unchanged are not written). InUse, with nothing written, when another user
// holds a lock on the table; Failed, with the old marks put back, when a write failed.
MarksSaved writeStornoReserveMarks(dbf::DbServer& table,
                                   const std::vector<StornoReserveLine>& lines);

}  // namespace prov
