// The POSIX file system under the table engine.
//
// Every file opened here holds a shared open-file-description lock on the in-use byte
// (layout::kInUseOffset) for as long as it is open. Removing, renaming or truncating a file
// first takes an exclusive lock on that byte through a file description of its own; when that
// fails, someone has the file open and the call throws IoError with EBUSY, as the sharing
// violation of a file server would refuse it. A table opened for exclusive use turns its shared
// in-use lock into an exclusive one, so that every further open fails with EBUSY as well. Before
// the in-use byte, every file takes the mark of the lock protocol it speaks (lockprotocol.h).
//
// Other xBase programs on Linux mark an open table with a whole-file flock instead, shared or
// exclusive as they opened it. On local file systems every file here takes that lock as well,
// in the same mode as its in-use byte, so that either side's exclusive use refuses the other's
// open and either side's open refuses the other's exclusive use, pack, zap and index build.
// Network file systems are left out: there flock is turned into a lock over all the file's
// bytes, which would collide with the record locks of the other workstations.
//
// Every file is reached through its folder held open (os::Folder): the folder a path names is
// opened once for each call, and the file's own name is looked up in it without following a
// link and without waiting. A table, memo file, index or marker that is a symbolic link, has a
// second name (a hard link to a file elsewhere) or is no regular file (a FIFO, a device) is
// never opened, read or written: the open fails naming it. A file made anew (OpenMode::Create)
// over a name where such an entry stands first moves that entry into the folder's set-aside
// folder (kSetAsideFolder), tells the set-aside listener (os::tellSetAside), and makes the file
// fresh, so that nothing planted at a work name leads a table out of its folder. Removals and
// renames act on the entries themselves (a link is removed or replaced as itself, never what it
// leads to).

