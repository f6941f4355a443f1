// DbServer: the record buffer, writes, appends, deletion marks, locks.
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
//   3. Writing, when the server moves, on commit(), unlock(), append() and close() (a buffer
//      that equals the record as read holds nothing of this server's own: clean again at once,
//      nothing written and no lock taken):
//      a. Lock: a shared table needs the record's lock. When this server holds neither the
//         record lock nor the file lock, it takes the record lock for the write and gives it
//         back afterwards (auto lock). A lock held elsewhere goes to the handler (41, retry);
//         Default refuses the write: the buffer is discarded, nothing is written.
//      b. A lock just taken (here, or by rlock or flock) first has what writers that died left
//         repaired (dbserver_journal.cpp): a record cut between two pages is made whole and the
//         indexes they were changing are rebuilt, so that what is read next is whole and its keys
//         are the ones in the indexes. So does a lock held from before, when this server wrote
//         before (else claiming its slot repairs): a writer that died meanwhile may have left an
//         index half changed, which the write would otherwise change further (an append too).
//         The record is read again under the lock unless the lock was held since it was read, so
//         that the old keys taken out of the indexes are the ones the file has. When another
//         writer changed it meanwhile, the buffer keeps only this server's changes over the
//         record read again (dbserver_merge.cpp): the other writer's fields survive, and a
//         field both changed keeps the other value and is listed (takeWriteConflicts).
//      c. The change marker's slot goes dirty (dbserver_journal.cpp).
//      d. Memo blocks (always fresh ones), then (for a record across a page boundary of the file)
//         its image in the slot, then the record bytes in one write, then each index
//         whose key changed (old key removed, new key inserted) under that index file's lock,
//         then the headers (the table's date with its first change, each index's counter with
//         its pages); the slot goes clean.
//      e. A failure after the lock fails the whole write: the index changes made so far are
//         taken back in reverse order, the old record bytes are written back, and the buffer
//         keeps the edit and the memo texts (Dirty) for another try; false is returned. An old
//         key that is not in its index is damage (corruption, 32, through the handler). When
//         taking back fails too, the slot stays dirty and the next open rebuilds the indexes.
//   4. Clean again; the auto lock is released.
// A move whose write failed goes on without the edit (the handler has reported it); a window
// that must keep the edit commits first and refuses the move when that fails. At end of file the
// buffer is blank and puts are ignored.
//
//              put / delete / recall
//     Clean ─────────────────────────▶ Dirty
//       ▲                                │ move, commit, unlock, append, close
//       │                                ▼
//       │                      lock held? ── no ──▶ take record lock ── refused ──▶ handler 41
//       │                          │ yes                 │ got it                  │ Retry: again
//       │                          ▼                     ▼                         │ Default:
//       └── release auto lock ◀── memo → record → index pages → headers        discard ──▶ Clean
//                                          │ fails
//                                          ▼
//                     take back index changes and record ──▶ Dirty (false)
//
// Locks of this server: the record locks it holds (rlock releases the others first, append locks
// the new record after releasing the others), the file lock (flock), and for the length of one
// operation the append lock of the table or memo file and the lock of one index file at a time,
// for which it waits briefly (dbSettings().lockWaitMilliseconds) before asking the handler. A run
// of writes may hold the table's append lock and every index file's lock from holdWriteLocks() to
// releaseWriteLocks(); the operations in between find them held and neither take nor release
// them. A writer killed meanwhile leaves its change marker's slot dirty (the run is a bulk run)
// and its locks go with its files.

#include "platform/dbf/dbserver.h"

#include "platform/dbf/changejournal.h"
#include "platform/dbf/changeset.h"
#include "platform/dbf/dberror.h"
#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/dbtfile.h"
#include "platform/dbf/fieldcodec.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/formaterror.h"
#include "platform/dbf/hiddenrecords.h"
#include "platform/dbf/locks.h"
#include "platform/dbf/serverorder.h"
#include "platform/runtime/error.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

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
    refusedInChange(eof_ ? 0 : recno_, /*held=*/false);
    return false;
}

bool DbServer::flush() {
    if (!used()) return true;
    if (appendPending_) return appendBuffer();
    if (!dirty_) return true;
    if (eof_) {
        discardBuffer();
        return true;
    }
    return writeBuffer();
}

