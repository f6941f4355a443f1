#pragma once
// Writes to several tables as one change: a kill leaves every table as it was before or as it is
// after, and a reader that takes the group's gate never sees one table changed and another not
// yet (FORMAT.md, "Crash safety": "Changes over several tables").
//
//   dbf::ChangeSet change(group);
//   if (change.begin() != dbf::ChangeBegin::Ready) ... change.busyText() / reason()
//   change.enrol(lines); change.enrol(vouchers); ...      // shared servers of the group's folders
//   ... writes, appends, deletion marks through those servers, as always ...
//   change.commit();                                       // the commit point
//
// 1. begin() takes the group's gate exclusively (a lock byte in the anchor table's file, waiting
//    up to dbSettings().changeGateWaitMilliseconds while another change or a reader holds it);
//    a change a writer that died left in the journal is taken back first. Then it makes the
//    undo journal <anchor>.dbu afresh and holds its owner byte.
// 2. Before an enrolled server overwrites a record for the first time in the change, the record
//    as it stands goes into the journal; before it appends, the new record's number (known under
//    the append lock, which nobody else has meanwhile) and the record's hash; before every later
//    write of such a record, its new hash. The journal is synced before any table is: a durable
//    write syncs it once, a run of writes (beginBulk … endBulk, a stretch of holdWriteLocks) once
//    when the run syncs its table.
// 3. commit() writes and syncs every enrolled table, then marks the journal committed and syncs
//    it (the commit point), gives the gate back and removes the journal.
//
// A change that is given up (destroyed without commit, or takeBack()) is taken back at once. A
// writer killed before the commit point leaves the journal running and its owner byte free: the
// next one who takes the gate (a change or a reader), opens one of the group's tables for writing
// (dbSettings().changeGroups) or starts a program (settleChange) takes the change back, every
// table, under the gate: each record the change overwrote gets its old bytes again and each record
// it appended is marked deleted, through a table server, so that indexes and other programs
// follow; a record another writer changed since the writer died is left as it stands. The repair
// of each table's own change marker runs first, as that server's open does it.
//
// While a change runs, every write and append of this program through a server open shared for
// writing on a table of the group's folders joins it, enrolled or not, so that nothing a save
// writes meanwhile lies outside its change. Every wait for a gate tells dbSettings().gateWaiting
// how long it has lasted, so that the program's windows answer meanwhile; a reader that this
// program runs while its own change of the group goes on (a window refreshed by what the change
// writes) reads what the change wrote so far without waiting for itself, and a second change of
// the group here fails at once.
//
// Not thread-safe: a change belongs to the thread of its servers.

#include "platform/dbf/changegroup.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace dbf {

class DbServer;
class File;
class FileSystem;
namespace detail {
class UndoJournal;
}

enum class ChangeBegin {
    Ready,   // the gate is held and the journal made
    Busy,    // another change or a reader kept the gate for the whole wait: nothing was written
    Failed,  // another cause, in reason(): nothing was written
};

class ChangeSet {
public:
    // fs: nullptr takes dbSettings().fileSystem (the real one).
    explicit ChangeSet(ChangeGroup group, FileSystem* fs = nullptr);
    // Not committed: what was written is taken back.
    ~ChangeSet();
    ChangeSet(const ChangeSet&) = delete;
    ChangeSet& operator=(const ChangeSet&) = delete;

    ChangeBegin begin();
    // The server's record writes and appends belong to the change from now on, until it commits,
    // is given up or the server closes. The server must be open shared for writing on a table of
    // one of the group's folders, with the indexes it keeps up to date (those of the table's own
    // folder are kept up to date by the taking back too); false otherwise (reason()).
    bool enrol(DbServer& server);
    // The commit point (see above). False when a table could not be written or synced: the change
    // is then taken back.
    bool commit();
    // Gives the change up now: every table as before it. False when something could not be taken
    // back (reason()); the journal then stays for the next one who takes the gate.
    bool takeBack();

    bool active() const { return active_; }
    const ChangeGroup& group() const { return group_; }
    const std::string& reason() const { return reason_; }
    // The German words for a gate another change kept (Busy).
    std::string busyText() const;

    // The changes this program runs now (begun, not yet committed or given up).
    static std::vector<ChangeSet*>& runningHere();

private:
    friend class DbServer;
    FileSystem& fs() const;
    // The hooks of an enrolled server (dbserver_changeset.cpp calls them).
    void noteWrite(int table, std::uint32_t recno, const std::uint8_t* before,
                   const std::uint8_t* after, std::size_t length);
    void noteAppend(int table, std::uint32_t recno, const std::uint8_t* record, std::size_t length);
    void syncJournal();
    void forget(DbServer& server);
    int tableNumber(const std::string& tablePath, const std::vector<std::string>& indexes);
    // Lets go of every enrolled server (locks of runs given back, pending buffers dropped).
    void releaseServers(bool dropBuffers);
    void finish(std::uint8_t state);

    FileSystem* fs_;
    ChangeGroup group_;
    std::unique_ptr<File> gate_;
    std::unique_ptr<detail::UndoJournal> journal_;
    std::vector<DbServer*> servers_;
    std::vector<std::string> tables_;          // by number: the tables the journal names
    std::unordered_set<std::uint64_t> noted_;  // (table << 32 | record) already in the journal
    bool active_ = false;
    std::string reason_;
};

// Takes the gate of a group shared for as long as it lives, for a reader that needs the group's
// tables as one: it waits up to dbSettings().changeGateWaitMilliseconds while a change holds the
// gate, and a change a dead writer left is taken back first. A group whose anchor table does not
// exist has nothing to read: held() is true.
class ChangeGateRead {
public:
    explicit ChangeGateRead(const ChangeGroup& group, FileSystem* fs = nullptr);
    ~ChangeGateRead();
    ChangeGateRead(const ChangeGateRead&) = delete;
    ChangeGateRead& operator=(const ChangeGateRead&) = delete;

    // False: a change kept the gate for the whole wait, or a dead writer's change could not be
    // taken back; text() says so in German.
    bool held() const { return held_; }
    const std::string& text() const { return text_; }

private:
    std::unique_ptr<File> gate_;
    bool held_ = false;
    std::string text_;
};

// Takes back the change a writer that died left unfinished in the group's journal, under the
// gate (waiting up to dbSettings().changeGateWaitMilliseconds), and removes the journal; a
// journal of a committed or taken-back change is removed. True when no journal of the group is
// left; false when a live change holds it or the taking back could not be done now (a table
// held elsewhere), reason (when given) says why. Throws nothing.
bool settleChange(const ChangeGroup& group, FileSystem* fs = nullptr,
                  std::string* reason = nullptr);

// The path of the group's undo journal (it need not exist).
std::string undoJournalPath(FileSystem& fs, const ChangeGroup& group);

// The German words for a group's gate held by another change for the whole wait.
std::string changeGateBusyText(const ChangeGroup& group);

}  // namespace dbf
