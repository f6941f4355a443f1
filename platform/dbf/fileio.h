#pragma once
// All file access and locking of the table engine goes through these two interfaces, so that
// tests can put a fault-injecting file system underneath (fail the n-th write, drop data that
// was not synced) and check that nothing is half-written or lost.
//
// Errors: every failing call throws dbf::IoError (errno, operation, path). Reads past the end of
// a file are not errors: readAt returns the number of bytes it could read.
//
// Files in use: every open File holds a shared lock on an in-use byte (FORMAT.md). Removing,
// renaming (from or onto) or creating anew a file that is open as a File anywhere (this
// process included) fails as a sharing violation: IoError with osCode() EBUSY.

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace os {
class Folder;
}

namespace dbf {

class IoError : public std::runtime_error {
public:
    IoError(int osCode, std::string operation, std::string path, const std::string& what)
        : std::runtime_error(what),
          osCode_(osCode),
          operation_(std::move(operation)),
          path_(std::move(path)) {}
    int osCode() const { return osCode_; }
    const std::string& operation() const { return operation_; }
    const std::string& path() const { return path_; }

private:
    int osCode_;
    std::string operation_;
    std::string path_;
};

enum class OpenMode {
    ReadOnly,      // existing file, reads only
    ReadWrite,     // existing file
    Create,        // create or truncate, read and write
    OpenOrCreate,  // read and write; created empty when missing, else kept as it is
};

// One open file. Locks are byte-range locks owned by this open file (not by the process), so
// two File objects on the same path exclude each other even inside one process.
class File {
public:
    virtual ~File() = default;
    virtual const std::string& path() const = 0;
    // Reads up to n bytes at offset; returns how many were read (fewer only at end of file).
    virtual std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t n) = 0;
    // Writes all n bytes at offset or throws.
    virtual void writeAt(std::uint64_t offset, const void* data, std::size_t n) = 0;
    virtual std::uint64_t size() = 0;
    virtual void truncate(std::uint64_t newSize) = 0;
    virtual void sync() = 0;
    // Tries to lock [offset, offset+length). Returns false when another open file holds a
    // conflicting lock (never waits). Throws only on real I/O errors.
    virtual bool tryLock(std::uint64_t offset, std::uint64_t length, bool exclusive) = 0;
    virtual void unlock(std::uint64_t offset, std::uint64_t length) = 0;
    // Whether another open file holds a lock in [offset, offset+length) that a lock of this kind
    // would conflict with (shared: an exclusive lock; exclusive: any lock), without taking one:
    // one call, where taking and giving back a lock are two. This file's own locks do not count.
    virtual bool lockedElsewhere(std::uint64_t offset, std::uint64_t length, bool exclusive) = 0;
    // Whether readAt may run on another thread while this one goes on using the file (plain
    // positioned reads); a file that keeps state of its own while reading says no.
    virtual bool readsFromAnyThread() const { return false; }
    // Whether writeAt may run on another thread while this one waits for it or works on other
    // things than this file (plain positioned writes, no state of the file's own).
    virtual bool writesFromAnyThread() const { return false; }
    // How many names the file has in its folders (a second one is a hard link).
    virtual std::uint64_t nameCount() { return 1; }
};

// The folder-level operations. Paths are full paths; resolving a name case-insensitively
// inside its folder is done by resolve(), which the table engine calls before every open.
//
// The real file system reaches each file through its folder held open and never follows a link
// at the file's own name: an open of a link, a FIFO, a device or a folder fails (IoError ELOOP,
// EBADFD, EISDIR), and a file made (Create, OpenOrCreate) is made fresh after whatever else
// stood at its name, or a second name of another file there (EMLINK), was set aside.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual std::unique_ptr<File> open(const std::string& path, OpenMode mode) = 0;
    virtual bool exists(const std::string& path) = 0;
    virtual void remove(const std::string& path) = 0;
    virtual void rename(const std::string& from, const std::string& to) = 0;
    // Renames `from` over `to`, a file the caller itself holds open exclusively through `held`,
    // opened under that name: the hold stays through the rename, so that nobody opens the old
    // file under that name between the caller's last use of it and the new file's arrival; the
    // caller lets the old file go afterwards. `from` is probed as rename() probes it. Throws
    // IoError EBUSY when `to` no longer names the held file or another open file holds it too,
    // ENOSYS where the file system offers no such rename.
    virtual void renameOverHeld(const std::string& from, const std::string& to, File& held);
    // Makes the folder's entries durable: files created, renamed or removed in it survive a
    // power loss once this returns (a file's own bytes need File::sync()).
    virtual void syncFolder(const std::string& folder) = 0;
    // Returns the existing entry whose name equals the last component of path ignoring case
    // (the exact name wins when there are several), or path unchanged when none exists.
    virtual std::string resolve(const std::string& path) = 0;
    // Moves the entry at path out of the way, as itself (a link is never followed), into its
    // folder's set-aside folder (os::Folder::setAside); returns where it went, "" when it could
    // not be moved. The default acts on the real folders.
    virtual std::string setAside(const std::string& path);
    // Keeps a copy of the regular file at path in its folder's set-aside folder, under a free
    // name; returns where, "" when it could not. The default acts on the real folders.
    virtual std::string keepCopyAside(const std::string& path);

    // The same as open, rename and syncFolder, for entries of folders held open: the real file
    // system acts through the held folders' descriptors, whatever their paths lead to now. The
    // defaults call the calls by path (folder.pathOf(name)), so that a test's file system sees
    // and may fail them as the others.
    virtual std::unique_ptr<File> openIn(const os::Folder& folder, std::string_view name,
                                         OpenMode mode);
    virtual void renameIn(const os::Folder& fromFolder, std::string_view from,
                          const os::Folder& toFolder, std::string_view to);
    virtual void syncFolderIn(const os::Folder& folder);

    // Makes the file at path with bytes only while nothing stands at its name, in one act (made
    // whole beside it and given the name without replacing anything): true when made, false when
    // something stood there, IoError when it could not be made. The default looks first, then
    // makes the file: for the file systems of tests, never for two workstations at once.
    virtual bool createWhole(const std::string& path, std::string_view bytes);
};

inline void FileSystem::renameOverHeld(const std::string& from, const std::string& to, File&) {
    throw IoError(ENOSYS, "rename", from,
                  "rename " + from + " over " + to + ": not offered by this file system");
}

// The real file system: POSIX files with open-file-description locks (F_OFD_SETLK).
FileSystem& realFileSystem();

}  // namespace dbf
