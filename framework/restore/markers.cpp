// The change markers of the tables a killed and undone restore was replacing.
#include "framework/restore/markers.h"

#include <sys/stat.h>

#include "platform/dbf/tablereplace.h"
#include "platform/os/files.h"

namespace fw {

void settleRestoreMarkers(dbf::FileSystem& fs, const RestoreFolder& folder) {
    for (const std::string& marker : folder.list()) {
        if (marker.front() == '.' || !os::matchesMask(marker, "*.dbj")) continue;
        const std::optional<struct stat> entry = folder.entry(marker);
        if (!entry || !S_ISREG(entry->st_mode)) continue;
        // The marker's table: the same name with the table's extension (found in any case).
        const std::string table = marker.substr(0, marker.size() - 4) + ".dbf";
        dbf::settleDeadReplacements(fs, folder.pathOf(table));
    }
}

}  // namespace fw
