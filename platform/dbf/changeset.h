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
// A change is whole or nothing for its caller too: a write, deletion mark, recall or append of
// this program on one of its tables that was refused meanwhile (a record or the table held by
// another workstation or program, a write or append that failed in the file) leaves the change
// short, whether or not the caller looked at the result, and also when it happened in a move that
// wrote the buffer. Such a change does not commit: commit() takes it back and answers false, and
// refusal() says in German which record of which table was refused and why. A lock the caller asks
// for itself (rlock, flock) is the caller's to answer: its refusal writes nothing and leaves the
// change as it is.
//
// After a change is taken back, every server enrolled in it reads its record again as it stands
// then, so that an edit tried again finds the record as stored and writes itself whole.
//
// A change holds what it writes: every record it writes or appends stays locked (the record lock
// other xBase programs take too) from its first write to the change's commit or taking back,
// whatever its server gives back meanwhile, and after the server closed (the change keeps the
// table's file open until it ends). Another writer's write of such a record is refused as one of a
// record locked by another user. The change's servers of one table share what it holds.
//
// Each enrolled table's change marker (<table>.dbj) holds a slot of the change's own meanwhile,
// marked with the change's number, which the journal's head holds too (FORMAT.md, "Changes over
// several tables"). A server that takes a lock looks at the marker's slots anyway (for writers
// that died in the middle of a record write); the same look finds such a slot whose writer died.
//
// A change that is given up (destroyed without commit, or takeBack()) is taken back at once,
// under the locks it holds. A writer killed before the commit point leaves the journal running,
// its owner byte free and its slots in the markers: the next one who takes the gate (a change or
// a reader), opens one of the group's tables for writing (dbSettings().changeGroups), takes a
// lock, appends or writes on one of the tables the change wrote (dbserver_changeset.cpp), or
// starts a program (settleChange) takes the change back first, every table, under the gate: each
// record the change overwrote gets its old bytes again and each record it appended is marked
// deleted, through a table server, so that indexes and other programs follow. Our writers take
// it back before they write; a record another program wrote since the writer died (one that is
// neither as the change's last write nor its one before left it) is left as it stands. The repair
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

#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace dbf {

class ChangeJournal;
class DbServer;
class File;
class FileSystem;
namespace detail {
class UndoJournal;
struct TableHold;
}  // namespace detail

// SUBCODE of the error a lock, append or write raises (GENCODE: lock) when a change that a writer
// who died left unfinished in one of the table's groups cannot be taken back now; its DESCRIPTION
// is the sentence of changeLeftText, meant for the person at the screen.
inline constexpr int kSubCodeChangeLeft = 4;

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
    // The commit point (see above). False when a write of the change was refused on the way, or a
    // table could not be written or synced: the change is then taken back.
    bool commit();
    // Gives the change up now: every table as before it. False when something could not be taken
    // back (reason()); the journal then stays for the next one who takes the gate.
    bool takeBack();

    bool active() const { return active_; }
    const ChangeGroup& group() const { return group_; }
    // Why the change could not begin, take a table, reach its commit point or be taken back, in
    // German words for the clerk.
    const std::string& reason() const { return reason_; }
    // Whether that was a full disk: the journal could not be written for want of room.
    bool diskFull() const { return diskFull_; }
    // Whether the journal could not be written (reason() says why): a table the change could
    // not take is not written either (the server's write fails).
    bool journalFailed() const { return journalFailed_; }
    // Whether a write of the change was refused since it began (see above), and the German
    // sentence that says which record of which table ("" when none was).
    bool refused() const { return !refusal_.empty(); }
    const std::string& refusal() const { return refusal_; }
    // The German words for a gate another change kept (Busy).
    std::string busyText() const;

    // The changes this program runs now (begun, not yet committed or given up).
    static std::vector<ChangeSet*>& runningHere();

private:
    friend class DbServer;
    FileSystem& fs() const;
    // The hooks of an enrolled server (dbserver_write.cpp calls them): the record, locked by the
    // server now, is held from here on, and noted in the journal before the server writes it.
    void noteWrite(DbServer& server, std::uint32_t recno, const std::uint8_t* before,
                   const std::uint8_t* after, std::size_t length);
    void noteAppend(DbServer& server, std::uint32_t recno, const std::uint8_t* record,
                    std::size_t length);
    void syncJournal();
    // A write, deletion mark, recall or append of the server was refused (recno 0: an append);
    // held: because another workstation or program holds the record or the table. The first
    // refusal is the one the change tells.
    void noteRefusal(const DbServer& server, std::uint32_t recno, bool held);
    // The server closes: the records it holds for the change stay held, its table's file kept
    // open here until the change ends.
    void forget(DbServer& server);
    int tableNumber(const std::string& tablePath, const std::vector<std::string>& indexes);
    // What the change holds of its table `number` (made with its slot in the table's marker).
    detail::TableHold& holdOf(int number, const std::string& tablePath);
    // Lets go of every enrolled server (locks of runs given back, pending buffers dropped).
    void releaseServers(bool dropBuffers);
    // Gives back every record the change held and its slots in the markers; with leaveMarks the
    // slots stay marked for whoever comes next, as a dead writer's would (the journal stays).
    void releaseHolds(bool leaveMarks);
    void finish(std::uint8_t state);
    // The journal could not be written: reason() and diskFull() say why.
    void failed(const std::exception& e);

    FileSystem* fs_;
    ChangeGroup group_;
    std::uint64_t number_ = 0;
    std::unique_ptr<File> gate_;
    std::unique_ptr<detail::UndoJournal> journal_;
    std::vector<DbServer*> servers_;
    std::vector<std::string> tables_;  // by number: the tables the journal names
    std::vector<std::unique_ptr<detail::TableHold>> holds_;  // by number
    std::unordered_set<std::uint64_t> noted_;  // (table << 32 | record) already in the journal
    bool active_ = false;
    std::string reason_;
    bool diskFull_ = false;
    bool journalFailed_ = false;
    std::string refusal_;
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

