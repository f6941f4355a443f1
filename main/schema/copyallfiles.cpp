// COPYALLFILES: one folder's tables and memo files into another, behind a progress dialog.

#include "framework/dlgprogress2.h"
#include "main/schema/backupfiles.h"
#include "main/schema/backuprestore.h"
#include "platform/dbf/fileio.h"
#include "platform/os/paths.h"
#include "platform/runtime/clock.h"
#include "support/skarn/skarn.h"

namespace schema {

// Returns 1 only when every file was copied and, for a backup, the two excluded tables are gone
// from the target; otherwise 0. Files copied before a failure are not taken back here. failure may
// be null.
int COPYALLFILES(const BackupContext& ctx, gui::Window* owner, std::string_view source,
                 std::string_view target, CopyMode mode, std::string* failure) {
    const std::string from = os::resolvePath(os::nativePath(source));
    const std::string to = os::resolvePath(os::nativePath(target));
    // Tested before the dialog exists, so this return has nothing to close.
    if (!IsDriveWriteable(to.c_str())) {
        if (failure != nullptr)
            *failure = detail::failureText(to, "In das Verzeichnis kann nicht geschrieben werden.");
        return 0;
    }

    // An empty list does not return early: copiedAll starts false, the loop has no pass, and the
    // result is 0.
    const std::vector<std::string> names = detail::backupFilesOf(from);
    if (names.empty() && failure != nullptr)
        *failure = detail::failureText(from, "Das Verzeichnis enthält keine Tabellen.");
    // The sizes are gathered first because the progress scale needs the total. With files of 300
    // and 700 bytes, the bar stands at position(300) of 1000 after the first.
    std::uint64_t total = 0;
    std::vector<std::uint64_t> sizes;
    for (const std::string& name : names) {
        const std::string file = os::joinPath(from, name);
        sizes.push_back(SizeOfFiles(file.c_str()));
        total += sizes.back();
    }

    const bool backup = mode == CopyMode::BACKUP;
    const std::string caption =
        backup ? "Backup der Daten vom " + rt::dtoc(rt::today()) : "Datenwiederherstellung";
    const std::string ending = backup ? " gesichert." : " wiederhergestellt.";
    const detail::ProgressScale scale = detail::progressScale(total);
    fw::DLGPROGRESS2 progress(owner, 0, scale.maximum, caption);
    progress.show();
    progress.UPDATE(0, backup ? "Datensicherung läuft..." : "Datenwiederherstellung läuft...");

    bool copiedAll = !names.empty();
    std::uint64_t copied = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        copied += sizes[i];
        if (!detail::copyQuietly(ctx.data.files(), os::joinPath(from, names[i]),
                                 os::joinPath(to, names[i]), failure)) {
            copiedAll = false;
            break;
        }
        progress.UPDATE(scale.position(copied),
                        KBGROESSE(copied) + " von " + KBGROESSE(total) + ending);
    }
    // Runs only after a complete copy, since the copy itself takes these two tables along when
    // they are in the source.
    if (backup && copiedAll) {
        // A backup folder never holds the user counter or the log, so that no restore can
        // bring back another day's.
        for (const char* name : {"SteuB.dbf", "Backup.dbf"}) {
            const std::string file = ctx.data.files().resolve(os::joinPath(to, name));
            try {
                // A table that is not there counts as success. A failed removal turns the result
                // to 0, but the loop still tries the other name.
                if (ctx.data.files().exists(file)) ctx.data.files().remove(file);
            } catch (const dbf::IoError& error) {
                if (failure != nullptr) *failure = detail::failureText(file, error);
                copiedAll = false;
            } catch (const std::exception&) {
                copiedAll = false;
            }
        }
    }
    // A failed copy leaves only the loop, so the dialog is closed in that case too.
    progress.ENDDIALOG();
    return copiedAll ? 1 : 0;
}

}  // namespace schema
