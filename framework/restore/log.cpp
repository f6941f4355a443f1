// The backup log's entry of a restore that a start finished or undid.
#include "framework/restore/log.h"

#include "framework/quieterrors.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/paths.h"

namespace fw {

void noteLeftRestoreInLog(dbf::FileSystem& fs, const std::string& programFolder,
                          std::string_view message) {
    const std::string path = fs.resolve(os::joinPath(programFolder, "Backup.dbf"));
    if (!fs.exists(path)) return;
    QuietErrors quiet;
    try {
        dbf::DbServer log(&fs);
        if (!log.open(path, /*shared=*/true)) return;
        for (log.goTop(); !log.eof(); log.skip()) {
            if (!log.fieldGet("Zurueck").asLogic()) continue;
            const std::string stood = log.fieldTrimmed("Meldung");
            if (!stood.empty() && stood != kRestoreLogRunning && stood != kRestoreLogIndexesLeft)
                continue;
            log.fieldPut("Meldung", rt::Value(std::string(message)));
            log.commit();
        }
        log.close();
    } catch (const rt::AbortError&) {
        // The log keeps what it had; the data are what counts.
    }
}

}  // namespace fw