// Reads in batches (dbSettings().readsUnderGates): the first move of a shared server on a table
// of a declared group (dbSettings().changeGroups) in a batch takes the gate of every group that
// holds the table, shared, as ChangeGateRead does (waiting while a change runs, told through
// dbSettings().gateWaiting, this program's own change read at once), and the batch holds them
// until it ends. The program ends a batch whenever it waits for the clerk (its message loop goes
// idle, a box shows): a batch is one stretch of work (a window's load, a list, a search, an
// evaluation, a printout), its tables read as no other workstation's change leaves them half,
// and no gate is held across a box or a clerk's edit. The lock is taken once a batch, not once
// a record.
//
// A gate that cannot be had (a change kept it for the whole wait, the wait was given up, a dead
// writer's change could not be taken back) refuses every move on the group's tables for the rest
// of the batch: the server stands at its end (eof), so nothing of the group is read and no loop
// over it goes on; endReadBatch() gives the words to tell. A gate this program takes exclusively
// (its own change, a taking back) first gives back the batch's gates; its next read takes them
// again.
//
// The number of the batch going on: a server takes the gates once for each number.
std::uint64_t readBatchNumber();
// Holds the gates of those groups (numbers in dbSettings().changeGroups) for the batch going on;
// false when one of them could not be had in this batch.
bool holdReadGates(const std::vector<std::size_t>& groups, FileSystem& fs);
// Ends the batch: its gates are given back and its refusals forgotten. The German words of the
// first gate it could not have, empty when it had every one it asked for.
std::string endReadBatch();
// Gives the batch's gates back without ending it (a box shows, a gate is taken exclusively
// here); a refused group stays refused until the batch ends.
void releaseReadGates();
// Gives the batch's gates back when it has held them for that long or longer: a long run (an
// evaluation, a printout) gives them back at its steps, so that another workstation's save waits
// a moment, not the whole run; what one step reads is still read whole. True when it gave them
// back.
bool releaseReadGatesHeldFor(std::chrono::milliseconds longest);

// Takes back the change a writer that died left unfinished in the group's journal, under the
// gate (waiting up to dbSettings().changeGateWaitMilliseconds), and removes the journal; a
// journal of a committed or taken-back change is removed. True when no journal of the group is
// left; false when a live change holds it or the taking back could not be done now (a table
// held elsewhere), reason (when given) says why. Throws nothing.
bool settleChange(const ChangeGroup& group, FileSystem* fs = nullptr,
                  std::string* reason = nullptr);

// After the groups' journals were settled: the slots of the table's change marker that changes of
// writers who died left (a change marks a slot in each table it writes, changejournal.h) are
// marked clean where nothing of their change is left (taken back or committed, the journal gone),
// and the marker goes when no slot is left dirty or in a change and nobody has it open, as the
// last server to close the table removes it. A slot of a change still left, or of a change of no
// group given, stays. True when the table has no marker afterwards. Throws nothing.
bool settleChangeMarks(const std::vector<ChangeGroup>& groups, const std::string& tablePath,
                       FileSystem* fs = nullptr);

// The path of the group's undo journal (it need not exist).
std::string undoJournalPath(FileSystem& fs, const ChangeGroup& group);

// The group's tables as the words about its gate name them: the clerk's words
// (ChangeGroup::words, "Provisionsbelege"), else "die Tabellen zu „ProvGB.dbf“" by the anchor.
std::string gateSubject(const std::string& anchor, const std::string& words);

// The German words for a group's gate held by another change for the whole wait.
std::string changeGateBusyText(const ChangeGroup& group);

// The German words for a change a writer that died left in the group's tables, which could not be
// taken back now (why: the reason, may be empty).
std::string changeLeftText(const ChangeGroup& group, const std::string& why);

namespace detail {
// Whether the change numbered `change` (a slot of a dead writer in a table's marker names it) is
// still unfinished in the group's journal after this: when the journal holds it, it is taken back
// (or, committed, the journal goes) under the group's gate, waiting for the gate as a change does
// (so for another one who takes it back meanwhile). False when nothing of it is left; true with
// why's words when it could not be taken back now. Throws nothing.
bool changeLeft(const ChangeGroup& group, FileSystem& fs, std::uint64_t change, std::string& why);
}  // namespace detail

}  // namespace dbf
