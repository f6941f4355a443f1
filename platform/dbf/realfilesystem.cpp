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

#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/faultyfilesystem.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/ntxfilemap.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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

    bool readsFromAnyThread() const override { return true; }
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

bool statPath(const std::string& path, struct stat& st) {
    return ::stat(path.c_str(), &st) == 0;
}

// Whether the path still names the open file: a rename over it or its removal between the open
// and the in-use lock leaves the file open under no name, or under another one.
bool stillNamedBy(int fd, const std::string& path) {
    struct stat opened {
    }, named{};
    if (::fstat(fd, &opened) != 0) return true;  // nothing to compare: the lock stands as it is
    return statPath(path, named) && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

// How often an open starts again when the file it opened was replaced before its in-use lock
// held it. Each time another rename came between; past this the file is taken as it is (a file
// system whose file numbers do not stay the same for one file must not keep the open looping).
constexpr int kOpenTriesPastRenames = 16;

// Holds the exclusive in-use lock of one file while it is removed or renamed, through a file
// description of its own. The lock is one of the file the path names while it is held: the
// removal or rename that follows acts on the name, and a file removed or renamed over between
// the probe's open and its lock (another remover took it away, a new one of the same name was
// made) would otherwise be removed or renamed over while someone has it open. Every remover and
// renamer takes this lock first, so nobody changes what the name leads to while it is held.
// A name that leads to no file is refused (ENOENT). A file that cannot be opened for writing is
// tested without holding the lock (F_OFD_GETLK needs no write access); a file that cannot be
// opened at all for another reason is left to the operation itself, which then reports why.
class InUseProbe {
public:
    InUseProbe(const std::string& path, const std::string& operation) {
        int openError = 0;
        for (int tries = 1;; ++tries) {
            fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
            if (fd_ < 0) {
                openError = errno;
                break;
            }
            int err = setLock(fd_, F_WRLCK, layout::kInUseOffset, layout::kInUseLength);
            if (err == 0 && flockIsLocal(fd_) && setWholeFileLock(fd_, LOCK_EX) != 0) err = EAGAIN;
            if (err == 0 && stillNamedBy(fd_, path)) return;
            ::close(fd_);
            fd_ = -1;
            if (isConflict(err)) throwInUse(operation, path);
            if (err != 0) throwOs(err, operation, path);
            // The name leads to another file now, or to none: that one is probed instead. A name
            // that keeps moving is taken as a file in use.
            if (tries == kOpenTriesPastRenames) throwInUse(operation, path);
        }
        // A name that leads to no file now: the operation must not act on a file made under it
        // afterwards, which nobody probed.
        if (openError == ENOENT) throwOs(ENOENT, operation, path);
        int ro = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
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
    ~InUseProbe() {
        if (fd_ >= 0) ::close(fd_);
    }
    InUseProbe(const InUseProbe&) = delete;
    InUseProbe& operator=(const InUseProbe&) = delete;

private:
    int fd_ = -1;
};

// Case folding for file names: ASCII letters and the Latin-1 letters of UTF-8 (Ä/ä, Ö/ö, Ü/ü…).
bool sameNameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto x = static_cast<unsigned char>(a[i]);
        auto y = static_cast<unsigned char>(b[i]);
        if (x == y) continue;
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (i > 0 && static_cast<unsigned char>(a[i - 1]) == 0xC3 &&
            static_cast<unsigned char>(b[i - 1]) == 0xC3) {
            if (x >= 0x80 && x <= 0x9E && x != 0x97) x = static_cast<unsigned char>(x + 0x20);
            if (y >= 0x80 && y <= 0x9E && y != 0x97) y = static_cast<unsigned char>(y + 0x20);
        }
        if (x != y) return false;
    }
    return true;
}

// Opens the file and takes its in-use lock; nullptr when `checkName` and the path no longer
// names it once the lock holds. `opened`, when given, runs between the open and the locks.
std::unique_ptr<File> openOnce(const std::string& path, OpenMode mode, bool checkName,
                               const OpenStep& opened) {
    int flags = O_CLOEXEC | O_NOCTTY;
    switch (mode) {
        case OpenMode::ReadOnly:
            flags |= O_RDONLY;
            break;
        case OpenMode::ReadWrite:
            flags |= O_RDWR;
            break;
        case OpenMode::Create:
        case OpenMode::OpenOrCreate:
            flags |= O_RDWR | O_CREAT;
            break;
    }
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) throwOs(errno, "open", path);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        throwOs(err, "open", path);
    }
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
        if (checkName && !stillNamedBy(fd, path)) return nullptr;
        file->truncate(0);
    }
    int err = setLock(fd, F_RDLCK, layout::kInUseOffset, layout::kInUseLength);
    if (isConflict(err)) throwInUse("open", path);
    if (err != 0) throwOs(err, "open", path);
    if (!file->markUse(false)) throwInUse("open", path);
    if (checkName && !stillNamedBy(fd, path)) return nullptr;
    return file;
}

