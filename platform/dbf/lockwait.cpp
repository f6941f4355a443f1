/*
 * Retries the table's flock() through waitFor, after ruling out tables that no wait could make
 * lockable.
 */
#include "platform/dbf/lockwait.h"

#include "platform/dbf/dberror.h"
#include "platform/dbf/dbserver.h"

namespace dbf {

bool flockWithin(DbServer& table, std::chrono::milliseconds wait) {
    if (!table.used() || table.isReadOnly()) return false;
    return detail::waitFor([&] { return table.flock(); }, wait);
}

}  // namespace dbf
