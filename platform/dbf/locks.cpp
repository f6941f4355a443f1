// Record, file and append locks of one open table as byte-range locks, tried without waiting.
#include "platform/dbf/locks.h"

#include "platform/dbf/dbf_layout.h"

#include <algorithm>
#include <stdexcept>

namespace dbf {

namespace {

std::uint64_t recordLockOffset(std::uint32_t recno) {
    if (recno == 0 || recno > layout::kMaxLockedRecord) {
        throw std::out_of_range("record number " + std::to_string(recno) + " cannot be locked");
    }
    return layout::kLockBase + recno;
}

}  // namespace

bool Locks::lockRecord(std::uint32_t recno) {
    std::uint64_t offset = recordLockOffset(recno);
    auto it = std::lower_bound(records_.begin(), records_.end(), recno);
    if (it != records_.end() && *it == recno) return true;
    if (!fileLocked_ && !file_.tryLock(offset, 1, true)) return false;
    records_.insert(it, recno);
    return true;
}

void Locks::unlockRecord(std::uint32_t recno) {
    std::uint64_t offset = recordLockOffset(recno);
    auto it = std::lower_bound(records_.begin(), records_.end(), recno);
    if (it == records_.end() || *it != recno) return;
    records_.erase(it);
    if (indexLocked_ && !indexKept_ && !fileLocked_ && !appendLocked_ && records_.empty()) {
        // A change left the index lock to this release: it lies right below the record locks,
        // so one call gives back both (and the bytes between, which this file does not hold).
        indexLocked_ = false;
        file_.unlock(layout::kIndexLockOffset, offset + 1 - layout::kIndexLockOffset);
        return;
    }
    if (!fileLocked_) file_.unlock(offset, 1);
    if (indexLocked_ && !indexKept_) unlockIndexes();
}

bool Locks::holdsRecord(std::uint32_t recno) const {
    return std::binary_search(records_.begin(), records_.end(), recno);
}

bool Locks::lockFile() {
    if (fileLocked_) return true;
    if (!file_.tryLock(layout::kLockBase, layout::kFileLockLength, true)) return false;
    fileLocked_ = true;
    return true;
}

void Locks::unlockFile() {
    if (!fileLocked_) return;
    fileLocked_ = false;
    // Release the range around the bytes still held; those stay locked as they were.
    std::vector<std::uint64_t> kept;
    if (appendLocked_) kept.push_back(layout::kAppendLockOffset);
    for (std::uint32_t recno : records_) kept.push_back(layout::kLockBase + recno);
    std::uint64_t from = layout::kLockBase;
    const std::uint64_t end = layout::kLockBase + layout::kFileLockLength;
    for (std::uint64_t offset : kept) {
        if (offset > from) file_.unlock(from, offset - from);
        from = offset + 1;
    }
    if (end > from) file_.unlock(from, end - from);
}

bool Locks::lockAppend() {
    if (appendLocked_) return true;
    if (!fileLocked_ && !file_.tryLock(layout::kAppendLockOffset, 1, true)) return false;
    appendLocked_ = true;
    ++appendTakings_;
    return true;
}

void Locks::unlockAppend() {
    if (!appendLocked_) return;
    appendLocked_ = false;
    if (!fileLocked_) file_.unlock(layout::kAppendLockOffset, 1);
}

bool Locks::lockIndexes(bool exclusive) {
    if (indexLocked_) return true;
    if (!file_.tryLock(layout::kIndexLockOffset, layout::kIndexLockLength, exclusive)) {
        return false;
    }
    indexLocked_ = exclusive;
    return true;
}

bool Locks::keepIndexesForRun() {
    if (!lockIndexes(true)) return false;
    indexKept_ = true;
    return true;
}

void Locks::releaseIndexesForRun() {
    if (!indexKept_) return;
    indexKept_ = false;
    unlockIndexes();
}

void Locks::unlockIndexes() {
    indexKept_ = false;
    indexLocked_ = false;
    file_.unlock(layout::kIndexLockOffset, layout::kIndexLockLength);
}

void Locks::unlockAll() {
    // Unlocking bytes this file does not hold is harmless, so one call releases everything; the
    // index lock lies right below the record locks.
    if (indexKept_) {
        // A run of writes keeps the index lock for its next changes.
        if (fileLocked_ || appendLocked_ || !records_.empty()) {
            file_.unlock(layout::kLockBase, layout::kFileLockLength);
        }
    } else if (indexLocked_) {
        file_.unlock(layout::kIndexLockOffset,
                     layout::kLockBase + layout::kFileLockLength - layout::kIndexLockOffset);
    } else if (fileLocked_ || appendLocked_ || !records_.empty()) {
        file_.unlock(layout::kLockBase, layout::kFileLockLength);
    }
    records_.clear();
    fileLocked_ = false;
    appendLocked_ = false;
    indexLocked_ = indexKept_;
}

bool Locks::takeExclusiveUse(File& file) {
    return file.tryLock(layout::kInUseOffset, layout::kInUseLength, true);
}

AppendLockGuard::~AppendLockGuard() {
    if (!locks_) return;
    try {
        locks_->unlockAppend();
    } catch (...) {
    }
}

}  // namespace dbf
