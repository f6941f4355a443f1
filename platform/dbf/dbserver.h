#pragma once
// DbServer: one open table — the DBF file, its DBT memo file and any number of NTX indexes, one
// of them the controlling order — with a current record, a record buffer, locks, filters,
// clients that hear of every move and change, and selective relations to child tables.
//
// Positions. The server stands on a record (recNo() 1 .. lastRec()) or at end of file
// (recNo() = lastRec() + 1, eof() true, fields read as blank values). Without a controlling
// order records come in record-number order, with one in the order of the index (equal keys in
// record order). Records marked as deleted (while dbSettings().hideDeleted is on), records the
// filter refuses and records outside a relation's scope are hidden from goTop, goBottom, skip
// and seek; goTo reaches any record. bof() is set when a backward skip ran past the first
// visible record (the server then stays on it) and on an empty table.
//
// Errors go through the runtime's error handler (rt::raiseError) with the codes of
// dberror.h; an operation that the handler lets fail by default returns false (or an empty
// value). rt::AbortError is never caught here.
//
// Not thread-safe: a server belongs to one thread, the program's message loop. It runs threads
// of its own in two places. A planned pass over a large shared table (readAhead with a
// thousand records and more): two reader threads (plannedreads.h) read the planned stretches
// of the DBF file into buffers of their own, ahead of the server, and touch nothing else of it;
// they end when the pass ends, another one is planned or the table is closed. The build of a
// large index (createIndex, reindex), where the program may run on more than one processor: up
// to three more threads sort ranges of its keys, and another writes its blocks of pages while
// the server's thread fills the next; they end with the build.

#include "platform/dbf/dbclient.h"
#include "platform/dbf/dbffile.h"
#include "platform/runtime/expr.h"
#include "platform/runtime/value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {

class ChangeJournal;
class ChangeSet;
class DbtFile;
class File;
class FileSystem;
class NtxKeyBatch;
class NtxSortedEntries;
namespace detail {
struct ServerOrder;
class KeyBuilder;
struct ChangeAccess;
template <class Signature>
class FunctionRef;
}  // namespace detail

class DbServer;

// A field this server and another writer both changed, to different values, since this server
// read the record: the other value was kept. mine is what this server would have written.
struct WriteConflict {
    std::string field;
    rt::Value mine;
};

// A filter or key function written in C++; it reads the record through the server it is given.
using RecordFilter = std::function<bool(DbServer&)>;
using KeyFunction = std::function<rt::Value(DbServer&)>;

// The kinds of fieldInfo(kind, position), numbered as the program asks for them.
// Where the text of an expression comes from: the program itself, or a shared table or a
// user's input, which compiles with a restricted set of functions (see setFilter).
enum class ExprScope { Program, Stored };

enum class FieldInfoKind : int { Name = 1, Type = 2, Length = 3, Decimals = 4 };

// The kinds of orderInfo(kind, order). BagExt (8) is the file extension of an index.
enum class OrderInfoKind : int {
    Condition = 1,   // condition text stored in the index ("" in ours)
    Expression = 2,  // key expression text as stored
    Position = 3,    // orderKeyNo() of the current record (controlling order only)
    RecNo = 4,       // record number of the current record
    Name = 5,        // order name: the file name without folder and extension
    Number = 6,      // 1-based number of the order
    BagName = 7,     // file name with extension, without folder
    BagExt = 8,      // ".ntx"
    KeyCount = 9,    // number of keys in the index
    FullPath = 10,   // full path of the index file
    KeySize = 11,    // key size in bytes
    Unique = 12,     // unique flag
};

class DbServer {
public:
    // fs: the file system to use; nullptr takes dbSettings().fileSystem (the real one).
    explicit DbServer(FileSystem* fs = nullptr);
    // Closes the table (writing the record buffer) without asking the clients.
    ~DbServer();
    DbServer(const DbServer&) = delete;
    DbServer& operator=(const DbServer&) = delete;