void DbServer::discardChanges() {
    if (!used()) return;
    if (appendPending_) {
        appendPending_ = false;
        setEof();
        return;
    }
    if (eof_ || loadPending_) return;
    discardBuffer();
}

void DbServer::discardBuffer() {
    std::memcpy(buffer_.data(), original_.data(), buffer_.size());
    dropPendingMemos();
    dirty_ = false;
}

void DbServer::dropPendingMemos() {
    for (auto& m : memos_) m.reset();
    memosPending_ = false;
}

bool DbServer::lockForWrite(bool& autoLocked) {
    autoLocked = false;
    if (!isShared()) return true;
    Locks& locks = dbf_->locks();
    if (locks.holdsFile() || locks.holdsRecord(recno_)) {
        // Held since before another writer may have died: the record is this server's, the
        // indexes need not be.
        return settleBeforeChange("write");
    }
    int tries = 0;
    for (;;) {
        bool got = false;
        if (!detail::guarded(rt::kGenLock, "write", path(),
                             [&] { got = locks.lockRecord(recno_); })) {
            return false;
        }
        std::string deadChange;
        if (got) {
            originalFresh_ = false;
            autoLocked = !repairBeforeRead("write") ||
                         settleUnderNewLock(
                             "write", [&] { locks.unlockRecord(recno_); },
                             [&] { return locks.lockRecord(recno_); }, deadChange);
            if (autoLocked) return true;
        }
        if (!deadChange.empty()) {
            if (!refuseOverDeadChange("write", deadChange, tries)) return false;
            continue;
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

// Writes the pending memo texts into fresh blocks and puts their numbers into record; the texts
// stay pending until the whole write succeeded. A text equal to the record's memo keeps its
// blocks, so that saving a form again does not make the memo file grow.
bool DbServer::writeMemos(std::vector<std::uint8_t>& record) {
    const auto& fields = dbf_->fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!memos_[i]) continue;
        const Field& f = fields[i];
        const std::uint32_t old = detail::memoBlock(original_.data() + f.offset, f.length);
        if (old != 0 && dbt_) {
            try {
                if (dbt_->read(old) == *memos_[i]) continue;
            } catch (const rt::AbortError&) {
                throw;
            } catch (const std::exception&) {
                // A memo that cannot be read is replaced.
            }
        }
        std::optional<std::uint32_t> block;
        bool ok = detail::guardedWait(
            rt::kGenWrite, rt::kGenAppendLock, "memo write", dbt_ ? dbt_->path() : path(),
            "the memo file is being extended by another user", [&] {
                if (!dbt_) throw std::invalid_argument("the table has no memo file");
                block = dbt_->write(*memos_[i]);
                return block.has_value();
            });
        if (!ok) return false;
        detail::putMemoBlock(*block, record.data() + f.offset, f.length);
    }
    return true;
}

bool DbServer::writeBuffer() {
    if (!requireWritable("write")) {
        discardBuffer();
        return false;
    }
    // A buffer that holds nothing of this server's own (a put of the value the field held) has
    // nothing to write: it needs no lock, and a record another writer holds is no refusal.
    if (!memosPending_ && std::memcmp(original_.data(), buffer_.data(), buffer_.size()) == 0) {
        dirty_ = false;
        return true;
    }
    bool autoLocked = false;
    if (!lockForWrite(autoLocked)) {
        refusedInChange(recno_, /*held=*/true);
        discardBuffer();
        return false;
    }
    AutoLock release(dbf_->locks(), recno_, autoLocked);
    if (!originalFresh_) {
        readBase_ = original_;
        if (!detail::guarded(rt::kGenRead, "write", path(),
                             [&] { dbf_->readRecord(recno_, original_.data()); })) {
            original_ = readBase_;
            refusedInChange(recno_, /*held=*/false);
            discardBuffer();
            return false;
        }
        originalFresh_ = true;
        if (readBase_ != original_) mergeOwnChanges(readBase_);
    }
    if (!memosPending_ && std::memcmp(original_.data(), buffer_.data(), buffer_.size()) == 0) {
        // The file holds the record as it would be written: a change of nothing needs neither a
        // write nor a sync, and leaves the record to whoever changes it next.
        dirty_ = false;
        return true;
    }
    const bool written = beginChange() && writeChange();
    if (autoLocked) originalFresh_ = false;
    if (!written) {
        refusedInChange(recno_, /*held=*/false);
        // A new record whose values could not be written is not left blank in the table.
        if (recno_ == freshAppend_) takeBackFreshAppend();
        return false;
    }
    if (recno_ == freshAppend_) freshAppend_ = 0;
    std::memcpy(original_.data(), buffer_.data(), buffer_.size());
    dirty_ = false;
    ++serial_;
    return true;
}

// One change, all or nothing: memos, record, index entries. On failure the files are as they
// were (or the slot stays dirty for a repair) and the buffer and memo texts are untouched.
bool DbServer::writeChange() {
    const std::uint8_t* record = buffer_.data();
    if (memosPending_) {
        written_ = buffer_;
        if (!writeMemos(written_)) {
            endChange(true);  // fresh blocks that nothing names are harmless
            return false;
        }
        record = written_.data();
    }
    // A change over several tables keeps what the record was before it first wrote it, and
    // what it writes, in its journal before the table is touched.
    if (!joinRunningChange()) {
        endChange(true);
        // Nor is it made later, when the server moves or closes outside the change.
        discardBuffer();
        return false;
    }
    if (changeSet_ != nullptr && !detail::guarded(rt::kGenWrite, "write", path(), [&] {
            changeSet_->noteWrite(*this, recno_, original_.data(), record, buffer_.size());
        })) {
        endChange(true);
        return false;
    }
    // A kill may cut the record write between two pages of the file: the image lets the repair
    // make the record whole again, old or new.
    if (!detail::guarded(rt::kGenWrite, "write", path(), [&] { keepRecordImage(record); })) {
        endChange(true);
        return false;
    }
    // A record write that broke off may have left part of it, and a record whose index change
    // failed is new: either way the old bytes go back.
    const bool written =
        detail::guarded(rt::kGenWrite, "write", path(), [&] { dbf_->writeRecord(recno_, record); });
    if (!written || !updateIndexes(original_.data(), record, recno_)) {
        bool restored = true;
        try {
            dbf_->writeRecord(recno_, original_.data());
        } catch (const std::exception&) {
            restored = false;
        }
        endChange(restored);
        return false;
    }
    if (memosPending_) {
        std::memcpy(buffer_.data(), written_.data(), buffer_.size());
        dropPendingMemos();
    }
    endChange(true);
    return true;
}

namespace {

// Changes one record's entry of an index from its old key to its new one. The old entry must be
// there: a missing one is damage, unless a unique index holds the old key under another record,
// or the index already holds the new entry (it was rebuilt after the record was written, by the
// repair that followed another writer's crash).
void changeKey(detail::ServerOrder& o, const std::string& oldKey, const std::string& newKey,
               std::uint32_t recno) {
    NtxIndex& index = *o.index;
    if (index.replace(oldKey, newKey, recno).removed) return;
    // A unique index holds the old key under another record (the first of that key); the new
    // entry went in with the replace.
    if (index.info().unique && index.seek(oldKey)) return;
    if (index.locate(newKey, recno)) return;
    throw FormatError(o.path, "record " + std::to_string(recno) +
                                  " is not in the index under its key before the change");
}

// Puts an entry back the way it was before a change that is being taken back, under the index
// file's lock, without asking the handler. False when that could not be done.
bool revertKey(detail::ServerOrder& o, const std::string& removeKey, const std::string& insertKey,
               std::uint32_t recno) {
    return detail::undoUnderIndexLock(o, [&] {
        if (!removeKey.empty()) o.index->remove(removeKey, recno);
        if (!insertKey.empty()) o.index->insert(insertKey, recno);
    });
}

}  // namespace

bool DbServer::updateIndexes(const std::uint8_t* oldRecord, const std::uint8_t* newRecord,
                             std::uint32_t recno) {
    std::string oldKey, newKey;
    for (std::size_t i = 0; i < orders_.size(); ++i) {
        detail::ServerOrder& o = *orders_[i];
        if (o.placeholder) continue;
        orderKey(o, oldRecord, oldKey);
        orderKey(o, newRecord, newKey);
        if (oldKey == newKey) continue;
        if (static_cast<int>(i) + 1 == order_) cursorSynced_ = false;
        const bool changed = detail::underIndexLock(o, [&] {
            try {
                changeKey(o, oldKey, newKey, recno);
            } catch (const IoError&) {
                // Pages may have gone out half: this index is rebuilt at the next open.
                journalBroken_ = true;
                throw;
            }
        });
        if (!changed) {
            if (!undoIndexes(i, oldRecord, newRecord, recno)) journalBroken_ = true;
            return false;
        }
    }
    return true;
}

// Takes back the key changes of the first count indexes, the last one first.
bool DbServer::undoIndexes(std::size_t count, const std::uint8_t* oldRecord,
                           const std::uint8_t* newRecord, std::uint32_t recno) {
    bool undone = true;
    std::string oldKey, newKey;
    for (std::size_t i = count; i-- > 0;) {
        detail::ServerOrder& o = *orders_[i];
        if (o.placeholder) continue;
        orderKey(o, oldRecord, oldKey);
        orderKey(o, newRecord, newKey);
        if (oldKey == newKey) continue;
        if (static_cast<int>(i) + 1 == order_) cursorSynced_ = false;
        undone = revertKey(o, newKey, oldKey, recno) && undone;
    }
    return undone;
}

bool DbServer::commit() {
    if (!flush()) return false;
    return settle(rt::kGenWrite, "commit");
}

// --- append -------------------------------------------------------------------------------------

bool DbServer::append() {
    if (!requireWritable("append")) return false;
    if (!beginMove() || !appendRaw(true)) return false;
    freshAppend_ = recno_;
    ++serial_;
    refreshChildren();
    notify(Notification::Append);
    return true;
}

bool DbServer::appendRaw(bool releaseLocks, const std::uint8_t* filled) {
    std::vector<std::uint8_t> blank(filled != nullptr ? 0 : buffer_.size(), ' ');
    const std::uint8_t* record = filled != nullptr ? filled : blank.data();
    freshAppend_ = 0;
    if (!settleBeforeChange("append")) {
        refusedInChange(0, /*held=*/true);
        return false;
    }
    if (!joinRunningChange() || !beginChange({}, true)) {
        refusedInChange(0, /*held=*/false);
        return false;
    }
    std::uint32_t recno = 0;
    Locks& locks = dbf_->locks();
    const bool shared = isShared();
    // The append lock is held until the new record's keys are in every index, so that the new
    // record's number is known (and locked) before the record exists, and so that it can be
    // taken back when an index refuses its keys. Held already: a run of writes holds it
    // (holdWriteLocks) and gives it back itself.
    const bool takeAppendLock = shared && !locks.holdsAppend();
    if (takeAppendLock && !detail::guardedWait(rt::kGenWrite, rt::kGenAppendLock, "append", path(),
                                               "the table is being extended by another user",
                                               [&] { return locks.lockAppend(); })) {
        endChange(true);
        refusedInChange(0, /*held=*/true);
        return false;
    }
    AppendLockGuard appendLock(takeAppendLock ? &locks : nullptr);
    std::uint32_t lockedNew = 0;  // the record lock taken for the new record
    std::uint32_t hidden = 0;     // whole records beyond the count that the append refused
    bool heldElsewhere = false;   // the new record's number locked, or taken, by another writer
    bool appended = detail::guarded(rt::kGenWrite, "append", path(), [&] {
        if (!shared) {
            try {
                recno = dbf_->append(record).value_or(0);
            } catch (const HiddenRecordsError& refused) {
                hidden = refused.count();
            }
            return;
        }

        const std::uint32_t next = dbf_->refreshCount() + 1;
        if (releaseLocks) {
            std::vector<std::uint32_t> held = locks.records();
            for (std::uint32_t r : held) locks.unlockRecord(r);
            originalFresh_ = false;
        }
        if (!locks.holdsFile() && !locks.holdsRecord(next)) {
            if (!locks.lockRecord(next)) {
                heldElsewhere = true;
                throw IoError(EAGAIN, "append", path(),
                              "append " + path() + ": the new record is locked elsewhere");
            }
            lockedNew = next;
        }
        // Under the append lock the new record's number is known, and nobody else appends
        // before it: a change over several tables notes it before the record is written.
        if (changeSet_ != nullptr) changeSet_->noteAppend(*this, next, record, buffer_.size());
        try {
            recno = dbf_->append(record).value_or(0);
        } catch (const HiddenRecordsError& refused) {
            hidden = refused.count();
            return;
        }
        if (recno == 0) {
            heldElsewhere = true;
            throw IoError(EAGAIN, "append", path(),
                          "append " + path() + ": the table is being extended elsewhere");
        }
    });
    if (hidden > 0) {
        refuseAppendOverHidden(hidden);
        appended = false;
    }
    if (!appended) {
        if (lockedNew != 0) {
            detail::guarded(rt::kGenLock, "append", path(), [&] { locks.unlockRecord(lockedNew); });
        }
        endChange(true);
        refusedInChange(0, heldElsewhere);
        return false;
    }
    std::string key;
    for (std::size_t i = 0; i < orders_.size(); ++i) {
        detail::ServerOrder& o = *orders_[i];
        if (o.placeholder) continue;
        orderKey(o, record, key);
        const bool inserted = detail::underIndexLock(o, [&] {
            try {
                o.index->insert(key, recno);
            } catch (const IoError&) {
                journalBroken_ = true;  // pages may have gone out half
                throw;
            }
        });
        if (!inserted) {
            endChange(takeBackAppend(i, record, recno));
            refusedInChange(0, /*held=*/false);
            if (lockedNew != 0) {
                detail::guarded(rt::kGenLock, "append", path(),
                                [&] { locks.unlockRecord(lockedNew); });
            }
            return false;
        }
    }
    std::memmove(buffer_.data(), record, buffer_.size());
    std::memcpy(original_.data(), buffer_.data(), buffer_.size());
    dropPendingMemos();
    recno_ = recno;
    eof_ = bof_ = found_ = false;
    dirty_ = false;
    originalFresh_ = true;
    cursorSynced_ = false;
    endChange(true);
    // A block of buffered appends just went out: a flush point of an exclusive table.
    if (!shared && journalHold_ == 0 && dbf_->pendingAppends() == 0)
        settle(rt::kGenWrite, "append");
    return true;
}

void DbServer::refuseAppendOverHidden(std::uint32_t hidden) {
    rt::ErrorObject e =
        detail::tableError(rt::kGenWrite, "append", path(), hiddenRecordsText(path(), hidden));
    e.subCode = kSubCodeHiddenRecords;
    e.subCodeText = std::to_string(hidden) + " whole records beyond the count in the header";
    detail::raiseTableError(e);
}

// The record append() put in blank, whose first write failed (the handler has told why): its
// keys come out of every index and the record goes, while it is still the table's last record
// (under the append lock); else it stays, marked as deleted. The server stands at end of file.
void DbServer::takeBackFreshAppend() {
    const std::uint32_t recno = std::exchange(freshAppend_, 0);
    dropPendingMemos();
    std::memcpy(buffer_.data(), original_.data(), buffer_.size());
    dirty_ = false;
    Locks& locks = dbf_->locks();
    const bool shared = isShared();
    bool done = beginChange();
    const bool lockAppend = done && shared && !locks.holdsAppend();
    if (lockAppend && !detail::guardedWait(rt::kGenWrite, rt::kGenAppendLock, "append", path(),
                                           "the table is being extended by another user",
                                           [&] { return locks.lockAppend(); })) {
        done = false;
    }
    {
        AppendLockGuard appendLock(lockAppend && done ? &locks : nullptr);
        bool last = false;
        done = done && detail::guarded(rt::kGenWrite, "append", path(), [&] {
                   last = (shared ? dbf_->refreshCount() : dbf_->recordCount()) == recno;
               });
        if (done && last) {
            std::string key;
            for (const auto& o : orders_) {
                if (o->placeholder) continue;
                orderKey(*o, original_.data(), key);
                done = detail::underIndexLock(*o, [&] { o->index->remove(key, recno); }) && done;
            }
            done = done && detail::guarded(rt::kGenWrite, "append", path(),
                                           [&] { dbf_->takeBackAppend(recno); });
        } else if (done) {
            buffer_[0] = L::kFlagDeleted;
            done = writeChange();
        }
    }
    endChange(done);
    if (shared && !locks.holdsFile() && locks.holdsRecord(recno)) {
        detail::guarded(rt::kGenLock, "append", path(), [&] { locks.unlockRecord(recno); });
    }
    setEof();
}

std::uint32_t DbServer::takeInHiddenRecords() {
    if (!requireWritable("takeIn")) return 0;
    if (isShared() || !beginChange()) return 0;
    const std::uint32_t first = dbf_->recordCount() + 1;
    std::uint32_t taken = 0;
    bool done = detail::guarded(rt::kGenWrite, "takeIn", path(),
                                [&] { taken = dbf_->takeInHiddenRecords(); });
    // Their keys go into every open index; one that fails is rebuilt at the next open.
    std::vector<std::uint8_t> record(dbf_->recordLength());
    std::string key;
    for (std::uint32_t r = first; done && r < first + taken; ++r) {
        done = detail::guarded(rt::kGenRead, "takeIn", path(),
                               [&] { dbf_->readRecord(r, record.data()); });
        for (const auto& o : orders_) {
            if (!done || o->placeholder) continue;
            orderKey(*o, record.data(), key);
            done = detail::underIndexLock(*o, [&] { o->index->insert(key, r); });
        }
    }
    endChange(done);
    settle(rt::kGenWrite, "takeIn");
    setEof();
    return taken;
}

// An append whose keys did not go into every index: the entries of the first indexed indexes
// come out again, and the record goes. False when that could not be done.
bool DbServer::takeBackAppend(std::size_t indexed, const std::uint8_t* record,
                              std::uint32_t recno) {
    bool undone = true;
    std::string key;
    for (std::size_t i = indexed; i-- > 0;) {
        detail::ServerOrder& o = *orders_[i];
        if (o.placeholder) continue;
        orderKey(o, record, key);
        undone = revertKey(o, key, std::string(), recno) && undone;
    }
    try {
        dbf_->takeBackAppend(recno);
    } catch (const std::exception&) {
        undone = false;
    }
    return undone;
}

// --- deletion marks ------------------------------------------------------------------------------

bool DbServer::deleteRecord() {
    if (!used() || eof_ || !requireWritable("delete")) return false;
    ensureLoaded();
    if (eof_) return false;
    buffer_[0] = L::kFlagDeleted;
    dirty_ = true;
    ++serial_;
    notify(Notification::Delete);
    return true;
}

bool DbServer::recall() {
    if (!used() || eof_ || !requireWritable("recall")) return false;
    ensureLoaded();
    if (eof_) return false;
    buffer_[0] = L::kFlagLive;
    dirty_ = true;
    ++serial_;
    return true;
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
    const bool lockedBefore = locks.holdsRecord(recno);
    bool got = false;
    bool ok = detail::guarded(rt::kGenLock, "rlock", path(), [&] {
        std::vector<std::uint32_t> held = locks.records();
        for (std::uint32_t r : held) {
            if (r != recno) locks.unlockRecord(r);
        }
        got = recno <= L::kMaxLockedRecord && locks.lockRecord(recno);
    });
    if (!ok || !got) return false;
    std::string deadChange;
    if (!lockedBefore && repairBeforeRead("rlock") &&
        !settleUnderNewLock(
            "rlock", [&] { locks.unlockRecord(recno); }, [&] { return locks.lockRecord(recno); },
            deadChange))
        return false;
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
    std::string deadChange;
    Locks& locks = dbf_->locks();
    if (got && repairBeforeRead("flock") &&
        !settleUnderNewLock(
            "flock", [&] { locks.unlockFile(); }, [&] { return locks.lockFile(); }, deadChange))
        return false;
    if (got && !eof_ && !dirty_) {
        detail::guarded(rt::kGenRead, "flock", path(), [&] { loadRecord(recno_); });
    }
    return got;
}

bool DbServer::holdWriteLocks() {
    if (!used() || isReadOnly()) return false;
    if (!isShared()) return true;
    Locks& locks = dbf_->locks();
    bool held = true;
    try {
        held = locks.holdsAppend() || detail::waitBriefly([&] { return locks.lockAppend(); });
        held = held && detail::keepIndexLocksForRun(orders_);
    } catch (const std::exception&) {
        held = false;
    }
    if (!held) {
        releaseWriteLocks();
        return false;
    }
    // What a writer that died before the run left is repaired before the run goes on from it,
    // and a change over several tables it left is taken back.
    std::string deadChange;
    if (repairBeforeRead("write") &&
        !settleUnderNewLock(
            "write", [&] { releaseWriteLocks(); },
            [&] {
                return (locks.holdsAppend() ||
                        detail::waitBriefly([&] { return locks.lockAppend(); })) &&
                       detail::keepIndexLocksForRun(orders_);
            },
            deadChange)) {
        releaseWriteLocks();
        return false;
    }
    return true;
}

void DbServer::releaseWriteLocks() {
    if (!used() || !isShared()) return;
    detail::releaseIndexLocksForRun(orders_);
    try {
        dbf_->locks().unlockAppend();
    } catch (const std::exception&) {
        // Closing the table releases it at the latest.
    }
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
