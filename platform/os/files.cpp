// File and folder operations on stored paths: copy, move, delete, masks, times, disk space.
#include "platform/os/files.h"

#include "platform/os/oserror.h"
#include "platform/os/paths.h"
#include "platform/os/replacementfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace os {
namespace {

using detail::fail;
using detail::inQuotes;

// "*" and "?" over folded code points, with backtracking to the last "*".
bool globMatch(const std::u32string& name, const std::u32string& mask) {
    std::size_t n = 0;
    std::size_t m = 0;
    std::size_t starMask = std::u32string::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == U'?' || mask[m] == name[n])) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == U'*') {
            starMask = m++;
            starName = n;
        } else if (starMask != std::u32string::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == U'*') ++m;
    return m == mask.size();
}

FileTime toFileTime(const struct timespec& ts) {
    auto since = std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
    return FileTime(std::chrono::duration_cast<FileTime::duration>(since));
}

struct timespec toTimespec(FileTime time) {
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch());
    auto secs = std::chrono::floor<std::chrono::seconds>(ns);
    struct timespec ts;
    ts.tv_sec = static_cast<time_t>(secs.count());
    ts.tv_nsec = static_cast<long>((ns - secs).count());
    return ts;
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa;
    struct stat sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// Copies src (resolved) to dst (resolved) through a replacement; on failure sets the text
// "<what> (<reason>).".
bool copyResolved(const std::string& src, const std::string& dst, const std::string& what) {
    // The source as a regular file at its own name: a link there is not followed, a FIFO does
    // not keep the copy waiting.
    int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (in < 0) return fail(what, errno);
    struct stat st;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        int e = errno;
        if (::fstat(in, &st) == 0) e = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(in);
        return fail(what, e);
    }
    if (sameFile(src, dst)) {
        ::close(in);
        detail::clearError();
        return true;
    }
    detail::ReplacementFile out(dst, static_cast<int>(st.st_mode & 07777));
    bool ok = out.open();
    int error = 0;
    std::string buffer(1 << 16, '\0');
    while (ok) {
        ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            ok = false;
        } else if (n == 0) {
            break;
        } else {
            ok = out.write(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
        }
    }
    ::close(in);
    ok = ok && out.commit();
    if (!ok) return fail(what, error != 0 ? error : out.error());
    struct timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
    ::utimensat(AT_FDCWD, out.target().c_str(), times, 0);  // the copy is complete either way
    detail::clearError();
    return true;
}

}  // namespace