    // --- tables ------------------------------------------------------------------------------
    // Creates an empty table from field descriptors (and its .dbt when it has M fields),
    // replacing existing files; refused through the handler (create, 20; OSCODE 32) when another
    // server or program has the file open. A path without extension gets ".dbf".
    static bool create(const std::string& path, const std::vector<FieldSpec>& fields,
                       FileSystem* fs = nullptr);
    // Makes an empty table (and its .dbt when it has M fields) only where none stands, in one
    // act: each file is written whole beside its name and given the name only while nothing
    // stands there (FileSystem::createWhole), so that a table another workstation made
    // meanwhile is never emptied or replaced, and nobody finds one half written. A memo file
    // that stands already is kept. Failed goes through the handler (create, 20).
    enum class Creation { Made, Existed, Failed };
    static Creation createWhenMissing(const std::string& path, const std::vector<FieldSpec>& fields,
                                      FileSystem* fs = nullptr);

    // Opens the table (name resolved case-insensitively; ".dbf" added when there is no
    // extension) with its memo file when it has M fields, and stands on its first record.
    // shared: nullopt takes dbSettings().sharedByDefault. An exclusive open that fails because
    // someone else has the table open returns false quietly (and sets rt::netErr()); a shared
    // open of a table held exclusively elsewhere raises open (21) with OSCODE 32, CANDEFAULT.
    // A table dbSettings().openRefusal refuses is not opened: its words go to the handler as a
    // notice for the clerk (open, 21, SUBCODE kSubCodeTableRefused), rt::netErr() is set and
    // refusal() keeps them until the next open.
    bool open(const std::string& path, std::optional<bool> shared = std::nullopt,
              bool readOnly = false);
    // The words of the refusal that kept the last open from opening the table, "" when none did.
    const std::string& refusal() const { return refusal_; }
    // Asks the clients (IntentToMove; a refusal keeps the table open and returns false), writes
    // the buffer, sends Close, closes every file and releases every lock. A relation to or from
    // another server ends.
    bool close();
    bool used() const { return dbf_ != nullptr; }
    // The resolved path of the DBF file ("" when closed).
    const std::string& path() const;
    bool isShared() const;
    bool isReadOnly() const;
    // The open files of the table and of its memo file (nullptr: closed, or no memo file), for a
    // replacement that puts new files in their place while this server holds the table
    // exclusively (tablereplace.h) and for a copy taken through that hold.
    File* tableFile() const;
    File* memoFile() const;

    // --- navigation ------------------------------------------------------------------------------
    // Each move first asks the clients (IntentToMove) and returns false, staying where it is,
    // when one refuses; then writes the record buffer, moves, and notifies (GoTop, GoBottom,
    // RecordChange).
    bool goTop();
    bool goBottom();
    bool skip(std::int64_t n = 1);
    // Any record, deleted or filtered ones included; beyond the last record: end of file.
    bool goTo(std::uint32_t recno);
    // Seeks in the controlling order: a text is a (partial) key, a number, date or logical the
    // key of that value. Not found: end of file, or with soft the next greater visible record.
    // last: the last record with the key instead of the first. Returns found().
    bool seek(const rt::Value& key, bool soft = false, bool last = false);
    bool found() const { return found_; }
    // A record that cannot be read (the table cut short under the server) ends the table.
    bool eof() const {
        if (loadPending_) ensureLoaded();
        return eof_;
    }
    bool bof() const { return bof_; }
    std::uint32_t recNo() const { return recno_; }
    // Records in the file, hidden ones included (read again from a shared table's header).
    std::uint32_t lastRec();
    std::uint32_t recCount() { return lastRec(); }
    // Visible records: those that navigation reaches with the current order, filter and scope.
    // The position and the clients are not disturbed.
    std::uint32_t countVisible();
    // The record numbers of the controlling order's entries whose key begins with `key` (taken
    // as seek takes it), in index order, read from the index alone: no record is read, so
    // records marked deleted, filtered out or changed since the index was written are among
    // them, and the caller checks each record it then reads. Visiting a large share of a big
    // table this way, in ascending record number, reads the file front to back instead of in
    // the index's scattered order. Empty without a controlling order; the position stays.
    std::vector<std::uint32_t> keyRecords(const rt::Value& key);
    // The caller is about to go to these records in ascending order, each once (for instance
    // keyRecords' result, sorted): a shared table then reads neighbouring ones with one read
    // per stretch of the file. What is read stays as current as any unlocked read; a record
    // this server holds locked is read on its own. An empty list ends the pass.
    void readAhead(std::vector<std::uint32_t> ascending);
    // The current record is marked as deleted (false at end of file).
    bool deleted() const;

