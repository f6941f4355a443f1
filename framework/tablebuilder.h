#pragma once
// The one mechanism behind every table builder: it carries out the build protocol for a table
// declaration in the table's build mode, and the builders add their table's special steps
// (one record per contract number, the purge of old records) through BuildSteps.
//
// Full rebuild of a table rebuilt with copy (or on every run), in this order:
//
//   1. the table is held: opened alone, so that no other window, workstation or program (their
//      whole-file locks included) can open it, from before anything reads it until its new
//      files are in place; one that someone else has open is waited for a moment, then
//      reported and left as it was
//   2. held table ──copy──▶ backup copy (table file, and the memo file when there is one), read
//      through the hold, only where the copy stays (copies kept); a copy that fails stops the
//      builder before anything else is touched
//   3. a work table (dbf::TableReplacement's work name) created empty in the declared structure;
//      the visible records of the copy (or, without one, of the held table itself) appended by
//      field name, those the table's step takes only (one record per contract number), then
//      counted: all arrived, no error on the way, or the builder stops
//   4. seed record when the work table is empty, missing fixed records, [before indexes], the
//      indexes in declaration order at their work names, [after indexes: the purge]
//   5. the work table, its memo file and its indexes are renamed over the held files under the
//      table's change marker, one rename right after the other, and only then is the table let
//      go; a copy an earlier run left (while the table was missing, or one this rebuild does not
//      make again) is deleted unless copies are kept. A copy's records never go into the table
//      while the table is there.
//
// A process killed at any moment leaves the old table with its memo file and indexes, or the
// whole new one with its own; never a short table. Every file a build writes besides the kept
// copy is a work file of the replacement's slot in the table's change marker, which the table's
// next open for writing (and each program's start, pendingreplacements.h) removes when a killed
// build left it. A step that fails before step 5 leaves the table as it was.
//
// Index mode holds the table the same way and builds its indexes in declaration order, each
// replacing its file whole; a table packed in both modes is instead written afresh in its own
// structure without the records marked as deleted, with its indexes, and put in place as in
// steps 3 to 5, so that a kill never leaves indexes of the unpacked table over the packed one. A
// table without index and without PACK is left alone. A table whose file is missing is built in
// index mode as in full mode (steps 2 to 5, with the records of a backup copy when there is one),
// so that no run, index or full, ends with a table of the program missing.
//
// A table whose records the run keeps (BuildContext::recordsKept: the clerk declined to take in
// the records its file hides beyond its count) only gets its declared indexes built again over
// the records its header counts, while it is held, in every mode and build mode: no copy, no
// rebuild, no PACK, no seed or fixed record, no step of the builder.
//
// Every failure goes to the error handler installed (from the table engine or from the builder):
// both programs' reorganisations collect them there and name them once at their end
// (fw::CollectedErrors); a step that then fails stops the builder, and BuildContext::notBuilt
// hears of the table. A table held elsewhere is reported with GENCODE 37 (exclusive use needed)
// and OSCODE 32, naming the table in German; Retry tries again. The hold is the guard: nobody
// writes the table between the builder's first read and its last rename, so no save of a colleague
// is lost; a colleague's open in that time waits or is refused in German.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/buildcontext.h"
#include "framework/tableschema.h"

namespace dbf {
class DbServer;
struct FieldSpec;
}  // namespace dbf

namespace schema {

// The mode test of every builder: "Voll" after trailing blanks are removed is full mode; every
// other text ("Index", the empty text of the restore) is index mode.
bool isFullMode(std::string_view mode);

// What a builder adds to the protocol for its table.
struct BuildSteps {
    // Full mode: which of the source's visible records the rebuilt table takes over, as a test
    // made fresh for each build (it may remember what it saw; the records come in record order,
    // and a record may be asked about more than once). Empty: every visible record.
    std::function<std::function<bool(dbf::DbServer& source)>()> takeOnly;
    // On the open table positioned on the seed record right after it was appended: the values
    // a declaration cannot hold as text (today's date of a creation stamp).
    std::function<void(dbf::DbServer& table)> afterSeed;
    // Both modes, on the open table (a rebuilt one under its work name) before its indexes are
    // created (no index open): rows appended here are indexed in one pass.
    std::function<void(dbf::DbServer& table)> beforeIndexes;
    // Both modes, on the open table (a rebuilt one under its work name, before it takes the
    // table's place) after its indexes were created (the last index controls).
    std::function<void(dbf::DbServer& table)> afterIndexes;
};

// Builds one table by the protocol of its build mode. The mode text is ignored by the build
// modes that take none. Returns true when every step ran; false when a step failed (already
// reported through the error handler, and told to ctx.notBuilt) or the table's folder is not in
// use. Leaves no table open.
bool buildTable(const BuildContext& ctx, const TableDecl& table, std::string_view mode,
                const BuildSteps& steps = {});

// The declared fields of the table as the table engine creates them.
std::vector<dbf::FieldSpec> fieldSpecs(const TableDecl& table);

// Appends one record to an open table and puts the values, given as the declarations write
// them (C as text, N as a decimal number with a point, D as "yyyymmdd", L as "T" or "F"), into
// the fields of those names; fields that the table lacks are skipped. True when it was written.
bool appendValues(dbf::DbServer& table, const SeedRecord& record);

}  // namespace schema
