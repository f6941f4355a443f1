// Opens a commission table with all its indexes, creating it first when it is missing.

#include "commission/masterdata/mastertables.h"

#include "commission/shell/tablescreators.h"
#include "commission/shell/tablesdecl.h"
#include "platform/dbf/dbserver.h"

namespace prov {

bool openMasterTable(dbf::DbServer& server, const std::string& dataFolder,
                     std::string_view fileName, int order, bool shared) {
    const schema::TableDecl* decl = findCommissionTable(fileName);
    if (decl == nullptr || !ensureCommissionTable(dataFolder, fileName)) return false;
    if (!server.open(dataPath(dataFolder, fileName), shared)) return false;
    for (const schema::IndexDecl& index : decl->indexes) {
        if (!server.setIndex(dataPath(dataFolder, index.fileName))) {
            server.close();
            return false;
        }
    }
    server.setOrder(order);
    server.goTop();
    return true;
}

}  // namespace prov