    // --- filters ---------------------------------------------------------------------------------
    // Hides the records the predicate refuses. text is what filterText() reports.
    void setFilter(RecordFilter filter, std::string text = {});
    // Compiles the expression once against the fields; a text that does not compile goes to
    // the handler (EXPR) and leaves the filter as it was, returning false. With
    // ExprScope::Stored (a condition read from a shared table or built from what a user
    // typed) only field names, constants, comparisons, .and./.or./.not. and a few date and
    // text functions compile.
    bool setFilter(const std::string& expression, ExprScope scope = ExprScope::Program);
    // Compiles the expression as setFilter would, without applying it or calling the handler:
    // nullopt when it compiles, else what is wrong. A closed server answers an error too.
    std::optional<rt::CompileError> checkExpression(const std::string& expression,
                                                    ExprScope scope = ExprScope::Program) const;
    void clearFilter();
    bool hasFilter() const { return static_cast<bool>(filter_); }
    const std::string& filterText() const { return filterText_; }

    // --- fields -------------------------------------------------------------------------------
    // Positions are 1-based; 0 or a position beyond fCount() names no field.
    int fCount() const;
    int fieldPos(std::string_view name) const;  // case-insensitive; 0 when there is none
    std::string fieldName(int pos) const;
    rt::Symbol fieldSym(int pos) const;
    std::optional<FieldSpec> fieldInfo(int pos) const;
    rt::Value fieldInfo(FieldInfoKind kind, int pos) const;
    std::vector<FieldSpec> structure() const;
    // {{name, type, length, decimals}, ...} as the program's structure arrays.
    rt::Value dbStruct() const;

    // The value of a field of the current record buffer (blank values at end of file): C as
    // UTF-8 with trailing blanks, N as number, D as date, L as logical, M as the memo's text.
    // An unknown field goes to the handler (argument error) and gives nil by default.
    rt::Value fieldGet(int pos);
    rt::Value fieldGet(std::string_view name);
    // fieldGet(pos) into a value that exists already: a text goes into the text the value holds,
    // reusing its buffer, so that rows filled again for every record allocate nothing for their
    // texts. The value is always set (nil for an unknown position, quietly); false then.
    bool fieldGetInto(int pos, rt::Value& into);
    // A field as text, for the many places that read a character field for showing, printing
    // or comparing: fieldText gives a C field's value as fieldGet does (trailing blanks kept) and
    // an M field's text; fieldTrimmed the same without leading and trailing blanks (rt::alltrim).
    // A field of another type (N, D, L) gives "". At end of file a C field reads as its blanks
    // (fieldTrimmed: "") and an M field as "". Names and positions resolve as in fieldGet: an
    // unknown name goes to the handler and gives "" by default; position 0, a position beyond
    // fCount() and a closed server give "" quietly.
    std::string fieldText(std::string_view name);
    std::string fieldText(int pos);
    std::string fieldTrimmed(std::string_view name);
    std::string fieldTrimmed(int pos);
    // Puts a value into the record buffer and notifies FieldChange. A value of the wrong type
    // (33) or a number too wide for its field (34) goes to the handler and leaves the field as
    // it was, and so does a text longer than its field (dbSettings().programFault): a text is
    // stored whole or not at all. Nothing is written before the buffer is.
    bool fieldPut(int pos, const rt::Value& value);
    bool fieldPut(std::string_view name, const rt::Value& value);
    // The field's bytes as stored (scrambled passwords), and putting bytes without conversion,
    // padded with blanks; bytes longer than the field (blanks at their end aside) are refused as
    // a text is (dbSettings().programFault) and the field keeps what it held.
    std::string fieldGetRaw(int pos) const;
    std::string fieldGetRaw(std::string_view name) const;
    // Whether the field's stored bytes in the record buffer are a value of its type
    // (detail::fieldReadable): false for an N or D field that another program left holding no
    // number or date ("**********", "20261345"), which fieldGet gives as 0 or the empty date.
    // True for an unknown position, a closed server and at end of file.
    bool fieldReadable(int pos) const;
    bool fieldReadable(std::string_view name) const;
    // Appends the field's stored bytes to out (nothing for an unknown position).
    void fieldAppendRaw(int pos, std::string& out) const;
    bool fieldPutRaw(int pos, std::string_view bytes);
    bool fieldPutRaw(std::string_view name, std::string_view bytes);

