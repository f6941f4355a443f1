// DbServer: crash safety. One commit point per change: the change of a record, its memos and its
// index entries is all there after a crash, or none of it, or the next open repairs the indexes
// before anyone uses them (FORMAT.md, "Crash safety").
//
// The server's slot of the change marker (ChangeJournal) runs through these states:
//
//   1. No slot: nothing written since the table was opened. The first change claims a slot
//      (after repairing what dead writers left) and writes the names of the open indexes.
//   2. Clean, between changes.
//   3. Dirty, from beginChange() until the change is complete in the files: memos (always fresh
//      blocks) → the record's image, when a kill may cut its write between two pages → record
//      (one write) → index pages → headers. endChange() cleans it at once in a
//      shared table (durable: after syncing what the change wrote). An exclusive table keeps it
//      dirty until a flush point (commit, close, a block of appends written: settle()), so that
//      bulk loads pay nothing per record; so does a bulk operation of a shared table
//      (journalHold_).
//   4. Broken: something could not be completed or taken back. The slot stays dirty until the
//      server closes; then it is an orphan, and the next open rebuilds the indexes it names.
//
// A writer that dies leaves its slot dirty and its lock free. Whoever opens the table for writing
// next (or opens an index, or claims a slot, or takes a record or file lock before it reads the
// record under it) cuts the bytes beyond the record count, makes the record whole whose write
// an image shows cut between two pages, rebuilds every index the orphan names that exists and
// whose key compiles, removes the temporary files of a pack, zap or index build the dead writer
// left, and marks the slot clean.

#include "platform/dbf/dbserver.h"

#include "platform/dbf/changejournal.h"
#include "platform/dbf/changeset.h"
#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/dberror.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/dbtfile.h"
#include "platform/dbf/formaterror.h"
#include "platform/dbf/keybuilder.h"
#include "platform/dbf/locks.h"
#include "platform/dbf/ntx_layout.h"
#include "platform/dbf/ntxsortedentries.h"
#include "platform/dbf/serverorder.h"
#include "platform/dbf/workfiles.h"
#include "platform/runtime/error.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <memory>
#include <thread>

