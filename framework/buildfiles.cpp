// The builders' exists, copy and delete steps, with every failure raised to the error handler.
#include "framework/buildfiles.h"

#include <cerrno>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/dbf/dberror.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/tablereplace.h"

namespace schema::detail {

namespace {

// Copies the open file source (at from) to the fresh file at to; throws IoError on every
// failure, a short copy included. working, when given, runs between blocks.
void copyBytes(dbf::File& source, const std::string& from, dbf::FileSystem& fs,
               const std::string& to, const std::function<void()>& working) {
    // The size is taken once; the check after the loop measures the copy against this figure.
    const std::uint64_t size = source.size();
    std::unique_ptr<dbf::File> target = fs.open(to, dbf::OpenMode::Create);
    std::vector<unsigned char> block(64 * 1024);
    std::uint64_t offset = 0;
    while (offset < size) {
        // Each read asks for a full block, not just the rest: 150,000 bytes arrive as 65,536,
        // 65,536 and 18,928. If the source has grown, the last read can bring more, offset passes
        // size and the check below throws.
        std::size_t got = source.readAt(offset, block.data(), block.size());
        // A source that shrank while being copied reads as zero bytes; without this exit the loop
        // would never end.
        if (got == 0) break;
        target->writeAt(offset, block.data(), got);
        offset += got;
        if (working) working();
    }
    if (offset != size || target->size() != size) {
        throw dbf::IoError(EIO, "copy", to, "the copy of " + from + " is shorter than the file");
    }
}

// Where the copy's bytes come from: the table file and its memo file (nullptr: none).
struct CopySource {
    // Used in error texts alone; the bytes come through the two open files, which the caller keeps
    // open until the copy is over.
    std::string path;
    dbf::File* table = nullptr;
    dbf::File* memo = nullptr;
};

// One attempt of the copy; throws IoError with the true reason on every failure.
void copyOnce(dbf::FileSystem& fs, const CopySource& from, const std::string& to,
              const std::function<void()>& working) {
    // Each attempt makes its own replacement, so a Retry starts again with fresh work files.
    dbf::TableReplacement replacement(to, {}, &fs, {.anyTarget = true, .quiet = true});
    auto failed = [&](dbf::ReplaceResult result) {
        // A target in use is reported as EBUSY, whatever code the replacement holds. For other
        // failures a code of 0 becomes EIO, so that the error never looks like success.
        const int code = result == dbf::ReplaceResult::InUse ? EBUSY : replacement.osCode();
        return dbf::IoError(code != 0 ? code : EIO, "copy", to, replacement.reason());
    };
    dbf::ReplaceResult result = replacement.begin();
    if (result != dbf::ReplaceResult::Replaced) throw failed(result);
    // The work table's memo file is its companion, as a table server names it.
    const std::string work = replacement.tableWork();
    // A throw from either copy leaves before commit, so the target keeps its old content.
    copyBytes(*from.table, from.path, fs, work, working);
    if (from.memo != nullptr) copyBytes(*from.memo, from.path, fs, memoPathOf(work), working);
    result = replacement.commit();
    if (result != dbf::ReplaceResult::Replaced) throw failed(result);
}

// The copy with its failures raised to the handler; Retry copies again.
bool copyChecked(dbf::FileSystem& fs, const std::string& toIn,
                 const std::function<void(const std::string& to)>& copy,
                 const std::function<std::string()>& fromName) {
    // Carries the name as the caller gave it; a failed attempt overwrites it with the resolved
    // one.
    const rt::ErrorObject tmpl = buildError(rt::kGenWrite, "copy", toIn, {});
    return rt::withRetry(tmpl, [&](rt::ErrorObject& e) {
        // Resolved inside the attempt, so that a Retry looks the name up again.
        const std::string to = fs.resolve(toIn);
        try {
            copy(to);
            return true;
        } catch (const dbf::IoError& io) {
            e.fileName = to;
            e.osCode = dbf::detail::osCodeOf(io.osCode());
            // fromName is called after the failure, so it yields the source name that this attempt
            // worked with.
            e.description = "The table file " + fromName() + " could not be copied to " + to +
                            " (" + io.what() + "); the table is left as it was.";
            return false;
        }
    });
}

}  // namespace

bool fileExists(dbf::FileSystem& fs, const std::string& path) {
    return fs.exists(fs.resolve(path));
}

std::string memoPathOf(std::string_view tablePath) {
    std::string path(tablePath);
    std::size_t slash = path.rfind('/');
    std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "a.b/table" becomes "a.b/table.dbt", while
    // "a.b/table.dbf" has its own extension replaced.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return path + ".dbt";
    }
    return path.substr(0, dot) + ".dbt";
}

