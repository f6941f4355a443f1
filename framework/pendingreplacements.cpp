// The replacements killed programs left dirty in the change markers, settled at each start.
#include "framework/pendingreplacements.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "framework/hiddenrecordsnotice.h"
#include "framework/quieterrors.h"
#include "framework/tableinuse.h"
#include "platform/dbf/changejournal.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/tablereplace.h"
#include "platform/folder/folder.h"
#include "platform/os/files.h"

namespace fw {

namespace {

bool hasOrphans(dbf::FileSystem& fs, const std::string& table) {
    const std::unique_ptr<dbf::ChangeJournal> journal =
        dbf::ChangeJournal::open(fs, table, /*readOnly=*/true);
    return journal && !journal->orphanSlots().empty();
}

void settleTable(dbf::FileSystem& fs, const std::string& table) {
    // A replacement that names no index (a copy, a restore) is settled without opening the
    // table, which may be missing, and a marker left with every slot clean goes; a slot a live
    // server holds is left alone. Any other orphan goes through the repair of an open for
    // writing, whose close removes the marker once it is clean.
    if (dbf::settleDeadReplacements(fs, table) || !fs.exists(table) || !hasOrphans(fs, table))
        return;
    dbf::DbServer repair(&fs);
    if (repair.open(table, /*shared=*/true)) repair.close();
}

}  // namespace

std::vector<std::string> tablesWithMarkers(dbf::FileSystem& fs, const std::string& folderPath) {
    std::vector<std::string> tables;
    const std::optional<os::Folder> folder = os::Folder::open(folderPath);
    if (!folder) return tables;
    for (const std::string& marker : folder->list()) {
        if (marker.empty() || marker.front() == '.' || !os::matchesMask(marker, "*.dbj")) continue;
        const std::optional<struct stat> entry = folder->entry(marker);
        if (!entry || !S_ISREG(entry->st_mode)) continue;
        const std::string stem = marker.substr(0, marker.size() - 4);
        if (stem.find('.') != std::string::npos) continue;
        tables.push_back(fs.resolve(folder->pathOf(stem + ".dbf")));
    }
    return tables;
}

void settlePendingReplacements(const OfficeFolders& office, dbf::FileSystem* fsIn) {
    dbf::FileSystem& fs = fsIn != nullptr                           ? *fsIn
                          : dbf::dbSettings().fileSystem != nullptr ? *dbf::dbSettings().fileSystem
                                                                    : dbf::realFileSystem();
    std::vector<std::string> folders = office.dataFolders();
    if (!office.mail.empty()) folders.push_back(office.mail);
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    const QuietErrors quiet;
    // Records a table hides beyond its count are told when a window opens it, not here.
    const HiddenRecordsNoticeSilenced silenced;
    // The mark of a reorganisation that was killed goes with what its builders left.
    schema::removeMarksOfEndedRuns(fs, folders);
    for (const std::string& folder : folders) {
        try {
            for (const std::string& table : tablesWithMarkers(fs, folder)) {
                try {
                    settleTable(fs, table);
                } catch (const rt::AbortError&) {
                    // Left to the table's next open for writing.
                } catch (const dbf::IoError&) {
                }
            }
        } catch (const dbf::IoError&) {
            // A folder that cannot be read further holds no more markers this start can settle.
        }
    }
}

}  // namespace fw
