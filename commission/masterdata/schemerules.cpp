// The commission scheme merged with the contracts' combinations, its tree, its rewrite and lookup.

#include "commission/masterdata/schemerules.h"

#include <algorithm>
#include <set>

#include "commission/masterdata/mastertables.h"
#include "framework/commission/tablerewrite.h"
#include "commission/shell/tablescommon.h"
#include "commission/shell/tablescreators.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/paths.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

// Brings the stored scheme and the contracts together into one row set and writes it back.
// mergeSchemeRows adds a zero-percent row for each combination found only in the contracts,
// schemeTree and schemeFilter serve to pick rows by insurer or line, and saveSchemeTable rewrites
// the table from the whole set. schemeKey holds this together, since merging and saving both build
// keys with it. The field order of schemeFields is shared state too: rows are filled and saved by
// position.
constexpr const char* kPercentFields[] = {"AGProvP", "VProvP1", "VProvP2", "VProvP3", "VProvP4",
                                          "VProvP5", "VProvP6", "VProvP7", "VProvP8", "VProvP9"};

std::string text(const rt::Value& value) {
    return value.isString() ? value.asString() : std::string();
}

std::string trimmed(const rt::Value& value) {
    return rt::alltrim(text(value));
}

// A literal of the expression language holding the text.
std::string literal(std::string_view value) {
    const std::string s(value);
    // Takes a delimiter the text does not contain: A"B becomes 'A"B', and brackets are left for a
    // text with both kinds of quote.
    if (s.find('"') == std::string::npos) return "\"" + s + "\"";
    if (s.find('\'') == std::string::npos) return "'" + s + "'";
    return "[" + s + "]";
}

}  // namespace

std::string schemeKey(std::string_view insurer, std::string_view line, std::string_view risk) {
    // The parts are joined without a separator: " Abc ", "Kfz" and "1 " give "ABCKFZ1". An empty
    // risk key simply adds nothing.
    return rt::upper(rt::alltrim(insurer)) + rt::upper(rt::alltrim(line)) +
           rt::upper(rt::alltrim(risk));
}

const std::vector<grid::ArrayField>& schemeFields() {
    static const std::vector<grid::ArrayField> fields = [] {
        std::vector<grid::ArrayField> f = {{"Gesell", 'C', 15, 0},
                                           {"Verssparte", 'C', 21, 0},
                                           {"Risikonr", 'C', 5, 0},
                                           {"Risikobez", 'C', 45, 0}};
        for (const char* name : kPercentFields) f.push_back({name, 'N', 9, 3});
        // 41 is 15 + 21 + 5, the full widths of insurer, line and risk key, so a joined key fits
        // uncut. The field must stay last: merging reads it with back(), and saving stops short of
        // it.
        f.push_back({"Schluessel", 'C', 41, 0});
        return f;
    }();
    return fields;
}

bool openSchemeTable(dbf::DbServer& server, const std::string& dataFolder, bool exclusive) {
    return openMasterTable(server, dataFolder, "TabSchem.dbf", 1, /*shared=*/!exclusive);
}

