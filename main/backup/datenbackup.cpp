// DATENBACKUP and DATENRESTORE.

#include <memory>

#include "framework/restore/folder.h"
#include "framework/restore/journal.h"
#include "framework/restore/undo.h"
#include "main/backup/backupfiles.h"
#include "main/backup/backuporigin.h"
#include "main/backup/backuplog.h"
#include "main/backup/backupmessages.h"
#include "main/schema/backuppaths.h"
#include "main/backup/backuprestore.h"
#include "main/backup/backupswap.h"
#include "main/backup/backuptarget.h"
#include "main/schema/reorgguard.h"
#include "main/backup/restorelist.h"
#include "main/backup/stagedrestore.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/fileio.h"
#include "platform/folder/folder.h"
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

// The restore's checks name the files as the work folder holds them, which goes again: the clerk
// is told the live file each came from.
std::string namedAsLive(std::string text, const std::vector<detail::FileCopy>& copies) {
    for (const detail::FileCopy& copy : copies) {
        const std::string written = "Datei: " + detail::visibleName(copy.to) + "\r\n";
        const std::string live = "Datei: " + detail::visibleName(copy.from) + "\r\n";
        for (std::size_t at = text.find(written); at != std::string::npos;
             at = text.find(written, at + live.size()))
            text.replace(at, written.size(), live);
    }
    return text;
}

// The backup into the work folder beside the weekday folder, checked as a restore checks a
// backup and swapped in when complete and restorable. leftOut gets what is told of the files it
// does not carry.
bool backUpInto(const BackupContext& ctx, gui::Window* owner, const std::string& weekday,
                std::string& why, std::vector<std::string>& leftOut) {
    dbf::FileSystem& files = ctx.data.files();
    const std::string backupFolder = os::parentFolder(weekday);
    const std::vector<std::string> data = ctx.dataFolders();
    const detail::BackupFolderLock lock(files, backupFolder);
    if (lock.state() == detail::BackupFolderLock::State::Busy) {
        why = detail::failureText(backupFolder, backuptext::kBackupFolderBusyText);
        return false;
    }
    detail::settleWeekdayFolders(files, backupFolder, data);
    // The weekday folders are made by the dialog: one missing means a folder gone or not
    // reachable, where nothing is written.
    if (!detail::folderOnDisk(weekday)) {
        why = detail::failureText(weekday, "In das Verzeichnis kann nicht geschrieben werden.");
        return false;
    }
    const std::string work = detail::newWeekdayFolder(weekday);
    const std::vector<detail::FileCopy> copies = backupCopies(ctx, work, &leftOut);
    // A name the restore would refuse is told now, while the data are all there.
    for (const detail::FileCopy& copy : copies) {
        if (detail::holdsControlCharacter(copy.to.substr(work.size()))) {
            why = detail::failureText(copy.from, backuptext::kControlCharacterBackupText);
            return false;
        }
    }
    if (!detail::removeTree(files, work, data, &why)) return false;
    // The work folder is made afresh and written only through itself: no folder below it is
    // looked up by its path again, and a link put there is never followed.
    std::optional<os::Folder> written;
    if (std::optional<os::Folder> parent = os::Folder::openFollowing(backupFolder, &why))
        written = parent->childMade(os::fileName(work));
    if (!written || !fw::folderBelow(*written, kCommissionSubfolder, true)) {
        why = detail::failureText(work, "Das Verzeichnis kann nicht angelegt werden.");
        return false;
    }
    const auto folderOf = [&](const std::string& folder, std::string* whyNot) {
        if (folder == work) return written->again();
        return fw::folderBelow(*written, std::string_view(folder).substr(work.size() + 1), true,
                               whyNot);
    };
    bool ok =
        COPYALLFILES(ctx, owner, copies, work, CopyMode::BACKUP, folderOf, &why, &leftOut) == 1;
    // The folders it was made from, by which a restore into another folder finds the office's
    // own places among those its registers name (backuporigin.h).
    if (ok && !written->writeOwn(detail::kBackupOriginFile, detail::backupOriginText(ctx.office()),
                                 &why)) {
        why = detail::failureText(os::joinOnDisk(work, detail::kBackupOriginFile), why);
        ok = false;
    }
    if (ok) {
        // Only a backup the restore would take replaces the weekday's previous one: the restore's
        // own checks run over what was written, writing nothing.
        const std::vector<std::string> refusals =
            detail::restoreRefusals(ctx, work, detail::restoreList(ctx, work));
        if (!refusals.empty()) {
            why = std::string(backuptext::kBackupNotRestorableText) + "\r\n" +
                  namedAsLive(detail::listedFailures(refusals), copies);
            ok = false;
        }
    }
    ok = ok && detail::swapWeekdayFolder(files, weekday, data, &why);
    if (!ok) detail::removeTree(files, work, data);
    return ok;
}

}  // namespace

