// Reads a checklist table's rows and writes them back whole without ever leaving it empty.

#include "commission/masterdata/checklist.h"

#include <limits>

#include "platform/dbf/dbserver.h"
#include "platform/runtime/error.h"

namespace prov {

std::vector<ChecklistRow> readChecklist(dbf::DbServer& table) {
    std::vector<ChecklistRow> rows;
    table.suspendNotification();
    for (table.goTop(); !table.eof(); table.skip(1)) {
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

bool rewriteChecklist(dbf::DbServer& table, const std::vector<ChecklistRow>& rows) {
    std::vector<std::uint32_t> old;
    table.suspendNotification();
    for (table.goTop(); !table.eof(); table.skip(1)) old.push_back(table.recNo());

    std::vector<std::uint32_t> added;
    bool ok = true;
    for (const ChecklistRow& row : rows) {
        if (!table.append()) {
            ok = false;
            break;
        }
        added.push_back(table.recNo());
        ok = table.fieldPut("Aktiv", rt::Value(row.active)) &&
             table.fieldPut("Status", rt::Value(row.status)) && table.commit();
        if (!ok) break;
    }
    const std::vector<std::uint32_t>& drop = ok ? old : added;
    for (const std::uint32_t recno : drop) {
        if (table.goTo(recno)) table.deleteRecord();
    }
    table.commit();
    table.resetNotification();
    if (ok && !old.empty()) packWhenAlone(table);
    table.goTop();
    return ok;
}

}  // namespace prov