#include "platform/dbf/changeset.h"
#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/faultyfilesystem.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/ntxfilemap.h"
#include "platform/folder/diskpath.h"
#include "platform/folder/folder.h"
#include "platform/folder/heldfolders.h"
#include "platform/folder/setaside.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace dbf {
namespace {

// Large writes go out in pieces ending on multiples of this size. The system keeps a file's
// pages in memory in pieces as large as the writes that made them, and every later small write
// into a piece walks the bookkeeping of all its blocks. Tables and indexes live on small writes
// of a record or a page: in the pieces of a 256 KB write these cost a sixth more at 2,000,000
// records, for a few thousand more calls in a bulk write of that size.
constexpr std::uint64_t kWritePiece = 16 * 1024;

// The most one read moves on Linux (INT_MAX rounded down to a page); a longer read is cut there.
constexpr std::size_t kMostOneRead = 0x7ffff000;

[[noreturn]] void throwOs(int code, const std::string& operation, const std::string& path) {
    throw IoError(code, operation, path, operation + " " + path + ": " + std::strerror(code));
}

[[noreturn]] void throwInUse(const std::string& operation, const std::string& path) {
    throw IoError(EBUSY, operation, path,
                  operation + " " + path + ": the file is in use by another program or window");
}

// Sets, converts or clears an open-file-description lock without waiting. Returns 0 or the
// errno of the failure (EAGAIN/EACCES: another file description holds a conflicting lock).
int setLock(int fd, short type, std::uint64_t offset, std::uint64_t length) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(offset);
    fl.l_len = static_cast<off_t>(length);
    fl.l_pid = 0;
    while (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

bool isConflict(int err) {
    return err == EAGAIN || err == EACCES;
}

// The local file systems a view is offered on, as statfs names them.
constexpr unsigned long kExt = 0xEF53UL;  // ext2, ext3, ext4
constexpr unsigned long kXfs = 0x58465342UL;
constexpr unsigned long kBtrfs = 0x9123683EUL;
constexpr unsigned long kTmpfs = 0x01021994UL;
constexpr unsigned long kOverlay = 0x794C7630UL;

unsigned long fileSystemOf(int fd) {
    struct statfs fs {};
    return ::fstatfs(fd, &fs) == 0 ? static_cast<unsigned long>(fs.f_type) : 0;
}

// File systems where flock is a lock of its own, seen by every program on this machine.
bool flockIsLocal(int fd) {
    const unsigned long type = fileSystemOf(fd);
    return type == kExt || type == kXfs || type == kBtrfs || type == kTmpfs || type == kOverlay;
}

// Sets the whole-file lock without waiting: 0, or the errno of the failure (EWOULDBLOCK:
// another program holds a conflicting one).
int setWholeFileLock(int fd, int operation) {
    while (::flock(fd, operation | LOCK_NB) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

// File systems whose shared mappings show every writer's change at once: the local ones. On a
// network share (NFS, SMB) a mapping may show stale bytes, so no view is offered there.
bool mappingIsCoherent(int fd) {
    const unsigned long type = fileSystemOf(fd);
    return type == kExt || type == kXfs || type == kBtrfs || type == kTmpfs;
}

// Of those, the ones that overwrite a file's bytes in place, so that a write through a shared
// mapping needs no new block and cannot fail for want of space: not those that copy blocks on
// write (Btrfs, and XFS for blocks a copy shares with another file).
bool overwritesInPlace(int fd) {
    const unsigned long type = fileSystemOf(fd);
    return type == kExt || type == kTmpfs;
}

class RealFile final : public File, public MappableFile {
public:
    RealFile(int fd, std::string path, bool writable)
        : fd_(fd), path_(std::move(path)), writable_(writable) {}
    ~RealFile() override {
        for (const auto& [address, length] : views_) ::munmap(address, length);
        ::close(fd_);
    }

    // A read-only shared mapping of the range, offered only on local file systems and only for
    // bytes the file holds now. Reading the view faults (SIGBUS) if the file is later cut below
    // the mapped system page; the engine never does that to a file that is open elsewhere
    // (create, pack and zap need it to themselves, and an index is rebuilt only then).
    const unsigned char* mapReadOnly(std::uint64_t offset, std::size_t length) override {
        if (length == 0 || !mappingIsCoherent(fd_) || offset + length > size()) return nullptr;
        return static_cast<const unsigned char*>(map(offset, length, PROT_READ));
    }

    // A read-only shared mapping that follows the file as it grows, on local file systems.
    const unsigned char* mapGrowing(std::uint64_t offset, std::size_t length) override {
        if (length == 0 || !mappingIsCoherent(fd_)) return nullptr;
        return static_cast<const unsigned char*>(map(offset, length, PROT_READ));
    }

    // A shared mapping to read and write, on local file systems that overwrite in place.
    unsigned char* mapReadWrite(std::uint64_t offset, std::size_t length) override {
        if (!writable_ || length == 0 || !overwritesInPlace(fd_)) return nullptr;
        return static_cast<unsigned char*>(map(offset, length, PROT_READ | PROT_WRITE));
    }

    // On a RAM disk no page of the file is ever written back to a disk.
    bool viewStaysWritable() override { return writable_ && fileSystemOf(fd_) == kTmpfs; }

    RealFile(const RealFile&) = delete;
    RealFile& operator=(const RealFile&) = delete;

    const std::string& path() const override { return path_; }
    int descriptor() const { return fd_; }

    bool readsFromAnyThread() const override { return true; }

    std::uint64_t nameCount() override {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) throwOs(errno, "size", path_);
        return static_cast<std::uint64_t>(st.st_nlink);
    }
    bool writesFromAnyThread() const override { return true; }

    std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t n) override {
        auto* out = static_cast<char*>(buffer);
        std::size_t done = 0;
        while (done < n) {
            const std::size_t want = n - done;
            ssize_t r = ::pread(fd_, out + done, want, static_cast<off_t>(offset + done));
            if (r < 0) {
                if (errno == EINTR) continue;
                throwOs(errno, "read", path_);
            }
            done += static_cast<std::size_t>(r);
            // A plain file gives less than asked for only at its end (or above the most one call
            // moves): no second call to learn that nothing follows.
            if (r == 0 || (static_cast<std::size_t>(r) < want && want <= kMostOneRead)) break;
        }
        return done;
    }

    void writeAt(std::uint64_t offset, const void* data, std::size_t n) override {
        const auto* in = static_cast<const char*>(data);
        std::size_t done = 0;
        while (done < n) {
            const std::uint64_t at = offset + done;
            const std::size_t piece =
                std::min<std::uint64_t>(n - done, kWritePiece - at % kWritePiece);
            ssize_t w = ::pwrite(fd_, in + done, piece, static_cast<off_t>(at));
            if (w < 0) {
                if (errno == EINTR) continue;
                throwOs(errno, "write", path_);
            }
            if (w == 0) throwOs(ENOSPC, "write", path_);
            done += static_cast<std::size_t>(w);
        }
    }

    std::uint64_t size() override {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) throwOs(errno, "size", path_);
        return static_cast<std::uint64_t>(st.st_size);
    }

    void truncate(std::uint64_t newSize) override {
        while (::ftruncate(fd_, static_cast<off_t>(newSize)) != 0) {
            if (errno != EINTR) throwOs(errno, "truncate", path_);
        }
    }

    void sync() override {
        while (::fdatasync(fd_) != 0) {
            if (errno != EINTR) throwOs(errno, "sync", path_);
        }
    }

    bool tryLock(std::uint64_t offset, std::uint64_t length, bool exclusive) override {
        // A length of 0 would mean "to the end of all offsets" to fcntl: never what we want.
        if (length == 0) throw std::invalid_argument("tryLock: empty byte range");
        int err = setLock(fd_, exclusive ? F_WRLCK : F_RDLCK, offset, length);
        if (err == 0 && offset == layout::kInUseOffset && !markUse(exclusive)) {
            // Another program holds the table: the in-use byte goes back to shared use.
            setLock(fd_, F_RDLCK, offset, length);
            return false;
        }
        if (err == 0) return true;
        if (isConflict(err)) return false;
        throwOs(err, "lock", path_);
    }

    bool lockedElsewhere(std::uint64_t offset, std::uint64_t length, bool exclusive) override {
        if (length == 0) throw std::invalid_argument("lockedElsewhere: empty byte range");
        struct flock fl {};
        fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = static_cast<off_t>(offset);
        fl.l_len = static_cast<off_t>(length);
        fl.l_pid = 0;
        while (::fcntl(fd_, F_OFD_GETLK, &fl) != 0) {
            if (errno != EINTR) throwOs(errno, "lock", path_);
        }
        return fl.l_type != F_UNLCK;
    }

    // The whole-file lock in the mode of the in-use byte; false when another program's lock
    // refuses it. Going from exclusive to shared never fails. A failed change from shared to
    // exclusive has lost the shared lock in the kernel: it is taken again.
    bool markUse(bool exclusive) {
        if (!flockIsLocal(fd_)) return true;
        if (setWholeFileLock(fd_, exclusive ? LOCK_EX : LOCK_SH) == 0) return true;
        if (exclusive) setWholeFileLock(fd_, LOCK_SH);
        return false;
    }

    void unlock(std::uint64_t offset, std::uint64_t length) override {
        if (length == 0) throw std::invalid_argument("unlock: empty byte range");
        int err = setLock(fd_, F_UNLCK, offset, length);
        if (err != 0) throwOs(err, "unlock", path_);
    }

private:
    void* map(std::uint64_t offset, std::size_t length, int protection) {
        const std::uint64_t page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
        const std::uint64_t start = offset / page * page;
        const std::size_t span = static_cast<std::size_t>(offset + length - start);
        void* address =
            ::mmap(nullptr, span, protection, MAP_SHARED, fd_, static_cast<off_t>(start));
        if (address == MAP_FAILED) return nullptr;
        views_.emplace_back(address, span);
        return static_cast<unsigned char*>(address) + (offset - start);
    }

    int fd_;
    std::string path_;
    bool writable_;
    std::vector<std::pair<void*, std::size_t>> views_;
};

// One file's place: its folder held open and its own name there. Every call below acts through
// the folder's descriptor on that one entry, so that what it checks is what it acts on. The
// folder is found as every file act finds it (platform/folder/heldfolders.h): one of the
// office's folders held for the program's run, one reached below them without a link, or one
// outside the office opened for this call.
struct Place {
    std::shared_ptr<const os::Folder> folder;
    std::string name;
    std::string path;  // as the caller named it, for the messages
};

Place placeOf(const std::string& path, const std::string& operation) {
    os::FileInFolder at = os::fileAt(path);
    if (!at.folder) throwOs(errno, operation, path);
    return {std::move(at.folder), std::move(at.name), path};
}

// The entry `name` of a folder the caller holds open for the length of the call.
Place heldPlace(const os::Folder& folder, std::string_view name, const std::string& operation) {
    std::string path = folder.pathOf(name);
    if (!os::isPlainName(name)) throwOs(EINVAL, operation, path);
    // Borrowed, not owned: the caller's folder outlives the call.
    return {std::shared_ptr<const os::Folder>(std::shared_ptr<const os::Folder>(), &folder),
            std::string(name), std::move(path)};
}

// The entry as it stands (a link not followed); false when there is none.
bool statEntry(const Place& place, struct stat& st) {
    return ::fstatat(place.folder->fd(), place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// The entries the engine never opens, reads or writes: what they are, as an error number (a
// link ELOOP, a file of several names EMLINK, anything but a regular file EBADFD, a folder
// EISDIR), 0 for a regular file.
int refusalOf(const struct stat& st, bool oneNameOnly) {
    if (S_ISLNK(st.st_mode)) return ELOOP;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode)) return EBADFD;
    if (oneNameOnly && st.st_nlink > 1) return EMLINK;  // 0: removed this moment
    return 0;
}

// Whether every other name of the regular file lies in one of the program's own folders beside
// it (".tarvik-…": a restore keeps a table's old file there under a second name, and a killed
// restore's start leaves that name where it was). Such a file is the office's own: writing it
// reaches nothing outside. A second name anywhere else (a hard link to an outside file) is not.
bool otherNamesAreOwn(const Place& place, const struct stat& st) {
    std::uint64_t own = 0;
    for (const std::string& name : place.folder->list()) {
        if (name.rfind(".tarvik-", 0) != 0) continue;
        const std::optional<os::Folder> kept = place.folder->child(name);
        if (!kept) continue;
        for (const std::string& entry : kept->list()) {
            const std::optional<struct stat> there = kept->entry(entry);
            if (there && there->st_dev == st.st_dev && there->st_ino == st.st_ino) ++own;
        }
    }
    return own + 1 >= static_cast<std::uint64_t>(st.st_nlink);
}

[[noreturn]] void throwRefused(int code, const std::string& operation, const std::string& path) {
    const char* what = code == ELOOP    ? "is a symbolic link, which is not followed"
                       : code == EMLINK ? "has another name as well, which is not written through"
                       : code == EISDIR ? "is a folder"
                                        : "is no regular file";
    throw IoError(code, operation, path, operation + " " + path + ": " + what);
}

// Whether the place still names the open file: a rename over it or its removal between the open
// and the in-use lock leaves the file open under no name, or under another one.
bool stillNamedBy(int fd, const Place& place) {
    struct stat opened {
    }, named{};
    if (::fstat(fd, &opened) != 0) return true;  // nothing to compare: the lock stands as it is
    return statEntry(place, named) && named.st_dev == opened.st_dev &&
           named.st_ino == opened.st_ino;
}

// Opens the entry without following a link and without waiting (a FIFO at the name opens at
// once and is refused by the caller's look at what it opened).
int openEntry(const Place& place, int flags, mode_t mode = 0) {
    return ::openat(place.folder->fd(), place.name.c_str(),
                    flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode);
}

// Regular files never wait; what is read or written later behaves as usual.
void blockAgain(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK) != 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

// How often an open starts again when the file it opened was replaced before its in-use lock
// held it. Each time another rename came between; past this the file is taken as it is (a file
// system whose file numbers do not stay the same for one file must not keep the open looping).
constexpr int kOpenTriesPastRenames = 16;

// Holds the exclusive in-use lock of one file while it is removed or renamed, through a file
// description of its own. The lock is one of the file the name leads to while it is held: the
// removal or rename that follows acts on the name, and a file removed or renamed over between
// the probe's open and its lock (another remover took it away, a new one of the same name was
// made) would otherwise be removed or renamed over while someone has it open. Every remover and
// renamer takes this lock first, so nobody changes what the name leads to while it is held.
// A name that leads to no entry is refused (ENOENT). An entry that is no regular file (a link, a
// FIFO) is nobody's open table: it is removed or replaced as itself, unprobed. A file that
// cannot be opened for writing is tested without holding the lock (F_OFD_GETLK needs no write
// access); a file that cannot be opened at all for another reason is left to the operation
// itself, which then reports why.
class InUseProbe {
public:
    InUseProbe(const Place& place, const std::string& operation) {
        // The gates of this program's batch of reads lie in tables' files it would refuse.
        if (dbSettings().readsUnderGates) releaseReadGates();
        const std::string& path = place.path;
        int openError = 0;
        for (int tries = 1;; ++tries) {
            fd_ = openEntry(place, O_RDWR);
            if (fd_ < 0) {
                openError = errno;
                break;
            }
            struct stat st {};
            if (::fstat(fd_, &st) == 0 && !S_ISREG(st.st_mode)) {
                release();
                return;
            }
            int err = setLock(fd_, F_WRLCK, layout::kInUseOffset, layout::kInUseLength);
            if (err == 0 && flockIsLocal(fd_) && setWholeFileLock(fd_, LOCK_EX) != 0) err = EAGAIN;
            if (err == 0 && stillNamedBy(fd_, place)) return;
            release();
            if (isConflict(err)) throwInUse(operation, path);
            if (err != 0) throwOs(err, operation, path);
            // The name leads to another file now, or to none: that one is probed instead. A name
            // that keeps moving is taken as a file in use.
            if (tries == kOpenTriesPastRenames) throwInUse(operation, path);
        }
        // A name that leads to no file now: the operation must not act on a file made under it
        // afterwards, which nobody probed.
        struct stat st {};
        if (!statEntry(place, st)) throwOs(ENOENT, operation, path);
        if (!S_ISREG(st.st_mode)) return;  // a link or a folder: acted on as itself
        if (openError == ENOENT) throwOs(ENOENT, operation, path);
        int ro = openEntry(place, O_RDONLY);
        if (ro < 0 && errno == ENOENT) throwOs(ENOENT, operation, path);
        if (ro < 0) return;
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = static_cast<off_t>(layout::kInUseOffset);
        fl.l_len = static_cast<off_t>(layout::kInUseLength);
        int rc = ::fcntl(ro, F_OFD_GETLK, &fl);
        const bool heldWhole = flockIsLocal(ro) && setWholeFileLock(ro, LOCK_EX) != 0;
        ::close(ro);
        if ((rc == 0 && fl.l_type != F_UNLCK) || heldWhole) throwInUse(operation, path);
    }
    ~InUseProbe() { release(); }
    InUseProbe(const InUseProbe&) = delete;
    InUseProbe& operator=(const InUseProbe&) = delete;

private:
    void release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    int fd_ = -1;
};

// The German words for what stood at a name the engine makes a file under.
std::string standingEntry(int refusal) {
    switch (refusal) {
        case ELOOP:
            return "eine symbolische Verknüpfung";
        case EMLINK:
            return "ein zweiter Name einer anderen Datei";
        case EISDIR:
            return "ein Ordner";
        default:
            return "keine gewöhnliche Datei";
    }
}

// Moves what stands in the way of a file made at the place into the folder's set-aside folder
// and tells who listens; throws when it cannot be moved (the file is then not made).
void setAsideForCreate(const Place& place, int refusal, const std::string& operation) {
    const std::string movedTo = place.folder->setAside(place.name);
    if (movedTo.empty()) throwRefused(refusal, operation, place.path);
    os::tellSetAside({place.path, movedTo, standingEntry(refusal)});
}

// Opens the entry for the mode: an existing one only as a regular file, a new one fresh. For a
// file made (Create, OpenOrCreate), an entry that is no regular file of one name is set aside
// first. Returns -1 with errno EAGAIN when the place changed between the look and the open.
int openForMode(const Place& place, OpenMode mode, const std::string& operation) {
    const bool makes = mode == OpenMode::Create || mode == OpenMode::OpenOrCreate;
    struct stat st {};
    if (makes && statEntry(place, st)) {
        if (const int refusal = refusalOf(st, /*oneNameOnly=*/true); refusal != 0) {
            setAsideForCreate(place, refusal, operation);
        }
    }
    int flags = mode == OpenMode::ReadOnly ? O_RDONLY : O_RDWR;
    int fd = openEntry(place, flags);
    if (fd < 0 && errno == ENOENT && makes) {
        fd = openEntry(place, flags | O_CREAT | O_EXCL, 0666);
        if (fd < 0 && errno == EEXIST) {
            errno = EAGAIN;  // made meanwhile: looked at again
            return -1;
        }
    }
    if (fd < 0) {
        const int err = errno;
        if (err == ELOOP && makes) {
            errno = EAGAIN;  // a link came meanwhile: set aside at the next look
            return -1;
        }
        if (err == ELOOP) throwRefused(ELOOP, operation, place.path);
        // A socket opens with ENXIO: planted like a FIFO, never a drive that is not ready.
        if (statEntry(place, st)) {
            if (const int refusal = refusalOf(st, makes); refusal != 0) {
                if (makes) {
                    errno = EAGAIN;  // set aside at the next look
                    return -1;
                }
                throwRefused(refusal, operation, place.path);
            }
        }
        throwOs(err, operation, place.path);
    }
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        throwOs(err, operation, place.path);
    }
    // Several names are refused where the engine makes or writes the file: a write would reach
    // the other name's file too. A table read only may have them, and one whose other names are
    // the program's own beside it (a restore keeps a table's old file under a second name while
    // it puts the new one in place) may be written.
    int refusal = refusalOf(st, mode != OpenMode::ReadOnly);
    if (refusal == EMLINK && !makes && otherNamesAreOwn(place, st)) refusal = 0;
    if (refusal != 0) {
        ::close(fd);
        if (makes) {
            errno = EAGAIN;  // came meanwhile: set aside at the next look
            return -1;
        }
        throwRefused(refusal, operation, place.path);
    }
    blockAgain(fd);
    return fd;
}