bool DATENBACKUP(const BackupContext& ctx, gui::Window* owner, dbf::DbServer& log,
                 std::string_view folder, std::string* told, std::vector<std::string>* notCarried) {
    RT_ACTIVATION("DATENBACKUP");
    // A backup inside the data would carry every earlier backup into the next one; data inside
    // the backup would be replaced and cleaned up by it.
    if (backupFolderInsideData(ctx, folder)) {
        gui::infoBox(owner, backuptext::kFolderTitle, backuptext::kFolderInsideDataText);
        return false;
    }
    if (dataInsideBackupFolder(ctx, folder, rt::today())) {
        gui::infoBox(owner, backuptext::kFolderTitle, backuptext::kDataInsideFolderText);
        return false;
    }
    const std::uint64_t needed = SPEICHERBEDARF(ctx);
    if (needed >= SPEICHERPLATZ(ctx, folder)) {
        gui::infoBox(owner, backuptext::kSpaceTitle, backuptext::kSpaceText);
        return false;
    }
    // Nothing is made or replaced in a folder the clerk did not choose here.
    BackupContext asked = ctx;
    if (!confirmBackupFolder(asked, owner, folder)) {
        if (told != nullptr) *told = std::string(kBackupFolderDeclined);
        return false;
    }
    // Documents outside the office are read only at places the clerk confirmed: asked about
    // here where the run may ask, else left out and named.
    detail::confirmCarriedDocuments(asked, owner, os::resolvePath(os::nativePath(folder)));
    const std::string weekday = weekdayFolder(folder, rt::today());
    if (weekday.empty()) {
        gui::infoBox(owner, backuptext::kDateTitle, backuptext::kDateText);
        return false;
    }

    log.suspendNotification();
    const std::uint32_t entry = detail::beginLogEntry(log, false);
    std::string why;
    std::vector<std::string> leftOut;
    const bool ok = backUpInto(asked, owner, os::resolvePath(weekday), why, leftOut);
    if (told != nullptr) {
        *told = why;
        if (ok && !leftOut.empty())
            *told = std::string(backuptext::kBackupLeftOutText) + "\r\n" +
                    detail::listedFailures(leftOut);
    }
    if (notCarried != nullptr) *notCarried = ok ? leftOut : std::vector<std::string>{};
    // A backup that left a file out is no successful one, in the log as in the box.
    detail::endLogEntry(log, entry, false, ok, needed, false, ok && !leftOut.empty());
    detail::purgeLog(log, true);
    finishRun(owner, log);
    return ok;
}