    // --- the record buffer and writes -------------------------------------------------------
    // Writes the record buffer now (see "The record buffer" in dbserver_write.cpp) and, in an
    // exclusive table, the appended records still in memory; with durable on, everything this
    // server wrote is on disk when it returns. Returns false when the write failed: a refused
    // record lock discards the buffer, any other failure keeps it (and the memo texts put) for
    // another try, with nothing of the change left in the files.
    bool commit();
    // Takes back what was put into the record buffer since the record was read or last
    // written (memo texts included): nothing of it reaches the file. A record appendOnWrite()
    // started and not yet written is taken back whole: the server stands at end of file.
    void discardChanges();
    // A shared record that this server has not held locked since it read it is read again under
    // the lock before the write, and only the fields this server changed are written: what
    // another writer changed in the other fields meanwhile stays. A field both changed keeps
    // the other writer's value; the write goes on with the rest and lists the field here. The
    // fields so kept since the last call, oldest first; the list empties.
    std::vector<WriteConflict> takeWriteConflicts();
    // A run of writes that pays for crash safety once, as the bulk loads do: from beginBulk()
    // until endBulk() no write is synced on its own and this server's slot of the change
    // marker stays dirty, so that a crash in between makes the next open rebuild the indexes it
    // names; endBulk() writes the buffer, syncs what the run wrote (when durable) and marks the
    // slot clean, returning false when that failed. Locks work as always. Calls nest; close()
    // ends a run still open.
    void beginBulk();
    bool endBulk();
    // For a long run of writes to a shared table: takes the table's append lock and its index
    // lock once and holds them until releaseWriteLocks() (or close), instead of
    // taking and giving them back for every record written. Each record is still written whole,
    // under its own record lock, with its keys. Meanwhile other writers of the indexes and other
    // appends wait (up to dbSettings().lockWaitMilliseconds, then their handler is asked), and so
    // do other programs' reads of changed index pages: hold them for a stretch of a few hundred
    // records at a time, and let go before the user's events run. False, nothing held, when a
    // lock stays taken elsewhere; the writes then take their locks one by one as always. An
    // exclusive table needs no locks (true).
    bool holdWriteLocks();
    void releaseWriteLocks();
    // Appends a blank record, which becomes current and locked (the other record locks of this
    // server are released), with its keys in every open index; sends Append. When an index
    // cannot take the new keys, the record is taken back and false returned.
    bool append();
    // Appends a record with its values in one step: the server stands on a new blank record that
    // takes puts (by name or position) as append() gives one, but the record goes into the table
    // only when the buffer is written (commit, a move, unlock, close), whole, with its final keys
    // put into every open index once, instead of blank keys first and the real ones with the
    // write. Other programs never see it blank. Until then recNo() is 0 and nothing of it is in
    // the files; once written it is current and locked (the other record locks of this server
    // are released), as after append(), and Append is sent. A write that fails leaves nothing
    // of the record in the files and the server at end of file (false, through the handler).
    bool appendOnWrite();
    // A table opened exclusively whose file holds whole records beyond the count in its header
    // (hiddenrecords.h) makes them part of the table: the count is raised over them and their
    // keys go into every open index. Returns how many; the server stands at end of file.
    std::uint32_t takeInHiddenRecords();
    // Marks / unmarks the current record; the flag is written with the buffer.
    bool deleteRecord();
    bool recall();
    // Remove the marked records / all records and rebuild every open index. Refused through
    // the handler (shared, 37) while another server or program has the table open. The new
    // files replace the old ones by renaming (dbserver_reorg.cpp), so that a crash leaves the old
    // set of files or the new one; every lock of this server ends with the old table.
    bool pack();
    bool zap();

    // --- locks ----------------------------------------------------------------------------------
    // Locks a record (0: the current one), releasing the other record locks of this server
    // first, as the program expects; false when another server holds it (or the table is open
    // read-only). The locked current record is read again, so that what the buffer shows is
    // what the lock protects.
    bool rlock(std::uint32_t recno = 0);
    bool flock();
    // Writes the buffer, then releases every lock / the lock of one record.
    bool unlock();
    bool unlock(std::uint32_t recno);
    // Whether this server holds the record's lock or the file lock (0: current record).
    bool isLocked(std::uint32_t recno = 0) const;
    std::vector<std::uint32_t> lockList() const;

