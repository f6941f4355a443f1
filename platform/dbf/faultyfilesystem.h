#pragma once
// A file system for tests that puts faults under the table engine: a write that fails, a disk
// that runs full, and a crash that loses every write not yet made durable by sync(). It wraps
// another FileSystem (the real one by default), so locks and the in-use protocol stay real.
//
// Counters of the calls that reach the files let tests check how many system calls an
// operation costs (reading a record of a shared table must cost one read).
//
// Crash model: the file system keeps, per file, the writes and truncations made since that
// file's last sync(), and the renames made since their folder's last syncFolder(). A file keeps
// its identity across renames: sync() through a file opened under its old name makes its data
// durable under the new one too. crashAfterWrites(n) lets n more writes through; the next write
// and every later call on any file opened before the crash throw IoError(EIO), as if the program
// had died there. recover() then puts the files on disk into the state a power loss would leave:
// the synced content and the synced renames, plus those unsynced changes that the test's keep()
// chooses to survive (the disk may have written some of them, in any order); a rename that does
// not survive puts the file back under its old name and the file it replaced back in place, with
// the bytes that file had when it was replaced. Files opened after recover() work normally; files
// from before stay dead. Removing a file is final.

#include "platform/dbf/fileio.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dbf {

class FaultyFileSystem final : public FileSystem {
public:
    explicit FaultyFileSystem(FileSystem& inner = realFileSystem());
    ~FaultyFileSystem() override;
    FaultyFileSystem(const FaultyFileSystem&) = delete;
    FaultyFileSystem& operator=(const FaultyFileSystem&) = delete;

    // The n-th writeAt from now (1 = the next one) fails with EIO and writes nothing.
    void failWriteNumber(int n);
    // Disk full: from now on the files may grow by `bytes` in total. A write that would grow a
    // file further writes what still fits and then fails with ENOSPC. Writes inside the
    // existing size of a file always succeed, as on a real disk.
    void limitGrowth(std::uint64_t bytes);
    // After n more successful writes the next write crashes the file system (see above).
    void crashAfterWrites(int n);
    bool crashed() const;
    // Number of unsynced changes that recover() would decide about, in the order they were made.
    std::size_t unsyncedChanges() const;
    // Restores the state after a crash; keep(i) says whether unsynced change i survives (none
    // survives without keep). Also clears every armed fault.
    void recover(const std::function<bool(std::size_t)>& keep = {});
    void clearFaults();
    // Whether sync() and syncFolder() also reach the disk underneath (by default they do). The
    // crash model needs only the bookkeeping; tests that sync a lot switch the real syncs off.
    void setRealSyncs(bool on);

    struct Counters {
        std::uint64_t reads = 0;
        std::uint64_t writes = 0;
        std::uint64_t syncs = 0;
        std::uint64_t sizes = 0;
        std::uint64_t locks = 0;
        std::uint64_t folderSyncs = 0;
    };
    const Counters& counters() const;
    void resetCounters();

    std::unique_ptr<File> open(const std::string& path, OpenMode mode) override;
    bool exists(const std::string& path) override;
    void remove(const std::string& path) override;
    void rename(const std::string& from, const std::string& to) override;
    void renameOverHeld(const std::string& from, const std::string& to, File& held) override;
    void syncFolder(const std::string& folder) override;
    std::string resolve(const std::string& path) override;

    struct State;  // shared with the open files; defined in the .cpp

private:
    FileSystem& inner_;
    std::shared_ptr<State> state_;
};

// The real file system with a step of the test's inside every open: `opened` runs with the path
// once the file is open and before any of its locks is taken, the moment at which another
// program's rename or removal may still take the name away from it (realfilesystem.cpp).
using OpenStep = std::function<void(const std::string& path)>;
std::unique_ptr<FileSystem> realFileSystemWithOpenStep(OpenStep opened);

}  // namespace dbf
