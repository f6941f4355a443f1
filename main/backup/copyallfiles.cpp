// COPYALLFILES: the files of a backup or a restore, behind a progress dialog.

#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include "framework/dlgprogress2.h"
#include "main/backup/backupfiles.h"
#include "main/schema/backuppaths.h"
#include "main/backup/backuprestore.h"
#include "platform/dbf/fileio.h"
#include "platform/folder/folder.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/clock.h"

namespace schema {

namespace {

// Whether the folder a run writes into takes a new file: one made fresh under a free name and
// removed again, through the folder.
bool takesNewFiles(const CopyFolder& folderOf, const std::string& folder) {
    std::string why;
    // The reason is dropped here, since the caller tells one fixed text for every way the probe
    // can fail.
    const std::optional<os::Folder> held = folderOf(folder, &why);
    if (!held) return false;
    const std::string probe = held->freeName(".tarvik-schreibprobe");
    const os::OpenedEntry made = held->create(probe);
    if (!made) return false;
    // The inode number goes to removeOwn with the name, so the removal is tied to the file made
    // here and not to the name alone.
    struct stat info {};
    const bool known = ::fstat(made.file.get(), &info) == 0;
    return known && held->removeOwn(probe, static_cast<std::uint64_t>(info.st_ino));
}

}  // namespace

// Returns 1 only when the copying ran to its end, otherwise 0 with the reason in failure. The
// first file that fails stops the run, except in a backup whose caller passes notCarried: there a
// file reported as taken is listed and the copying goes on.
int COPYALLFILES(const BackupContext& ctx, gui::Window* owner,
                 const std::vector<detail::FileCopy>& files, std::string_view target, CopyMode mode,
                 const CopyFolder& folderOf, std::string* failure,
                 std::vector<std::string>* notCarried) {
    const std::string to(target);
    if (!takesNewFiles(folderOf, to)) {
        if (failure != nullptr)
            *failure = detail::failureText(to, "In das Verzeichnis kann nicht geschrieben werden.");
        return 0;
    }

    // Settings and letters without a single table are no backup of the office.
    const bool holdsTables = std::any_of(files.begin(), files.end(), [](const auto& file) {
        return os::matchesMask(file.from, "*.DBF") || os::matchesMask(file.from, "*.DBT");
    });
    // There is no early return: copiedAll starts as false below, so the loop is skipped and the
    // dialog opens and closes without a copy.
    if (!holdsTables && failure != nullptr) {
        // An empty list has no source folder to name, so the target is named instead.
        const std::string from = files.empty() ? to : os::parentFolder(files.front().from);
        *failure = detail::failureText(from, "Das Verzeichnis enthält keine Tabellen.");
    }
    std::uint64_t total = 0;
    for (const detail::FileCopy& file : files) total += file.kilobytes;

    const bool backup = mode == CopyMode::BACKUP;
    const std::string caption =
        backup ? "Backup der Daten vom " + rt::dtoc(rt::today()) : "Datenwiederherstellung";
    const std::string ending = backup ? " gesichert." : " wiederhergestellt.";
    const detail::ProgressScale scale = detail::progressScale(total);
    fw::DLGPROGRESS2 progress(owner, 0, scale.maximum, caption);
    progress.show();
    progress.UPDATE(0, backup ? "Datensicherung läuft..." : "Datenwiederherstellung läuft...");

    bool copiedAll = holdsTables;
    // Counts each file before it is copied, the left out ones too, so the display still ends at
    // the total. With 100, 50 and 30 KB and the second left out, it shows 100 and then 180 of 180.
    std::uint64_t copied = 0;
    // The files come folder by folder: the last folder stays open for the next file.
    std::string heldPath;
    std::optional<os::Folder> held;
    for (std::size_t i = 0; copiedAll && i < files.size(); ++i) {
        const detail::FileCopy& file = files[i];
        copied += file.kilobytes;
        const std::string folder = os::parentFolder(file.to);
        // A change of folder replaces the held one, so a list not grouped by folder would still be
        // copied, only with more opening.
        if (!held || heldPath != folder) {
            std::string why;
            held = folderOf(folder, &why);
            heldPath = folder;
            if (!held) {
                if (failure != nullptr)
                    *failure = detail::failureText(
                        folder, why.empty() ? "Das Verzeichnis kann nicht angelegt werden." : why);
                copiedAll = false;
                continue;
            }
        }
        bool taken = false;
        std::string why;
        if (detail::copyQuietly(ctx.data.files(), file.from, *held, os::fileName(file.to),
                                /*replace=*/false, &why, &taken)) {
            progress.UPDATE(scale.position(copied),
                            KBGROESSE(copied) + " von " + KBGROESSE(total) + ending);
        } else if (taken && backup && notCarried != nullptr) {
            // In a restore a taken file goes to the branch below and ends the run, since a restore
            // may not leave out a table.
            notCarried->push_back(why + "\r\nDie Datei wurde nicht gesichert.");
        } else {
            if (failure != nullptr) *failure = why;
            copiedAll = false;
        }
    }
    progress.ENDDIALOG();
    return copiedAll ? 1 : 0;
}

}  // namespace schema
