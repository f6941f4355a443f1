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
    const bool ok =
        COPYALLFILES(ctx, owner, backupCopies(ctx, weekday), weekday, CopyMode::BACKUP) == 1;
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
        // Every file of the backup goes to the staging folder of its live folder.
        std::vector<detail::FileCopy> files;
        const auto stageFolder = [&](const std::string& from, const std::string& live) {
            const std::vector<std::string> names = detail::backupFilesOf(from);
            if (names.empty()) return true;
            const std::string area = os::makeFolder(live) ? staging(live) : std::string();
            if (area.empty() && why.empty())
                why = detail::failureText(live, "Das Verzeichnis kann nicht angelegt werden.");
            for (const std::string& name : names)
                files.push_back(
                    detail::fileCopy(os::joinPath(from, name), os::joinPath(area, name)));
            return !area.empty();
        };
        const std::string program = os::resolvePath(os::nativePath(ctx.data.programFolder));
        const std::string target = staging(program);
        ok = !target.empty();
        for (const std::string& name : detail::backupFilesOf(weekday))
            files.push_back(
                detail::fileCopy(os::joinPath(weekday, name), os::joinPath(target, name)));
        const std::string fromCommission =
            os::resolvePath(os::joinPath(weekday, kCommissionSubfolder));
        if (ok && detail::holdsBackupFiles(fromCommission))
            ok = stageFolder(fromCommission, ctx.commissionFolder());
        // One file of the backup into the staging folder of the live folder it goes back to.
        const auto stageFile = [&](const std::string& from, const std::string& live) {
            const std::string area = os::makeFolder(live) ? staging(live) : std::string();
            if (area.empty() && why.empty())
                why = detail::failureText(live, "Das Verzeichnis kann nicht angelegt werden.");
            files.push_back(detail::fileCopy(from, os::joinPath(area, os::fileName(from))));
            return !area.empty();
        };
        // The texts folder file by file: a letter written since the backup stays.
        const std::string fromTexts = os::resolvePath(os::joinPath(weekday, kTextsSubfolder));
        const std::string texts = os::joinPath(program, kTextsSubfolder);
        for (const std::string& file : detail::filesBelow(fromTexts)) {
            if (!ok) break;
            const std::size_t slash = file.rfind('/');
            ok = stageFile(
                os::joinPath(fromTexts, file),
                ctx.data.files().resolve(slash == std::string::npos
                                             ? texts
                                             : os::joinPath(texts, file.substr(0, slash))));
        }
        // The documents filed outside the texts folder go back to where the register finds
        // them.
        const std::string fromDocuments = os::joinPath(weekday, kDocumentsSubfolder);
        for (const std::string& file : detail::filesBelow(fromDocuments)) {
            if (!ok) break;
            ok = stageFile(os::joinPath(fromDocuments, file), os::parentFolder("/" + file));
        }
        if (ok && !detail::holdsBackupFiles(weekday)) {
            why = detail::failureText(weekday, "Das Verzeichnis enthält keine Tabellen.");
            ok = false;
        }
        ok = ok && COPYALLFILES(ctx, owner, files, target, CopyMode::RESTORE, &why) == 1;

        const std::string address = ctx.separateAddressFolder();
        if (ok && !address.empty()) {
            // Backups made before the address tables had a folder of their own hold Adressen
            // among the program folder's tables (GesellA and Steuer there are the program
            // folder's own).
            static constexpr std::string_view kOldLayout[] = {"Adressen"};
            const std::string from = os::resolvePath(os::joinPath(weekday, kAddressSubfolder));
            const bool oldLayout = !os::folderExists(from);
            const std::string addressTarget = staging(address);
            ok = !addressTarget.empty() &&
                 (oldLayout ? copyAddressTables(ctx, weekday, addressTarget, kOldLayout, &why)
                            : copyAddressTables(ctx, from, addressTarget, kAddressTables, &why));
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
