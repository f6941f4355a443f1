// Opens TabSR.dbf, reads its lines of business and writes their marks back under a table lock.

#include "commission/settlement/stornoreserverules.h"

#include "commission/masterdata/checklist.h"
#include "commission/masterdata/mastertables.h"
#include "platform/dbf/dbserver.h"

namespace prov {

bool openStornoReserveTable(dbf::DbServer& table, const std::string& dataFolder) {
    return openMasterTable(table, dataFolder, "TabSR.DBF");
}

// The record number kept with each line is what later leads writeStornoReserveMarks back to the
// same row, whatever the order the lines were read in.
std::vector<StornoReserveLine> readStornoReserveLines(dbf::DbServer& table) {
    std::vector<std::uint32_t> records;
    const std::vector<ChecklistRow> rows = readChecklist(table, &records);
    // Leaves the table on its first row in the current order, wherever the read ended.
    table.goTop();
    std::vector<StornoReserveLine> lines;
    lines.reserve(rows.size());
    for (std::size_t n = 0; n < rows.size(); ++n)
        lines.push_back({records[n], rows[n].active, rows[n].status});
    return lines;
}

MarksSaved writeStornoReserveMarks(dbf::DbServer& table,
                                   const std::vector<StornoReserveLine>& lines) {
    // Nothing is locked yet on this return, so it needs no unlock.
    if (!table.flock()) return MarksSaved::InUse;
    std::vector<std::uint32_t> records;
    std::vector<ChecklistRow> rows;
    records.reserve(lines.size());
    rows.reserve(lines.size());
    // Both lists grow in step: lines of records 7 and 3 give records {7, 3}, with their marks at
    // the same positions in rows.
    for (const StornoReserveLine& line : lines) {
        records.push_back(line.record);
        rows.push_back({line.aktiv, line.status});
    }
    // The result is held so that the lock is released after a failed write too.
    const bool written = writeChecklistMarks(table, records, rows);
    table.unlock();
    return written ? MarksSaved::Written : MarksSaved::Failed;
}

}  // namespace prov