bool copyTableChecked(dbf::FileSystem& fs, const std::string& fromIn, const std::string& toIn) {
    // Shared by both lambdas: the attempt stores the resolved name here and the error text reads
    // it.
    std::string from = fromIn;
    return copyChecked(
        fs, toIn,
        [&](const std::string& to) {
            from = fs.resolve(fromIn);
            std::unique_ptr<dbf::File> table = fs.open(from, dbf::OpenMode::ReadOnly);
            std::unique_ptr<dbf::File> memo;
            // The memo name is resolved on its own, because its spelling on disk may differ in
            // case from the table's.
            const std::string memoPath = fs.resolve(memoPathOf(from));
            if (fs.exists(memoPath)) memo = fs.open(memoPath, dbf::OpenMode::ReadOnly);
            copyOnce(fs, {from, table.get(), memo.get()}, to, {});
        },
        [&] { return from; });
}

bool copyHeldTableChecked(dbf::FileSystem& fs, dbf::DbServer& holder, const std::string& to,
                          const std::function<void()>& working) {
    // The file pointers are borrowed from holder and reused on a Retry, so holder must stay open
    // until this returns.
    const CopySource source{holder.path(), holder.tableFile(), holder.memoFile()};
    return copyChecked(
        fs, to, [&](const std::string& target) { copyOnce(fs, source, target, working); },
        [&] { return source.path; });
}

bool deleteIfExists(dbf::FileSystem& fs, const std::string& pathIn) {
    const rt::ErrorObject tmpl = buildError(rt::kGenWrite, "delete", pathIn, {});
    return rt::withRetry(tmpl, [&](rt::ErrorObject& e) {
        const std::string path = fs.resolve(pathIn);
        try {
            // A file that does not exist counts as deleted and raises no error.
            if (fs.exists(path)) fs.remove(path);
            return true;
        } catch (const dbf::IoError& io) {
            e.fileName = path;
            e.osCode = dbf::detail::osCodeOf(io.osCode());
            e.description = "The file " + path + " could not be deleted (" + io.what() + ").";
            return false;
        }
    });
}

ErrorWatch::ErrorWatch() {
    // The handler captures this object's address, which is why the class cannot be copied.
    previous_ = rt::setErrorHandler([this](rt::ErrorObject& e) {
        // Counted before the answer is known, so errors answered with Default or Retry count too.
        ++count_;
        return previous_ ? previous_(e) : rt::ErrorAnswer::abort();
    });
}

ErrorWatch::~ErrorWatch() {
    // Puts back the handler found at construction. Nested watches must therefore end in reverse
    // order, or a handler of a destroyed watch would be installed again.
    rt::setErrorHandler(std::move(previous_));
}

rt::ErrorObject buildError(int genCode, const std::string& operation, const std::string& fileName,
                           const std::string& description) {
    // The OS code is left for the caller, which knows it once the step has failed.
    rt::ErrorObject e;
    e.genCode = genCode;
    e.subSystem = "DBFNTX";
    e.severity = rt::kSeverityError;
    e.operation = operation;
    e.fileName = fileName;
    e.description = description;
    e.canDefault = true;
    return e;
}

}  // namespace schema::detail
