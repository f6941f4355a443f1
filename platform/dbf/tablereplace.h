#pragma once
// Replacing a table by one written afresh beside it: the one way the program puts a new table
// (with its memo file and indexes) in the place of the old one, so that an interruption never
// leaves half of either and nobody who opens the table meanwhile sees a mix.
//
//   TableReplacement r(table, {index1, index2});
//   if (r.begin() != ReplaceResult::Replaced) ...        // in use, or the reason
//   DbServer::create(r.tableWork(), r.structure()); ...  // write the new table and
//   fresh.createIndex(r.workOf(index1), key1); ...       // its indexes at the work paths
//   r.commit();                                          // put them in place
//
// 1. begin() opens the table for writing, which repairs what dead writers left, their work files
//    included (a table another program holds exclusively makes it InUse); then it claims a slot
//    of the table's change marker, names the indexes in it and marks it dirty (synced): the
//    slot's number names the work files (workfiles.h).
// 2. The caller writes the new table at tableWork() (its memo file is the work table's own,
//    <table>.<slot>.dbt) and each index at workOf(index).
// 3. commit() syncs the work files and, under the marker's gate, renames the table over the old
//    one (waiting briefly while another server still has it open, without keeping the gate
//    from openers meanwhile), then the memo file, then the indexes, one rename after the other
//    with nothing synced or worked out between them; then it syncs the folder once, gives the
//    gate back and marks the slot clean.
//
// An opener never meets the new table with old indexes or a missing index: it holds the old
// table open (and the rename waits) or finds the gate taken (and waits until every file is in
// place). A process killed before the table's rename leaves the old files; after it, the new
// table: either way its slot stays dirty, and the next server that opens the table for writing
// removes the work files and rebuilds the indexes the slot names. A replacement that is given up
// (destroyed before commit, or a commit that failed before the table's rename) removes its work
// files and leaves the old table as it was.
//
// A table the caller holds (ReplaceOptions::holder: a server that opened it exclusively before
// begin(), and keeps it while it reads the old records and writes the new table) is never let go
// before its replacement is in place: begin() takes the structure from the holder, and commit()
// also holds the old index files exclusively and renames the new table, memo file and indexes
// over the held old ones (FileSystem::renameOverHeld), and only then closes the holder and lets
// the old index files go. No other window, workstation or program (their whole-file locks
// included) can open the table between the holder's first read and the last rename, and one that
// opens the new table while the renames go on finds the old memo file or index still held.
//
// The memo file follows the table, under the same gate. A replacer killed between the two
// renames leaves the new memo file beside the table (its work file's, without the work table):
// a reader that opens the table then reads its memos from there, and the next opener that can
// write renames it into place before anything else (memoLeftBehind), so that the new table
// never reads the old table's memo blocks. A new table that brings no memo file takes the old
// one away, so that it never pairs with memo blocks of another table.
//
// Copies and restores put a table where there may be none, or where the old one is damaged (a
// backup copy, a table put back after a failed rebuild, a restored backup): with
// ReplaceOptions::anyTarget, begin() takes such a target as it is, without reading it, and
// removes the work files of dead replacers itself. Several tables replaced together
// (commitTogether) are all put in place or none: every gate is taken and every table found
// free before the first rename.

#include "platform/dbf/dbffile.h"
#include "platform/dbf/fileio.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dbf {

class ChangeJournal;

enum class ReplaceResult {
    Replaced,  // done (begin: ready for the work files)
    InUse,     // another server or program has the table open: nothing was changed
    Failed,    // another cause, in reason(): nothing was changed, or the repair finishes it
};

class DbServer;

struct ReplaceOptions {
    // The table may be missing (it comes into being) or damaged (it is replaced unread).
    bool anyTarget = false;
    // Failures are not raised to the error handler: the caller reports reason() itself.
    bool quiet = false;
    // The server that holds the table, opened exclusively before begin() (see above); a commit
    // that puts the table in place closes it. nullptr: nobody holds it for the replacement.
    DbServer* holder = nullptr;
};

class TableReplacement;