bool fileExists(std::string_view path) {
    struct stat st;
    return ::stat(resolvePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool folderExists(std::string_view path) {
    struct stat st;
    return ::stat(resolvePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool copyFile(std::string_view from, std::string_view to) {
    std::string src = resolvePath(from);
    std::string dst = resolvePath(to);
    return copyResolved(
        src, dst,
        "Die Datei " + inQuotes(src) + " konnte nicht nach " + inQuotes(dst) + " kopiert werden");
}

bool moveFile(std::string_view from, std::string_view to, bool replace) {
    std::string src = resolvePath(from);
    std::string dst = resolvePath(to);
    std::string what =
        "Die Datei " + inQuotes(src) + " konnte nicht nach " + inQuotes(dst) + " verschoben werden";
    struct stat st;
    if (::lstat(src.c_str(), &st) != 0) return fail(what, errno);
    if (sameFile(src, dst)) {
        // Only the case of the name changes ("x.dbf" to "X.DBF"): the resolution found the
        // source itself under the target's name.
        dst = nativePath(to);
        if (dst == src) {
            detail::clearError();
            return true;
        }
    }
    int rc = replace ? ::rename(src.c_str(), dst.c_str())
                     : ::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && !replace && (errno == EINVAL || errno == ENOSYS)) {
        // File systems without the no-replace rename: check, then rename.
        struct stat target;
        if (::lstat(dst.c_str(), &target) == 0) return fail(what, EEXIST);
        rc = ::rename(src.c_str(), dst.c_str());
    }
    if (rc == 0) {
        detail::clearError();
        return true;
    }
    if (errno != EXDEV) return fail(what, errno);
    struct stat target;
    if (!replace && ::lstat(dst.c_str(), &target) == 0) return fail(what, EEXIST);
    if (!copyResolved(src, dst, what)) return false;
    if (::unlink(src.c_str()) != 0) return fail(what, errno);
    detail::clearError();
    return true;
}

bool deleteFile(std::string_view path) {
    std::string target = resolvePath(path);
    std::string what = "Die Datei " + inQuotes(target) + " konnte nicht gelöscht werden";
    struct stat st;
    if (::lstat(target.c_str(), &st) != 0) return fail(what, errno);
    if (S_ISDIR(st.st_mode)) return fail(what, EISDIR);
    if (::unlink(target.c_str()) != 0) return fail(what, errno);
    detail::clearError();
    return true;
}

bool matchesMask(std::string_view name, std::string_view mask) {
    std::u32string n = foldedName(name);
    std::u32string m = foldedName(mask);
    if (globMatch(n, m)) return true;
    // "x.*" also matches "x", and "x." matches only "x": a name without a dot has an empty
    // extension.
    bool noDot = n.find(U'.') == std::u32string::npos;
    if (noDot && m.size() >= 2 && m.compare(m.size() - 2, 2, U".*") == 0) {
        return globMatch(n, m.substr(0, m.size() - 2));
    }
    if (noDot && !m.empty() && m.back() == U'.') return globMatch(n, m.substr(0, m.size() - 1));
    return false;
}

std::vector<std::string> listFiles(std::string_view folder, std::string_view mask) {
    std::string dirPath = resolvePath(folder);
    std::vector<std::string> names;
    DIR* dir = ::opendir(dirPath.empty() ? "." : dirPath.c_str());
    if (dir == nullptr) {
        fail("Der Ordner " + inQuotes(dirPath) + " konnte nicht gelesen werden", errno);
        return names;
    }
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name.empty() || name.front() == '.') continue;
        if (!matchesMask(name, mask)) continue;
        struct stat st;
        std::string full = dirPath.empty() ? name : joinPath(dirPath, name);
        if (::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    detail::clearError();
    return names;
}

std::optional<std::uint64_t> fileSize(std::string_view path) {
    std::string target = resolvePath(path);
    struct stat st;
    if (::stat(target.c_str(), &st) != 0) {
        fail("Die Größe der Datei " + inQuotes(target) + " konnte nicht ermittelt werden", errno);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        fail("Die Größe der Datei " + inQuotes(target) + " konnte nicht ermittelt werden", EISDIR);
        return std::nullopt;
    }
    detail::clearError();
    return static_cast<std::uint64_t>(st.st_size);
}

std::optional<FileTime> fileModified(std::string_view path) {
    std::string target = resolvePath(path);
    struct stat st;
    if (::stat(target.c_str(), &st) != 0) {
        fail("Das Datum der Datei " + inQuotes(target) + " konnte nicht ermittelt werden", errno);
        return std::nullopt;
    }
    detail::clearError();
    return toFileTime(st.st_mtim);
}

bool setFileModified(std::string_view path, FileTime time) {
    std::string target = resolvePath(path);
    struct timespec times[2] = {{0, UTIME_OMIT}, toTimespec(time)};
    if (::utimensat(AT_FDCWD, target.c_str(), times, 0) != 0) {
        return fail("Das Datum der Datei " + inQuotes(target) + " konnte nicht gesetzt werden",
                    errno);
    }
    detail::clearError();
    return true;
}

std::optional<DiskSpace> diskSpace(std::string_view path) {
    std::string target = resolvePath(path);
    struct statvfs vfs;
    if (::statvfs(target.empty() ? "." : target.c_str(), &vfs) != 0) {
        fail("Der Speicherplatz von " + inQuotes(target) + " konnte nicht ermittelt werden", errno);
        return std::nullopt;
    }
    detail::clearError();
    DiskSpace space;
    std::uint64_t unit = vfs.f_frsize != 0 ? vfs.f_frsize : vfs.f_bsize;
    space.free = static_cast<std::uint64_t>(vfs.f_bavail) * unit;
    space.total = static_cast<std::uint64_t>(vfs.f_blocks) * unit;
    return space;
}

bool makeFolder(std::string_view path) {
    std::string target = resolvePath(path);
    std::string what = "Der Ordner " + inQuotes(target) + " konnte nicht angelegt werden";
    if (target.empty()) return fail(what, ENOENT);
    std::error_code ec;
    std::filesystem::create_directories(target, ec);
    if (ec && ec.value() != EEXIST) return fail(what, ec.value());
    struct stat st;
    if (::stat(target.c_str(), &st) != 0) return fail(what, errno);
    if (!S_ISDIR(st.st_mode)) return fail(what, ENOTDIR);
    detail::clearError();
    return true;
}

std::optional<std::string> makeTempFile(std::string_view folder, std::string_view prefix) {
    std::string dirPath = resolvePath(folder);
    if (dirPath.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        dirPath = tmp != nullptr && isAbsolute(tmp) ? tmp : "/tmp";
    }
    std::string pattern = joinPath(dirPath, std::string(prefix) + "XXXXXX");
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        fail("Im Ordner " + inQuotes(dirPath) + " konnte keine temporäre Datei angelegt werden",
             errno);
        return std::nullopt;
    }
    ::close(fd);
    detail::clearError();
    return pattern;
}

}  // namespace os
