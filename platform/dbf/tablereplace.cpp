// TableReplacement: a table put in the place of the old one, under the change marker's gate.

#include "platform/dbf/tablereplace.h"

#include "platform/dbf/changejournal.h"
#include "platform/dbf/dberror.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/tablefiles.h"
#include "platform/dbf/workfiles.h"
#include "platform/runtime/error.h"

#include <cerrno>

namespace dbf {

namespace {

std::string folderOfPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Runs op; a failure goes to the handler, which may retry, and its text into reason. False when
// the handler let it fail.
bool attempt(const char* operation, const std::string& file, std::string& reason,
             detail::FunctionRef<void()> op) {
    int tries = 0;
    for (;;) {
        rt::ErrorObject e;
        try {
            op();
            return true;
        } catch (const IoError& io) {
            reason = io.what();
            e = detail::tableError(rt::kGenWrite, operation, io.path(), io.what(),
                                   detail::osCodeOf(io.osCode()), true, true);
        } catch (const rt::AbortError&) {
            throw;
        } catch (const std::exception& other) {
            reason = other.what();
            e = detail::unexpectedError(rt::kGenWrite, operation, file, other);
        }
        e.tries = tries;
        if (!detail::raiseTableError(e)) return false;
        tries = e.tries;
    }
}

}  // namespace

TableReplacement::TableReplacement(const std::string& tablePath,
                                   const std::vector<std::string>& indexPaths, FileSystem* fs)
    : fs_(fs), table_(tablePath), indexes_(indexPaths) {}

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

ReplaceResult TableReplacement::fail(ReplaceResult result, const std::string& reason) {
    if (!reason.empty()) reason_ = reason;
    return result;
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

ReplaceResult TableReplacement::begin() {
    reason_.clear();
    if (journal_) return ReplaceResult::Replaced;
    // Another program that holds the table exclusively makes it InUse at once. The table is
    // not had exclusively here, not even for a moment: a server that opens it meanwhile would be
    // refused. Whether others have it open shows at the rename.
    try {
        fs().open(fs().resolve(table_), OpenMode::ReadOnly);
    } catch (const IoError& e) {
        if (e.osCode() == EBUSY) {
            return fail(ReplaceResult::InUse, e.what());
        }
    }
    // Opening it for writing repairs what dead writers left, their work files included, before
    // this replacement takes a slot.
    {
        DbServer probe(&fs());
        if (!probe.open(table_, /*shared=*/true)) {
            return fail(ReplaceResult::Failed, "open " + table_ + ": the table cannot be opened");
        }
        table_ = probe.path();
        structure_ = probe.structure();
        probe.close();
    }
    const bool ready = attempt("write", table_, reason_, [&] {
        memo_ = fs().resolve(detail::companionPath(table_, ".dbt"));
        for (std::string& index : indexes_) index = fs().resolve(index);
        journal_.reset();
        for (int tries = 1; !journal_; ++tries) {
            journal_ = ChangeJournal::openOrCreate(fs(), table_);
            if (journal_->claimSlot()) break;
            const std::string marker = journal_->path();
            journal_.reset();  // removed under us (open it anew), or full
            if (tries == 3) {
                throw IoError(EAGAIN, "write", marker,
                              "write " + marker + ": every slot of the change marker is in use");
            }
        }
        journal_->writeIndexList(indexes_);
        journal_->markDirty();
        journal_->sync();
    });
    if (!ready) {
        journal_.reset();
        return ReplaceResult::Failed;
    }
    return ReplaceResult::Replaced;
}

ReplaceResult TableReplacement::commit() {
    if (!journal_ || committed_) return fail(ReplaceResult::Failed, "nothing to put in place");
    reason_.clear();
    const std::string tableWork = this->tableWork();
    const std::string memoWork = detail::companionPath(tableWork, ".dbt");
    const std::string folder = folderOfPath(table_);

    // The new files are on disk before any of them takes its place.
    bool hasMemo = false;
    if (!attempt("commit", table_, reason_, [&] {
            std::vector<std::string> works{tableWork};
            hasMemo = fs().exists(memoWork);
            if (hasMemo) works.push_back(memoWork);
            for (const std::string& index : indexes_) {
                works.push_back(ChangeJournal::tempPath(index, journal_->slot()));
                if (!fs().exists(works.back())) {
                    throw IoError(ENOENT, "commit", index,
                                  "commit " + index + ": the new index was not written");
                }
            }
            for (const std::string& work : works) fs().open(work, OpenMode::ReadWrite)->sync();
        })) {
        return ReplaceResult::Failed;
    }

    // The table, under the gate. While another server still has the old table open, the gate
    // goes back between the tries, so that openers are not kept waiting meanwhile.
    bool inUse = false;
    if (!attempt("rename", table_, reason_, [&] {
            inUse = !detail::waitBriefly([&] {
                if (!journal_->tryGate(true)) return false;
                try {
                    fs().rename(tableWork, table_);
                    return true;
                } catch (const IoError& e) {
                    journal_->releaseGate();
                    if (e.osCode() != EBUSY) throw;
                    return false;
                }
            });
        })) {
        return ReplaceResult::Failed;
    }
    if (inUse) {
        return fail(ReplaceResult::InUse,
                    "rename " + table_ + ": the table is open elsewhere or being opened");
    }
    committed_ = true;
    detail::GateRelease gate(*journal_);
    // From here on the new table is in place: what does not follow is left to the repair that
    // the dirty slot asks for.
    bool allInPlace = true;
    auto syncFolder = [&] {
        try {
            fs().syncFolder(folder);
        } catch (const IoError& e) {
            reason_ = e.what();
        }
    };
    syncFolder();
    bool memoFollowed = true;
    if (hasMemo) {
        memoFollowed = attempt("rename", memo_, reason_,
                               [&] { detail::renameBriefly(fs(), memoWork, memo_); });
        if (memoFollowed) syncFolder();
    }
    for (const std::string& index : indexes_) {
        try {
            detail::renameBriefly(fs(), ChangeJournal::tempPath(index, journal_->slot()), index);
        } catch (const IoError& e) {
            reason_ = e.what();
            allInPlace = false;
        }
    }
    syncFolder();
    gate.now();
    if (!memoFollowed) allInPlace = false;
    finish(allInPlace);
    if (!allInPlace) {
        // The slot belongs to nobody now: opening the table for writing rebuilds the indexes
        // over the new table and removes the work files.
        DbServer repair(&fs());
        repair.open(table_, /*shared=*/true);
    }
    return memoFollowed ? ReplaceResult::Replaced : ReplaceResult::Failed;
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