// What replacements that died left in the change marker of a table they were not to leave
// changed: a restore killed before its commit point, whose undo put the old table back and
// removed the work files. Each slot of a dead replacer that names no index (a copy or restore
// replaces a table without its indexes) and holds nothing else for a repair (no record image,
// no append, no new memo file waiting to follow a new table) has the work files of its slot
// removed and is marked clean, as the next open for writing would do; the marker goes when no
// slot is left dirty and nobody has it open. Any other orphan stays for that open's repair.
// True when the table's marker holds no dirty slot afterwards (or there is none). Throws
// nothing.
bool settleDeadReplacements(FileSystem& fs, const std::string& tablePath);

// Puts several begun replacements in place together: their work files synced, every table's
// gate taken and every table free (waiting briefly, the gates given back between tries) before
// the first rename. Under all the gates, steps.whileHeld (when given) runs before the first
// rename (false: nothing is renamed), and steps.undo when a rename failed after `inPlace` tables
// were put in place, so that the caller can put its kept old files back. InUse or Failed with a
// reason and the table it concerns: nothing was renamed, or undo was called.
struct GroupResult {
    ReplaceResult result = ReplaceResult::Replaced;
    std::string reason;
    std::string table;
};
struct GroupSteps {
    std::function<bool()> whileHeld;
    std::function<void(std::size_t inPlace)> undo;
};
GroupResult commitTogether(const std::vector<TableReplacement*>& group,
                           const GroupSteps& steps = {});

class TableReplacement {
public:
    // The table and the index files that are replaced with it (paths as the caller knows them;
    // resolved case-insensitively). fs: nullptr takes dbSettings().fileSystem (the real one).
    TableReplacement(const std::string& tablePath, const std::vector<std::string>& indexPaths,
                     FileSystem* fs = nullptr, ReplaceOptions options = {});
    // Gives up a replacement that was not committed: its work files go, the old table stays.
    ~TableReplacement();
    TableReplacement(const TableReplacement&) = delete;
    TableReplacement& operator=(const TableReplacement&) = delete;

    ReplaceResult begin();
    // The structure of the old table, as begin() found it.
    const std::vector<FieldSpec>& structure() const { return structure_; }
    // Where the new table goes; its memo file is this path's companion (.dbt).
    std::string tableWork() const;
    // Where the new version of one of the indexes goes.
    std::string workOf(const std::string& indexPath) const;
    // Puts the work files in place. Failures other than InUse are raised to the error handler
    // first (which may retry); a failure before the table's rename leaves everything as it was,
    // so that commit() may be called again.
    ReplaceResult commit();

    // What went wrong, in the words of the failing call ("" when nothing did), and its system
    // error number (EBUSY when the table is in use; 0 when none).
    const std::string& reason() const { return reason_; }
    int osCode() const { return osCode_; }
    // The table's path as begin() resolved it.
    const std::string& table() const { return table_; }

private:
    friend GroupResult commitTogether(const std::vector<TableReplacement*>& group,
                                      const GroupSteps& steps);
    FileSystem& fs() const;
    ReplaceResult fail(ReplaceResult result, const std::string& reason, int osCode);
    bool attempt(const char* operation, const std::string& file, const std::function<void()>& op);
    bool opensCleanly();
    void removeDeadReplacersFiles();
    ReplaceResult claimSlot();
    bool prepare();
    bool isFree();
    bool holdIndexes();
    bool putInPlace();
    void letGo();
    void settle();
    void finish(bool clean);

    FileSystem* fs_;
    ReplaceOptions options_;
    std::string table_;
    std::string memo_;  // the table's memo file (it need not exist)
    std::vector<std::string> indexes_;
    // The old index files held exclusively from the gate to the renames (a held table's), by
    // index; nullptr where there is none.
    std::vector<std::unique_ptr<File>> heldIndexes_;
    bool oldMemoLeft_ = false;  // the held old memo file goes once the holder let it go
    std::vector<FieldSpec> structure_;
    std::unique_ptr<ChangeJournal> journal_;
    bool committed_ = false;
    bool hasMemo_ = false;      // the new table brings a memo file
    bool allInPlace_ = false;   // memo file and indexes followed the table
    bool memoFollowed_ = true;  // the memo file did
    std::string reason_;
    int osCode_ = 0;
};

}  // namespace dbf
