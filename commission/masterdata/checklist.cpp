// Reads a checklist table's rows and writes them back whole without ever leaving it empty.

#include "commission/masterdata/checklist.h"

#include <limits>

#include "platform/dbf/dbserver.h"
#include "platform/runtime/error.h"

namespace prov {

std::vector<ChecklistRow> readChecklist(dbf::DbServer& table, std::vector<std::uint32_t>* records) {
    std::vector<ChecklistRow> rows;
    table.suspendNotification();
    for (table.goTop(); !table.eof(); table.skip(1)) {
        if (records != nullptr) records->push_back(table.recNo());
        const rt::Value active = table.fieldGet("Aktiv");
        const rt::Value status = table.fieldGet("Status");
        rows.push_back({active.isLogic() && active.asLogic(),
                        status.isString() ? status.asString() : std::string()});
    }
    table.resetNotification();
    return rows;
}

namespace {

bool holdsFileLock(const dbf::DbServer& table) {
    // No record has this number, so only the file lock answers for it.
    return table.isShared() && table.isLocked(std::numeric_limits<std::uint32_t>::max());
}

}  // namespace

bool packWhenAlone(dbf::DbServer& table) {
    const bool hadFileLock = holdsFileLock(table);
    // A table open elsewhere cannot be packed; that is no fault here, so the sharing error is
    // answered quietly instead of reaching the program's error dialog.
    rt::ErrorHandler previous;
    previous = rt::setErrorHandler([&previous](rt::ErrorObject& e) {
        if (e.genCode == rt::kGenShared) return rt::ErrorAnswer::byDefault();
        return previous ? previous(e) : rt::ErrorAnswer::abort();
    });
    struct Restore {
        rt::ErrorHandler& handler;
        ~Restore() { rt::setErrorHandler(std::move(handler)); }
    } restore{previous};
    const bool packed = table.pack();
    if (hadFileLock && !holdsFileLock(table)) table.flock();
    return packed;
}

namespace {

// Puts the mark into the record; false when it could not be written.
bool putMark(dbf::DbServer& table, std::uint32_t recno, bool active) {
    return table.goTo(recno) && !table.eof() && table.fieldPut("Aktiv", rt::Value(active)) &&
           table.commit();
}

bool markOf(dbf::DbServer& table) {
    const rt::Value active = table.fieldGet("Aktiv");
    return active.isLogic() && active.asLogic();
}

}  // namespace

bool writeChecklistMarks(dbf::DbServer& table, const std::vector<std::uint32_t>& records,
                         const std::vector<ChecklistRow>& rows) {
    table.suspendNotification();
    std::vector<std::uint32_t> written;
    bool ok = true;
    for (std::size_t n = 0; n < rows.size() && n < records.size(); ++n) {
        if (!table.goTo(records[n]) || table.eof()) continue;
        if (markOf(table) == rows[n].active) continue;
        if (!putMark(table, records[n], rows[n].active)) {
            // A failed write keeps the record buffer for another try, which the next move would
            // make: take the mark back in the buffer so that only the old one can reach the file.
            if (table.recNo() == records[n]) table.fieldPut("Aktiv", rt::Value(!rows[n].active));
            ok = false;
            break;
        }
        written.push_back(records[n]);
    }
    if (!ok) {
        // The table keeps the marks it had: none of this save stays.
        for (const std::uint32_t recno : written) {
            if (table.goTo(recno)) putMark(table, recno, !markOf(table));
        }
    }
    table.resetNotification();
    table.goTop();
    return ok;
}

}  // namespace prov
