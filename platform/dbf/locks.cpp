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
    if (!covered(recno) && !file_.tryLock(offset, 1, true)) return false;
    records_.insert(it, recno);
    return true;
}

void Locks::unlockRecord(std::uint32_t recno) {
    std::uint64_t offset = recordLockOffset(recno);
    auto it = std::lower_bound(records_.begin(), records_.end(), recno);
    if (it == records_.end() || *it != recno) return;
    records_.erase(it);
    if (!covered(recno)) file_.unlock(offset, 1);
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
    std::vector<std::uint64_t> held;
    if (appendLocked_) held.push_back(layout::kAppendLockOffset);
    std::vector<std::uint32_t> records = records_;
    records.insert(records.end(), kept_.begin(), kept_.end());
    std::sort(records.begin(), records.end());
    records.erase(std::unique(records.begin(), records.end()), records.end());
    for (std::uint32_t recno : records) held.push_back(layout::kLockBase + recno);
    unlockAround(layout::kLockBase, layout::kLockBase + layout::kFileLockLength, held);
}

void Locks::unlockAround(std::uint64_t from, std::uint64_t end,
                         const std::vector<std::uint64_t>& held) {
    for (std::uint64_t offset : held) {
        if (offset > from) file_.unlock(from, offset - from);
        from = std::max(from, offset + 1);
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
    if (!kept_.empty() || others_ != nullptr) {
        unlockAllButKept();
        return;
    }
    // Unlocking bytes this file does not hold is harmless, so one call releases everything.
    if (fileLocked_ || appendLocked_ || !records_.empty()) {
        file_.unlock(layout::kLockBase, layout::kFileLockLength);
    }
    records_.clear();
    fileLocked_ = false;
    appendLocked_ = false;
}

// unlockAll beside a change's kept records: only what this table holds for itself goes.
void Locks::unlockAllButKept() {
    if (fileLocked_) {
        std::vector<std::uint64_t> held;
        for (std::uint32_t recno : kept_) held.push_back(layout::kLockBase + recno);
        std::sort(held.begin(), held.end());
        unlockAround(layout::kLockBase, layout::kLockBase + layout::kFileLockLength, held);
    } else {
        for (std::uint32_t recno : records_)
            if (!covered(recno)) file_.unlock(layout::kLockBase + recno, 1);
        if (appendLocked_) file_.unlock(layout::kAppendLockOffset, 1);
    }
    records_.clear();
    fileLocked_ = false;
    appendLocked_ = false;
}

void Locks::keep(std::uint32_t recno) {
    // Another server of the change that keeps it keeps it for this one too.
    if (others_ != nullptr && others_->keeps(recno) && !keeps(recno)) return;
    kept_.insert(recno);
}

bool Locks::keeps(std::uint32_t recno) const {
    return kept_.count(recno) > 0;
}

void Locks::releaseKept() {
    std::vector<std::uint32_t> kept(kept_.begin(), kept_.end());
    kept_.clear();
    // Under the file lock every byte stays held as the file lock's own.
    if (fileLocked_) return;
    std::sort(kept.begin(), kept.end());
    // Runs of neighbouring records go back in one call each; a record held for itself stays.
    for (std::size_t i = 0; i < kept.size();) {
        if (holdsRecord(kept[i])) {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < kept.size() && kept[j] == kept[j - 1] + 1 && !holdsRecord(kept[j])) ++j;
        file_.unlock(layout::kLockBase + kept[i], kept[j - 1] - kept[i] + 1);
        i = j;
    }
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
