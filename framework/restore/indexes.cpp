// The index run of a restore: each restored table's indexes built anew behind a progress dialog.
#include "framework/restore/indexes.h"

#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <optional>

#include "framework/dlgprogress2.h"
#include "framework/progressevents.h"
#include "framework/quieterrors.h"
#include "framework/restore/folder.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/fileio.h"
#include "platform/folder/folder.h"
#include "platform/folder/heldfolders.h"
#include "platform/os/paths.h"

namespace fw {

namespace {

// How long an index build may keep the dialog waiting before it repaints.
constexpr std::chrono::milliseconds kRestoreIndexServeEvery{40};

// Sets aside what stands at the index's name and is no file of one name (a link, a FIFO, a
// socket, a folder, a second name of another file), through the folder the table lies in: the
// new index is renamed over that name and would take its place without a word. False when such
// an entry could not be moved.
bool clearIndexName(const std::string& index, std::vector<SetAsideIndexEntry>* setAside) {
    // The folder of the restored table, as the restore wrote into it.
    const std::shared_ptr<const os::Folder> folder = os::folderAt(os::parentFolder(index));
    if (!folder) return true;
    const std::string name = os::fileName(index);
    const std::optional<struct stat> standing = folder->entry(name);
    if (!standing || (S_ISREG(standing->st_mode) && standing->st_nlink == 1)) return true;
    const std::string movedTo = folder->setAside(name);
    if (movedTo.empty()) return false;
    if (setAside != nullptr)
        setAside->push_back({folder->pathOf(name), movedTo, setAsideWords(*standing)});
    return true;
}

}  // namespace

std::string restoreIndexStatus(std::string_view tableFileName) {
    return "Die Indizes werden neu aufgebaut: " + std::string(tableFileName);
}

bool rebuildRestoredIndexes(dbf::FileSystem& fs, const std::vector<RestoredIndex>& indexes,
                            gui::Window* owner, std::string_view caption,
                            std::vector<std::string>* failed,
                            std::vector<SetAsideIndexEntry>* setAside) {
    // The tables in the order they first appear.
    std::vector<std::string> tables;
    for (const RestoredIndex& index : indexes)
        if (tables.empty() || tables.back() != index.table) tables.push_back(index.table);

    DLGPROGRESS2 progress(owner, 0, static_cast<int>(tables.size()), caption);
    progress.show();
    auto served = std::make_shared<std::chrono::steady_clock::time_point>();
    const auto keepAlive = [&progress, served] {
        const auto now = std::chrono::steady_clock::now();
        if (now - *served < kRestoreIndexServeEvery) return;
        processProgressEvents(progress.frameWidget());
        *served = std::chrono::steady_clock::now();
    };

    std::optional<QuietErrors> quiet;
    if (failed != nullptr) quiet.emplace();
    bool all = true;
    const auto fail = [&](const RestoredIndex& index, const std::string& why) {
        all = false;
        if (failed == nullptr) return;
        failed->push_back(os::fileName(index.index) + " der Tabelle " + os::fileName(index.table) +
                          ": " + (why.empty() ? std::string("nicht aufgebaut") : why));
    };
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const std::string& table = tables[t];
        progress.UPDATE(static_cast<int>(t), restoreIndexStatus(os::fileName(table)));
        if (!fs.exists(fs.resolve(table))) continue;
        if (quiet) quiet->clear();
        const RestoredIndex* tried = nullptr;
        bool closing = false;
        try {
            dbf::DbServer server(&fs);
            server.setWorkingHook(keepAlive);
            // For itself where it can be had, so that the keys go in without a lock each.
            if (!server.open(table, /*shared=*/false) && !server.open(table, /*shared=*/true)) {
                const std::string why = quiet ? quiet->last() : std::string();
                for (const RestoredIndex& index : indexes)
                    if (index.table == table)
                        fail(index, why.empty() ? "Die Tabelle kann nicht geöffnet werden." : why);
                continue;
            }
            for (const RestoredIndex& index : indexes) {
                if (index.table != table) continue;
                if (quiet) quiet->clear();
                tried = &index;
                if (!clearIndexName(index.index, setAside)) {
                    fail(index,
                         "An seiner Stelle steht etwas, das sich nicht beiseitelegen lässt.");
                    continue;
                }
                if (!server.createIndex(index.index, index.key))
                    fail(index, quiet ? quiet->last() : std::string());
            }
            closing = true;
            all = server.close() && all;
        } catch (const rt::AbortError& error) {
            if (!quiet) throw;
            all = false;
            if (closing) continue;
            // The index being built, and the table's indexes after it, are given up.
            bool after = tried == nullptr;
            for (const RestoredIndex& index : indexes) {
                after = after || &index == tried;
                if (after && index.table == table) fail(index, error.error().description);
            }
        }
    }
    progress.UPDATE(static_cast<int>(tables.size()), "");
    progress.ENDDIALOG();
    return all;
}

}  // namespace fw
