// The backup log Backup.dbf: one entry per backup or restore run with its outcome; old ones purged.
#include "main/backup/backuplog.h"

#include <string_view>

#include "framework/restore/log.h"
#include "main/backup/backuprestore.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/error.h"

namespace schema::detail {

std::uint32_t beginLogEntry(dbf::DbServer& log, bool restore) {
    double last = 0;
    if (log.goBottom() && !log.eof()) last = log.fieldGet("LfdNr").asNumber();
    if (!log.append()) return 0;
    log.fieldPut("LfdNr", rt::Value(last + 1));
    log.fieldPut("Datum", rt::Value(rt::today()));
    log.fieldPut("Zeit", rt::Value(rt::timeOfDay().text() + " Uhr"));
    log.fieldPut("Zurueck", rt::Value(restore));
    if (restore) log.fieldPut("Meldung", rt::Value(std::string(fw::kRestoreLogRunning)));
    log.commit();
    return log.recNo();
}

void endLogEntry(dbf::DbServer& log, std::uint32_t recno, bool restore, bool ok,
                 std::uint64_t neededKilobytes, bool indexesLeft, bool incomplete) {
    if (recno == 0 || !log.goTo(recno)) return;
    const std::string_view message = restore      ? (!ok           ? fw::kRestoreLogFailed
                                                     : indexesLeft ? fw::kRestoreLogIndexesLeft
                                                                   : fw::kRestoreLogDone)
                                     : !ok        ? kBackupLogFailed
                                     : incomplete ? kBackupLogIncomplete
                                                  : kBackupLogDone;
    log.fieldPut("Meldung", rt::Value(std::string(message)));
    log.fieldPut("Groesse", rt::Value(ok ? KBGROESSE(neededKilobytes) : std::string()));
    log.commit();
}

void purgeLog(dbf::DbServer& log, bool pack) {
    const rt::Date cutoff = rt::today() - 7;
    for (log.goTop(); !log.eof(); log.skip()) {
        const rt::Date day = log.fieldGet("Datum").asDate();
        if (day.isEmpty() || day.julian() <= cutoff.julian()) log.deleteRecord();
    }
    log.commit();
    if (!pack) return;
    // Another copy of the program with the log open keeps it from being packed: that is no
    // error of the backup, so it is answered here and not shown.
    rt::ErrorHandler previous;
    previous = rt::setErrorHandler([&previous](rt::ErrorObject& e) {
        if (e.genCode == rt::kGenShared) return rt::ErrorAnswer::byDefault();
        return previous ? previous(e) : rt::ErrorAnswer::abort();
    });
    try {
        log.pack();
    } catch (...) {
        rt::setErrorHandler(previous);
        throw;
    }
    rt::setErrorHandler(previous);
}

}  // namespace schema::detail