// Opens the file and takes its in-use lock; nullptr when `checkName` and the place no longer
// names it once the lock holds, or when it changed between the look and the open. `opened`,
// when given, runs between the open and the locks.
std::unique_ptr<File> openOnce(const Place& place, OpenMode mode, bool checkName,
                               const OpenStep& opened) {
    const std::string& path = place.path;
    const int fd = openForMode(place, mode, "open");
    if (fd < 0) return nullptr;
    // closes fd on every exit below
    auto file = std::make_unique<RealFile>(fd, path, mode != OpenMode::ReadOnly);
    if (opened) opened(path);
    // The mark of our lock protocol comes before the in-use byte: an opener that finds the
    // in-use byte held without a mark takes the holder for a build of the former protocol.
    if (int err = setLock(fd, F_RDLCK, layout::kProtocolMarkOffset, 1); err != 0) {
        if (isConflict(err)) throwInUse("open", path);
        throwOs(err, "open", path);
    }
    if (mode == OpenMode::Create) {
        // Truncate only under the exclusive in-use lock, then fall back to the shared one.
        int err = setLock(fd, F_WRLCK, layout::kInUseOffset, layout::kInUseLength);
        if (isConflict(err)) throwInUse("create", path);
        if (err != 0) throwOs(err, "create", path);
        if (!file->markUse(true)) throwInUse("create", path);
        if (checkName && !stillNamedBy(fd, place)) return nullptr;
        file->truncate(0);
    }
    int err = setLock(fd, F_RDLCK, layout::kInUseOffset, layout::kInUseLength);
    if (isConflict(err)) throwInUse("open", path);
    if (err != 0) throwOs(err, "open", path);
    if (!file->markUse(false)) throwInUse("open", path);
    if (checkName && !stillNamedBy(fd, place)) return nullptr;
    return file;
}

