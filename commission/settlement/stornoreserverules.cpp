// Opens TabSR.dbf, reads its lines of business and writes their marks back under a table lock.

#include "commission/settlement/stornoreserverules.h"

#include "commission/masterdata/mastertables.h"
#include "platform/dbf/dbserver.h"

namespace prov {

bool openStornoReserveTable(dbf::DbServer& table, const std::string& dataFolder) {
    return openMasterTable(table, dataFolder, "TabSR.DBF");
}

std::vector<StornoReserveLine> readStornoReserveLines(dbf::DbServer& table) {
    std::vector<StornoReserveLine> lines;
    table.suspendNotification();
    for (table.goTop(); !table.eof(); table.skip(1))
        lines.push_back({table.recNo(), table.fieldGet("Aktiv").asLogic(),
                         table.fieldGet("Status").asString()});
    table.resetNotification();
    table.goTop();
    return lines;
}

bool writeStornoReserveMarks(dbf::DbServer& table, const std::vector<StornoReserveLine>& lines) {
    if (!table.flock()) return false;
    bool written = true;
    for (const StornoReserveLine& line : lines) {
        if (!table.goTo(line.record) || table.eof()) continue;
        if (table.fieldGet("Aktiv").asLogic() == line.aktiv) continue;
        written = table.fieldPut("Aktiv", rt::Value(line.aktiv)) && written;
    }
    written = table.commit() && written;
    table.unlock();
    table.goTop();
    return written;
}

}  // namespace prov