SchemeRows mergeSchemeRows(dbf::DbServer& scheme, dbf::DbServer* contractTable,
                           const SchemeProgress& progress) {
    SchemeRows rows;
    std::set<std::string> keys;
    std::uint32_t counter = 1;
    // The count runs on from the scheme into the contracts and includes records that are passed
    // over, so a bar's total has to cover both tables.
    const auto step = [&] {
        ++counter;
        if (progress) progress(counter);
    };
    const std::vector<grid::ArrayField>& fields = schemeFields();

    scheme.setOrder(3);
    for (scheme.goTop(); !scheme.eof(); scheme.skip(1)) {
        if (!trimmed(scheme.fieldGet("Gesell")).empty() &&
            !trimmed(scheme.fieldGet("Verssparte")).empty()) {
            std::vector<rt::Value> row;
            row.reserve(fields.size());
            for (const grid::ArrayField& field : fields) row.push_back(scheme.fieldGet(field.name));
            // The stored key is used here, not one made afresh; a contract counts as known only if
            // schemeKey() gives exactly the same characters.
            keys.insert(rt::trim(text(row.back())));
            rows.push_back(std::move(row));
        }
        step();
    }

    // Without a contract table the result is just the stored rows.
    if (contractTable == nullptr) return rows;
    dbf::DbServer& contracts = *contractTable;
    const int gesell = contracts.fieldPos("Gesell");
    const int sparte = contracts.fieldPos("Verssparte");
    const int risiko = contracts.fieldPos("Risikonr");
    const int risikobez = contracts.fieldPos("Risikobez");
    for (contracts.goTop(); !contracts.eof(); contracts.skip(1)) {
        const rt::Value insurer = contracts.fieldGet(gesell);
        const rt::Value line = contracts.fieldGet(sparte);
        if (!trimmed(insurer).empty() && !trimmed(line).empty()) {
            // The contract table may lack the risk fields. A position that is not above 0 then
            // stands for an empty text, and the key consists of insurer and line alone.
            const rt::Value risk = risiko > 0 ? contracts.fieldGet(risiko) : rt::Value("");
            const std::string key = schemeKey(text(insurer), text(line), text(risk));
            // Exact keys: risk key "1" has a row of its own beside "10", and so has an empty one.
            if (keys.count(key) == 0) {
                std::vector<rt::Value> row = {
                    insurer, line, risk,
                    risikobez > 0 ? contracts.fieldGet(risikobez) : rt::Value("")};
                for (std::size_t n = 0; n < std::size(kPercentFields); ++n) row.emplace_back(0.0);
                row.emplace_back(key);
                rows.push_back(std::move(row));
                // Remembering the new key keeps further contracts with the same combination from
                // adding the row again.
                keys.insert(key);
            }
        }
        step();
    }
    return rows;
}

// Builds the tree from runs of neighbouring rows, so the visible rows must come ordered by
// insurer. An insurer that returned after another one would get a second node with the same key.
std::vector<SchemeTreeInsurer> schemeTree(grid::ArrayServer& rows) {
    std::vector<SchemeTreeInsurer> tree;
    const int gesell = rows.fieldPos("Gesell");
    const int sparte = rows.fieldPos("Verssparte");
    std::string runInsurer;
    bool inRun = false;
    std::vector<std::string> seen;  // the run's lines as stored, compared exactly
    for (const std::uint32_t recno : rows.visibleRecNos()) {
        const std::string insurer = trimmed(rows.valueAt(recno, gesell));
        if (insurer.empty()) {
            // A row without insurer ends no run and opens none.
            continue;
        }
        const std::string upperInsurer = rt::upper(insurer);
        if (!inRun || upperInsurer != runInsurer) {
            tree.push_back({"GESELL_" + upperInsurer, insurer, {}});
            seen.clear();
            runInsurer = upperInsurer;
            inRun = true;
        }
        const std::string line = text(rows.valueAt(recno, sparte));
        if (rt::alltrim(line).empty()) continue;
        if (std::find(seen.begin(), seen.end(), line) != seen.end()) continue;
        seen.push_back(line);
        // Insurer "Abc" with line "Kfz " gives the key "ABCKFZ" and the label "Kfz". This is the
        // form schemeFilter compares a line selection with.
        tree.back().lines.push_back(
            {rt::upper(insurer + rt::upper(rt::alltrim(line))), rt::trim(line)});
    }
    return tree;
}

