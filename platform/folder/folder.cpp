// One folder held open: its entries reached through its descriptor alone.
#include "platform/folder/folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/folder/diskpath.h"
#include "platform/folder/writefault.h"

namespace os {

namespace {

// How much of a file is read or copied at once.
constexpr std::size_t kReadPiece = 64 * 1024;
// How many free names a move tries.
constexpr int kFreeNameTries = 10000;

// The error alone cannot tell a link from a file: Linux answers ENOTDIR for a link opened with
// O_NOFOLLOW and O_DIRECTORY, so the path is looked at first. That lstat may change errno, which
// is why the callers keep the error beforehand and set it again afterwards.
std::string openRefusal(int error, const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
        return "Der Ordner " + path + " ist eine symbolische Verknüpfung.";
    if (error == ELOOP || error == ENOTDIR) return path + " ist kein Ordner.";
    if (error == ENOENT) return "Den Ordner " + path + " gibt es nicht.";
    return "Der Ordner " + path + " kann nicht geöffnet werden.";
}

// Fails with EEXIST when the target name is taken. The kernel does check and rename in one step,
// so no other process can put a file there in between.
int renameat2NoReplace(int fromFd, const char* from, int toFd, const char* to) {
    return static_cast<int>(::syscall(SYS_renameat2, fromFd, from, toFd, to, RENAME_NOREPLACE));
}

// Fits calls that return 0 on success and set errno on failure, as fsync does. An error other than
// EINTR ends the loop and stays in errno for the caller.
int retryOnInterrupt(int (*call)(int), int fd) {
    int rc;
    while ((rc = call(fd)) != 0 && errno == EINTR) {
    }
    return rc;
}

// Opens a folder below dirFd without following a link at any step: in one call where the
// system offers it, else one plain step after the other.
int openBeneath(int dirFd, const std::string& relative) {
    struct open_how how {};
    how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    // These flags hold for every part of the path, while O_NOFOLLOW would guard the last part
    // only.
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, dirFd, relative.c_str(), &how, sizeof how);
    // ENOSYS comes from a kernel without the call, E2BIG from one that does not know the structure
    // in this size, and EPERM often from a sandbox's filter. Then the path is tried step by step;
    // another error is an answer about the path itself and is final.
    if (fd >= 0 || (errno != ENOSYS && errno != EPERM && errno != E2BIG))
        return static_cast<int>(fd);
    // For "a/b" this opens "a" below dirFd, then "b" below "a". One name at a time lets O_NOFOLLOW
    // cover each part. A ".." would climb out here, so the caller must have refused it, as child()
    // does.
    int at = dirFd;
    FileHandle step;
    std::size_t start = 0;
    while (start <= relative.size()) {
        const std::size_t slash = relative.find('/', start);
        const std::string name =
            relative.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const int next =
            ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) return -1;
        // The assignment closes the folder of the step before, which is no longer needed once the
        // next one is open. dirFd never goes into step and stays the caller's.
        step = FileHandle(next);
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return step.release();
}

}  // namespace

// The entry opened without following a link and without waiting; a regular file (with one name,
// when oneName).
OpenedEntry Folder::openRegular(std::string_view name, int access, bool oneName) const {
    const int dirFd = fd_;
    OpenedEntry out;
    if (!isPlainName(name)) {
        out.problem = EntryProblem::NotPlainName;
        out.error = EINVAL;
        return out;
    }
    const std::string entry(name);
    // O_NONBLOCK keeps the opening of a FIFO from waiting for its other end, and O_NOCTTY keeps a
    // terminal from becoming the process's controlling one.
    FileHandle file(
        ::openat(dirFd, entry.c_str(), access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) {
        out.error = errno;
        struct stat there {};
        // This look only finds the name for the failure. A folder opened for writing fails with
        // EISDIR and a socket with ENXIO; both are told as NotRegular because the entry's type is
        // known here.
        const bool exists = ::fstatat(dirFd, entry.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0;
        if (out.error == ENOENT && !exists)
            out.problem = EntryProblem::Missing;
        else if (out.error == ELOOP || (exists && S_ISLNK(there.st_mode)))
            out.problem = EntryProblem::Link;
        else if (exists && !S_ISREG(there.st_mode))
            out.problem = EntryProblem::NotRegular;
        else
            out.problem = EntryProblem::System;
        return out;
    }
    struct stat info {};
    // The type and link count are read through the descriptor, so they belong to the very file
    // that was opened, even if the name stands for another one by now.
    if (::fstat(file.get(), &info) != 0) {
        out.error = errno;
        out.problem = EntryProblem::System;
        return out;
    }
    if (!S_ISREG(info.st_mode)) {
        out.problem = EntryProblem::NotRegular;
        return out;
    }
    // Writing through one of several names would change a file that also stands elsewhere.
    if (oneName && info.st_nlink > 1) {
        out.problem = EntryProblem::SeveralNames;
        return out;
    }
    // Regular files do not wait anyway; what is read or written later blocks as usual.
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags >= 0) ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);
    // The descriptor is handed over only after all checks; on the earlier returns the local handle
    // closes it.
    out.file = std::move(file);
    return out;
}

