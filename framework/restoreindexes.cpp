// The index run of a restore: each restored table's indexes built anew behind a progress dialog.
#include "framework/restoreindexes.h"

#include <chrono>
#include <memory>

#include "framework/dlgprogress2.h"
#include "framework/progressevents.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/fileio.h"
#include "platform/os/paths.h"

namespace fw {

namespace {

// How long an index build may keep the dialog waiting before it repaints.
constexpr std::chrono::milliseconds kRestoreIndexServeEvery{40};

}  // namespace

std::string restoreIndexStatus(std::string_view tableFileName) {
    return "Die Indizes werden neu aufgebaut: " + std::string(tableFileName);
}

bool rebuildRestoredIndexes(dbf::FileSystem& fs, const std::vector<RestoredIndex>& indexes,
                            gui::Window* owner, std::string_view caption) {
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

    bool all = true;
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const std::string& table = tables[t];
        progress.UPDATE(static_cast<int>(t), restoreIndexStatus(os::fileName(table)));
        if (!fs.exists(fs.resolve(table))) continue;
        dbf::DbServer server(&fs);
        server.setWorkingHook(keepAlive);
        // For itself where it can be had, so that the keys go in without a lock each.
        if (!server.open(table, /*shared=*/false) && !server.open(table, /*shared=*/true)) {
            all = false;
            continue;
        }
        for (const RestoredIndex& index : indexes) {
            if (index.table != table) continue;
            all = server.createIndex(index.index, index.key) && all;
        }
        all = server.close() && all;
    }
    progress.UPDATE(static_cast<int>(tables.size()), "");
    progress.ENDDIALOG();
    return all;
}

}  // namespace fw
