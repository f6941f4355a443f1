// The change markers of the tables a killed and undone restore was replacing.
#include "framework/restore/markers.h"

#include <filesystem>
#include <system_error>

#include "platform/dbf/tablereplace.h"
#include "platform/folder/diskpath.h"
#include "platform/os/files.h"

namespace fw {

void settleRestoreMarkers(dbf::FileSystem& fs, const std::string& folder) {
    // The folder is read as it is on disk: a backslash in its name is no separator.
    std::error_code error;
    try {
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            const std::string marker = entry.path().filename().string();
            if (marker.front() == '.') continue;
            if (!os::matchesMask(marker, "*.dbj") || !entry.is_regular_file(error)) continue;
            // The marker's table: the same name with the table's extension (found in any case).
            const std::string table = marker.substr(0, marker.size() - 4) + ".dbf";
            dbf::settleDeadReplacements(fs, os::joinOnDisk(folder, table));
        }
    } catch (const std::filesystem::filesystem_error&) {
        // A folder that cannot be read further holds no more markers this start can settle.
    }
}

}  // namespace fw
