#pragma once
// The locks one open table holds (record locks, the file lock and the append lock) and the lock
// of one index file (IndexLock, below), all tried without waiting on the byte ranges of
// dbf_layout.h. The locks belong to the open file, so two tables opened on one path exclude each
// other also inside one process; a caller that gets false retries later (through the error
// handler), never by spinning here. Only the short-lived index lock offers a brief wait of its
// own (IndexLock::lockBriefly).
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
// 5. A file opened read-only can take no exclusive lock (the system refuses with EBADF, thrown
//    as IoError): a table that is to be locked is opened for writing.
// 6. A change over several tables (changeset.h) keeps every record it writes locked until it
//    ends (keep … releaseKept): unlockRecord, unlockAll and unlockFile leave a kept record's byte
//    locked. Records its other servers of the table keep (KeptElsewhere) are this table's too:
//    taking and giving back their locks costs no call, as under the file lock.

#include "platform/dbf/fileio.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace dbf {

// The records that other open files of this process keep locked for a change this table belongs
// to (rule 6 above).
class KeptElsewhere {
public:
    virtual bool keeps(std::uint32_t recno) const = 0;

protected:
    ~KeptElsewhere() = default;
};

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

    void unlockAll();

    // Rule 6: the record, locked now by this table (its lock or the file lock), stays locked
    // until releaseKept(), which gives back every kept byte this table does not hold otherwise.
    void keep(std::uint32_t recno);
    void releaseKept();
    bool keeps(std::uint32_t recno) const;
    bool keepsAny() const { return !kept_.empty(); }
    // The kept records of the change's other servers of this table; nullptr: none (the default).
    void shareKeptWith(const KeptElsewhere* others) { others_ = others; }

    // Turns the shared in-use lock that every open file holds into an exclusive one. False when
    // another open file (in any process) has the same file open.
    static bool takeExclusiveUse(File& file);

private:
    // Whether taking or giving back the record's lock costs no call: the file lock covers it, or
    // a change keeps it (here or through another file of this process).
    bool covered(std::uint32_t recno) const {
        return fileLocked_ || (!kept_.empty() && keeps(recno)) ||
               (others_ != nullptr && others_->keeps(recno));
    }
    void unlockAllButKept();
    // Gives back the bytes of [from, end) of the lock range but those in `held` (ascending).
    void unlockAround(std::uint64_t from, std::uint64_t end,
                      const std::vector<std::uint64_t>& held);

    File& file_;
    std::vector<std::uint32_t> records_;
    std::unordered_set<std::uint32_t> kept_;
    const KeptElsewhere* others_ = nullptr;
    bool fileLocked_ = false;
    bool appendLocked_ = false;
    std::uint64_t appendTakings_ = 0;
};

// The lock of one NTX index file at layout::kNtxLockOffset, taken as other xBase programs take
// it: exclusive while this program changes the index, shared while it reads pages from the file.
// It is the one owner of that byte in the engine: a table server's change, its readers, the
// opening of an index and a repair's rebuild take, test and give it back through it alone.
//
//     none ──lock(false)──▶ shared ──unlock()──▶ none
//     none ──lock(true)───▶ exclusive ──unlock()──▶ none
//     exclusive ──keepForRun()──▶ kept ──releaseForRun()──▶ none
//
// 1. While it is held exclusively, lock(false) and lock(true) cost no call: the change's own
//    reads need no shared lock, and taking one would turn the exclusive lock shared.
// 2. A run of writes keeps it exclusively (kept): unlock() leaves it held until releaseForRun().
// 3. The file's closing releases the lock; attach() to a newly opened file starts from none.
class IndexLock {
public:
    IndexLock() = default;
    // The index's open file, which must outlive its use here; null when there is none.
    explicit IndexLock(File* file) : file_(file) {}
    void attach(File* file);
    bool lock(bool exclusive);
    // lock(), tried again with short pauses while another writer holds the byte, for at most
    // dbSettings().lockWaitMilliseconds.
    bool lockBriefly(bool exclusive);
    void unlock();
    bool heldExclusively() const { return state_ == State::Exclusive; }
    // Whether a writer elsewhere (another program, or another open file of this one) holds the
    // lock exclusively now. One call (F_OFD_GETLK); false without a call while this file holds
    // it exclusively.
    bool writerElsewhere();
    bool keepForRun();
    void releaseForRun();
    bool keptForRun() const { return kept_; }

private:
    enum class State { None, Shared, Exclusive };
    File* file_ = nullptr;
    State state_ = State::None;
    bool kept_ = false;
};

// Gives an index lock back on every way out of a scope (a run of writes keeps it, rule 2
// above), until handedOn(): from then on the file's closing gives it back. An unlock error is
// swallowed: closing the file releases the lock at the latest.
class IndexLockRelease {
public:
    explicit IndexLockRelease(IndexLock* lock) : lock_(lock) {}
    ~IndexLockRelease();
    IndexLockRelease(const IndexLockRelease&) = delete;
    IndexLockRelease& operator=(const IndexLockRelease&) = delete;
    void handedOn() { lock_ = nullptr; }

private:
    IndexLock* lock_;  // null: nothing to give back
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
