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
//    from openers meanwhile), then the memo file, then the indexes, syncing the folder after
//    each; it gives the gate back and marks the slot clean.
//
// An opener never meets the new table with old indexes or a missing index: it holds the old
// table open (and the rename waits) or finds the gate taken (and waits until every file is in
// place). A process killed before the table's rename leaves the old files; after it, the new
// table: either way its slot stays dirty, and the next server that opens the table for writing
// removes the work files and rebuilds the indexes the slot names. A replacement that is given up
// (destroyed before commit, or a commit that failed before the table's rename) removes its work
// files and leaves the old table as it was.
//
// The memo file follows the table: between the two renames the new table's memo fields point
// into the old memo file. Only a crash exactly there loses memo texts (the caller's new ones).

#include "platform/dbf/dbffile.h"
#include "platform/dbf/fileio.h"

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

class TableReplacement {
public:
    // The table and the index files that are replaced with it (paths as the caller knows them;
    // resolved case-insensitively). fs: nullptr takes dbSettings().fileSystem (the real one).
    TableReplacement(const std::string& tablePath, const std::vector<std::string>& indexPaths,
                     FileSystem* fs = nullptr);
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

    // What went wrong, in the words of the failing call ("" when nothing did).
    const std::string& reason() const { return reason_; }

private:
    FileSystem& fs() const;
    ReplaceResult fail(ReplaceResult result, const std::string& reason);
    void finish(bool clean);

    FileSystem* fs_;
    std::string table_;
    std::string memo_;  // the table's memo file (it need not exist)
    std::vector<std::string> indexes_;
    std::vector<FieldSpec> structure_;
    std::unique_ptr<ChangeJournal> journal_;
    bool committed_ = false;
    std::string reason_;
};

}  // namespace dbf
