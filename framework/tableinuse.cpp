// Tables another window, workstation or program holds open, found and named in German.
#include "framework/tableinuse.h"

#include "framework/buildfiles.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/paths.h"

namespace schema {

std::string tableInUseText(std::string_view tablePath) {
    return "Die Tabelle „" + os::fileName(os::nativePath(tablePath)) + "“ " +
           std::string(kTableInUseWords) + ".";
}

bool tableHeldOpen(dbf::FileSystem& fs, const std::string& path) {
    if (!detail::fileExists(fs, path)) return false;
    dbf::DbServer table(&fs);
    if (!table.open(path, /*shared=*/false)) return true;
    table.close();
    return false;
}

}  // namespace schema
