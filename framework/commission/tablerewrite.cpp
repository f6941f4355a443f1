// Replaces a table's whole content through a private new table renamed into place.

#include "framework/commission/tablerewrite.h"

#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <map>
#include <set>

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

std::string lowerCase(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The name without folder and extension.
std::string stemOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The process number of a work file's name (lower case) of one of the stems (lower case):
// "<stem>.<digits>" or "<stem>.<digits>.<ext>" with an extension without further dots; 0 for
// any other name.
long workFilePid(const std::string& name, const std::set<std::string>& stems) {
    for (const std::string& stem : stems) {
        if (name.size() <= stem.size() + 1 || !name.starts_with(stem) || name[stem.size()] != '.')
            continue;
        const std::string rest = name.substr(stem.size() + 1);
        const std::size_t digits = rest.find_first_not_of("0123456789");
        const std::string number = rest.substr(0, digits);
        if (number.empty() || number.size() > 9) continue;
        if (digits != std::string::npos &&
            (rest[digits] != '.' || rest.find('.', digits + 1) != std::string::npos))
            continue;
        return std::stol(number);
    }
    return 0;
}

}  // namespace

bool processRunning(long pid) {
    if (pid <= 0 || pid > long(INT_MAX)) return true;
    if (::kill(pid_t(pid), 0) == 0) return true;
    return errno != ESRCH;  // EPERM: it runs, under another user
}

int removeStaleWorkFiles(const std::vector<std::string>& paths) {
    dbf::FileSystem& fs = rewriteFiles();
    std::map<std::string, std::set<std::string>> stemsByFolder;
    for (const std::string& path : paths) {
        const std::string folder = folderOf(path);
        stemsByFolder[folder.empty() ? std::string("./") : folder].insert(lowerCase(stemOf(path)));
    }
    int removed = 0;
    for (const auto& [folder, stems] : stemsByFolder) {
        std::error_code ec;
        std::vector<std::string> stale;
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            const std::string name = it->path().filename().string();
            const long pid = workFilePid(lowerCase(name), stems);
            if (pid != 0 && !processRunning(pid)) stale.push_back(folder + name);
        }
        // The table layer refuses to remove a file that is open anywhere.
        for (const std::string& path : stale) {
            try {
                fs.remove(path);
                ++removed;
            } catch (const std::exception&) {
            }
        }
    }
    return removed;
}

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
    {
        std::vector<std::string> own{table};
        for (const RewriteIndex& index : indexes) own.push_back(fs.resolve(index.path));
        removeStaleWorkFiles(own);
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