    // --- indexes and orders ---------------------------------------------------------------------
    // Opens an index (".ntx" added when the name has no extension). The first index opened
    // becomes the controlling order when there is none; the server then stands on the first
    // record of that order. An index that cannot be opened (missing, empty, damaged, refused)
    // and that the handler lets pass (Default) still takes its order number, so that the orders
    // after it keep theirs: as an order it gives record order, a seek in it finds nothing, and
    // it is never written; createIndex of its file puts the new index in its place. Returns
    // false then.
    bool setIndex(const std::string& path);
    // Builds an index over every record (deleted ones included) into a new file that replaces
    // the old one by renaming, opens it and makes it the controlling order; the server goes to
    // the top. An index file open elsewhere is not replaced (create error, OSCODE 32). The key text
    // is compiled (and stored in the index as written); keyFunction, which computes the same key,
    // is used only when the text does not compile, for as long as this server keeps the index open.
    // unique: only the first record of each key.
    bool createIndex(const std::string& path, const std::string& keyText,
                     KeyFunction keyFunction = {}, bool unique = false);
    // 1-based; 0 is record order. By name: the index file's name without extension, any case.
    bool setOrder(int order);
    bool setOrder(std::string_view name);
    void clearOrder() { setOrder(0); }
    // Closes every index (writing the buffer first).
    bool clearIndexes();
    int order() const { return order_; }
    int orderCount() const { return static_cast<int>(orders_.size()); }
    // order 0: the controlling order. Nil for an unknown order.
    rt::Value orderInfo(OrderInfoKind kind, int order = 0);
    // 1-based position of the current record in the controlling order (record number without
    // one); 0 at end of file.
    std::uint32_t orderKeyNo();
    std::uint32_t orderKeyCount();
    bool goToKeyNo(std::uint32_t keyNo);

    // --- clients and notifications --------------------------------------------------------------
    void registerClient(DbClient* client);
    // Removes the client; with allowClose, the server closes when no client is left. Returns
    // whether the client was registered.
    bool unregisterClient(DbClient* client, bool allowClose = false);
    const std::vector<DbClient*>& clients() const { return clients_; }
    // Sends a notification to every client (as the pages do to show the record again). While
    // suspended nothing is sent and the answer is true; otherwise false when a client refused.
    bool notify(Notification code, const rt::Value& description = {});
    // Nested: notifications flow again when every suspension has been reset.
    void suspendNotification() { ++suspended_; }
    void resetNotification() { --suspended_; }
    int suspended() const { return suspended_; }
    // Raised by every change of position or content; a grid compares it after a resume.
    std::uint64_t changeSerial() const { return serial_; }

    // --- selective relation ---------------------------------------------------------------------
    // Scopes child to the records whose controlling-order key begins with the value of
    // keyText over this server's record; every move of this server re-seeks the child (which
    // notifies its own clients). The child needs a controlling order (else: no order, 36).
    bool setSelectiveRelation(DbServer& child, const std::string& keyText);
    // Ends every relation this server leads.
    void clearRelation();
    // The child side: the key prefix the server is scoped to, if any.
    const std::optional<std::string>& scope() const { return scope_; }

    // --- copies
    // ------------------------------------------------------------------------------------- Appends
    // every visible record of the source, field by field by name (missing fields stay empty, extra
    // ones are dropped, types converted: C<->N by text, D<->C by yyyymmdd, L<->C by "T"/"F", M<->C
    // by text). A number too wide for its target goes to the handler (34) and leaves the field
    // empty by default. No notifications; every open index kept up to date. fields: only these
    // (names), else all.
    bool appendFrom(DbServer& source, const std::vector<std::string>& fields = {});
    bool appendFrom(const std::string& sourcePath, const std::vector<std::string>& fields = {});
    // A new table (replacing the file) with the visible records and the given fields (all when
    // empty).
    bool copyTo(const std::string& path, const std::vector<std::string>& fields = {});

    // --- long operations
    // The program has one thread: while a long operation of this server runs (appendFrom,
    // copyTo, createIndex) nothing else gets a turn. The hook is called between records, every
    // few dozen of them, so that the caller can keep its windows alive (it decides how often it
    // really lets events run). It must not use this server or its source. Empty: none.
    void setWorkingHook(std::function<void()> hook) { workingHook_ = std::move(hook); }

private:
    friend class DbServerTestAccess;
    friend class ChangeSet;
    friend struct detail::ChangeAccess;
    struct Relation;
    enum class Move { Top, Bottom, Skip, Goto, Seek, KeyNo };