namespace {

bool writeAll(int fd, const char* data, std::size_t n) {
    // write() may take fewer bytes than asked for: of 100 bytes with 60 taken, the next round
    // offers the 40 from offset 60 on.
    std::size_t done = 0;
    while (done < n) {
        const ssize_t w = ::write(fd, data + done, n - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // No progress and no error code: ENOSPC ends the loop and gives the callers something to
        // report.
        if (w == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(w);
    }
    return true;
}

// Keeps the scratch names of concurrent threads apart; the process number in the name does so for
// processes.
std::atomic<unsigned> scratchCounter{0};

// A fresh scratch file in the folder, for a file written whole and renamed into place.
OpenedEntry freshScratch(const Folder& folder, std::string& name, mode_t mode) {
    OpenedEntry scratch;
    for (int n = 0; n < kFreeNameTries; ++n) {
        name = ".tarvik-copy-" + std::to_string(::getpid()) + "-" +
               std::to_string(scratchCounter.fetch_add(1)) + ".tmp";
        // create() refuses a name already taken, such as the leftover of a dead process that had
        // the same number, and the next count is tried. Another problem ends the search at once;
        // after the last try the caller gets Exists.
        scratch = folder.create(name, mode);
        if (scratch.problem != EntryProblem::Exists) break;
    }
    return scratch;
}

}  // namespace

FileHandle::~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
}

// The source is left with -1, so that only one handle closes the descriptor.
FileHandle::FileHandle(FileHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    // Without this test a self-assignment would close the descriptor and go on holding its number.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

// From here on the caller has to close the descriptor.
int FileHandle::release() {
    return std::exchange(fd_, -1);
}

std::string entryRefusal(EntryProblem problem, int error, const std::string& path) {
    switch (problem) {
        case EntryProblem::None:
            return {};
        case EntryProblem::NotPlainName:
            return "„" + path + "“ ist kein einfacher Dateiname dieses Ordners.";
        case EntryProblem::Missing:
            return "Die Datei „" + path + "“ gibt es nicht.";
        case EntryProblem::Link:
            return "„" + path +
                   "“ ist eine symbolische Verknüpfung; durch sie wird nicht gelesen oder "
                   "geschrieben.";
        case EntryProblem::NotRegular:
            return "„" + path + "“ ist keine gewöhnliche Datei.";
        case EntryProblem::SeveralNames:
            return "„" + path +
                   "“ hat mehr als einen Namen (sie ist mit einer anderen Datei verknüpft); "
                   "durch sie wird nicht gelesen oder geschrieben.";
        case EntryProblem::Exists:
            return "Unter dem Namen „" + path + "“ steht schon eine Datei.";
        case EntryProblem::TooLarge:
            return "Die Datei „" + path +
                   "“ ist größer, als das Programm hier liest; sie wird nicht "
                   "gelesen.";
        // Goes on to the general message below, the only one that uses the error number.
        case EntryProblem::System:
            break;
    }
    return "Die Datei „" + path + "“ kann nicht geöffnet werden (" + std::strerror(error) + ").";
}

std::optional<Folder> Folder::open(const std::string& path, std::string* why) {
    // O_NOFOLLOW concerns the last part of the path; links among the folders above it are still
    // followed.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (why != nullptr) *why = openRefusal(error, path);
        errno = error;
        return std::nullopt;
    }
    return Folder(fd, path);
}

std::optional<Folder> Folder::openFollowing(const std::string& path, std::string* why) {
    // An empty path opens the current folder, but the stored path stays empty, so that pathOf("a")
    // gives "a" and not "./a".
    const int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (why != nullptr) *why = openRefusal(error, path);
        errno = error;
        return std::nullopt;
    }
    return Folder(fd, path);
}

