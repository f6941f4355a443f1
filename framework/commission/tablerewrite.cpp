// Replaces a table's whole content through a new table that the engine puts in place.

#include "framework/commission/tablerewrite.h"

#include <signal.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <map>
#include <set>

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

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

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
    {
        // What saves of earlier versions, which named their files by process, left behind.
        std::vector<std::string> own{table};
        own.insert(own.end(), indexPaths.begin(), indexPaths.end());
        removeStaleWorkFiles(own);
    }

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
