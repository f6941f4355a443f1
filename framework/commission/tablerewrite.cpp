// Replaces a table's whole content through a new table that the engine puts in place.

#include "framework/commission/tablerewrite.h"

#include <string>
#include <vector>

#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/tablereplace.h"

namespace fwc {

namespace {

dbf::FileSystem& rewriteFiles() {
    dbf::FileSystem* fs = dbf::dbSettings().fileSystem;
    return fs != nullptr ? *fs : dbf::realFileSystem();
}

}  // namespace

bool openWithIndexes(dbf::DbServer& server, const std::string& tablePath,
                     const std::vector<RewriteIndex>& indexes, bool shared) {
    if (!server.open(tablePath, shared)) return false;
    dbf::FileSystem& fs = rewriteFiles();
    for (const RewriteIndex& index : indexes) {
        const bool present = fs.exists(fs.resolve(index.path));
        if (present ? !server.setIndex(index.path) : !server.createIndex(index.path, index.key)) {
            server.close();
            return false;
        }
    }
    if (!indexes.empty()) server.setOrder(1);
    server.goTop();
    return true;
}

RewriteResult rewriteTable(const std::string& tablePath, const std::vector<RewriteIndex>& indexes,
                           const std::function<bool(dbf::DbServer&)>& writeRows) {
    dbf::FileSystem& fs = rewriteFiles();
    const std::string table = fs.resolve(tablePath);
    std::vector<std::string> indexPaths;
    for (const RewriteIndex& index : indexes) indexPaths.push_back(fs.resolve(index.path));

    dbf::TableReplacement replacement(table, indexPaths, &fs);
    const auto outcome = [](dbf::ReplaceResult result) {
        switch (result) {
            case dbf::ReplaceResult::Replaced:
                return RewriteResult::Written;
            case dbf::ReplaceResult::InUse:
                return RewriteResult::InUse;
            case dbf::ReplaceResult::Failed:
                break;
        }
        return RewriteResult::Failed;
    };
    if (const dbf::ReplaceResult begun = replacement.begin(); begun != dbf::ReplaceResult::Replaced)
        return outcome(begun);
    {
        if (!dbf::DbServer::create(replacement.tableWork(), replacement.structure(), &fs))
            return RewriteResult::Failed;
        dbf::DbServer fresh(&fs);
        if (!fresh.open(replacement.tableWork(), /*shared=*/false)) return RewriteResult::Failed;
        fresh.beginBulk();
        bool written = writeRows(fresh);
        written = fresh.endBulk() && written;
        for (std::size_t n = 0; n < indexes.size() && written; ++n)
            written = fresh.createIndex(replacement.workOf(indexPaths[n]), indexes[n].key);
        written = fresh.close() && written;
        if (!written) return RewriteResult::Failed;
    }
    return outcome(replacement.commit());
}

}  // namespace fwc
