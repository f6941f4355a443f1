// The change markers of the tables a killed and undone restore was replacing.
#include "framework/restoremarkers.h"

#include "platform/dbf/tablereplace.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"

namespace fw {

void settleRestoreMarkers(dbf::FileSystem& fs, const std::string& folder) {
    for (const std::string& marker : os::listFiles(folder, "*.dbj")) {
        // The marker's table: the same name with the table's extension (found in any case).
        const std::string table = marker.substr(0, marker.size() - 4) + ".dbf";
        dbf::settleDeadReplacements(fs, os::joinPath(folder, table));
    }
}

}  // namespace fw
