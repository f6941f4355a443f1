// DbServer: pack and zap.
//
// Both need the table to themselves and replace its files as a whole, so that a crash leaves the
// old set of files or the new one, never old indexes over a new table:
//   1. The server's slot of the change marker goes dirty (synced when durable), naming every
//      open index.
//   2. The new table goes into <table>.<slot>.tmp (pack: the live records in order; zap: none);
//      zap also writes an empty memo file beside it, <table>.<slot>.dbt; each open index is built
//      from the new table into <index>.<slot>.tmp (the naming of workfiles.h). With durable on,
//      each is synced.
//   3. Under the gate (an opener that finds the new table closes it and waits), the server
//      closes its files and renames the table over the old one, then the memo file (an old
//      table over a new empty memo file would lose memos), then the indexes; with durable on,
//      the folder is synced after the table, after the memo file and after the indexes.
//   4. It opens the new files (an exclusive table waits briefly to be exclusive again, else
//      goes on shared), gives the gate back and marks the slot clean.
// A crash before the table's rename leaves the old files; after it, the slot stays dirty, and the
// next open rebuilds every index it names over the new table. Either way that repair removes the
// temporary files; a later run of the same slot would overwrite them.

#include "platform/dbf/dbserver.h"

#include "platform/dbf/changejournal.h"
#include "platform/dbf/changeset.h"
#include "platform/dbf/dberror.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/dbtfile.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/ntxsortedentries.h"
#include "platform/dbf/serverorder.h"
#include "platform/dbf/tablefiles.h"
#include "platform/dbf/workfiles.h"
#include "platform/runtime/error.h"

#include <cerrno>

