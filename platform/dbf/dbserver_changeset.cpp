// DbServer: its part in a change over several tables (changeset.h). An enrolled server tells the
// change's journal what it is about to write (dbserver_write.cpp calls noteWrite before a record
// write and noteAppend under the append lock before an append, syncData syncs the journal before
// the table); the taking back of a dead writer's change writes each record back through a server
// of its own, so that the indexes follow.
//
// Every server of a table of a declared group takes a dead writer's change back before it reads
// or writes on it: each lock it takes (rlock, flock, the lock a write takes for itself, a run's
// locks), each write under a lock held from before and each append looks at the table's change
// marker anyway (dbserver_journal.cpp, repairBeforeRead); a slot there of a change whose writer
// died (changejournal.h) has that change taken back first, under its group's gate, as the start
// does:
//
//     lock taken ──look──▶ no dead change ─────────────────────────────▶ go on
//                    │ a dead writer's change
//                    ▼
//     the lock just taken goes back ──▶ taken back under the gate ──▶ lock again ──▶ look again
//                                            │ cannot now (a table held elsewhere)
//                                            ▼
//                          nothing held: rlock/flock false, a write or append to the handler
//                          in German (kSubCodeChangeLeft)
//
// Locks held from before need not go back: the dead writer held every record it wrote until it
// died, so none of them is one of its records.

#include "platform/dbf/dbserver.h"

#include "platform/dbf/changejournal.h"
#include "platform/dbf/changeset.h"
#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/dberror.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/recordimage.h"

#include <algorithm>
#include <cstring>

namespace dbf {

namespace L = layout;

void DbServer::settleChangesBefore(const std::string& tablePath) {
    inChangeGroup_ = false;
    if (!settleChanges_ || dbSettings().changeGroups.empty()) return;
    const std::string table = fs().resolve(tablePath);
    for (const ChangeGroup& group : dbSettings().changeGroups) {
        if (!group.holds(table)) continue;
        inChangeGroup_ = true;
        try {
            if (fs().exists(undoJournalPath(fs(), group))) settleChange(group, &fs());
        } catch (const IoError&) {
            // Left for the next opener, the gate or the start.
        }
    }
}

bool DbServer::settleDeadChanges(std::string& why) {
    std::vector<ChangeJournal::DeadChange> dead;
    try {
        if (!journal_) journal_ = ChangeJournal::open(fs(), path(), false);
        if (journal_) dead = journal_->deadChanges();
    } catch (const IoError& e) {
        why = e.what();
        return false;
    }
    bool left = false;
    for (const ChangeJournal::DeadChange& change : dead) {
        bool known = false;
        bool pending = false;
        for (const ChangeGroup& group : dbSettings().changeGroups) {
            if (!group.holds(path())) continue;
            known = true;
            std::string words;
            if (detail::changeLeft(group, fs(), change.number, words)) {
                pending = true;
                why = changeLeftText(group, words);
            }
        }
        // Without a group to take it back in, the slot stays for a program that has one.
        if (!known) continue;
        if (pending) {
            left = true;
            continue;
        }
        try {
            journal_->releaseDeadChange(change);
        } catch (const IoError&) {
            // Looked at again by the next one, who finds nothing of it left.
        }
    }
    return !left;
}

bool DbServer::settleUnderNewLock(const char* operation, detail::FunctionRef<void()> letGo,
                                  detail::FunctionRef<bool()> takeAgain, std::string& why) {
    // A writer may die again between the looks: a few rounds, then the lock stays given back.
    for (int round = 0; round < 3; ++round) {
        if (!detail::guarded(rt::kGenLock, operation, path(), [&] { letGo(); })) return false;
        if (!settleDeadChanges(why)) return false;
        bool held = false;
        if (!detail::guarded(rt::kGenLock, operation, path(), [&] { held = takeAgain(); }) || !held)
            return false;
        if (!repairBeforeRead(operation)) return true;
    }
    detail::guarded(rt::kGenLock, operation, path(), [&] { letGo(); });
    return false;
}

bool DbServer::settleBeforeChange(const char* operation) {
    if (!repairBeforeChange(operation)) return true;
    int tries = 0;
    for (;;) {
        std::string why;
        if (settleDeadChanges(why)) return true;
        if (!refuseOverDeadChange(operation, why, tries)) return false;
    }
}

bool DbServer::refuseOverDeadChange(const char* operation, const std::string& why, int& tries) {
    rt::ErrorObject e =
        detail::tableError(rt::kGenLock, operation, path(), why, rt::kOsLockViolation, true, true);
    e.subCode = kSubCodeChangeLeft;
    e.subCodeText = "a change a writer that died left unfinished cannot be taken back now";
    e.tries = tries;
    const bool retry = detail::raiseTableError(e);
    tries = e.tries;
    return retry;
}

bool DbServer::joinRunningChange() {
    if (changeSet_ != nullptr || !settleChanges_ || !used() || !isShared() || isReadOnly())
        return true;
    for (ChangeSet* change : ChangeSet::runningHere()) {
        if (!change->active() || !change->group().holds(path())) continue;
        if (change->enrol(*this)) return true;
        // The change's journal could not take the table (a full disk): a write outside the
        // change could not be taken back with it, so it is not made.
        if (change->journalFailed()) {
            rt::ErrorObject e = detail::tableError(rt::kGenWrite, "write", path(), change->reason(),
                                                   change->diskFull() ? rt::kOsDiskFull : 0);
            detail::raiseTableError(e);
            return false;
        }
    }
    return true;
}

void DbServer::refusedInChange(std::uint32_t recno, bool held) {
    ChangeSet* change = changeSet_;
    if (change == nullptr && settleChanges_ && used() && isShared()) {
        for (ChangeSet* running : ChangeSet::runningHere()) {
            if (running->active() && running->group().holds(path())) {
                change = running;
                break;
            }
        }
    }
    if (change != nullptr) change->noteRefusal(*this, recno, held);
}

bool DbServer::takeBackRecord(std::uint32_t recno, const std::vector<std::uint8_t>* before,
                              std::span<const std::uint64_t> written, bool* held) {
    if (!used()) return false;
    if (before != nullptr && (before->size() != buffer_.size() ||
                              ((*before)[0] != L::kFlagLive && (*before)[0] != L::kFlagDeleted))) {
        return true;  // the table was rebuilt with another structure since: nothing to put back
    }
    std::uint32_t count = 0;
    if (!detail::guarded(rt::kGenRead, "takeBack", path(),
                         [&] { count = isShared() ? dbf_->refreshCount() : dbf_->recordCount(); }))
        return false;
    // An append the table never counted: the repair of its marker cut it.
    if (recno == 0 || recno > count) return true;
    if (!goTo(recno)) return false;
    // Another writer's lock is waited for a moment; rlock reads the record under it.
    if (!detail::waitBriefly([&] { return rlock(); })) {
        *held = true;
        return false;
    }
    ensureLoaded();
    const std::uint64_t now = detail::recordHash(original_.data(), original_.size());
    const bool ours = std::find(written.begin(), written.end(), now) != written.end();
    bool done = true;
    if (before != nullptr) {
        const bool asBefore = std::memcmp(original_.data(), before->data(), before->size()) == 0;
        if (!asBefore && ours) {
            std::memcpy(buffer_.data(), before->data(), buffer_.size());
            dirty_ = true;
            done = writeBuffer();
        }
    } else if (original_[0] != L::kFlagDeleted && ours) {
        buffer_[0] = L::kFlagDeleted;
        dirty_ = true;
        done = writeBuffer();
    }
    unlock(recno);
    return done;
}

}  // namespace dbf