namespace dbf {

namespace {

// Gives the change marker's repair byte back on every way out.
class RepairLockGuard {
public:
    explicit RepairLockGuard(ChangeJournal* journal) : journal_(journal) {}
    ~RepairLockGuard() {
        try {
            journal_->releaseRepairLock();
        } catch (...) {
            // Closing the marker releases it at the latest.
        }
    }
    RepairLockGuard(const RepairLockGuard&) = delete;
    RepairLockGuard& operator=(const RepairLockGuard&) = delete;

private:
    ChangeJournal* journal_;
};

}  // namespace

bool DbServer::holdsChanges() const {
    return journalHold_ > 0 || !isShared();
}

bool DbServer::beginChange(const std::string& alsoIndex, bool appending) {
    return detail::guarded(rt::kGenWrite, "write", path(),
                           [&] { markChangeBegun(alsoIndex, appending); });
}

void DbServer::markChangeBegun(const std::string& alsoIndex, bool appending) {
    if (!journal_ || !journal_->hasSlot()) {
        ChangeJournal::claimSlotOf(fs(), path(), journal_, [&] {
            recoverOrphans();
            journalListWritten_ = false;
        });
    }
    journal_->setAlone(!isShared());
    // A dead writer's whole records beyond the count are cut by the repair only when its slot
    // says it appended: the mark goes with the names when they are written now, else alone.
    bool appendMark = false;
    if (appending && !journal_->appending()) {
        journal_->setAppending();
        appendMark = true;
    }
    if (journalListStale_ || !journalListWritten_ || !alsoIndex.empty()) {
        std::vector<std::string> list;
        for (const auto& o : orders_)
            if (!o->placeholder || o->leftOut) list.push_back(o->path);
        if (!alsoIndex.empty() && std::find(list.begin(), list.end(), alsoIndex) == list.end()) {
            list.push_back(alsoIndex);
        }
        if (list != journalList_ || !journalListWritten_) {
            // The names go into a clean slot, so that a torn write of them never counts. A slot
            // that stays dirty for a repair keeps naming what it named, and names more.
            if (journal_->dirty()) settleNow();
            if (journal_->dirty()) {
                for (const std::string& name : journalList_) {
                    if (std::find(list.begin(), list.end(), name) == list.end()) {
                        list.push_back(name);
                    }
                }
            }
            journal_->writeIndexList(list);
            journalList_ = std::move(list);
            journalListWritten_ = true;
            appendMark = false;
        }
        journalListStale_ = !alsoIndex.empty();
    }
    if (appendMark) journal_->writeAppendMark();
    if (!journal_->dirty()) {
        journal_->markDirty();
        // The mark is on disk before anything it guards.
        if (dbf_->durable()) journal_->sync();
    } else if (appendMark && dbf_->durable()) {
        journal_->sync();
    }
    // An index that could not be opened misses this change: the slot stays dirty, naming it,
    // so that it is rebuilt when the table is opened next after this server closed it.
    for (const auto& o : orders_)
        if (o->leftOut) journalBroken_ = true;
}

void DbServer::endChange(bool sound) {
    if (!sound) journalBroken_ = true;
    if (journalBroken_ || holdsChanges() || !journal_ || !journal_->dirty()) return;
    detail::guarded(rt::kGenWrite, "write", path(), [&] {
        // What the change wrote is on disk before the mark says it is complete.
        if (dbf_->durable()) syncData();
        journal_->markClean();
    });
}

void DbServer::beginBulk() {
    if (!used()) return;
    if (bulk_++ > 0) return;
    bulkDurable_ = dbf_->durable();
    dbf_->setDurable(false);
    if (dbt_) dbt_->setDurable(false);
    ++journalHold_;
}

bool DbServer::endBulk() {
    if (!used() || bulk_ == 0) return true;
    if (--bulk_ > 0) return true;
    bool ok = flush();
    --journalHold_;
    dbf_->setDurable(bulkDurable_);
    if (dbt_) dbt_->setDurable(bulkDurable_);
    return settle(rt::kGenWrite, "commit") && ok;
}

void DbServer::syncData() {
    // A change over several tables has its journal on disk before any table it guards.
    if (changeSet_ != nullptr) changeSet_->syncJournal();
    dbf_->sync();
    if (dbt_) dbt_->sync();
    for (auto& o : orders_)
        if (!o->placeholder) o->index->sync();
}

void DbServer::settleNow() {
    try {
        dbf_->flushAppends();
    } catch (...) {
        // The records of the block are gone, their index entries not: repaired at the next open.
        journalBroken_ = true;
        throw;
    }
    if (journalBroken_ || !journal_ || !journal_->dirty()) return;
    // A run of writes (beginBulk, appendFrom) keeps the slot dirty until its end, which syncs
    // what the run wrote: a commit inside it, where nothing is synced, is no flush point.
    if (journalHold_ > 0) return;
    if (dbf_->durable()) syncData();
    journal_->markClean();
}

bool DbServer::settle(int genCode, const char* operation) {
    if (!used()) return true;
    return detail::guarded(genCode, operation, path(), [&] { settleNow(); });
}

void DbServer::recoverOrphans() {
    if (!journal_ && !detail::guarded(rt::kGenOpen, "open", path(), [&] {
            journal_ = ChangeJournal::open(fs(), path(), false);
        })) {
        return;
    }
    if (!journal_) return;
    // One opener at a time looks for orphans and repairs them: an opener that finds none
    // because another is repairing it waits here until the indexes are rebuilt.
    ChangeJournal* journal = journal_.get();
    if (!detail::guardedWait(rt::kGenOpen, rt::kGenLock, "open", journal->path(),
                             "the table is being repaired by another user",
                             [&] { return journal->tryRepairLock(true); })) {
        return;
    }
    RepairLockGuard repairing(journal);
    std::vector<ChangeJournal::Orphan> orphans;
    if (!detail::guarded(rt::kGenOpen, "open", journal_->path(),
                         [&] { orphans = journal_->claimOrphans(); })) {
        return;
    }
    for (const ChangeJournal::Orphan& orphan : orphans) {
        const bool repaired = repairAfter(orphan.slot, orphan.indexes, orphan.image,
                                          orphan.wholeImage, orphan.appended);
        detail::guarded(rt::kGenWrite, "open", journal_->path(),
                        [&] { journal_->releaseOrphan(orphan.slot, repaired); });
    }
    detail::guarded(rt::kGenWrite, "open", journal_->path(),
                    [&] { journal_->removeLeftSideFiles(); });
}

bool DbServer::repairBeforeRead(const char* operation) {
    if (!isShared() || isReadOnly()) return false;
    bool orphans = false;
    bool deadChange = false;
    if (!detail::guarded(rt::kGenRead, operation, path(), [&] {
            if (!journal_) journal_ = ChangeJournal::open(fs(), path(), false);
            deadChange = false;
            // The servers of a taking back are the ones that take dead writers' changes back.
            const bool settles = settleChanges_ && inChangeGroup_;
            orphans = journal_ && journal_->hasOrphans(settles ? &deadChange : nullptr);
        })) {
        return false;
    }
    if (orphans) recoverOrphans();
    return deadChange;
}

bool DbServer::repairBeforeChange(const char* operation) {
    // A run of writes looked when it took its locks, which no writer can die holding since.
    if (dbf_->locks().holdsAppend()) return false;
    return repairBeforeRead(operation);
}

bool DbServer::repairAfter(int slot, const std::vector<std::string>& indexes,
                           const std::optional<detail::RecordImage>& image,
                           const std::optional<detail::RecordImage>& wholeImage, bool appended) {
    detail::guarded(rt::kGenWrite, "open", path(), [&] { followLeftMemo(slot); });
    // The new files of a pack, zap, index build or table replacement that the dead writer did
    // not finish; one that stays is left for the next repair (nothing reads it).
    detail::removeWorkFiles(
        fs(), detail::workFilesOf(path(), dbt_ ? dbt_->path() : std::string(), indexes, slot));
    bool repaired = detail::guarded(rt::kGenWrite, "open", path(), [&] {
        Locks& locks = dbf_->locks();
        const bool lock = isShared() && !locks.holdsAppend();
        if (lock && !detail::waitBriefly([&] { return locks.lockAppend(); })) {
            throw IoError(EAGAIN, "open", path(),
                          "open " + path() + ": the table is being extended by another user");
        }
        AppendLockGuard guard(lock ? &locks : nullptr);
        // Whole records beyond the count are the dead writer's append only when it appended:
        // otherwise they are no work of ours, and stay to be named (hiddenRecords()).
        if (dbf_->cutBeyondCount(appended) && dbf_->durable()) dbf_->sync();
    });
    // Before the indexes are built from the records. Either image may be an older one than the
    // last write's: each mends only a record that its own write cut.
    for (const auto* one : {&image, &wholeImage}) {
        if (!*one) continue;
        repaired = detail::guarded(rt::kGenWrite, "open", path(), [&] { mendCutRecord(**one); }) &&
                   repaired;
    }
    for (const std::string& index : indexes) repaired = rebuildInPlace(index, slot) && repaired;
    return repaired;
}

// Keeps the image of the record write that follows in the slot, when a kill may cut that write
// between two pages. Durable: it is on disk before the write, as a power loss may keep one page
// of the record and not the other.
// A record whose part image does not fit beside the names in the slot (a long one), or that
// spans several boundaries, keeps a whole image in the slot's side file instead: one more write,
// only for such writes.
void DbServer::keepRecordImage(const std::uint8_t* record) {
    if (!journal_ || !journal_->hasSlot()) return;
    std::optional<detail::RecordImage> image =
        dbf_->imageOfWrite(recno_, original_.data(), record, false);
    if (image && journal_->writeRecordImage(*image)) {
        if (dbf_->durable()) journal_->sync();
        return;
    }
    image = dbf_->imageOfWrite(recno_, original_.data(), record, true);
    if (!image) return;
    journal_->writeWholeImage(*image);
    // The marker itself was synced when the slot went dirty.
    if (dbf_->durable()) journal_->syncSideFile();
}

// The record that the dead writer's last write may have cut between two pages is made whole,
// under its record lock: a record that another writer has written since is left alone.
void DbServer::mendCutRecord(const detail::RecordImage& image) {
    if (image.recordLength != dbf_->recordLength()) return;  // another table took its place
    const std::uint32_t count = isShared() ? dbf_->refreshCount() : dbf_->recordCount();
    if (image.recno > count) return;
    Locks& locks = dbf_->locks();
    const bool lock = isShared() && !locks.holdsFile() && !locks.holdsRecord(image.recno);
    if (lock && !detail::waitBriefly([&] { return locks.lockRecord(image.recno); })) {
        throw IoError(EAGAIN, "open", path(),
                      "open " + path() + ": record " + std::to_string(image.recno) +
                          " is locked by another user");
    }
    struct Unlock {
        Locks* locks;
        std::uint32_t recno;
        ~Unlock() {
            if (!locks) return;
            try {
                locks->unlockRecord(recno);
            } catch (...) {
                // Closing the table releases it at the latest.
            }
        }
    } unlock{lock ? &locks : nullptr, image.recno};
    std::vector<std::uint8_t> found(dbf_->recordLength());
    dbf_->readRecord(image.recno, found.data());
    const std::optional<std::vector<std::uint8_t>> whole = image.mend(found.data());
    if (!whole) return;
    dbf_->writeRecord(image.recno, whole->data());
    if (dbf_->durable()) dbf_->sync();
}

// A replacement that died between putting its new table in place and the table's memo file left
// the new memo file beside: it follows the table now, or the table would read its memos from the
// old table's memo file.
void DbServer::followLeftMemo(int slot) {
    if (!dbt_) return;
    const std::string memoWork = detail::memoLeftBehind(fs(), path(), slot);
    if (memoWork.empty()) return;
    const std::string memoPath = dbt_->path();
    TableOptions options;
    options.access = dbf_->access();
    options.durable = dbf_->durable();
    dbt_.reset();
    detail::renameBriefly(fs(), memoWork, memoPath);
    dbt_ = DbtFile::open(fs(), memoPath, options);
}

// Rebuilds an index from the table in its own file, under its file's lock, so that servers that
// have it open see the new tree at their next operation. A kill in the middle leaves the slot
// dirty and the rebuild runs again. An index that holds another key than the program declares
// for it gets the declared key, but only while nobody else has the file open (a program that
// has it open reads it by the key it found); else it keeps its key, or, with declaredKeyOnly,
// is left as it is.
bool DbServer::rebuildInPlace(const std::string& indexPath, int slot) {
    return rebuildIndexFile(indexPath, false, slot) != Rebuild::Failed;
}

DbServer::Rebuild DbServer::rebuildIndexFile(const std::string& indexPath, bool declaredKeyOnly,
                                             int slot) {
    const std::string real = fs().resolve(indexPath);
    std::string found;
    NtxKeyInfo info;
    bool rebuilt = false;
    const bool done = detail::guarded(rt::kGenWrite, "open", real, [&] {
        if (!fs().exists(real)) return;
        std::unique_ptr<File> file;
        try {
            file = fs().open(real, OpenMode::ReadWrite);
        } catch (const IoError& e) {
            // A file the user may not open is no damage a rebuild mends: opening the index
            // reports the refusal, as it did before the index was left out.
            if (e.osCode() == EACCES || e.osCode() == EPERM) return;
            throw;
        }
        File* raw = file.get();
        detail::KeyBuilder key;
        rt::CompileError error;
        bool alone = false;
        // The index file's lock goes back on every way out. An opener waiting for it holds the
        // index open meanwhile: the lock goes back between tries, so that it reads the header,
        // finds the wrong key and closes the file again.
        IndexLock lock(raw);
        std::optional<IndexLockRelease> unlock;
        constexpr int kAloneTries = 25;
        for (int attempt = 1;; ++attempt) {
            // A run of writes of this server may hold the lock already, through its own copy.
            if (isShared() && !detail::heldForRun(orders_, real)) {
                if (!lock.lockBriefly(true)) {
                    throw IoError(EAGAIN, "open", real,
                                  "open " + real + ": the index is being changed by another user");
                }
                unlock.emplace(&lock);
            }
            try {
                info = NtxIndex::readKeyInfo(*raw);
            } catch (const FormatError&) {
                return;  // not an index that can be rebuilt; opening it reports the damage
            }
            const std::string declared = detail::otherDeclaredKey(real, info.expression);
            if (declared.empty() || !key.compile(declared, dbf_->fields(), error)) break;
            alone = detail::aloneWith(*raw);
            if (alone) {
                found = info.expression;
                info = NtxKeyInfo{};
                info.expression = declared;
                info.keySize = key.size();
                info.decimals = key.decimals();
                break;
            }
            if (!declaredKeyOnly || attempt == kAloneTries) break;
            unlock.reset();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!alone) {
            if (declaredKeyOnly) return;
            // A key that only a program's function computes cannot be rebuilt here.
            if (!key.compile(info.expression, dbf_->fields(), error)) return;
            key.setGeometry(info.keySize, info.decimals);
        }
        // A table too large for the build's memory has its keys wait in runs in a work file of
        // the slot that names the index, which the repair after a crash removes.
        const std::string runsPath = detail::keyRunsPath(ChangeJournal::tempPath(real, slot));
        detail::WorkFiles runFiles(fs());
        runFiles.add(runsPath);
        std::unique_ptr<NtxSortedEntries> entries =
            sortedEntriesOf(*dbf_, key, nullptr, info.unique, runsPath);
        // Servers that have it open find the header changed and read the new tree once the
        // lock goes back, with the file's closing.
        if (unlock) unlock->handedOn();
        auto index = NtxIndex::rebuildShared(std::move(file), info, *entries, dbf_->durable());
        if (dbf_->durable()) index->sync();
        entries.reset();
        rebuilt = true;
    });
    if (!found.empty() && rebuilt && dbSettings().indexKeyNotice)
        dbSettings().indexKeyNotice({path(), real, found, info.expression, true});
    if (!done) return Rebuild::Failed;
    return rebuilt ? Rebuild::Done : Rebuild::LeftAlone;
}

// One server at a time mends a key, under the change marker's repair byte as a repair after a
// crash: an opener that comes while another mends waits, then finds the index mended. The slot
// names the index meanwhile: a kill in the middle leaves it to the repair, which takes the
// declared key too.
DbServer::Rebuild DbServer::mendIndexKey(const std::string& indexPath) {
    if (!beginChange(indexPath)) return Rebuild::Failed;
    Rebuild outcome = Rebuild::Failed;
    ChangeJournal* journal = journal_.get();
    if (journal != nullptr &&
        detail::guardedWait(rt::kGenOpen, rt::kGenLock, "setIndex", journal->path(),
                            "the table is being repaired by another user",
                            [&] { return journal->tryRepairLock(true); })) {
        RepairLockGuard mending(journal);
        outcome = rebuildIndexFile(indexPath, true, journal->slot());
    }
    endChange(outcome != Rebuild::Failed);
    return outcome;
}

void DbServer::releaseJournal() {
    if (!journal_) return;
    // The last server of the table takes the marker away when nothing is left to repair; one
    // that still has it open keeps it.
    bool clean = false;
    try {
        clean = journal_->allClean();
    } catch (const IoError&) {
    }
    const std::string marker = journal_->path();
    journal_.reset();
    if (!clean) return;
    try {
        fs().remove(marker);
    } catch (const IoError&) {
        // In use elsewhere, or gone already.
    }
}

bool DbServer::namedByOrphan(const std::string& indexPath) {
    std::vector<std::string> names;
    detail::guarded(rt::kGenOpen, "setIndex", path(), [&] {
        names.clear();
        auto journal = ChangeJournal::open(fs(), path(), true);
        if (!journal) return;
        // Not while another opener repairs: what it repairs no longer looks like an orphan.
        if (!detail::waitBriefly([&] { return journal->tryRepairLock(false); })) {
            throw IoError(
                EAGAIN, "setIndex", journal->path(),
                "setIndex " + journal->path() + ": the table is being repaired by another user");
        }
        RepairLockGuard reading(journal.get());
        names = journal->orphanIndexes();
    });
    for (const std::string& name : names) {
        if (fs().resolve(name) != indexPath) continue;
        rt::ErrorObject e = detail::tableError(
            rt::kGenCorruption, "setIndex", indexPath,
            "a program that was changing the index ended in the middle; opening the table for "
            "writing repairs it",
            0, false, true);
        detail::raiseTableError(e);
        return true;
    }
    return false;
}

}  // namespace dbf