std::string schemeFilter(std::string_view selectionKey, bool insurer) {
    const std::string key = rt::upper(rt::alltrim(selectionKey));
    // Nothing selected means a filter that is false for every row, hence an empty grid rather than
    // the whole scheme.
    if (key.empty()) return ".F.";
    // "abc" gives Upper(AllTrim(Gesell)) == "ABC". The key has to be the bare insurer name,
    // without the "GESELL_" that schemeTree puts before it.
    if (insurer) return "Upper(AllTrim(Gesell)) == " + literal(key);
    return "Upper(AllTrim(Gesell) + AllTrim(Verssparte)) == " + literal(key);
}

std::string saveSchemeTable(const std::string& dataFolder, grid::ArrayServer& rows) {
    const std::string path = os::joinPath(dataFolder, "TabSchem.dbf");
    // The rewrite would leave out the records the file hides beyond its count: they wait for
    // the reorganisation to take them in.
    if (std::string hidden = hiddenRecordsRefusal(path); !hidden.empty()) return hidden;
    const std::vector<grid::ArrayField>& fields = schemeFields();
    const fwc::RewriteResult result = fwc::rewriteTable(
        path, masterIndexes(dataFolder, "TabSchem.dbf"), [&](dbf::DbServer& table) {
            // Goes by record number rather than by visible rows, so that rows outside the current
            // tree selection are written as well.
            for (std::uint32_t recno = 1; recno <= rows.lastRec(); ++recno) {
                if (!table.append()) return false;
                // Every field but the key, which is made again from the row's parts.
                for (int pos = 1; pos < int(fields.size()); ++pos) {
                    // Row set positions count from 1 and the field list from 0, hence pos - 1. The
                    // loop covers positions 1 to 14; the key is at 15.
                    if (!table.fieldPut(fields[std::size_t(pos - 1)].name,
                                        rows.valueAt(recno, pos)))
                        return false;
                }
                // Made afresh because a row's stored key need not match its parts; lookups by key
                // depend on this value.
                table.fieldPut("Schluessel", rt::Value(schemeKey(text(rows.valueAt(recno, 1)),
                                                                 text(rows.valueAt(recno, 2)),
                                                                 text(rows.valueAt(recno, 3)))));
                ANWENDERINFO(table, "NEU");
                if (!table.commit()) return false;
            }
            return true;
        });
    // An empty text tells the caller that the save succeeded; anything else is the message to
    // show.
    switch (result) {
        case fwc::RewriteResult::Written:
            return {};
        case fwc::RewriteResult::InUse:
            return "Das Provisionsschema wird gerade durch einen anderen Benutzer genutzt.\r\n"
                   "Die Änderungen wurden nicht gespeichert!";
        case fwc::RewriteResult::Failed:
            break;
    }
    return "Beim Schreiben des Provisionsschemas ist ein Fehler aufgetreten.\r\n"
           "Die Änderungen wurden nicht gespeichert; der bisherige Stand bleibt erhalten.";
}

// Puts the whole table into one text, so that two readings can be compared for changes. It leaves
// the server in order 3 and on the first record, not where the caller had it.
std::string schemeContent(dbf::DbServer& scheme) {
    std::string content;
    scheme.setOrder(3);
    for (scheme.goTop(); !scheme.eof(); scheme.skip(1)) {
        for (const grid::ArrayField& field : schemeFields()) {
            const rt::Value value = scheme.fieldGet(field.name);
            // Numbers get a fixed width and three decimals, so equal values always give equal
            // text.
            content += value.isNumber() ? rt::str(value.asNumber(), 15, 3) : text(value);
            // The separator keeps "AB" and "C" apart from "A" and "BC", which would otherwise read
            // the same.
            content += '\x1f';
        }
        content += '\n';
    }
    scheme.goTop();
    return content;
}

// The seek uses whatever order the caller has set, so that order must be the one the key was built
// for. A missing key gives 0.0, which the caller cannot tell from a stored percentage of zero.
double HOLEAGPROV(dbf::DbServer& server, const std::string& key) {
    server.goTop();
    if (!server.seek(rt::Value(key))) return 0.0;
    return server.fieldGet("AGProvP").asNumber();
}

}  // namespace prov