namespace dbf {

bool DbServer::exclusiveUse(const char* operation, const std::function<void()>& work) {
    if (!isShared()) return detail::guarded(rt::kGenWrite, operation, path(), work);
    // A table this program takes for itself alone must not find the gate of a batch of its own
    // reads in its way (the gate lies in a table's file).
    if (dbSettings().readsUnderGates) releaseReadGates();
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
    // The work may open the table anew; whatever is open then goes back to shared use.
    struct BackToShared {
        DbServer& server;
        ~BackToShared() {
            try {
                if (server.dbf_) server.dbf_->endExclusiveUse();
            } catch (...) {
            }
        }
    } back{*this};
    return detail::guarded(rt::kGenWrite, operation, path(), work);
}

bool DbServer::pack() {
    return reorganise("pack", false);
}

bool DbServer::zap() {
    return reorganise("zap", true);
}

bool DbServer::reorganise(const char* operation, bool zap) {
    if (!requireWritable(operation)) return false;
    if (changeSet_ != nullptr) {
        // The change's journal names records by their numbers, which a pack or zap gives anew.
        rt::ErrorObject e = detail::tableError(
            rt::kGenWrite, operation, path(),
            "the table is written in a change over several tables and cannot be packed now");
        detail::raiseTableError(e);
        return false;
    }
    flush();
    bool ok = exclusiveUse(operation, [&] { swapInNewFiles(operation, zap); });
    if (!used()) return false;
    if (!detail::guarded(rt::kGenRead, operation, path(), [&] { topRaw(); })) setEof();
    afterMove(Notification::RecordChange);
    return ok;
}

void DbServer::swapInNewFiles(const char* operation, bool zap) {
    dbf_->flushAppends();
    markChangeBegun({});
    const std::string tablePath = dbf_->path();
    const std::string memoPath = dbt_ ? dbt_->path() : std::string();
    const std::string reopenMemo = zap ? memoPath : std::string();
    const bool durable = dbf_->durable();
    const int slot = journal_->slot();
    const Access access = dbf_->access();
    detail::WorkFiles temps(fs());

    // 2. The new files beside the old ones.
    const std::string tableTemp = ChangeJournal::tempPath(tablePath, slot);
    temps.add(tableTemp);
    {
        auto out = fs().open(tableTemp, OpenMode::Create);
        dbf_->writeCopy(*out, !zap);
        if (durable) out->sync();
    }
    std::string memoTemp;
    if (zap && dbt_) {
        memoTemp = detail::companionPath(tableTemp, ".dbt");
        temps.add(memoTemp);
        DbtFile::create(fs(), memoTemp);  // synced by create
    }
    std::vector<std::string> indexTemps;
    {
        TableOptions readOnly;
        readOnly.access = Access::ReadOnly;
        auto fresh = DbfFile::open(fs(), tableTemp, readOnly);
        for (auto& o : orders_) {
            if (o->placeholder) {
                indexTemps.emplace_back();  // nothing to build: it keeps its place only
                continue;
            }
            indexTemps.push_back(ChangeJournal::tempPath(o->path, slot));
            temps.add(indexTemps.back());
            const std::string runsPath = detail::keyRunsPath(indexTemps.back());
            temps.add(runsPath);
            std::unique_ptr<NtxSortedEntries> entries = sortedEntriesOf(
                *fresh, o->key, o->function ? o.get() : nullptr, o->index->info().unique, runsPath);
            auto index = NtxIndex::create(fs().open(indexTemps.back(), OpenMode::Create),
                                          o->index->info(), *entries);
            if (durable) index->sync();
        }
    }

    // 3. The swap, under the gate.
    if (!detail::waitBriefly([&] { return journal_->tryGate(true); })) {
        throw IoError(
            EBUSY, operation, tablePath,
            std::string(operation) + " " + tablePath + ": another server is opening the table");
    }
    detail::GateRelease gate(*journal_);
    dbf_.reset();
    if (zap) dbt_.reset();
    for (auto& o : orders_) o->index.reset();
    // Without its files the server cannot go on: it closes, and the dirty slot makes the next
    // open repair.
    auto reopenOrClose = [&] {
        try {
            reopenFiles(tablePath, reopenMemo, access, durable);
        } catch (...) {
            gate.now();
            closeFiles();
            throw;
        }
    };
    try {
        detail::renameBriefly(fs(), tableTemp, tablePath);
    } catch (...) {
        reopenOrClose();  // the old files, as they were
        throw;
    }
    temps.renamed(tableTemp);
    // From here on the new table is in place: whatever fails now is left to the repair that the
    // dirty slot asks for.
    const std::string folder = detail::folderOf(tablePath);
    auto syncFolder = [&] {
        try {
            if (durable) fs().syncFolder(folder);
        } catch (const IoError&) {
            journalBroken_ = true;
        }
    };
    syncFolder();
    if (!memoTemp.empty()) {
        try {
            detail::renameBriefly(fs(), memoTemp, memoPath);
            temps.renamed(memoTemp);
            syncFolder();
        } catch (const IoError&) {
            // The old memo file stays; no record names its memos any more.
        }
    }
    std::vector<bool> renamed(orders_.size(), false);
    for (std::size_t i = 0; i < orders_.size(); ++i) {
        if (orders_[i]->placeholder) continue;
        try {
            detail::renameBriefly(fs(), indexTemps[i], orders_[i]->path);
            temps.renamed(indexTemps[i]);
            renamed[i] = true;
        } catch (const IoError&) {
            // Rebuilt in place below.
        }
    }
    syncFolder();

    // 4. Open again.
    reopenOrClose();
    for (std::size_t i = 0; i < orders_.size(); ++i) {
        if (orders_[i]->placeholder) continue;
        if (!renamed[i] && !rebuildInPlace(orders_[i]->path, journal_->slot())) {
            journalBroken_ = true;
        }
    }
    journalListStale_ = true;
    cursorSynced_ = false;
    endChange(true);
}

// Opens the table (and, when memoPath is given, its memo file) and every index of the server
// again after their files were closed for a swap. An exclusive table that cannot be had
// exclusively again within the brief wait goes on shared.
void DbServer::reopenFiles(const std::string& tablePath, const std::string& memoPath, Access access,
                           bool durable) {
    TableOptions options;
    options.access = access;
    options.today = headerToday;
    options.durable = durable;
    std::unique_ptr<DbfFile> table;
    if (access == Access::Exclusive) {
        detail::waitBriefly([&] {
            try {
                table = DbfFile::open(fs(), tablePath, options);
                return true;
            } catch (const IoError& e) {
                if (e.osCode() != EBUSY) throw;
                return false;
            }
        });
        if (!table) options.access = Access::Shared;
    }
    if (!table) table = DbfFile::open(fs(), tablePath, options);
    table->setBufferedAppends(options.access == Access::Exclusive);
    dbf_ = std::move(table);
    if (!memoPath.empty()) dbt_ = DbtFile::open(fs(), memoPath, options);
    for (auto& o : orders_) {
        if (o->placeholder) continue;
        o->index = NtxIndex::open(fs().open(o->path, OpenMode::ReadWrite));
        o->lockFree = !isShared();
        detail::installReadLock(*o);
    }
}

}  // namespace dbf