class RealFileSystem final : public FileSystem {
public:
    explicit RealFileSystem(OpenStep opened = {}) : opened_(std::move(opened)) {}

    // The file opened is the one the name leads to while its in-use lock is held: a rename or
    // removal that comes between the open and the lock (it held the old file exclusively for
    // its moment, before this open's shared lock came) makes the open start again, so that a
    // table opened is never the old table of a replacement that finished meanwhile, beside the
    // new indexes and memo file it opens next. Once the shared lock holds, a rename over the
    // file is refused (InUseProbe).
    std::unique_ptr<File> open(const std::string& path, OpenMode mode) override {
        return openPlace(placeOf(path, "open"), mode);
    }

    std::unique_ptr<File> openIn(const os::Folder& folder, std::string_view name,
                                 OpenMode mode) override {
        return openPlace(heldPlace(folder, name, "open"), mode);
    }

    std::unique_ptr<File> openPlace(const Place& place, OpenMode mode) {
        const std::string& path = place.path;
        for (int tries = 1;; ++tries) {
            if (std::unique_ptr<File> file =
                    openOnce(place, mode, tries < kOpenTriesPastRenames, opened_))
                return file;
            if (tries >= 2 * kOpenTriesPastRenames) throwInUse("open", path);
        }
    }

    bool exists(const std::string& path) override {
        try {
            struct stat st {};
            return statEntry(placeOf(path, "exists"), st);
        } catch (const IoError&) {
            return false;
        }
    }

