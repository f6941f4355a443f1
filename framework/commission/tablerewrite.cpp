// Replaces a table's whole content through a private new table renamed into place.

#include "framework/commission/tablerewrite.h"

#include <unistd.h>

#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/fileio.h"

namespace fwc {

namespace {

dbf::FileSystem& rewriteFiles() {
    dbf::FileSystem* fs = dbf::dbSettings().fileSystem;
    return fs != nullptr ? *fs : dbf::realFileSystem();
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Removes the file when it is there; false when it stays.
bool removeQuietly(dbf::FileSystem& fs, const std::string& path) {
    try {
        if (fs.exists(path)) fs.remove(path);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The private files of one run, removed unless they were renamed into place.
class RewriteTemps {
public:
    explicit RewriteTemps(dbf::FileSystem& fs) : fs_(fs) {}
    ~RewriteTemps() {
        for (const std::string& path : paths_) removeQuietly(fs_, path);
    }
    RewriteTemps(const RewriteTemps&) = delete;
    RewriteTemps& operator=(const RewriteTemps&) = delete;
    void add(const std::string& path) { paths_.push_back(path); }
    void renamed(const std::string& path) { std::erase(paths_, path); }

private:
    dbf::FileSystem& fs_;
    std::vector<std::string> paths_;
};

}  // namespace

std::string privateWorkPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string stem = hasExtension ? path.substr(0, dot) : path;
    const std::string extension = hasExtension ? path.substr(dot) : std::string();
    return stem + "." + std::to_string(::getpid()) + extension;
}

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
    std::vector<dbf::FieldSpec> structure;
    {
        dbf::DbServer probe;
        if (!probe.open(table, /*shared=*/false)) return RewriteResult::InUse;
        structure = probe.structure();
        probe.close();
    }

    RewriteTemps temps(fs);
    const std::string newTable = privateWorkPath(table);
    temps.add(newTable);
    std::vector<std::string> newIndexes;
    {
        if (!dbf::DbServer::create(newTable, structure)) return RewriteResult::Failed;
        dbf::DbServer fresh;
        if (!fresh.open(newTable, /*shared=*/false)) return RewriteResult::Failed;
        fresh.beginBulk();
        bool written = writeRows(fresh);
        written = fresh.endBulk() && written;
        for (const RewriteIndex& index : indexes) {
            if (!written) break;
            newIndexes.push_back(privateWorkPath(fs.resolve(index.path)));
            temps.add(newIndexes.back());
            written = fresh.createIndex(newIndexes.back(), index.key);
        }
        written = fresh.close() && written;
        if (!written) return RewriteResult::Failed;
    }

    // The swap. Up to the table's rename the old table stands; removed indexes are built again
    // when it is opened next.
    const std::string folder = folderOf(table);
    try {
        for (const RewriteIndex& index : indexes) {
            const std::string old = fs.resolve(index.path);
            if (fs.exists(old)) fs.remove(old);
        }
        fs.syncFolder(folder);
        fs.rename(newTable, table);
        temps.renamed(newTable);
        fs.syncFolder(folder);
    } catch (const std::exception&) {
        return fs.exists(newTable) ? RewriteResult::InUse : RewriteResult::Failed;
    }
    // The new table is in place: an index that does not follow is built at the next open.
    for (std::size_t n = 0; n < newIndexes.size(); ++n) {
        try {
            fs.rename(newIndexes[n], indexes[n].path);
            temps.renamed(newIndexes[n]);
        } catch (const std::exception&) {
        }
    }
    try {
        fs.syncFolder(folder);
    } catch (const std::exception&) {
    }
    return RewriteResult::Written;
}

}  // namespace fwc