std::optional<Folder> Folder::child(std::string_view relative, std::string* why) const {
    const std::string path = pathOf(relative);
    bool plain = !relative.empty();
    // Every part between slashes must be a plain name, which also keeps ".." away from
    // openBeneath. "a/b" passes; "a/" fails, because the round starting at 2 finds an empty part,
    // and so do "/a" and "a//b".
    for (std::size_t start = 0; plain && start <= relative.size();) {
        const std::size_t slash = relative.find('/', start);
        plain = isPlainName(relative.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    if (!plain) {
        if (why != nullptr) *why = "Der Name " + path + " ist kein einfacher Name.";
        return std::nullopt;
    }
    const int fd = openBeneath(fd_, std::string(relative));
    if (fd < 0) {
        const int error = errno;
        if (why != nullptr) *why = openRefusal(error, path);
        errno = error;
        return std::nullopt;
    }
    return Folder(fd, path);
}

// The result of mkdirat is not looked at, since the folder may well exist already. child()
// decides: it opens a folder, old or new, and fails on a link or a file standing there.
std::optional<Folder> Folder::childMade(std::string_view name) const {
    if (!isPlainName(name)) return std::nullopt;
    ::mkdirat(fd_, std::string(name).c_str(), 0777);
    return child(name);
}

std::optional<Folder> Folder::again() const {
    // The duplicate shares its reading position with the original, which does no harm as eachEntry
    // walks through a descriptor of its own. Each Folder closes its own number.
    const int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return std::nullopt;
    return Folder(fd, path_);
}

Folder::~Folder() {
    if (fd_ >= 0) ::close(fd_);
}

Folder::Folder(Folder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

Folder& Folder::operator=(Folder&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

std::string Folder::pathOf(std::string_view name) const {
    return joinOnDisk(path_, name);
}

// 0 stands for a folder whose data could not be read.
std::uint64_t Folder::inode() const {
    struct stat info {};
    return ::fstat(fd_, &info) == 0 ? static_cast<std::uint64_t>(info.st_ino) : 0;
}

namespace {

// Walks the folder's entries through a descriptor of its own (the folder's stays unmoved).
template <typename Visit>
bool eachEntry(int folderFd, Visit visit) {
    // Opening "." anew gives a separate reading position, so each walk starts at the first entry.
    const int fd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // On success the stream owns fd and closedir closes it; only on failure does it have to be
    // closed here.
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return false;
    }
    while (const dirent* entry = ::readdir(dir)) visit(entry->d_name);
    ::closedir(dir);
    return true;
}

}  // namespace

std::uint64_t Folder::entries() const {
    std::uint64_t count = 0;
    eachEntry(fd_, [&](const char*) { ++count; });
    return count;
}

// A folder that cannot be read gives an empty list, just like an empty one.
std::vector<std::string> Folder::list() const {
    std::vector<std::string> names;
    eachEntry(fd_, [&](const char* name) {
        const std::string_view entry(name);
        if (entry != "." && entry != "..") names.emplace_back(entry);
    });
    // readdir gives the entries in whatever order the file system keeps them; sorted, the result
    // is the same on every call.
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<struct stat> Folder::entry(std::string_view name) const {
    if (!isPlainName(name)) return std::nullopt;
    struct stat info {};
    // The entry itself is described: for a link, the link and not its target. A failure of any
    // kind gives nullopt, not only a missing entry.
    if (::fstatat(fd_, std::string(name).c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return info;
}

OpenedEntry Folder::openForReading(std::string_view name, bool severalNames) const {
    return openRegular(name, O_RDONLY, !severalNames);
}

std::optional<std::string> Folder::linkText(std::string_view name) const {
    if (!isPlainName(name)) return std::nullopt;
    const std::string entry(name);
    std::string text(256, '\0');
    for (;;) {
        const ssize_t n = ::readlinkat(fd_, entry.c_str(), text.data(), text.size());
        if (n < 0) return std::nullopt;
        // readlinkat cuts a long text without saying so, so only a text shorter than the buffer is
        // known to be whole. One of exactly 256 bytes fills the first buffer and is read again
        // with 512.
        if (static_cast<std::size_t>(n) < text.size()) {
            text.resize(static_cast<std::size_t>(n));
            return text;
        }
        // Longer than the system's longest path: none the program follows.
        if (text.size() >= 65536) return std::nullopt;
        text.resize(text.size() * 2);
    }
}

OpenedEntry Folder::openForWriting(std::string_view name) const {
    return openRegular(name, O_RDWR, true);
}

OpenedEntry Folder::create(std::string_view name, mode_t mode) const {
    OpenedEntry out;
    if (!isPlainName(name)) {
        out.problem = EntryProblem::NotPlainName;
        out.error = EINVAL;
        return out;
    }
    // With O_CREAT and O_EXCL a name already taken gives EEXIST, even when it is a link to
    // nothing, so no file is made through a link.
    FileHandle file(::openat(fd_, std::string(name).c_str(),
                             O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode));
    if (!file.valid()) {
        out.error = errno;
        out.problem = out.error == EEXIST ? EntryProblem::Exists : EntryProblem::System;
        return out;
    }
    out.file = std::move(file);
    return out;
}

bool Folder::renameTo(std::string_view from, const Folder& into, std::string_view to) const {
    if (!isPlainName(from) || !isPlainName(to)) {
        errno = EINVAL;
        return false;
    }
    // Replaces a file already standing at the target name in one step. Both folders must lie on
    // the same file system; otherwise the rename fails with EXDEV.
    return ::renameat(fd_, std::string(from).c_str(), into.fd_, std::string(to).c_str()) == 0;
}

bool Folder::renameNoReplace(std::string_view from, const Folder& into, std::string_view to) const {
    if (!isPlainName(from) || !isPlainName(to)) {
        errno = EINVAL;
        return false;
    }
    return renameat2NoReplace(fd_, std::string(from).c_str(), into.fd_, std::string(to).c_str()) ==
           0;
}

// Gives the name the entry got in the other folder, or "" when it was not moved. For "a" the tries
// are "a", "a.1", "a.2" and so on; neither call replaces an entry, so a taken name just leads to
// the next.
std::string Folder::moveInto(std::string_view name, const Folder& into, bool keepHere,
                             std::string_view as) const {
    if (!isPlainName(name) || (!as.empty() && !isPlainName(as))) return {};
    const std::string from(name);
    const std::string base(as.empty() ? name : as);
    for (int n = 0; n < kFreeNameTries; ++n) {
        std::string to = n == 0 ? base : base + "." + std::to_string(n);
        if (!isPlainName(to)) return {};
        // With keepHere the entry gets a second name and keeps its first. The flag 0 makes linkat
        // name a link itself, not what it points to.
        const int done = keepHere ? ::linkat(fd_, from.c_str(), into.fd_, to.c_str(), 0)
                                  : renameat2NoReplace(fd_, from.c_str(), into.fd_, to.c_str());
        if (done == 0) return to;
        // Only a taken name is worth another try; a missing source or a read-only folder would
        // fail the same way each time.
        if (errno != EEXIST) return {};
    }
    return {};
}

// Gives the full path of the new place, or "" when the entry could not be moved at all and still
// stands where it was.
std::string Folder::setAside(std::string_view name) const {
    if (const std::optional<Folder> aside = childMade(kSetAsideFolderName)) {
        const std::string to = moveInto(name, *aside);
        if (!to.empty()) return aside->pathOf(to);
    }
    // Without a usable set-aside folder the entry stays in this folder under its name with the
    // suffix, numbered if that is taken too.
    const std::string to =
        moveInto(name, *this, false, std::string(name) + std::string(kSetAsideSuffix));
    return to.empty() ? std::string() : pathOf(to);
}

// Tells what is free at this moment and reserves nothing. Whoever must not replace a file still
// needs create() or renameNoReplace() for the act itself.
std::string Folder::freeName(std::string_view name) const {
    for (int n = 0; n < kFreeNameTries; ++n) {
        std::string to = n == 0 ? std::string(name) : std::string(name) + "." + std::to_string(n);
        if (!entry(to)) return to;
    }
    return {};
}

bool Folder::remove(std::string_view name) const {
    if (!isPlainName(name)) {
        errno = EINVAL;
        return false;
    }
    // Takes away the name only: a link goes without its target, and a file that is open stays
    // readable through its descriptor. A folder is refused.
    return ::unlinkat(fd_, std::string(name).c_str(), 0) == 0;
}

bool Folder::removeOwn(std::string_view name, std::uint64_t inode) const {
    const std::optional<struct stat> there = entry(name);
    // The inode is compared first, so that another file put under this name meanwhile, as by a
    // rename, stays in place.
    if (!there || !S_ISREG(there->st_mode) || static_cast<std::uint64_t>(there->st_ino) != inode)
        return false;
    return ::unlinkat(fd_, std::string(name).c_str(), 0) == 0;
}

bool Folder::removeEmptyFolder(std::string_view name) const {
    if (!isPlainName(name)) {
        errno = EINVAL;
        return false;
    }
    // The system refuses a folder that still holds entries, so nothing inside is ever lost.
    return ::unlinkat(fd_, std::string(name).c_str(), AT_REMOVEDIR) == 0;
}

bool Folder::copy(std::string_view from, const Folder& into, std::string_view to,
                  std::string* why) const {
    auto fail = [&](const std::string& text) {
        if (why != nullptr) *why = text;
        return false;
    };
    if (!isPlainName(to))
        return fail(entryRefusal(EntryProblem::NotPlainName, EINVAL, into.pathOf(to)));
    OpenedEntry source = openForReading(from);
    if (!source) return fail(entryRefusal(source.problem, source.error, pathOf(from)));
    struct stat info {};
    if (::fstat(source.file.get(), &info) != 0)
        return fail(entryRefusal(EntryProblem::System, errno, pathOf(from)));
    // The copy is written under a fresh name of its own and put in place by one rename.
    if (const int fault = detail::injectedFault(WriteStep::CreateTemporary)) {
        errno = fault;
        return fail("„" + into.pathOf(to) + "“ kann nicht geschrieben werden (" +
                    std::strerror(fault) + ").");
    }
    std::string scratch;
    // The scratch file lies in the target's folder, since a rename works only within one file
    // system; the source may be on another. With 0600 nobody else can read the half-written copy,
    // whatever bits the source has.
    OpenedEntry target = freshScratch(into, scratch, 0600);
    if (!target) return fail(entryRefusal(target.problem, target.error, into.pathOf(scratch)));
    // For failures after the scratch file exists: it is removed, and errno is set afterwards
    // because the removal may change it. The file already standing at the target name is left as
    // it was.
    auto abandon = [&](int error) {
        into.remove(scratch);
        errno = error;
        return fail("„" + into.pathOf(to) + "“ kann nicht geschrieben werden (" +
                    std::strerror(error) + ").");
    };
    // A value other than 0 is taken as an error number and ends the copy just as a failure of this
    // step would.
    if (const int fault = detail::injectedFault(WriteStep::WriteData)) return abandon(fault);
    std::string piece(kReadPiece, '\0');
    for (;;) {
        const ssize_t got = ::read(source.file.get(), piece.data(), piece.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            // A failed read is told with the source's path, unlike abandon(), which blames the
            // target.
            into.remove(scratch);
            return fail(entryRefusal(EntryProblem::System, error, pathOf(from)));
        }
        if (got == 0) break;
        if (!writeAll(target.file.get(), piece.data(), static_cast<std::size_t>(got)))
            return abandon(errno);
    }
    ::fchmod(target.file.get(), info.st_mode & 07777);
    // The access time is left alone and the modification time taken from the source. This has to
    // follow the last write, which would set it to the present again.
    const struct timespec times[2] = {{0, UTIME_OMIT}, info.st_mtim};
    ::futimens(target.file.get(), times);
    if (const int fault = detail::injectedFault(WriteStep::Sync)) return abandon(fault);
    // The data must be on disk before the rename; otherwise a crash could leave the final name on
    // an empty or partial file.
    if (retryOnInterrupt(::fsync, target.file.get()) != 0) return abandon(errno);
    if (const int fault = detail::injectedFault(WriteStep::Rename)) return abandon(fault);
    if (!into.renameTo(scratch, into, to)) return abandon(errno);
    return true;
}

// Makes a file that appears under its name complete or not at all, and never replaces one. On a
// problem errno is set as well. The mode is subject to the process's umask, as no fchmod follows.
EntryProblem Folder::createWhole(std::string_view name, std::string_view bytes, mode_t mode) const {
    if (!isPlainName(name)) {
        errno = EINVAL;
        return EntryProblem::NotPlainName;
    }
    // A name taken spares the writing; whether the file is made decides the act below alone.
    if (entry(name)) {
        errno = EEXIST;
        return EntryProblem::Exists;
    }
    std::string scratch;
    OpenedEntry target = freshScratch(*this, scratch, mode);
    if (!target) {
        errno = target.error;
        return target.problem;
    }
    // EEXIST can come from the last step, when another process took the name after the look above;
    // the caller then gets the same Exists as from that look.
    auto given = [&](int error) {
        remove(scratch);
        errno = error;
        return error == EEXIST ? EntryProblem::Exists : EntryProblem::System;
    };
    if (!writeAll(target.file.get(), bytes.data(), bytes.size())) return given(errno);
    if (retryOnInterrupt(::fsync, target.file.get()) != 0) return given(errno);
    const std::string named(name);
    // Of two processes making the same file, one succeeds here and the other gets EEXIST.
    if (renameat2NoReplace(fd_, scratch.c_str(), fd_, named.c_str()) != 0) {
        // File systems that cannot rename without replacing: a second name, which never
        // replaces either, and the scratch name goes.
        if (errno != EINVAL && errno != ENOSYS) return given(errno);
        if (::linkat(fd_, scratch.c_str(), fd_, named.c_str(), 0) != 0) return given(errno);
        // Until this removal the file has two names, and openRegular with oneName refuses it as
        // SeveralNames.
        remove(scratch);
    }
    sync();  // best effort: the file is in place either way
    return EntryProblem::None;
}

// Readers see the old content or the new, never a mixture: the bytes go to a scratch file that
// takes over the name at the end. Until that rename a failure leaves the old file untouched.
bool Folder::replaceWith(std::string_view name, std::string_view bytes, std::string* why,
                         mode_t mode) const {
    auto fail = [&](const std::string& text) {
        if (why != nullptr) *why = text;
        return false;
    };
    if (!isPlainName(name))
        return fail(entryRefusal(EntryProblem::NotPlainName, EINVAL, pathOf(name)));
    auto refuse = [&](int error) {
        errno = error;
        return fail("„" + pathOf(name) + "“ kann nicht geschrieben werden (" +
                    std::strerror(error) + ").");
    };
    if (const int fault = detail::injectedFault(WriteStep::CreateTemporary)) return refuse(fault);
    std::string scratch;
    OpenedEntry target = freshScratch(*this, scratch, mode);
    // Told with the scratch name, since that is the file that could not be made.
    if (!target) {
        errno = target.error;
        return fail(entryRefusal(target.problem, target.error, pathOf(scratch)));
    }
    auto abandon = [&](int error) {
        remove(scratch);
        return refuse(error);
    };
    if (const int fault = detail::injectedFault(WriteStep::WriteData)) return abandon(fault);
    if (!writeAll(target.file.get(), bytes.data(), bytes.size())) return abandon(errno);
    // A file replaced keeps its permission bits and, where the program may (an administrator's
    // run must not take the firm's files away), its owner.
    const std::optional<struct stat> old = entry(name);
    // Only a regular file passes its bits on. A link at this name does not, and the rename then
    // replaces the link itself and leaves its target alone. With no old file, the bits from
    // create() stay.
    if (old && S_ISREG(old->st_mode)) {
        ::fchmod(target.file.get(), old->st_mode & 07777);
        if (::geteuid() == 0) ::fchown(target.file.get(), old->st_uid, old->st_gid);
    }
    if (const int fault = detail::injectedFault(WriteStep::Sync)) return abandon(fault);
    // As in copy(), the content must be on disk before the name points to it.
    if (retryOnInterrupt(::fsync, target.file.get()) != 0) return abandon(errno);
    if (const int fault = detail::injectedFault(WriteStep::Rename)) return abandon(fault);
    if (!renameTo(scratch, *this, name)) return abandon(errno);
    sync();  // best effort: the file is in place either way
    return true;
}

// Syncing the folder makes its entries last, such as a rename just done; syncing a file covers its
// content but not necessarily its name.
bool Folder::sync() const {
    return retryOnInterrupt(::fsync, fd_) == 0;
}

}  // namespace os
