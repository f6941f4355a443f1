// The builders' exists, copy and delete steps, with every failure raised to the error handler.
#include "framework/buildfiles.h"

#include <cerrno>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/dbf/fileio.h"

namespace schema::detail {

namespace {

int osCodeOf(int err) {
    switch (err) {
        case EBUSY:
            return rt::kOsSharingViolation;
        case ENOENT:
            return rt::kOsFileNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return rt::kOsAccessDenied;
        default:
            return err;
    }
}

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One attempt of the copy; throws IoError on every failure, a short copy included.
void copyOnce(dbf::FileSystem& fs, const std::string& from, const std::string& to) {
    const std::string scratch = folderOf(to) + "." + nameOf(to) + ".copy";
    try {
        std::unique_ptr<dbf::File> source = fs.open(from, dbf::OpenMode::ReadOnly);
        const std::uint64_t size = source->size();
        {
            std::unique_ptr<dbf::File> target = fs.open(scratch, dbf::OpenMode::Create);
            std::vector<unsigned char> block(64 * 1024);
            std::uint64_t offset = 0;
            while (offset < size) {
                std::size_t got = source->readAt(offset, block.data(), block.size());
                if (got == 0) break;
                target->writeAt(offset, block.data(), got);
                offset += got;
            }
            target->sync();
            if (offset != size || target->size() != size) {
                throw dbf::IoError(EIO, "copy", to,
                                   "the copy of " + from + " is shorter than the file");
            }
        }
        fs.rename(scratch, to);
    } catch (...) {
        try {
            if (fs.exists(scratch)) fs.remove(scratch);
        } catch (const dbf::IoError&) {
            // The scratch file is hidden and overwritten by the next copy.
        }
        throw;
    }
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

bool copyFileChecked(dbf::FileSystem& fs, const std::string& fromIn, const std::string& toIn) {
    const rt::ErrorObject tmpl = buildError(rt::kGenWrite, "copy", toIn, {});
    return rt::withRetry(tmpl, [&](rt::ErrorObject& e) {
        const std::string from = fs.resolve(fromIn);
        const std::string to = fs.resolve(toIn);
        try {
            copyOnce(fs, from, to);
            return true;
        } catch (const dbf::IoError& io) {
            e.fileName = to;
            e.osCode = osCodeOf(io.osCode());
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
            e.osCode = osCodeOf(io.osCode());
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