class RealFileSystem final : public FileSystem {
public:
    explicit RealFileSystem(OpenStep opened = {}) : opened_(std::move(opened)) {}

    // The file opened is the one the path names while its in-use lock is held: a rename or
    // removal that comes between the open and the lock (it held the old file exclusively for
    // its moment, before this open's shared lock came) makes the open start again, so that a
    // table opened is never the old table of a replacement that finished meanwhile, beside the
    // new indexes and memo file it opens next. Once the shared lock holds, a rename over the
    // file is refused (InUseProbe).
    std::unique_ptr<File> open(const std::string& path, OpenMode mode) override {
        for (int tries = 1;; ++tries) {
            if (std::unique_ptr<File> file =
                    openOnce(path, mode, tries < kOpenTriesPastRenames, opened_))
                return file;
        }
    }

    bool exists(const std::string& path) override {
        struct stat st {};
        return statPath(path, st);
    }

    void remove(const std::string& path) override {
        InUseProbe probe(path, "remove");
        if (::unlink(path.c_str()) != 0) throwOs(errno, "remove", path);
    }

    // A file under the target name is replaced only while its in-use lock is held here, so that
    // nobody has it open; where the target name leads to no file, the rename takes it only as
    // long as it still does, and otherwise probes the file made there meanwhile.
    void rename(const std::string& from, const std::string& to) override {
        struct stat a {
        }, b{};
        if (!statPath(from, a)) throwOs(errno, "rename", from);
        InUseProbe probeFrom(from, "rename");
        for (int tries = 1;; ++tries) {
            if (statPath(to, b)) {
                std::optional<InUseProbe> probeTo;
                try {
                    if (a.st_dev != b.st_dev || a.st_ino != b.st_ino) probeTo.emplace(to, "rename");
                } catch (const IoError& e) {
                    if (e.osCode() != ENOENT || tries == kOpenTriesPastRenames) throw;
                    continue;  // removed meanwhile
                }
                if (::rename(from.c_str(), to.c_str()) != 0) throwOs(errno, "rename", from);
                return;
            }
            if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
                return;
            if (errno == EEXIST) {
                if (tries == kOpenTriesPastRenames) throwInUse("rename", to);
                continue;  // made meanwhile: probed as any target
            }
            // File systems that cannot rename without replacing (some network shares).
            if (errno != EINVAL && errno != ENOSYS) throwOs(errno, "rename", from);
            if (::rename(from.c_str(), to.c_str()) != 0) throwOs(errno, "rename", from);
            return;
        }
    }

    void syncFolder(const std::string& folder) override {
        const std::string name = folder.empty() ? "." : folder;
        int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) throwOs(errno, "sync folder", name);
        int rc;
        while ((rc = ::fsync(fd)) != 0 && errno == EINTR) {
        }
        int err = errno;
        ::close(fd);
        if (rc != 0) throwOs(err, "sync folder", name);
    }

    std::string resolve(const std::string& path) override {
        struct stat st {};
        if (statPath(path, st)) return path;
        std::size_t slash = path.rfind('/');
        std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
        std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (name.empty()) return path;
        DIR* dir = ::opendir(folder.c_str());
        if (!dir) return path;
        // Several entries may differ only in case; take the smallest so that the answer does
        // not depend on the order of the directory.
        std::string best;
        while (const dirent* entry = ::readdir(dir)) {
            std::string candidate = entry->d_name;
            if (sameNameIgnoringCase(candidate, name) && (best.empty() || candidate < best)) {
                best = candidate;
            }
        }
        ::closedir(dir);
        if (best.empty()) return path;
        return slash == std::string::npos ? best : path.substr(0, slash + 1) + best;
    }

private:
    OpenStep opened_;
};

}  // namespace

FileSystem& realFileSystem() {
    static RealFileSystem instance;
    return instance;
}

std::unique_ptr<FileSystem> realFileSystemWithOpenStep(OpenStep opened) {
    return std::make_unique<RealFileSystem>(std::move(opened));
}

}  // namespace dbf
