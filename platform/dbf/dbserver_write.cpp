// DbServer: the record buffer, writes, appends, deletion marks, pack and zap, locks.
//
// The record buffer
// -----------------
// The server holds the current record twice: buffer_, which fieldPut, deleteRecord and recall
// change, and original_, the record as it was read (its keys are the ones in the indexes).
// Memo texts put into memo fields wait in memos_ until the buffer is written.
//
//   1. Clean: buffer_ equals original_. Moves read the next record into both.
//   2. Dirty: a put, a deletion mark or a recall changed the buffer. Nothing is written yet; a
//      second server or program still sees the old record.
//   3. Writing, when the server moves, on commit(), unlock(), append() and close():
//      a. Lock: a shared table needs the record's lock. When this server holds neither the
//         record lock nor the file lock, it takes the record lock for the write and gives it
//         back afterwards (auto lock). A lock held elsewhere goes to the handler (41, retry);
//         Default refuses the write: the buffer is discarded, nothing is written.
//      b. The record is read again under the lock unless the lock was held since it was read,
//         so that the old keys taken out of the indexes are the ones the file has.
//      c. Memo blocks, then the record bytes, then each index whose key changed (old key
//         removed, new key inserted) under that index's write lock, then the headers (the
//         table's date with its first change, each index's counter with its pages).
//   4. Clean again; the auto lock is released.
// At end of file the buffer is blank and puts are ignored.
//
//              put / delete / recall
//     Clean ─────────────────────────▶ Dirty
//       ▲                                │ move, commit, unlock, append, close
//       │                                ▼
//       │                      lock held? ── no ──▶ take record lock ── refused ──▶ handler 41
//       │                          │ yes                 │ got it                  │ Retry: again
//       │                          ▼                     ▼                         │ Default:
//       └── release auto lock ◀── memo → record → index pages → headers        discard ──▶ Clean
//
// Locks of this server: the record locks it holds (rlock releases the others first, append locks
// the new record after releasing the others), the file lock (flock), and for the length of one
// operation the append lock of the table or memo file and the write lock of an index, for which
// it waits briefly (dbSettings().lockWaitMilliseconds) before asking the handler.

#include "platform/dbf/dbserver.h"

#include "platform/dbf/dberror.h"
#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/dbtfile.h"
#include "platform/dbf/fieldcodec.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/locks.h"
#include "platform/dbf/serverorder.h"
#include "platform/runtime/error.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace dbf {

namespace L = layout;

namespace {

// Gives back the record lock a write took for itself.
class AutoLock {
public:
    AutoLock(Locks& locks, std::uint32_t recno, bool held)
        : locks_(locks), recno_(recno), held_(held) {}
    ~AutoLock() {
        if (!held_) return;
        try {
            locks_.unlockRecord(recno_);
        } catch (...) {
            // Closing the table releases it at the latest.
        }
    }
    AutoLock(const AutoLock&) = delete;
    AutoLock& operator=(const AutoLock&) = delete;

private:
    Locks& locks_;
    std::uint32_t recno_;
    bool held_;
};

}  // namespace

bool DbServer::requireWritable(const char* operation) {
    if (!used()) return false;
    if (!isReadOnly()) return true;
    rt::ErrorObject e = detail::tableError(rt::kGenReadOnly, operation, path(),
                                           "the table is open read-only", rt::kOsAccessDenied);
    detail::raiseTableError(e);
    return false;
}

bool DbServer::flush() {
    if (!used() || !dirty_) return true;
    if (eof_) {
        discardBuffer();
        return true;
    }
    return writeBuffer();
}

void DbServer::discardBuffer() {
    std::memcpy(buffer_.data(), original_.data(), buffer_.size());
    for (auto& m : memos_) m.reset();
    dirty_ = false;
}

bool DbServer::lockForWrite(bool& autoLocked) {
    autoLocked = false;
    if (!isShared()) return true;
    Locks& locks = dbf_->locks();
    if (locks.holdsFile() || locks.holdsRecord(recno_)) return true;
    int tries = 0;
    for (;;) {
        bool got = false;
        if (!detail::guarded(rt::kGenLock, "write", path(),
                             [&] { got = locks.lockRecord(recno_); })) {
            return false;
        }
        if (got) {
            autoLocked = true;
            originalFresh_ = false;
            return true;
        }
        rt::ErrorObject e =
            detail::tableError(rt::kGenLock, "write", path(),
                               "record " + std::to_string(recno_) + " is locked by another user",
                               rt::kOsLockViolation, true, true);
        e.tries = tries;
        if (!detail::raiseTableError(e)) return false;
        tries = e.tries;
    }
}

