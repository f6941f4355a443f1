// The builders' exists, copy and delete steps, with every failure raised to the error handler.
#include "framework/buildfiles.h"

#include <cerrno>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/dbf/dberror.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/tablereplace.h"

namespace schema::detail {

namespace {

// Copies the file at from to the fresh file at to; throws IoError on every failure, a short
// copy included.
void copyBytes(dbf::FileSystem& fs, const std::string& from, const std::string& to) {
    std::unique_ptr<dbf::File> source = fs.open(from, dbf::OpenMode::ReadOnly);
    const std::uint64_t size = source->size();
    std::unique_ptr<dbf::File> target = fs.open(to, dbf::OpenMode::Create);
    std::vector<unsigned char> block(64 * 1024);
    std::uint64_t offset = 0;
    while (offset < size) {
        std::size_t got = source->readAt(offset, block.data(), block.size());
        if (got == 0) break;
        target->writeAt(offset, block.data(), got);
        offset += got;
    }
    if (offset != size || target->size() != size) {
        throw dbf::IoError(EIO, "copy", to, "the copy of " + from + " is shorter than the file");
    }
}

// One attempt of the copy; throws IoError with the true reason on every failure.
void copyOnce(dbf::FileSystem& fs, const std::string& from, const std::string& to) {
    dbf::TableReplacement replacement(to, {}, &fs, {.anyTarget = true, .quiet = true});
    auto failed = [&](dbf::ReplaceResult result) {
        const int code = result == dbf::ReplaceResult::InUse ? EBUSY : replacement.osCode();
        return dbf::IoError(code != 0 ? code : EIO, "copy", to, replacement.reason());
    };
    dbf::ReplaceResult result = replacement.begin();
    if (result != dbf::ReplaceResult::Replaced) throw failed(result);
    // The work table's memo file is its companion, as a table server names it.
    const std::string work = replacement.tableWork();
    copyBytes(fs, from, work);
    const std::string memo = fs.resolve(memoPathOf(from));
    if (fs.exists(memo)) copyBytes(fs, memo, memoPathOf(work));
    result = replacement.commit();
    if (result != dbf::ReplaceResult::Replaced) throw failed(result);
}

}  // namespace

bool fileExists(dbf::FileSystem& fs, const std::string& path) {
    return fs.exists(fs.resolve(path));
}

std::string memoPathOf(std::string_view tablePath) {
    std::string path(tablePath);
    std::size_t slash = path.rfind('/');
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return path + ".dbt";
    }
    return path.substr(0, dot) + ".dbt";
}

bool copyTableChecked(dbf::FileSystem& fs, const std::string& fromIn, const std::string& toIn) {
    const rt::ErrorObject tmpl = buildError(rt::kGenWrite, "copy", toIn, {});
    return rt::withRetry(tmpl, [&](rt::ErrorObject& e) {
        const std::string from = fs.resolve(fromIn);
        const std::string to = fs.resolve(toIn);
        try {
            copyOnce(fs, from, to);
            return true;
        } catch (const dbf::IoError& io) {
            e.fileName = to;
            e.osCode = dbf::detail::osCodeOf(io.osCode());
            e.description = "The table file " + from + " could not be copied to " + to + " (" +
                            io.what() + "); the table is left as it was.";
            return false;
        }
    });
}

bool deleteIfExists(dbf::FileSystem& fs, const std::string& pathIn) {
    const rt::ErrorObject tmpl = buildError(rt::kGenWrite, "delete", pathIn, {});
    return rt::withRetry(tmpl, [&](rt::ErrorObject& e) {
        const std::string path = fs.resolve(pathIn);
        try {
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
    previous_ = rt::setErrorHandler([this](rt::ErrorObject& e) {
        ++count_;
        return previous_ ? previous_(e) : rt::ErrorAnswer::abort();
    });
}

ErrorWatch::~ErrorWatch() {
    rt::setErrorHandler(std::move(previous_));
}

rt::ErrorObject buildError(int genCode, const std::string& operation, const std::string& fileName,
                           const std::string& description) {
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
