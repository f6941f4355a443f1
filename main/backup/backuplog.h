#pragma once
// The log of backups and restores, Backup.dbf with its index Backup.ntx (order LfdNr): one
// record per run that got as far as its weekday folder.

#include <cstdint>
#include <string_view>

namespace dbf {
class DbServer;
}

namespace schema::detail {

// What a backup writes into the log of its outcome.
inline constexpr std::string_view kBackupLogDone =
    "Backup der Daten wurde erfolgreich durchgeführt";
inline constexpr std::string_view kBackupLogFailed = "Fehler bei Backup aufgetreten";
// A backup in place that left files out (named to the clerk): never called successful.
inline constexpr std::string_view kBackupLogIncomplete = "Backup unvollständig, Dateien fehlen";

// Appends the entry of a run starting now: LfdNr one above the last in index order (1 in an
// empty log), Datum today, Zeit "hh:mm:ss Uhr", Zurueck true for a restore, whose message says
// that it runs until its outcome is written (framework/restore/log.h). Returns its record number
// (0 when it could not be written).
std::uint32_t beginLogEntry(dbf::DbServer& log, bool restore);
// Writes the outcome into the entry: the message, and on success the space needed. A restore
// is written as successful only once its index run has ended: with indexesLeft its data are in
// place and the next start builds the indexes it could not (which then writes the outcome). A
// backup that is incomplete (it left files out) is written so.
void endLogEntry(dbf::DbServer& log, std::uint32_t recno, bool restore, bool ok,
                 std::uint64_t neededKilobytes, bool indexesLeft = false, bool incomplete = false);
// Marks every entry dated seven days before today or earlier as deleted, then packs the log
// when asked. A pack that another copy of the program prevents (it has the log open) is left
// for a later run; the old entries stay hidden meanwhile.
void purgeLog(dbf::DbServer& log, bool pack);

}  // namespace schema::detail