    // dbserver.cpp
    FileSystem& fs() const;
    const Field* fieldAt(int pos) const;
    int resolveField(std::string_view name, const char* operation) const;
    bool askToMove();
    // Steps 1 and 2 of every move (dbserver_nav.cpp): false when refused or closed meanwhile.
    bool beginMove();
    // beginMove for a move that reads: under the gates of the table's groups for the batch of
    // reads going on (changeset.h, "Reads in batches"); a refused one leaves the server at eof.
    bool beginRead();
    bool readUnderGates();
    void afterMove(Notification code);
    void closeFiles();
    void detachRelations();

    // dbserver_nav.cpp
    void loadRecord(std::uint32_t recno);
    void deferLoad(std::uint32_t recno);
    // Reads the record a move deferred (goTo): every use of the buffer calls it first.
    void ensureLoaded();
    void ensureLoaded() const { const_cast<DbServer*>(this)->ensureLoaded(); }
    bool tryLoad(std::uint32_t recno);
    void setEof();
    bool visible();
    bool keyInScope(const std::string& key) const;
    void topRaw();
    void bottomRaw();
    void skipRaw(std::int64_t n);
    bool stepOrder(bool forward);
    bool stepNatural(bool forward);
    bool syncCursor();
    void seekRaw(const std::string& key, bool soft, bool last);
    void refreshChildren();
    void applyScope(std::optional<std::string> scope);
    std::uint32_t knownCount() const;

    // dbserver_write.cpp
    bool flush();
    bool writeBuffer();
    bool writeChange();
    // dbserver_merge.cpp: fits this server's changes (the buffer against base) into the record
    // read again under the lock (original_).
    void mergeOwnChanges(const std::vector<std::uint8_t>& base);
    void discardBuffer();
    // Puts a text of plain ASCII that fits the field into the buffer; false, with nothing put,
    // for any other text, which takes the checks of fieldPut.
    bool putPlainText(const Field& field, const std::string& text);
    void dropPendingMemos();
    bool lockForWrite(bool& autoLocked);
    bool writeMemos(std::vector<std::uint8_t>& record);
    bool updateIndexes(const std::uint8_t* oldRecord, const std::uint8_t* newRecord,
                       std::uint32_t recno);
    bool undoIndexes(std::size_t count, const std::uint8_t* oldRecord,
                     const std::uint8_t* newRecord, std::uint32_t recno);
    // filled: the record's bytes; a blank record when null.
    bool appendRaw(bool notifyClients, const std::uint8_t* filled = nullptr);
    // dbserver_append.cpp: writes the record appendOnWrite() started.
    bool appendBuffer();
    bool takeBackAppend(std::size_t indexed, const std::uint8_t* record, std::uint32_t recno);
    // The first write of the record append() put in failed: the append goes too.
    void takeBackFreshAppend();
    // Tells the handler in German that an append was refused over hidden records.
    void refuseAppendOverHidden(std::uint32_t hidden);
    bool requireWritable(const char* operation);
    bool exclusiveUse(const char* operation, const std::function<void()>& work);

    // dbserver_copy.cpp: one more record (or run of records) of a long operation; calls the
    // working hook now and then.
    void stillWorking(std::uint32_t records = 1);

    // dbserver_journal.cpp: crash safety (FORMAT.md, "Crash safety")
    // appending: the change appends records.
    bool beginChange(const std::string& alsoIndex = {}, bool appending = false);
    void markChangeBegun(const std::string& alsoIndex, bool appending = false);
    void endChange(bool sound);
    bool settle(int genCode, const char* operation);
    void settleNow();
    void syncData();
    void recoverOrphans();
    bool repairAfter(int slot, const std::vector<std::string>& indexes,
                     const std::optional<detail::RecordImage>& image,
                     const std::optional<detail::RecordImage>& wholeImage, bool appended);
    // After taking a record or file lock of a shared table, before the record is read under it:
    // what writers that died left is repaired first, so that the record read is whole and its
    // keys are the ones in the indexes. True when the same look found a change over several
    // tables that a writer who died left unfinished (settleUnderNewLock takes it back).
    bool repairBeforeRead(const char* operation);
    // Before a change of a shared table under a lock it held already, or before an append: a
    // writer that died since the lock was taken may have left indexes half changed, which the
    // change would otherwise go on from. Repaired as after a new lock (a server without a slot
    // of the change marker looks too); a run of writes (holdWriteLocks) does it once when it
    // takes its locks. True as repairBeforeRead.
    bool repairBeforeChange(const char* operation);
    void keepRecordImage(const std::uint8_t* record);
    void mendCutRecord(const detail::RecordImage& image);
    void followLeftMemo(int slot);
    bool rebuildInPlace(const std::string& indexPath, int slot);
    enum class Rebuild { Done, LeftAlone, Failed };
    Rebuild rebuildIndexFile(const std::string& indexPath, bool declaredKeyOnly, int slot);
    Rebuild mendIndexKey(const std::string& indexPath);
    bool namedByOrphan(const std::string& indexPath);
    bool holdsChanges() const;
    void releaseJournal();

