#pragma once
// The locks one open table holds: record locks, the file lock and the append lock, all tried
// without waiting on the byte ranges of dbf_layout.h. The locks belong to the open file, so two
// tables opened on one path exclude each other also inside one process; a caller that gets
// false retries later (through the error handler), never by spinning here.
//
// States of one table's locks; R is the set of records held, F the file lock, A the append lock:
//
//     {}  ──lockRecord(n)──▶  R={n…}  ──lockFile()──▶  F, R={n…}  ──unlockFile()──▶  R={n…}
//     {}  ──lockAppend()───▶  A       ──lockFile()──▶  F, A       ──unlockFile()──▶  A
//     any ──unlockAll()────▶  {}
//
// 1. A file lock conflicts with every record lock and the append lock of other tables, and
//    theirs with it; record locks of different records never conflict.
// 2. While this table holds the file lock, taking or releasing a record or the append lock
//    costs no system call: the file lock already covers those bytes.
// 3. unlockFile() keeps the record locks and the append lock this table still holds (their
//    bytes stay locked); unlockAll() releases everything.
// 4. Closing the file releases every lock it holds.
// 5. The index lock (layout::kIndexLockOffset) is apart from the others: the file lock does not
//    cover it. A change may leave it held to the release of the record locks that follows:
//    unlockAll() and unlockRecord() give it back too, in the same system call where they can,
//    unless a run of writes keeps it (keepIndexesForRun()).
// 6. A file opened read-only can take no exclusive lock (the system refuses with EBADF, thrown
//    as IoError): a table that is to be locked is opened for writing.

#include "platform/dbf/fileio.h"

#include <cstdint>
#include <vector>

namespace dbf {

class Locks {
public:
    // The file must outlive this object.
    explicit Locks(File& file) : file_(file) {}

    // Record numbers from 1 to layout::kMaxLockedRecord; others throw std::out_of_range.
    bool lockRecord(std::uint32_t recno);
    void unlockRecord(std::uint32_t recno);
    bool holdsRecord(std::uint32_t recno) const;
    // The record locks held, in ascending order.
    const std::vector<std::uint32_t>& records() const { return records_; }

    bool lockFile();
    void unlockFile();
    bool holdsFile() const { return fileLocked_; }

    bool lockAppend();
    void unlockAppend();
    bool holdsAppend() const { return appendLocked_; }
    // How often the append lock was taken: equal between two calls while holdsAppend(), the
    // lock was held without a break in between, and nobody else appended meanwhile.
    std::uint64_t appendTakings() const { return appendTakings_; }

    // The table's index lock: exclusive while this table changes its indexes, shared while it
    // reads index pages. Taking it shared while holding it exclusively would turn it shared, so
    // a reader asks holdsIndexes() first.
    bool lockIndexes(bool exclusive);
    void unlockIndexes();
    bool holdsIndexes() const { return indexLocked_; }  // exclusively
    // A run of writes keeps the index lock (exclusively) from keepIndexesForRun() to
    // releaseIndexesForRun(): the changes in between find it held and neither take nor give it
    // back, and the releases of record locks leave it. False when another holds it.
    bool keepIndexesForRun();
    void releaseIndexesForRun();
    bool indexesKeptForRun() const { return indexKept_; }

    void unlockAll();

    // Turns the shared in-use lock that every open file holds into an exclusive one. False when
    // another open file (in any process) has the same file open.
    static bool takeExclusiveUse(File& file);

private:
    File& file_;
    std::vector<std::uint32_t> records_;
    bool fileLocked_ = false;
    bool appendLocked_ = false;
    std::uint64_t appendTakings_ = 0;
    bool indexLocked_ = false;
    bool indexKept_ = false;
};

// Releases the append lock on every way out of an append, if the append took it (a null
// pointer means it did not). An unlock error is swallowed: closing the file releases the lock
// at the latest, and it must not hide the append's own result.
class AppendLockGuard {
public:
    explicit AppendLockGuard(Locks* locks) : locks_(locks) {}
    ~AppendLockGuard();
    AppendLockGuard(const AppendLockGuard&) = delete;
    AppendLockGuard& operator=(const AppendLockGuard&) = delete;

private:
    Locks* locks_;
};

}  // namespace dbf
