#pragma once
// Replacing the whole content of a table, as the windows that edit a table in memory and write
// it back on "&OK" need it, so that an interruption never loses the table. The engine's table
// replacement (platform/dbf/tablereplace.h) does it:
//
//   1. the new rows go into a table of the same structure beside the old one, and each index
//      is built over it;
//   2. they are put in the place of the old files under the table's change marker; while
//      another server or program has the table open, nothing is done (InUse).
//
// An opener meanwhile finds the old table with its indexes or the new one with its indexes,
// never a missing index; a crash leaves the old table or the new one, and the next open repairs
// the indexes and removes the work files. InUse is answered only when another user has the
// table open; any other failure went to the error handler (with its true cause) and is Failed.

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
// file that is missing (never in the middle of a rewrite: the files are replaced, not removed)
// is built first; false when the table or an index cannot be opened or built.
bool openWithIndexes(dbf::DbServer& server, const std::string& tablePath,
                     const std::vector<RewriteIndex>& indexes, bool shared);

}  // namespace fwc
