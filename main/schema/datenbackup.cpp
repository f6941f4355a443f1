// DATENBACKUP and DATENRESTORE.

#include <span>

#include "main/schema/backupfiles.h"
#include "main/schema/backuplog.h"
#include "main/schema/backupmessages.h"
#include "main/schema/backuprestore.h"
#include "main/schema/dateien.h"
#include "main/schema/reorgguard.h"
#include "main/schema/stagedrestore.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/fileio.h"
#include "platform/gui/commandtable.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/window.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/error.h"

namespace schema {

namespace {

// The end of every run that wrote a log entry: the log shows its first entry again, its
// clients hear of it once, and an owner that shows the log refreshes it.
void finishRun(gui::Window* owner, dbf::DbServer& log) {
    log.goTop();
    log.resetNotification();
    if (owner == nullptr) return;
    if (const gui::CommandTable::Handler* refresh = owner->commands().find("REFRESHBACKUPDATEN"))
        (*refresh)(*owner);
}

// Copies the tables (table and memo file) that exist in from into to.
bool copyAddressTables(const BackupContext& ctx, const std::string& from, const std::string& to,
                       std::span<const std::string_view> tables = kAddressTables,
                       std::string* failure = nullptr) {
    bool ok = true;
    for (std::string_view table : tables) {
        for (const char* extension : {".dbf", ".dbt"}) {
            const std::string name = std::string(table) + extension;
            const std::string source = ctx.data.files().resolve(os::joinPath(from, name));
            if (!os::fileExists(source)) continue;
            ok = detail::copyQuietly(ctx.data.files(), source,
                                     os::joinPath(to, os::fileName(source)), failure) &&
                 ok;
        }
    }
    return ok;
}

}  // namespace

bool DATENBACKUP(const BackupContext& ctx, gui::Window* owner, dbf::DbServer& log,
                 std::string_view folder) {
    RT_ACTIVATION("DATENBACKUP");
    const std::uint64_t needed = SPEICHERBEDARF(ctx);
    if (needed >= SPEICHERPLATZ(ctx, folder)) {
        gui::infoBox(owner, backuptext::kSpaceTitle, backuptext::kSpaceText);
        return false;
    }
    const std::string weekday = weekdayFolder(folder, rt::today());
    if (weekday.empty()) {
        gui::infoBox(owner, backuptext::kDateTitle, backuptext::kDateText);
        return false;
    }

    log.suspendNotification();
    const std::uint32_t entry = detail::beginLogEntry(log, false);
    const std::string program = os::resolvePath(os::nativePath(ctx.data.programFolder));
    bool ok = COPYALLFILES(ctx, owner, program, weekday, CopyMode::BACKUP) == 1;
    // A firm without commission tables has nothing to back up there; that is no failure.
    const std::string commission = ctx.commissionFolder();
    if (ok && detail::holdsBackupFiles(commission)) {
        ok = COPYALLFILES(ctx, owner, commission, os::joinPath(weekday, kCommissionSubfolder),
                          CopyMode::BACKUP) == 1;
    }
    const std::string address = ctx.separateAddressFolder();
    if (ok && !address.empty()) {
        const std::string target = os::joinPath(weekday, kAddressSubfolder);
        ok = os::makeFolder(target) && copyAddressTables(ctx, address, target);
    }
    detail::endLogEntry(log, entry, false, ok, needed);
    detail::purgeLog(log, true);
    finishRun(owner, log);
    return ok;
}

bool DATENRESTORE(const BackupContext& ctx, gui::Window* owner, dbf::DbServer& log,
                  std::string_view folder, rt::Date date, std::string* failure) {
    RT_ACTIVATION("DATENRESTORE");
    const std::uint64_t needed = SPEICHERBEDARF(ctx);
    const std::string weekday = weekdayFolder(folder, date);
    if (weekday.empty()) return false;
    // Nothing is copied while a data window or another copy of the program uses the tables.
    if (!reorganisationGuard(ctx.data, owner)) return false;

    log.suspendNotification();
    const std::uint32_t entry = detail::beginLogEntry(log, true);
    bool ok = false;
    std::string why;
    {
        detail::StagedRestore staged(ctx.data.files());
        // A folder the staging copies cannot go to.
        const auto staging = [&](const std::string& live) {
            std::string area = staged.stagingFolder(live);
            if (area.empty())
                why = detail::failureText(live, "Das Verzeichnis kann nicht beschrieben werden.");
            return area;
        };
        const std::string program = os::resolvePath(os::nativePath(ctx.data.programFolder));
        std::string target = staging(program);
        ok = !target.empty() &&
             COPYALLFILES(ctx, owner, weekday, target, CopyMode::RESTORE, &why) == 1;

        const std::string fromCommission =
            os::resolvePath(os::joinPath(weekday, kCommissionSubfolder));
        if (ok && detail::holdsBackupFiles(fromCommission)) {
            const std::string commission = ctx.commissionFolder();
            target = os::makeFolder(commission) ? staging(commission) : std::string();
            if (target.empty() && why.empty())
                why =
                    detail::failureText(commission, "Das Verzeichnis kann nicht angelegt werden.");
            ok = !target.empty() &&
                 COPYALLFILES(ctx, owner, fromCommission, target, CopyMode::RESTORE, &why) == 1;
        }
        const std::string address = ctx.separateAddressFolder();
        if (ok && !address.empty()) {
            // Backups made before the address tables had a folder of their own hold Adressen
            // among the program folder's tables (GesellA and Steuer there are the program
            // folder's own).
            static constexpr std::string_view kOldLayout[] = {"Adressen"};
            const std::string from = os::resolvePath(os::joinPath(weekday, kAddressSubfolder));
            const bool oldLayout = !os::folderExists(from);
            target = staging(address);
            ok = !target.empty() &&
                 (oldLayout ? copyAddressTables(ctx, weekday, target, kOldLayout, &why)
                            : copyAddressTables(ctx, from, target, kAddressTables, &why));
        }
        if (!ok && !why.empty()) {
            // Nothing of the live data was touched before the swap.
            why += "\r\n\r\n" + std::string(backuptext::kDataKeptText);
        } else if (ok && !staged.commit()) {
            ok = false;
            why = staged.failure();
        }
    }
    if (failure != nullptr) *failure = ok ? std::string() : why;
    detail::endLogEntry(log, entry, true, ok, needed);
    detail::purgeLog(log, false);
    finishRun(owner, log);

    // The restored tables do not fit the indexes of the replaced ones: they are rebuilt now,
    // without a cancel button, under the guard that was passed before the copying.
    if (ok) DATEIEN(owner, ctx.data).indexAfterRestore(owner);
    return ok;
}

}  // namespace schema