    void remove(const std::string& path) override {
        const Place place = placeOf(path, "remove");
        InUseProbe probe(place, "remove");
        if (!place.folder->remove(place.name)) throwOs(errno, "remove", path);
    }

    // A file under the target name is replaced only while its in-use lock is held here, so that
    // nobody has it open; where the target name leads to no file, the rename takes it only as
    // long as it still does, and otherwise probes the file made there meanwhile. Both names are
    // entries of their folders: a link at either is moved or replaced as itself.
    void rename(const std::string& from, const std::string& to) override {
        renamePlaces(placeOf(from, "rename"), placeOf(to, "rename"));
    }

    void renameIn(const os::Folder& fromFolder, std::string_view from, const os::Folder& toFolder,
                  std::string_view to) override {
        renamePlaces(heldPlace(fromFolder, from, "rename"), heldPlace(toFolder, to, "rename"));
    }

    void renamePlaces(const Place& source, const Place& target) {
        const std::string& from = source.path;
        const std::string& to = target.path;
        struct stat a {
        }, b{};
        if (!statEntry(source, a)) throwOs(errno, "rename", from);
        InUseProbe probeFrom(source, "rename");
        for (int tries = 1;; ++tries) {
            if (statEntry(target, b)) {
                std::optional<InUseProbe> probeTo;
                try {
                    if (a.st_dev != b.st_dev || a.st_ino != b.st_ino)
                        probeTo.emplace(target, "rename");
                } catch (const IoError& e) {
                    if (e.osCode() != ENOENT || tries == kOpenTriesPastRenames) throw;
                    continue;  // removed meanwhile
                }
                if (!source.folder->renameTo(source.name, *target.folder, target.name))
                    throwOs(errno, "rename", from);
                return;
            }
            if (source.folder->renameNoReplace(source.name, *target.folder, target.name)) return;
            if (errno == EEXIST) {
                if (tries == kOpenTriesPastRenames) throwInUse("rename", to);
                continue;  // made meanwhile: probed as any target
            }
            // File systems that cannot rename without replacing (some network shares).
            if (errno != EINVAL && errno != ENOSYS) throwOs(errno, "rename", from);
            if (!source.folder->renameTo(source.name, *target.folder, target.name))
                throwOs(errno, "rename", from);
            return;
        }
    }

