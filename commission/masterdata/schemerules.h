#pragma once
// The commission scheme's rules over its tables, without a window: the key of a row, the merge
// of the stored rows with the combinations of insurer, line and risk key in the main program's
// contracts, the tree of insurers and lines, the rewrite of TabSchem.dbf and the percentage
// lookup HOLEAGPROV.
//
// The row set has 15 columns: Gesell C15, Verssparte C21, Risikonr C5, Risikobez C45,
// AGProvP and VProvP1 ... VProvP9 N9.3, Schluessel C41.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/grid/arrayserver.h"
#include "platform/runtime/value.h"

namespace dbf {
class DbServer;
}

namespace prov {

using SchemeRows = std::vector<std::vector<rt::Value>>;
// Called after each record read with the running count (from 2 on: the count starts at 1).
using SchemeProgress = std::function<void(std::uint32_t counter)>;

// Upper case of the trimmed insurer, line and risk key, without separators ("ABCKFZ01").
std::string schemeKey(std::string_view insurer, std::string_view line, std::string_view risk);

const std::vector<grid::ArrayField>& schemeFields();

// TabSchem.dbf of the data folder with TabSch1.ntx, TabSch2.ntx and TabSch3.ntx in order 1;
// created first when missing. Exclusive while the scheme window keeps it.
bool openSchemeTable(dbf::DbServer& server, const std::string& dataFolder, bool exclusive);

// The rows of the scheme table (order 3) followed by one new row for every combination of the
// contracts whose key no row has (exact keys: a row "10" does not stand for risk key "1", nor
// for an empty one). Stored records with an empty insurer or line are
// not read; a stored record with an empty risk key is read like any other, so that its
// percentages survive the next save. Contracts with an empty insurer or line add nothing.
// Without contracts (nullptr: Vertrag.dbf could not be opened) only the stored rows.
SchemeRows mergeSchemeRows(dbf::DbServer& scheme, dbf::DbServer* contracts,
                           const SchemeProgress& progress = {});

// The tree of the row set, walked in its current order: one insurer entry per run of rows of
// the same insurer (upper case of the trimmed name), each with the distinct lines of the run in
// order of first occurrence.
struct SchemeTreeLine {
    std::string name;  // upper case of (trimmed insurer + upper case of the trimmed line)
    std::string text;  // the line without trailing blanks
};
struct SchemeTreeInsurer {
    std::string name;  // "GESELL_" + upper case of the trimmed insurer
    std::string text;  // the trimmed insurer
    std::vector<SchemeTreeLine> lines;
};
std::vector<SchemeTreeInsurer> schemeTree(grid::ArrayServer& rows);

// The filter of the grid for a selection key: a line node's key lets through the rows whose
// upper-cased trimmed insurer followed by the trimmed line equals it; an insurer node's key
// (insurer = true) lets through every row of that insurer. An empty key lets no row through.
std::string schemeFilter(std::string_view selectionKey, bool insurer);

// Rewrites TabSchem.dbf from every row of the row set, whatever the filter hides: the row's
// values, its key made again by schemeKey, stamped as new (ANWENDERINFO "NEU"). The new table
// is built under a name of this process and replaces the old one only while nobody else has it
// open (fwc::rewriteTable), so an interruption leaves the old scheme or the new one. The table
// must not be open here. A table whose file hides records beyond its count is not rewritten
// (the rewrite would lose them): the message says that the reorganisation takes them in. Empty
// message when saved; else what went wrong (the old table stays).
std::string saveSchemeTable(const std::string& dataFolder, grid::ArrayServer& rows);

// What the stored scheme holds, as one text to compare: every visible record in key order with
// the fields of the row set. Equal texts: nobody changed the scheme in between.
std::string schemeContent(dbf::DbServer& scheme);

// Seeks the key in the server's current order from its top; the found record's AGProvP, 0.00
// when the seek fails.
double HOLEAGPROV(dbf::DbServer& server, const std::string& key);

}  // namespace prov
