// Tables another window, workstation or program holds open, found and named in German.
#include "framework/tableinuse.h"

#include "framework/buildfiles.h"
#include "platform/dbf/dbserver.h"

namespace schema {

std::string tableInUseText(std::string_view tablePath) {
    const std::size_t slash = tablePath.find_last_of("/\\");
    const std::string_view name =
        slash == std::string_view::npos ? tablePath : tablePath.substr(slash + 1);
    return "Die Tabelle „" + std::string(name) + "“ " + std::string(kTableInUseWords) + ".";
}

bool tableHeldOpen(dbf::FileSystem& fs, const std::string& path) {
    if (!detail::fileExists(fs, path)) return false;
    dbf::DbServer table(&fs);
    if (!table.open(path, /*shared=*/false)) return true;
    table.close();
    return false;
}

}  // namespace schema