    // dbserver_changeset.cpp: a change over several tables (changeset.h)
    // Before a table is opened for writing: the change a writer that died left in a group whose
    // folders hold it is taken back (dbSettings().changeGroups).
    void settleChangesBefore(const std::string& tablePath);
    // A lock this operation took just now met a dead writer's change (repairBeforeRead): what it
    // took goes back (letGo; the taking back may need it), the change is taken back, and the lock
    // is taken again (takeAgain). False when the change could not be taken back now (why: its
    // German words) or the lock not taken again (why stays empty); the operation then holds none.
    bool settleUnderNewLock(const char* operation, detail::FunctionRef<void()> letGo,
                            detail::FunctionRef<bool()> takeAgain, std::string& why);
    // Before a change under locks held from before (none of them the dead writer's, who held
    // what it wrote until it died) or before an append: a dead writer's change the look found is
    // taken back; one that cannot be now goes to the handler in German (Retry: again). False
    // when the change must not go on.
    bool settleBeforeChange(const char* operation);
    // Takes back, under their groups' gates, the changes whose dead writers' slots the table's
    // change marker holds, and marks those slots clean. False (why: German words) when one is
    // left unfinished.
    bool settleDeadChanges(std::string& why);
    // Raises the lock error of a dead writer's change left unfinished; true for Retry.
    bool refuseOverDeadChange(const char* operation, const std::string& why, int& tries);
    // A write or append on a table of a change this program runs joins it (changeset.h); false
    // (raised to the handler) when the change's journal could not take the table.
    bool joinRunningChange();
    // A write (recno), deletion mark or recall written with it, or an append (recno 0) of this
    // server was refused (also one a server open read-only on a table of the change's folders
    // refused): the change it belongs to, or would have joined, hears of it and does not commit
    // (changeset.h). held: another workstation or program holds the record or the table.
    void refusedInChange(std::uint32_t recno, bool held);
    // The words of dbSettings().openRefusal for the table, "" when it may be opened.
    static std::string refusalOf(const std::string& tablePath);
    // Raises the refusal as the clerk's notice and keeps its words (refusal()); false.
    bool tellRefusal(const std::string& tablePath, std::string words);
    // Takes back one record of a change: before, the record before the change overwrote it (its
    // bytes go back), else an appended record (marked deleted); only while the record is as the
    // change's last write or its one before left it (its hash among written). False when it
    // could not be written; held then says whether another writer kept the record locked.
    bool takeBackRecord(std::uint32_t recno, const std::vector<std::uint8_t>* before,
                        std::span<const std::uint64_t> written, bool* held);

    // dbserver_reorg.cpp: pack and zap
    bool reorganise(const char* operation, bool zap);
    void swapInNewFiles(const char* operation, bool zap);
    void reopenFiles(const std::string& tablePath, const std::string& memoPath, Access access,
                     bool durable);