bool DATENRESTORE(const BackupContext& ctx, gui::Window* owner, dbf::DbServer& log,
                  std::string_view folder, rt::Date date, std::string* told) {
    RT_ACTIVATION("DATENRESTORE");
    const std::uint64_t needed = SPEICHERBEDARF(ctx);
    const std::string weekday = weekdayFolder(folder, date);
    if (weekday.empty()) return false;
    const auto refuse = [told](std::string why) {
        if (told != nullptr) *told = std::move(why);
        return false;
    };
    if (backupFolderInsideData(ctx, folder))
        return refuse(std::string(backuptext::kFolderInsideDataText));
    if (dataInsideBackupFolder(ctx, folder, date))
        return refuse(std::string(backuptext::kDataInsideFolderText));
    // The backup folder is locked and settled only where the clerk chose it here.
    if (BackupContext asked = ctx; !confirmBackupFolder(asked, owner, folder))
        return refuse(std::string(kBackupFolderDeclined));
    // Nothing is copied while a data window or another copy of the program uses the tables.
    if (!reorganisationGuard(ctx.data, owner)) return false;

    // No backup swaps the weekday folder while it is read; what a backup killed in its swap left
    // is settled first, so that the weekday's backup is found whole.
    dbf::FileSystem& files = ctx.data.files();
    const detail::BackupFolderLock lock(files, os::parentFolder(weekday));
    if (lock.state() == detail::BackupFolderLock::State::Busy) {
        return refuse(
            detail::failureText(os::parentFolder(weekday), backuptext::kBackupFolderBusyText));
    }
    if (lock.state() == detail::BackupFolderLock::State::Held)
        detail::settleWeekdayFolders(files, os::parentFolder(weekday), ctx.dataFolders());

    // The journal of this restore, from before its first folder is made to its end: whatever
    // ends it, the next start of either program finishes what it left.
    const fw::OfficeFolders office = ctx.office();
    const std::string& program = office.program;
    // A data folder that leads elsewhere is written only where the clerk confirmed it.
    if (!detail::confirmLinkedDataFolders(owner, office))
        return refuse(std::string(detail::kLinkedDataFolderDeclined));
    bool busy = false;
    const std::unique_ptr<fw::RestoreJournal> journal =
        fw::RestoreJournal::take(files, office, true, &busy);
    if (!journal) {
        return refuse(detail::failureText(
            os::joinPath(program, fw::kRestoreJournalName),
            busy ? "An einem anderen Arbeitsplatz läuft gerade eine Datenwiederherstellung."
                 : "Das Verzeichnis kann nicht beschrieben werden."));
    }
    if (journal->leftOver() &&
        journal->finishLeftOver(owner) == fw::RestoreJournal::LeftOver::NotUndone) {
        return refuse(fw::restoreNotUndoneText());
    }
    try {
        journal->begin();
    } catch (const dbf::IoError& error) {
        return refuse(detail::failureText(os::joinPath(program, fw::kRestoreJournalName), error));
    }

    log.suspendNotification();
    const std::uint32_t entry = detail::beginLogEntry(log, true);
    std::string why;
    // Every file of the backup is named and every table checked before anything is made in
    // the live folders: a backup that is refused leaves them as they were.
    detail::RestoreList list = detail::restoreList(ctx, weekday);
    std::vector<std::string> notes;
    why = detail::listedFailures(detail::restoreRefusals(ctx, weekday, list));
    bool ok = why.empty();
    // Documents outside the office are written where the clerk has not confirmed their places
    // before only when the clerk confirms them now, asked before anything is replaced.
    const std::string declined =
        ok ? detail::confirmOutsideDocuments(ctx, owner, list) : std::string();
    const std::vector<fw::RestoredIndex> plan = detail::restoreIndexPlan(ctx, list);
    // Every folder the restore writes is reached from the data folders the clerk confirmed,
    // without following a link below them.
    const fw::OfficeRoots roots(office, /*followLinkedData=*/true);
    detail::MadeFolders made(roots);
    {
        detail::StagedRestore staged(files, office, roots, journal.get());
        // Each file of the backup goes to the staging folder of its live folder.
        std::vector<detail::FileCopy> copies;
        std::string target;
        for (const detail::RestoredFile& file : list.files) {
            if (!ok) break;
            std::string area;
            std::string notMade;
            if (made.make(file.folder, &notMade)) area = staged.stagingFolder(file.folder);
            if (area.empty()) {
                why =
                    !staged.failure().empty()
                        ? staged.failure()
                        : detail::failureText(
                              file.folder, !notMade.empty()
                                               ? notMade
                                               : "Das Verzeichnis kann nicht beschrieben werden.");
                ok = false;
                break;
            }
            if (target.empty()) target = area;
            copies.push_back(detail::fileCopy(file.from, os::joinOnDisk(area, file.name)));
        }
        const auto folderOf = [&staged](const std::string& path, std::string* whyNot) {
            std::optional<os::Folder> held = staged.folder(path);
            if (!held && whyNot != nullptr)
                *whyNot = "Das Verzeichnis kann nicht beschrieben werden.";
            return held;
        };
        ok = ok && COPYALLFILES(ctx, owner, copies, target, CopyMode::RESTORE, folderOf, &why) == 1;
        // The restored registers name the office's own places where the backup's named those of
        // the folder it was made from. A place the clerk refused stays named: the answer was
        // about writing there, and a document opened from the register is asked about there.
        for (std::size_t i = 0; ok && list.origin && i < copies.size(); ++i) {
            if (!detail::isDocumentRegister(list.files[i].name) ||
                !detail::insideFolder(program, list.files[i].folder) ||
                !detail::insideFolder(list.files[i].folder, program))
                continue;
            ok = detail::mapRestoredPlaces(files, copies[i].to, *list.origin, office, &why);
        }
        if (!ok && !why.empty()) {
            // Nothing of the live data was touched before the swap.
            why += "\r\n\r\n" + std::string(backuptext::kDataKeptText);
        } else if (ok && !staged.commit([&] { journal->plan(plan); })) {
            ok = false;
            why = staged.failure();
        }
        notes = staged.notes();
    }
    if (!ok) made.removeEmpty();
    // Outside the office last: the journal names only the office's folders, and a restore that
    // did not put the office's files in place writes nothing outside.
    if (ok) detail::writeOutsideDocuments(files, list);

    // The restored tables do not fit the indexes of the replaced ones: every index of every
    // table put back is built anew, without a cancel button, under the guard that was passed
    // before the copying. Only the run's end lets the journal go: an index the table layer could
    // not build (and told so) is built by the next start of either program. The log calls the
    // restore successful only once the run has ended.
    std::vector<fw::SetAsideIndexEntry> atIndexes;
    const bool indexed =
        ok && fw::rebuildRestoredIndexes(files, plan, owner, fw::kRestoreIndexCaption, nullptr,
                                         &atIndexes);
    // What stood at an index's name went aside before the index took its place.
    for (const fw::SetAsideIndexEntry& aside : atIndexes)
        notes.push_back(
            detail::failureText(aside.path, aside.what + "; es wurde beiseitegelegt nach " +
                                                detail::visibleName(aside.movedTo) + "."));
    if (told != nullptr) {
        *told = ok ? detail::leftOutNote(declined, list) : why;
        if (ok && !notes.empty())
            *told += std::string(told->empty() ? "" : "\r\n\r\n") + detail::listedFailures(notes);
    }
    detail::endLogEntry(log, entry, true, ok, needed, ok && !indexed);
    detail::purgeLog(log, false);
    finishRun(owner, log);
    if (!ok || indexed) journal->finished();
    return ok;
}

}  // namespace schema
