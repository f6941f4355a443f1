// Record, file and append locks of one open table as byte-range locks, tried without waiting.
#include "platform/dbf/locks.h"

#include "platform/dbf/dberror.h"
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
    if (!fileLocked_) file_.unlock(offset, 1);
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

void Locks::unlockAll() {
    // Unlocking bytes this file does not hold is harmless, so one call releases everything.
    if (fileLocked_ || appendLocked_ || !records_.empty()) {
        file_.unlock(layout::kLockBase, layout::kFileLockLength);
    }
    records_.clear();
    fileLocked_ = false;
    appendLocked_ = false;
}

bool Locks::takeExclusiveUse(File& file) {
    return file.tryLock(layout::kInUseOffset, layout::kInUseLength, true);
}

void IndexLock::attach(File* file) {
    file_ = file;
    state_ = State::None;
    kept_ = false;
}

bool IndexLock::lockBriefly(bool exclusive) {
    return detail::waitBriefly([&] { return lock(exclusive); });
}

bool IndexLock::lock(bool exclusive) {
    if (state_ == State::Exclusive) return true;
    if (state_ == State::Shared && !exclusive) return true;
    if (!file_->tryLock(layout::kNtxLockOffset, layout::kNtxLockLength, exclusive)) {
        // A shared lock that failed to turn exclusive is still held.
        return false;
    }
    state_ = exclusive ? State::Exclusive : State::Shared;
    return true;
}

void IndexLock::unlock() {
    if (state_ == State::None || kept_) return;
    state_ = State::None;
    file_->unlock(layout::kNtxLockOffset, layout::kNtxLockLength);
}

bool IndexLock::writerElsewhere() {
    if (state_ == State::Exclusive) return false;
    return file_->lockedElsewhere(layout::kNtxLockOffset, layout::kNtxLockLength, false);
}

bool IndexLock::keepForRun() {
    if (!lock(true)) return false;
    kept_ = true;
    return true;
}

void IndexLock::releaseForRun() {
    if (!kept_) return;
    kept_ = false;
    unlock();
}

IndexLockRelease::~IndexLockRelease() {
    if (lock_ == nullptr) return;
    try {
        lock_->unlock();
    } catch (...) {
        // Closing the file releases it at the latest.
    }
}

AppendLockGuard::~AppendLockGuard() {
    if (!locks_) return;
    try {
        locks_->unlockAppend();
    } catch (...) {
    }
}

}  // namespace dbf