    // dbserver_index.cpp
    detail::ServerOrder* controlling() const;
    // Lets the order's cursor tell the table the records it lands on, to fetch them early.
    void hintLandings(detail::ServerOrder& order);
    bool openIndex(const std::string& path, std::unique_ptr<detail::ServerOrder>& out);
    bool readIndexHead(const std::string& path, detail::ServerOrder& order);
    bool holdToDeclaredKey(detail::ServerOrder& order, const std::string& declared);
    // The entries of an index over every record of table in index order (unique: only the first
    // record of each key): keys built by key, or, when byFunction is given, by its key function
    // with this server showing the record. Sorted in memory, or, where they would take more
    // memory than a build may (dbSettings().indexBuildMemory, inRuns) and runsPath names a work
    // file, in runs that wait there; the caller removes the file afterwards.
    std::unique_ptr<NtxSortedEntries> sortedEntriesOf(DbfFile& table, const detail::KeyBuilder& key,
                                                      detail::ServerOrder* byFunction, bool unique,
                                                      const std::string& runsPath);
    static bool inRuns(DbfFile& table, const detail::KeyBuilder& key);
    // The keys of count records from first on into entries.
    void addKeys(DbfFile& table, const detail::KeyBuilder& key, detail::ServerOrder* byFunction,
                 std::uint32_t first, std::uint32_t count, NtxKeyBatch& entries);
    void orderKey(detail::ServerOrder& order, const std::uint8_t* record, std::string& out);
    int orderByName(std::string_view name) const;

    FileSystem* fs_;
    std::unique_ptr<DbfFile> dbf_;
    std::unique_ptr<DbtFile> dbt_;
    std::vector<std::unique_ptr<detail::ServerOrder>> orders_;
    int order_ = 0;

    // Position.
    std::uint32_t recno_ = 0;
    bool eof_ = true;
    bool bof_ = true;
    bool found_ = false;
    // The controlling order's cursor stands on the current record.
    bool cursorSynced_ = false;

    // The record buffer (see dbserver_write.cpp).
    std::vector<std::uint8_t> buffer_;
    std::vector<std::uint8_t> original_;  // the record as read; its keys are in the indexes
    bool dirty_ = false;
    // goTo names the record without reading it: a locked update reads it once, under the lock.
    bool loadPending_ = false;
    // appendOnWrite(): the buffer is a new record that is appended when it is written.
    bool appendPending_ = false;
    // append() put in this record blank, and no write of it has succeeded yet.
    std::uint32_t freshAppend_ = 0;
    bool originalFresh_ = false;                     // original_ read under a lock held since
    std::vector<std::optional<std::string>> memos_;  // pending memo texts (code page 850)
    bool memosPending_ = false;                      // some memos_ entry holds a text
    std::vector<std::uint8_t> written_;              // the record as a write with memos stores it
    std::vector<std::uint8_t> readBase_;             // original_ before a write reads it again
    std::vector<WriteConflict> conflicts_;           // fields a write kept from another writer
    std::string keyScratch_;

    // Crash safety (dbserver_journal.cpp): this server's slot of the table's change marker.
    std::unique_ptr<ChangeJournal> journal_;
    std::vector<std::string> journalList_;  // the index files the slot names
    bool journalListStale_ = true;          // the open indexes changed since it was written
    bool journalListWritten_ = false;       // the slot names this server's indexes at all
    int journalHold_ = 0;                   // > 0: a bulk operation leaves the slot dirty
    int bulk_ = 0;                          // beginBulk() calls not yet ended
    bool bulkDurable_ = false;              // the table's durability before the run
    bool journalBroken_ = false;  // something stayed half done: the slot stays dirty until close

    // The change over several tables this server's writes belong to (changeset.h), and the
    // table's number in its journal.
    ChangeSet* changeSet_ = nullptr;
    int changeTable_ = -1;
    bool settleChanges_ = true;  // open() takes back dead writers' changes of its groups
    // A group this program declares holds the table: only then is a dead writer's change met at a
    // lock taken back here; a program without the group leaves it to one that has it.
    bool inChangeGroup_ = false;
    std::string refusal_;  // why the last open was refused (dbSettings().openRefusal)
    // Reads in batches: the groups (dbSettings().changeGroups) that hold the table, known from
    // the first read after an open, the batch whose gates the server last asked for, and whether
    // they were refused.
    bool readGroupsKnown_ = false;
    std::vector<std::size_t> readGroups_;
    std::uint64_t readBatch_ = 0;
    bool readRefused_ = false;

    RecordFilter filter_;
    std::string filterText_;

    // Relations: the children this server leads, and the parent leading this one.
    std::vector<std::unique_ptr<Relation>> relations_;
    DbServer* relationParent_ = nullptr;
    std::optional<std::string> scope_;

    std::vector<DbClient*> clients_;
    std::function<void()> workingHook_;
    std::uint32_t workingTick_ = 0;  // records since the hook was last called
    int suspended_ = 0;
    int notifyDepth_ = 0;
    std::uint64_t serial_ = 0;
};

}  // namespace dbf
