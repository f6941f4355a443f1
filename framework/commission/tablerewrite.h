#pragma once
// Replacing the whole content of a table, as the windows that edit a table in memory and write
// it back on "&OK" need it, so that an interruption never loses the table:
//
//   1. the table is opened exclusively for a moment: when another server or program has it
//      open, nothing is done (InUse);
//   2. the new rows go into a table of the same structure under a name private to this process
//      (<table>.<pid>.dbf beside it), and each index is built over it (<index>.<pid>.ntx);
//   3. the old index files are removed, the new table is renamed over the old one and the new
//      indexes into their places; a rename is refused while someone holds the file it replaces,
//      and the folder is synced after each step.
//
// A crash before step 3 leaves the old table and its indexes; within step 3 the old or the new
// table, never half of one, and index files that are missing (to be built again when the table
// is opened next: openWithIndexes) or match the table. A failure before the new table is in
// place removes the private files and leaves the old ones; the tables must have no memo fields.
// A process killed in steps 2 or 3 leaves its private files: each rewrite first removes those
// of the table and its indexes whose process no longer runs (removeStaleWorkFiles), and the
// program's start does the same for every table of its data folder.

#include <functional>
#include <string>
#include <vector>

namespace dbf {
class DbServer;
}

namespace fwc {

struct RewriteIndex {
    std::string path;  // the index file
    std::string key;   // its key expression
};

enum class RewriteResult { Written, InUse, Failed };

// writeRows appends every row to the new, empty table (open exclusively) and answers false when
// one could not be written; nothing is replaced then.
RewriteResult rewriteTable(const std::string& tablePath, const std::vector<RewriteIndex>& indexes,
                           const std::function<bool(dbf::DbServer&)>& writeRows);

// Opens the table (shared or exclusive) with its indexes, the first one controlling. An index
// file that is missing, as a rewrite interrupted in step 3 leaves it, is built first; false when
// the table or an index cannot be opened or built.
bool openWithIndexes(dbf::DbServer& server, const std::string& tablePath,
                     const std::vector<RewriteIndex>& indexes, bool shared);

// The private name of a work file of this process beside `path`: "<stem>.<pid><extension>".
std::string privateWorkPath(const std::string& path);

// Whether a process of that number runs on this machine, whoever it belongs to. A number that
// cannot be a process (0, negative, too large) counts as running: nothing is known of it.
bool processRunning(long pid);

// Removes the work files that rewrites of processes no longer running left beside the given
// files: for each path, the files of its folder named "<stem>.<pid>" or "<stem>.<pid>.<ext>"
// (stem: the path's name without its extension; compared without regard to case) whose pid
// does not run (a killed save leaves them for ever). The files of a running process stay,
// whoever runs it, and so does a file that some program holds open (on another workstation
// the number says nothing, but its rewrite has the file open). Files of any other name are not
// touched. Returns how many were removed.
int removeStaleWorkFiles(const std::vector<std::string>& paths);

}  // namespace fwc