    // The caller holds the target itself: it takes no probe, which the caller's own hold would
    // refuse. It must still be the file the name leads to, with no in-use lock of any other
    // open file on it.
    void renameOverHeld(const std::string& from, const std::string& to, File& held) override {
        auto* file = dynamic_cast<RealFile*>(&held);
        if (file == nullptr) throwOs(EINVAL, "rename", to);
        const Place source = placeOf(from, "rename");
        const Place target = placeOf(to, "rename");
        struct stat moved {
        }, kept{}, named{};
        if (!statEntry(source, moved)) throwOs(errno, "rename", from);
        if (::fstat(file->descriptor(), &kept) != 0) throwOs(errno, "rename", to);
        if (!statEntry(target, named) || named.st_dev != kept.st_dev ||
            named.st_ino != kept.st_ino ||
            held.lockedElsewhere(layout::kInUseOffset, layout::kInUseLength, true))
            throwInUse("rename", to);
        InUseProbe probeFrom(source, "rename");
        if (!source.folder->renameTo(source.name, *target.folder, target.name))
            throwOs(errno, "rename", from);
    }

    bool createWhole(const std::string& path, std::string_view bytes) override {
        const Place place = placeOf(path, "create");
        switch (place.folder->createWhole(place.name, bytes)) {
            case os::EntryProblem::None:
                return true;
            case os::EntryProblem::Exists:
                return false;
            default:
                throwOs(errno, "create", path);
        }
    }

