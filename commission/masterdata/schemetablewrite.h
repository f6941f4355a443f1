#pragma once
// Rewriting a whole commission table from rows kept in memory, as the broker agreements and the
// commission scheme do on "&OK":
//
//   copy <table> to <tmp>  ──▶ delete <table> ──▶ made anew by its creator ("Voll"), opened shared
//                               └ another program holds it: the old table is opened shared
//                                 and every row deleted (packed by the next reorganisation)
//   ──▶ rows appended ──▶ closed ──▶ indexes rebuilt by the creator ──▶ <tmp> deleted
//
// The copy is the way back: when the copy cannot be taken nothing is touched, and when the rows
// cannot all be written the table is put back from the copy, so that a failed save never leaves
// a half-written table behind.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {
class DbServer;
}

namespace prov {

struct SchemeTableRewrite {
    std::string dataFolder;  // ending in "/"
    std::string table;       // "ProvSV.dbf"
    std::string copy;        // "ProvSV.TMP"
    std::vector<std::string> indexes;
    // The table's creator (mode "Voll" creates, an empty mode re-indexes).
    std::function<bool(const std::string& dataFolder, std::string_view mode)> creator;
};

enum class RewriteOutcome { Written, CopyFailed, OpenFailed, WriteFailed };

// Runs the rewrite; writeRows appends every row to the open, empty table and answers false when
// one could not be written.
RewriteOutcome rewriteCommissionTable(const SchemeTableRewrite& job,
                                      const std::function<bool(dbf::DbServer&)>& writeRows);

// The message a failed rewrite shows (empty for Written).
std::string rewriteFailureText(RewriteOutcome outcome, std::string_view table);

// The rewrite of a table that a window holds open: the window's server is closed for it and,
// when the rewrite failed, opened again by `reopen` (left empty when that fails), so that the
// window goes on holding the table as before the attempt. Answers the rewrite's message,
// empty when the table was written.
std::string rewriteHeldTable(std::unique_ptr<dbf::DbServer>& held,
                             const std::function<std::string()>& rewrite,
                             const std::function<bool(dbf::DbServer&)>& reopen);

}  // namespace prov
