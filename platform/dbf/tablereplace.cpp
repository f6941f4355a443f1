// TableReplacement: a table put in the place of the old one, under the change marker's gate.

#include "platform/dbf/tablereplace.h"

#include "platform/dbf/changejournal.h"
#include "platform/dbf/dberror.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/dbtfile.h"
#include "platform/dbf/formaterror.h"
#include "platform/dbf/tablefiles.h"
#include "platform/dbf/workfiles.h"
#include "platform/runtime/error.h"

#include <algorithm>
#include <cerrno>

namespace dbf {

namespace {

std::string folderOfPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

TableReplacement::TableReplacement(const std::string& tablePath,
                                   const std::vector<std::string>& indexPaths, FileSystem* fs,
                                   ReplaceOptions options)
    : fs_(fs), options_(options), table_(tablePath), indexes_(indexPaths) {}

TableReplacement::~TableReplacement() {
    if (!journal_ || committed_) return;
    finish(detail::removeWorkFiles(fs(),
                                   detail::workFilesOf(table_, memo_, indexes_, journal_->slot())));
}

FileSystem& TableReplacement::fs() const {
    if (fs_ != nullptr) return *fs_;
    if (dbSettings().fileSystem != nullptr) return *dbSettings().fileSystem;
    return realFileSystem();
}

ReplaceResult TableReplacement::fail(ReplaceResult result, const std::string& reason, int osCode) {
    if (!reason.empty()) reason_ = reason;
    osCode_ = osCode;
    return result;
}

// Runs op; a failure goes to the handler (unless quiet), which may retry, and its text into
// reason(). False when it failed for good.
bool TableReplacement::attempt(const char* operation, const std::string& file,
                               const std::function<void()>& op) {
    int tries = 0;
    for (;;) {
        rt::ErrorObject e;
        try {
            op();
            return true;
        } catch (const IoError& io) {
            fail(ReplaceResult::Failed, io.what(), io.osCode());
            e = detail::tableError(rt::kGenWrite, operation, io.path(), io.what(),
                                   detail::osCodeOf(io.osCode()), true, true);
        } catch (const rt::AbortError&) {
            throw;
        } catch (const std::exception& other) {
            fail(ReplaceResult::Failed, other.what(), EIO);
            e = detail::unexpectedError(rt::kGenWrite, operation, file, other);
        }
        if (options_.quiet) return false;
        e.tries = tries;
        if (!detail::raiseTableError(e)) return false;
        tries = e.tries;
    }
}

std::string TableReplacement::tableWork() const {
    return journal_ ? ChangeJournal::tempPath(table_, journal_->slot()) : std::string();
}

std::string TableReplacement::workOf(const std::string& indexPath) const {
    if (!journal_) return {};
    for (const std::string& index : indexes_) {
        if (index == indexPath || index == fs().resolve(indexPath))
            return ChangeJournal::tempPath(index, journal_->slot());
    }
    return {};
}

// Whether the table and its memo file read as sound, without a word to the handler.
bool TableReplacement::opensCleanly() {
    TableOptions options;
    options.access = Access::ReadOnly;
    try {
        auto table = DbfFile::open(fs(), table_, options);
        if (table->hasMemo()) DbtFile::open(fs(), fs().resolve(memo_), options);
        return true;
    } catch (const IoError&) {
        return false;
    } catch (const FormatError&) {
        return false;
    }
}

// What replacers that died over a missing or damaged table left: their work files go. A dead
// writer's slot that names indexes stays dirty, so that the next open that can read the table
// rebuilds them.
void TableReplacement::removeDeadReplacersFiles() {
    std::unique_ptr<ChangeJournal> journal = ChangeJournal::open(fs(), table_, false);
    if (!journal) return;
    for (const ChangeJournal::Orphan& orphan : journal->claimOrphans()) {
        detail::removeWorkFiles(fs(),
                                detail::workFilesOf(table_, memo_, orphan.indexes, orphan.slot));
        journal->releaseOrphan(orphan.slot, orphan.indexes.empty());
    }
}

ReplaceResult TableReplacement::begin() {
    reason_.clear();
    osCode_ = 0;
    if (journal_) return ReplaceResult::Replaced;
    if (DbServer* holder = options_.holder) {
        // Held since before the caller's first read: its open repaired what dead writers left.
        if (!holder->used() || holder->isShared() || holder->isReadOnly()) {
            return fail(ReplaceResult::Failed, "begin " + table_ + ": the table is not held", EIO);
        }
        table_ = holder->path();
        memo_ = fs().resolve(detail::companionPath(table_, ".dbt"));
        structure_ = holder->structure();
        return claimSlot();
    }
    table_ = fs().resolve(table_);
    memo_ = fs().resolve(detail::companionPath(table_, ".dbt"));
    const bool there = fs().exists(table_);
    // Another program that holds the table exclusively makes it InUse at once. The table is
    // not had exclusively here, not even for a moment: a server that opens it meanwhile would be
    // refused. Whether others have it open shows at the rename.
    if (there) {
        try {
            fs().open(table_, OpenMode::ReadOnly);
        } catch (const IoError& e) {
            if (e.osCode() == EBUSY) return fail(ReplaceResult::InUse, e.what(), EBUSY);
        }
    }
    // A target that may be missing or damaged is made fresh: what stands at its name and is no
    // plain file (a link, a FIFO, a second name of a file elsewhere) is moved out of the way.
    if (options_.anyTarget && there && detail::isPlanted(fs(), table_) &&
        !attempt("write", table_, [&] {
            detail::setAsideStranger(fs(), table_, "keine gewöhnliche Datei dieses Ordners");
        })) {
        return ReplaceResult::Failed;
    }
    if (!options_.anyTarget || (there && opensCleanly())) {
        // Opening it for writing repairs what dead writers left, their work files included,
        // before this replacement takes a slot.
        DbServer probe(&fs());
        if (!probe.open(table_, /*shared=*/true)) {
            return fail(ReplaceResult::Failed, "open " + table_ + ": the table cannot be opened",
                        EIO);
        }
        table_ = probe.path();
        memo_ = fs().resolve(detail::companionPath(table_, ".dbt"));
        structure_ = probe.structure();
        probe.close();
    } else if (!attempt("write", table_, [&] { removeDeadReplacersFiles(); })) {
        return ReplaceResult::Failed;
    }
    return claimSlot();
}

// A slot of the table's marker, naming the indexes, marked dirty (synced).
ReplaceResult TableReplacement::claimSlot() {
    const bool ready = attempt("write", table_, [&] {
        for (std::string& index : indexes_) index = fs().resolve(index);
        journal_.reset();
        ChangeJournal::claimSlotOf(fs(), table_, journal_, [] {});
        // Whatever stands at this slot's work names is no work of a live replacer: it goes, or
        // is set aside, before anything is written there.
        detail::removeWorkFiles(fs(),
                                detail::workFilesOf(table_, memo_, indexes_, journal_->slot()));
        journal_->writeIndexList(indexes_);
        journal_->markDirty();
        journal_->sync();
    });
    if (!ready) {
        // A marker made for this replacement alone does not stay behind.
        finish(journal_ && journal_->hasSlot());
        return ReplaceResult::Failed;
    }
    return ReplaceResult::Replaced;
}

// The new files are on disk before any of them takes its place.
bool TableReplacement::prepare() {
    const std::string tableWork = this->tableWork();
    const std::string memoWork = detail::companionPath(tableWork, ".dbt");
    return attempt("commit", table_, [&] {
        if (!fs().exists(tableWork)) {
            throw IoError(ENOENT, "commit", table_,
                          "commit " + table_ + ": the new table was not written");
        }
        std::vector<std::string> works{tableWork};
        hasMemo_ = fs().exists(memoWork);
        if (hasMemo_) works.push_back(memoWork);
        for (const std::string& index : indexes_) {
            works.push_back(ChangeJournal::tempPath(index, journal_->slot()));
            if (!fs().exists(works.back())) {
                throw IoError(ENOENT, "commit", index,
                              "commit " + index + ": the new index was not written");
            }
        }
        for (const std::string& work : works) fs().open(work, OpenMode::ReadWrite)->sync();
    });
}

// Nobody has the table open: its rename would not be refused. (Under the gate, an opener holds
// it only for a moment.)
bool TableReplacement::isFree() {
    if (!fs().exists(table_)) return true;
    std::unique_ptr<File> file;
    try {
        file = fs().open(table_, OpenMode::ReadWrite);
    } catch (const IoError& e) {
        if (e.osCode() == EBUSY) return false;
        throw;
    }
    return file->tryLock(layout::kInUseOffset, layout::kInUseLength, true);
}

// A held table's old index files, each held exclusively under the gate until the new one is
// renamed over it: another program that opens the new table while the renames go on finds an old
// index still held instead of reading it beside the new table. False when one is open elsewhere
// (none stays held then).
bool TableReplacement::holdIndexes() {
    heldIndexes_.clear();
    for (const std::string& index : indexes_) {
        if (!fs().exists(index)) {
            heldIndexes_.emplace_back();
            continue;
        }
        std::unique_ptr<File> file;
        try {
            file = fs().open(index, OpenMode::ReadWrite);
        } catch (const IoError& e) {
            if (e.osCode() == EBUSY) {
                heldIndexes_.clear();
                return false;
            }
            // Nothing the engine opens as the index (a link, a second name of another file):
            // the plain rename replaces the entry itself.
            heldIndexes_.emplace_back();
            continue;
        }
        if (!file->tryLock(layout::kInUseOffset, layout::kInUseLength, true)) {
            heldIndexes_.clear();
            return false;
        }
        heldIndexes_.push_back(std::move(file));
    }
    return true;
}

// Under the gate: the table, then the memo file, then the indexes, one rename right after the
// other. False when the table stays as it was (reason() says why); once the table is in place,
// what does not follow is left to the repair that the dirty slot asks for.
bool TableReplacement::putInPlace() {
    const std::string tableWork = this->tableWork();
    DbServer* holder = options_.holder;
    // Over the file this replacement (or its holder) holds, else over whatever the name leads to
    // once nobody has it open.
    const auto renameOver = [&](const std::string& work, const std::string& target, File* held) {
        if (held != nullptr) {
            fs().renameOverHeld(work, target, *held);
        } else {
            detail::renameBriefly(fs(), work, target);
        }
    };
    try {
        renameOver(tableWork, table_, holder != nullptr ? holder->tableFile() : nullptr);
    } catch (const IoError& e) {
        fail(e.osCode() == EBUSY ? ReplaceResult::InUse : ReplaceResult::Failed, e.what(),
             e.osCode());
        return false;
    }
    committed_ = true;
    allInPlace_ = true;
    File* heldMemo = holder != nullptr ? holder->memoFile() : nullptr;
    try {
        if (hasMemo_) {
            renameOver(detail::companionPath(tableWork, ".dbt"), memo_, heldMemo);
        } else if (heldMemo != nullptr) {
            oldMemoLeft_ = true;  // goes once the holder let it go
        } else if (fs().exists(memo_)) {
            fs().remove(memo_);  // the new table has no memo file: the old one is no pair of it
        }
    } catch (const IoError& e) {
        fail(ReplaceResult::Failed, e.what(), e.osCode());
        allInPlace_ = false;
        memoFollowed_ = false;
    }
    for (std::size_t i = 0; i < indexes_.size(); ++i) {
        const std::string& index = indexes_[i];
        try {
            renameOver(ChangeJournal::tempPath(index, journal_->slot()), index,
                       i < heldIndexes_.size() ? heldIndexes_[i].get() : nullptr);
        } catch (const IoError& e) {
            fail(ReplaceResult::Failed, e.what(), e.osCode());
            allInPlace_ = false;
        }
    }
    return true;
}

// After the renames: the old files held for them go, and so does an old memo file that the new
// table does not pair with.
void TableReplacement::letGo() {
    heldIndexes_.clear();
    if (options_.holder == nullptr) return;
    options_.holder->close();
    if (!oldMemoLeft_) return;
    oldMemoLeft_ = false;
    try {
        if (fs().exists(memo_)) fs().remove(memo_);
    } catch (const IoError& e) {
        // A table without memo fields never reads it; the next replacement puts its own there.
        reason_ = e.what();
    }
}

// After the gate went back: the slot is clean when everything followed the table; otherwise it
// stays dirty and opening the table for writing rebuilds the indexes and removes the work files.
void TableReplacement::settle() {
    finish(allInPlace_);
    if (allInPlace_) return;
    DbServer repair(&fs());
    repair.open(table_, /*shared=*/true);
}

ReplaceResult TableReplacement::commit() {
    if (!journal_ || committed_) {
        return fail(ReplaceResult::Failed, "commit " + table_ + ": nothing to put in place", EIO);
    }
    const GroupResult done = commitTogether({this});
    if (done.result != ReplaceResult::Replaced) {
        reason_ = done.reason;
        if (done.result == ReplaceResult::InUse) osCode_ = EBUSY;
    }
    return done.result;
}

GroupResult commitTogether(const std::vector<TableReplacement*>& group, const GroupSteps& steps) {
    GroupResult out;
    for (TableReplacement* r : group) {
        if (!r->journal_ || r->committed_) {
            return {ReplaceResult::Failed, "commit " + r->table_ + ": nothing to put in place",
                    r->table_};
        }
        r->reason_.clear();
        if (!r->prepare()) return {ReplaceResult::Failed, r->reason_, r->table_};
    }
    // Every gate, and every table free. While one is not, every gate goes back between the
    // tries, so that openers are not kept waiting meanwhile.
    std::size_t held = 0;
    auto releaseAll = [&] {
        for (std::size_t i = 0; i < held; ++i) detail::GateRelease(*group[i]->journal_).now();
        for (TableReplacement* r : group) r->heldIndexes_.clear();
        held = 0;
    };
    TableReplacement* busy = nullptr;
    TableReplacement* failing = nullptr;
    const bool free = detail::waitBriefly([&] {
        busy = nullptr;
        TableReplacement* current = nullptr;
        try {
            for (; held < group.size(); ++held) {
                current = group[held];
                if (!current->journal_->tryGate(true)) {
                    busy = current;
                    break;
                }
            }
            for (std::size_t i = 0; busy == nullptr && i < group.size(); ++i) {
                current = group[i];
                const bool ready = current->options_.holder != nullptr ? current->holdIndexes()
                                                                       : current->isFree();
                if (!ready) busy = current;
            }
        } catch (const IoError& e) {
            failing = current;
            failing->fail(ReplaceResult::Failed, e.what(), e.osCode());
            releaseAll();
            return true;
        }
        if (busy == nullptr) return true;
        releaseAll();
        return false;
    });
    if (failing != nullptr) return {ReplaceResult::Failed, failing->reason_, failing->table_};
    if (!free) {
        return {ReplaceResult::InUse,
                "rename " + busy->table_ + ": the table is open elsewhere or being opened",
                busy->table_};
    }
    if (steps.whileHeld && !steps.whileHeld()) {
        releaseAll();
        return {ReplaceResult::Failed, {}, {}};
    }
    std::size_t inPlace = 0;
    for (TableReplacement* r : group) {
        const bool moved = r->putInPlace();
        if (moved) ++inPlace;
        // Without an undo, an index that did not follow is rebuilt by the repair over the new
        // table; a memo file that did not follow is a failure.
        if (moved && (r->allInPlace_ || (!steps.undo && r->memoFollowed_))) continue;
        out = {r->osCode_ == EBUSY ? ReplaceResult::InUse : ReplaceResult::Failed, r->reason_,
               r->table_};
        if (steps.undo) {
            // The caller puts its old files back: what the replacements left goes now.
            steps.undo(inPlace);
            for (std::size_t i = 0; i < inPlace; ++i) {
                TableReplacement& undone = *group[i];
                detail::removeWorkFiles(
                    undone.fs(), detail::workFilesOf(undone.table_, undone.memo_, undone.indexes_,
                                                     undone.journal_->slot()));
                undone.allInPlace_ = true;
            }
        }
        break;
    }
    for (TableReplacement* r : group) {
        if (r->committed_) r->letGo();
    }
    releaseAll();
    // The renames reach the disk together, once all of them are made.
    std::vector<std::string> folders;
    for (TableReplacement* r : group) {
        const std::string folder = folderOfPath(r->table_);
        if (!r->committed_ || std::find(folders.begin(), folders.end(), folder) != folders.end())
            continue;
        folders.push_back(folder);
        try {
            r->fs().syncFolder(folder);
        } catch (const IoError& e) {
            r->reason_ = e.what();
        }
    }
    for (TableReplacement* r : group) {
        if (r->committed_) r->settle();
    }
    return out;
}

bool settleDeadReplacements(FileSystem& fs, const std::string& tablePath) {
    try {
        const std::string table = fs.resolve(tablePath);
        std::unique_ptr<ChangeJournal> journal = ChangeJournal::open(fs, table, false);
        if (!journal) return true;
        // Not while an opener repairs: it owns the orphans it found.
        if (!journal->tryRepairLock(true)) return false;
        const std::string memo = fs.resolve(detail::companionPath(table, ".dbt"));
        for (const ChangeJournal::Orphan& orphan : journal->claimOrphans()) {
            const bool replacer = orphan.indexes.empty() && !orphan.image && !orphan.wholeImage &&
                                  !orphan.appended &&
                                  detail::memoLeftBehind(fs, table, orphan.slot).empty();
            const bool settled =
                replacer &&
                detail::removeWorkFiles(fs, detail::workFilesOf(table, memo, {}, orphan.slot));
            journal->releaseOrphan(orphan.slot, settled);
        }
        journal->releaseRepairLock();
        const bool clean = journal->allClean();
        const std::string marker = journal->path();
        journal.reset();
        if (clean) {
            try {
                fs.remove(marker);
            } catch (const IoError&) {
                // Open elsewhere: its last server removes it.
            }
        }
        return clean;
    } catch (const IoError&) {
        return false;
    }
}

void TableReplacement::finish(bool clean) {
    if (!journal_) return;
    bool remove = false;
    try {
        if (clean) journal_->markClean();
        remove = clean && journal_->allClean();
    } catch (const IoError&) {
        remove = false;
    }
    const std::string marker = journal_->path();
    journal_.reset();
    if (!remove) return;
    try {
        fs().remove(marker);
    } catch (const IoError&) {
        // Open elsewhere: its last server removes it.
    }
}

}  // namespace dbf