bool DbServer::writeMemos() {
    const auto& fields = dbf_->fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!memos_[i]) continue;
        const Field& f = fields[i];
        const std::uint32_t old = detail::memoBlock(original_.data() + f.offset, f.length);
        std::optional<std::uint32_t> block;
        bool ok = detail::guardedWait(
            rt::kGenWrite, rt::kGenAppendLock, "memo write", dbt_ ? dbt_->path() : path(),
            "the memo file is being extended by another user", [&] {
                if (!dbt_) throw std::invalid_argument("the table has no memo file");
                block = dbt_->write(*memos_[i], old);
                return block.has_value();
            });
        if (!ok) return false;
        detail::putMemoBlock(*block, buffer_.data() + f.offset, f.length);
        memos_[i].reset();
    }
    return true;
}

bool DbServer::writeBuffer() {
    if (!requireWritable("write")) {
        discardBuffer();
        return false;
    }
    bool autoLocked = false;
    if (!lockForWrite(autoLocked)) {
        discardBuffer();
        return false;
    }
    AutoLock release(dbf_->locks(), recno_, autoLocked);
    if (!originalFresh_) {
        if (!detail::guarded(rt::kGenRead, "write", path(),
                             [&] { dbf_->readRecord(recno_, original_.data()); })) {
            discardBuffer();
            return false;
        }
        originalFresh_ = true;
    }
    if (!writeMemos() || !detail::guarded(rt::kGenWrite, "write", path(),
                                          [&] { dbf_->writeRecord(recno_, buffer_.data()); })) {
        discardBuffer();
        if (autoLocked) originalFresh_ = false;
        return false;
    }
    updateIndexes(original_.data(), buffer_.data(), recno_);
    std::memcpy(original_.data(), buffer_.data(), buffer_.size());
    dirty_ = false;
    if (autoLocked) originalFresh_ = false;
    ++serial_;
    return true;
}

void DbServer::updateIndexes(const std::uint8_t* oldRecord, const std::uint8_t* newRecord,
                             std::uint32_t recno) {
    std::string oldKey, newKey;
    for (std::size_t i = 0; i < orders_.size(); ++i) {
        detail::ServerOrder& o = *orders_[i];
        orderKey(o, oldRecord, oldKey);
        orderKey(o, newRecord, newKey);
        if (oldKey == newKey) continue;
        detail::underIndexLock(o, [&] { o.index->replace(oldKey, newKey, recno); });
        if (static_cast<int>(i) + 1 == order_) cursorSynced_ = false;
    }
}

bool DbServer::commit() {
    if (!flush()) return false;
    return detail::guarded(rt::kGenWrite, "commit", path(), [&] { dbf_->flushAppends(); });
}

// --- append -------------------------------------------------------------------------------------

bool DbServer::append() {
    if (!requireWritable("append")) return false;
    if (!beginMove() || !appendRaw(true)) return false;
    ++serial_;
    refreshChildren();
    notify(Notification::Append);
    return true;
}

bool DbServer::appendRaw(bool releaseLocks) {
    std::vector<std::uint8_t> blank(buffer_.size(), ' ');
    std::uint32_t recno = 0;
    Locks& locks = dbf_->locks();
    if (isShared()) {
        // The append lock is held across the append, so that the new record's number is known
        // (and locked) before the record exists.
        if (!detail::guardedWait(rt::kGenWrite, rt::kGenAppendLock, "append", path(),
                                 "the table is being extended by another user",
                                 [&] { return locks.lockAppend(); })) {
            return false;
        }
        AppendLockGuard appendLock(&locks);
        bool ok = detail::guarded(rt::kGenWrite, "append", path(), [&] {
            const std::uint32_t next = dbf_->refreshCount() + 1;
            if (releaseLocks) {
                std::vector<std::uint32_t> held = locks.records();
                for (std::uint32_t r : held) locks.unlockRecord(r);
            }
            if (!locks.holdsFile() && !locks.lockRecord(next)) {
                throw IoError(EAGAIN, "append", path(),
                              "append " + path() + ": the new record is locked elsewhere");
            }
            recno = dbf_->append(blank.data()).value_or(0);
            if (recno == 0) {
                throw IoError(EAGAIN, "append", path(),
                              "append " + path() + ": the table is being extended elsewhere");
            }
        });
        if (!ok) return false;
    } else {
        if (!detail::guarded(rt::kGenWrite, "append", path(),
                             [&] { recno = dbf_->append(blank.data()).value_or(0); })) {
            return false;
        }
    }
    std::memcpy(buffer_.data(), blank.data(), blank.size());
    std::memcpy(original_.data(), blank.data(), blank.size());
    for (auto& m : memos_) m.reset();
    recno_ = recno;
    eof_ = bof_ = found_ = false;
    dirty_ = false;
    originalFresh_ = true;
    cursorSynced_ = false;
    std::string key;
    for (auto& o : orders_) {
        orderKey(*o, blank.data(), key);
        detail::underIndexLock(*o, [&] { o->index->insert(key, recno); });
    }
    return true;
}

// --- deletion marks, pack, zap -------------------------------------------------------------------

