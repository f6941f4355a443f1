#pragma once
// The one mechanism behind every table builder: it carries out the build protocol for a table
// declaration in the table's build mode, and the builders add their table's special steps
// (de-duplication of the backup copy, the purge of old records) through BuildSteps.
//
// Full rebuild of a table rebuilt with copy (or on every run), in this order:
//
//   1. old table ──copy──▶ backup copy (table file, and the memo file when there is one);
//      a copy that fails stops the builder before anything else is touched
//   2. [prepare copy]: the table's step on the copy (the de-duplication)
//   3. [delete first] ──▶ the table created anew, empty, in the declared structure
//   4. the copy's visible records appended by field name, then counted:
//        all arrived, no error on the way ──▶ copy deleted (unless copies are kept)
//        otherwise ──▶ reported; the old table is put back from the copy, which stays,
//                      and the builder stops
//   5. seed record when the table is empty, missing fixed records
//   6. [PACK] ──▶ indexes in declaration order ──▶ [after indexes: the purge] ──▶ closed
//
// Index mode opens the table and runs step 6; a table without index and without PACK is left
// alone. A table whose file is missing is built in index mode as in full mode (steps 1 to 6,
// with the records of a backup copy left by an interrupted run), so that no run, index or
// full, ends with a table of the program missing.
//
// A table whose records the run keeps (BuildContext::recordsKept: the clerk declined to take in
// the records its file hides beyond its count) only gets its declared indexes built again over
// the records its header counts, in every mode and build mode: no copy, no rebuild, no PACK,
// no seed or fixed record, no step of the builder.
//
// Every failure goes to the program-wide error handler (from the table engine or from the
// builder); a step that then fails stops the builder without deleting the backup copy, and a
// failure in steps 3 and 4 puts the old table back first, so that no later full run can copy a
// half-built table over the only complete copy.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/buildcontext.h"
#include "framework/tableschema.h"

namespace dbf {
class DbServer;
}

namespace schema {

// The mode test of every builder: "Voll" after trailing blanks are removed is full mode; every
// other text ("Index", the empty text of the restore) is index mode.
bool isFullMode(std::string_view mode);

// What a builder adds to the protocol for its table.
struct BuildSteps {
    // Full mode, when a backup copy is there: runs on the closed copy before its records are
    // appended. False stops the builder before the append; the copy stays.
    std::function<bool(const BuildContext& ctx, const std::string& copyPath)> prepareCopy;
    // On the open table positioned on the seed record right after it was appended: the values
    // a declaration cannot hold as text (today's date of a creation stamp).
    std::function<void(dbf::DbServer& table)> afterSeed;
    // Both modes, on the open table before its indexes are created (no index open): rows
    // appended here are indexed in one pass.
    std::function<void(dbf::DbServer& table)> beforeIndexes;
    // Both modes, on the open table after its indexes were created (the last index controls).
    std::function<void(dbf::DbServer& table)> afterIndexes;
    // Files of the table's folder deleted at the end of every call when they exist.
    std::vector<std::string_view> scratchFiles;
};

// Builds one table by the protocol of its build mode. The mode text is ignored by the build
// modes that take none. Returns true when every step ran; false when a step failed (already
// reported through the error handler) or the table's folder is not in use. Leaves no table open.
bool buildTable(const BuildContext& ctx, const TableDecl& table, std::string_view mode,
                const BuildSteps& steps = {});

// Appends one record to an open table and puts the values, given as the declarations write
// them (C as text, N as a decimal number with a point, D as "yyyymmdd", L as "T" or "F"), into
// the fields of those names; fields that the table lacks are skipped. True when it was written.
bool appendValues(dbf::DbServer& table, const SeedRecord& record);

}  // namespace schema