    void syncFolderIn(const os::Folder& folder) override {
        if (!folder.sync()) throwOs(errno, "sync folder", folder.path());
    }

    void syncFolder(const std::string& folder) override {
        const std::string name = folder.empty() ? "." : folder;
        const std::shared_ptr<const os::Folder> held = os::folderAt(name);
        if (!held) throwOs(errno, "sync folder", name);
        if (!held->sync()) throwOs(errno, "sync folder", name);
    }

    std::string resolve(const std::string& path) override {
        const std::size_t slash = path.rfind('/');
        const os::FileInFolder at = os::fileAt(path);
        if (!at.folder) return path;
        // Of several entries that differ only in case the first in sorted order, so that the
        // answer does not depend on the order of the directory.
        const std::string spelled = os::spelledIn(*at.folder, at.name);
        if (spelled == at.name) return path;
        return slash == std::string::npos ? spelled : path.substr(0, slash + 1) + spelled;
    }

private:
    OpenStep opened_;
};

}  // namespace

std::string FileSystem::setAside(const std::string& path) {
    try {
        const Place place = placeOf(path, "set aside");
        return place.folder->setAside(place.name);
    } catch (const IoError&) {
        return {};
    }
}

std::string FileSystem::keepCopyAside(const std::string& path) {
    try {
        const Place place = placeOf(path, "keep aside");
        const std::optional<os::Folder> aside = place.folder->childMade(os::kSetAsideFolderName);
        if (!aside) return {};
        const std::string name = aside->freeName(place.name);
        if (name.empty() || !place.folder->copy(place.name, *aside, name)) return {};
        return aside->pathOf(name);
    } catch (const IoError&) {
        return {};
    }
}

std::unique_ptr<File> FileSystem::openIn(const os::Folder& folder, std::string_view name,
                                         OpenMode mode) {
    return open(folder.pathOf(name), mode);
}

void FileSystem::renameIn(const os::Folder& fromFolder, std::string_view from,
                          const os::Folder& toFolder, std::string_view to) {
    rename(fromFolder.pathOf(from), toFolder.pathOf(to));
}

void FileSystem::syncFolderIn(const os::Folder& folder) {
    syncFolder(folder.path());
}

bool FileSystem::createWhole(const std::string& path, std::string_view bytes) {
    if (exists(path)) return false;
    const std::unique_ptr<File> file = open(path, OpenMode::Create);
    file->writeAt(0, bytes.data(), bytes.size());
    file->sync();
    return true;
}

FileSystem& realFileSystem() {
    static RealFileSystem instance;
    return instance;
}

std::unique_ptr<FileSystem> realFileSystemWithOpenStep(OpenStep opened) {
    return std::make_unique<RealFileSystem>(std::move(opened));
}

}  // namespace dbf