bool DbServer::deleteRecord() {
    if (!used() || eof_ || !requireWritable("delete")) return false;
    buffer_[0] = L::kFlagDeleted;
    dirty_ = true;
    ++serial_;
    notify(Notification::Delete);
    return true;
}

bool DbServer::recall() {
    if (!used() || eof_ || !requireWritable("recall")) return false;
    buffer_[0] = L::kFlagLive;
    dirty_ = true;
    ++serial_;
    return true;
}

bool DbServer::exclusiveUse(const char* operation, const std::function<void()>& work) {
    if (!isShared()) return detail::guarded(rt::kGenWrite, operation, path(), work);
    int tries = 0;
    for (;;) {
        bool mine = false;
        if (!detail::guarded(rt::kGenWrite, operation, path(),
                             [&] { mine = dbf_->tryExclusiveUse(); })) {
            return false;
        }
        if (mine) break;
        rt::ErrorObject e = detail::tableError(
            rt::kGenShared, operation, path(),
            std::string(operation) + " needs the table to itself; it is open elsewhere",
            rt::kOsSharingViolation, true, true);
        e.tries = tries;
        if (!detail::raiseTableError(e)) return false;
        tries = e.tries;
    }
    struct BackToShared {
        DbfFile& table;
        ~BackToShared() {
            try {
                table.endExclusiveUse();
            } catch (...) {
            }
        }
    } back{*dbf_};
    return detail::guarded(rt::kGenWrite, operation, path(), work);
}

bool DbServer::pack() {
    if (!requireWritable("pack")) return false;
    flush();
    bool ok = exclusiveUse("pack", [&] {
        dbf_->pack();
        rebuildIndexes();
    });
    if (!detail::guarded(rt::kGenRead, "pack", path(), [&] { topRaw(); })) setEof();
    afterMove(Notification::RecordChange);
    return ok;
}

bool DbServer::zap() {
    if (!requireWritable("zap")) return false;
    flush();
    bool ok = exclusiveUse("zap", [&] {
        dbf_->zap();
        if (dbt_) dbt_->zap();
        rebuildIndexes();
    });
    if (!detail::guarded(rt::kGenRead, "zap", path(), [&] { topRaw(); })) setEof();
    afterMove(Notification::RecordChange);
    return ok;
}

// --- locks
// ----------------------------------------------------------------------------------------

bool DbServer::rlock(std::uint32_t recno) {
    if (!used()) return false;
    if (recno == 0) {
        if (eof_) return false;
        recno = recno_;
    }
    if (!isShared()) return true;
    if (isReadOnly()) return false;  // a file opened for reading takes no exclusive lock
    Locks& locks = dbf_->locks();
    if (locks.holdsFile()) return true;
    flush();
    bool got = false;
    bool ok = detail::guarded(rt::kGenLock, "rlock", path(), [&] {
        std::vector<std::uint32_t> held = locks.records();
        for (std::uint32_t r : held) {
            if (r != recno) locks.unlockRecord(r);
        }
        got = recno <= L::kMaxLockedRecord && locks.lockRecord(recno);
    });
    if (!ok || !got) return false;
    if (recno == recno_ && !eof_ && !dirty_) {
        // What the lock protects is the record as it is now.
        if (!detail::guarded(rt::kGenRead, "rlock", path(), [&] { loadRecord(recno); })) {
            return true;
        }
        ++serial_;
    }
    return true;
}

bool DbServer::flock() {
    if (!used() || isReadOnly()) return false;
    if (!isShared()) return true;
    flush();
    bool got = false;
    if (!detail::guarded(rt::kGenLock, "flock", path(), [&] { got = dbf_->locks().lockFile(); })) {
        return false;
    }
    if (got && !eof_ && !dirty_) {
        detail::guarded(rt::kGenRead, "flock", path(), [&] { loadRecord(recno_); });
    }
    return got;
}

bool DbServer::unlock() {
    if (!used()) return false;
    bool written = flush();
    if (isShared()) {
        detail::guarded(rt::kGenLock, "unlock", path(), [&] { dbf_->locks().unlockAll(); });
        originalFresh_ = false;
    }
    return written;
}

bool DbServer::unlock(std::uint32_t recno) {
    if (!used()) return false;
    bool written = true;
    if (recno == recno_) written = flush();
    if (isShared()) {
        detail::guarded(rt::kGenLock, "unlock", path(), [&] { dbf_->locks().unlockRecord(recno); });
        if (recno == recno_ && !dbf_->locks().holdsFile()) originalFresh_ = false;
    }
    return written;
}

bool DbServer::isLocked(std::uint32_t recno) const {
    if (!used()) return false;
    if (!isShared()) return true;
    if (recno == 0) recno = recno_;
    const Locks& locks = dbf_->locks();
    return locks.holdsFile() || locks.holdsRecord(recno);
}

std::vector<std::uint32_t> DbServer::lockList() const {
    if (!used()) return {};
    return dbf_->locks().records();
}

}  // namespace dbf
