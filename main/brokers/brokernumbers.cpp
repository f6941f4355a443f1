// Broker and account-manager numbers: a free one found, a changed one rewritten where it is used.
#include "main/brokers/brokernumbers.h"

#include <functional>
#include <vector>

#include "main/schema/tabledecl.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace brokers {

namespace {

// Opens the table shared with those of its index files that exist; false (with the failure
// noted) when the table cannot be opened.
bool openWithIndexes(dbf::DbServer& table, const std::string& folder, const std::string& file,
                     const std::vector<std::string>& indexes, Rewrite& outcome) {
    // The existence test comes first, so a missing file and one that refuses to open end the same
    // way: the full path is noted and nothing has been changed yet.
    if (!os::fileExists(os::joinPath(folder, file)) || !table.open(os::joinPath(folder, file))) {
        outcome.ok = false;
        outcome.failedFile = os::joinPath(folder, file);
        return false;
    }
    // An index file that is absent is passed over and does not count as a failure; only the table
    // itself is required.
    for (const std::string& index : indexes)
        if (os::fileExists(os::joinPath(folder, index)))
            table.setIndex(os::joinPath(folder, index));
    return true;
}

// Takes the index file names from the schema declaration, so an index added there is kept up by
// the rewrites without a change here.
std::vector<std::string> declaredIndexes(std::string_view table) {
    std::vector<std::string> files;
    for (const schema::IndexDecl& index : schema::declaredTable(table).indexes)
        files.emplace_back(index.fileName);
    return files;
}

// Walks the rows in record order (the keys may change under the walk) and lets `change` write
// the rows it wants; counts them. Every written row is committed before the next.
void rewriteRows(dbf::DbServer& table, const std::function<bool(dbf::DbServer&)>& change,
                 Rewrite& outcome) {
    table.setOrder(0);
    for (table.goTop(); !table.eof(); table.skip(1)) {
        if (!change(table)) continue;
        // A failed commit ends the walk. Rows committed before it keep the new number, and
        // outcome.rows tells how many they are; nothing is rolled back.
        if (!table.commit()) {
            outcome.ok = false;
            outcome.failedFile = table.path();
            return;
        }
        ++outcome.rows;
    }
}

}  // namespace

Rewrite rewriteCustomers(const std::string& addressFolder, const char* field,
                         std::string_view oldNumber, std::string_view newNumber) {
    Rewrite outcome;
    if (rt::isBlank(oldNumber)) return outcome;
    dbf::DbServer table;
    if (!openWithIndexes(table, addressFolder, "Adressen.dbf", declaredIndexes("Adressen.dbf"),
                         outcome))
        return outcome;
    const std::string wanted = rt::rtrim(oldNumber);
    rewriteRows(
        table,
        [&](dbf::DbServer& t) {
            // Only trailing blanks are dropped on both sides: "VH0001    " matches "VH0001", while
            // "vh0001" does not.
            if (rt::rtrim(t.fieldText(field)) != wanted) return false;
            return t.fieldPut(field, rt::Value(std::string(newNumber)));
        },
        outcome);
    table.close();
    return outcome;
}

Rewrite rewriteContracts(const std::string& programFolder, std::string_view oldNumber,
                         std::string_view newNumber) {
    Rewrite outcome;
    if (rt::isBlank(oldNumber)) return outcome;
    dbf::DbServer table;
    if (!openWithIndexes(table, programFolder, "Vertrag.dbf", declaredIndexes("Vertrag.dbf"),
                         outcome))
        return outcome;
    // Padding makes this a comparison of whole numbers, not of prefixes: "VH1" becomes "VH1" and
    // seven blanks, so a contract of "VH10" is left alone.
    const std::string wanted = rt::padR(oldNumber, 10);
    rewriteRows(
        table,
        [&](dbf::DbServer& t) {
            // padR lengthens a short text to ten characters and left cuts a longer one, so
            // whatever stands behind the tenth character plays no part.
            if (rt::left(rt::padR(t.fieldText("VERMITTLER"), 10), 10) != wanted) return false;
            return t.fieldPut("VERMITTLER", rt::Value(rt::rtrim(newNumber)));
        },
        outcome);
    table.close();
    return outcome;
}

// Zeros are put in front and the last seven characters kept: "VH0001" with 42 gives "000000042",
// then "0000042", and so "VH00010000042". Of an ABRECHID with more than seven digits only the last
// seven remain.
std::string settlementKey(std::string_view brokerNumber, double abrechId) {
    const std::string digits = rt::ntrim(abrechId, 0);
    return rt::alltrim(brokerNumber) + rt::right("0000000" + digits, 7);
}

// The tables are worked through one after another with one shared outcome, so rows is the sum over
// them. The first failure ends the run, and tables already finished keep the new number.
Rewrite rewriteCommission(const std::string& provFolder, std::string_view oldNumber,
                          std::string_view newNumber) {
    Rewrite outcome;
    if (rt::isBlank(oldNumber)) return outcome;
    struct Table {
        const char* file;
        std::vector<std::string> indexes;
        bool key;
    };
    // The key flag marks the table whose SCHLUESSEL contains the broker number and must change
    // together with VERMITTLER.
    const Table tables[] = {
        {"ProvSV.DBF", {"ProvSV_1.NTX"}, false},
        {"TabProA.DBF", {"TabProA1.NTX", "TabProA2.NTX", "TabProA3.NTX", "TabProA4.NTX"}, true},
        {"TabProZ.DBF", {"TabProZ1.NTX", "TabProZ2.NTX", "TabProZ3.NTX"}, false},
    };
    // Upper case serves the comparison only; the replacement is stored in the case it was given.
    const std::string wanted = rt::upper(rt::alltrim(oldNumber));
    const std::string replacement = rt::alltrim(newNumber);
    for (const Table& t : tables) {
        // This must stand before openWithIndexes, which reports a missing table as a failure.
        if (!os::fileExists(os::joinPath(provFolder, t.file))) continue;
        dbf::DbServer table;
        if (!openWithIndexes(table, provFolder, t.file, t.indexes, outcome)) return outcome;
        rewriteRows(
            table,
            [&](dbf::DbServer& row) {
                if (rt::upper(row.fieldTrimmed("VERMITTLER")) != wanted) return false;
                if (!row.fieldPut("VERMITTLER", rt::Value(replacement))) return false;
                if (!t.key) return true;
                // The key is built from the replacement, not from the old key, and is put before
                // rewriteRows commits, so number and key reach the table in the same commit.
                return row.fieldPut(
                    "SCHLUESSEL",
                    rt::Value(settlementKey(replacement, row.fieldGet("ABRECHID").asNumber())));
            },
            outcome);
        table.close();
        if (!outcome.ok) return outcome;
    }
    return outcome;
}

// Padding before cutting keeps the length at ten for short names too: "Anna" and "Berg" give "An"
// and "Berg" with four blanks. Two brokers can get the same result, which uniqueBetreuNr resolves.
std::string generatedBetreuNr(std::string_view vname, std::string_view nname) {
    return rt::left(rt::padR(vname, 2), 2) + rt::left(rt::padR(nname, 8), 8);
}

// Scans the caller's own server rather than a second one, so record and order are saved first and
// notifications are held back while the position moves. With own as 0 no record is left out, since
// record numbers start at 1. A blank number matches rows whose field is blank.
bool numberTaken(dbf::DbServer& brokers, const char* field, std::string_view number,
                 std::uint32_t own) {
    const std::string wanted = rt::trim(number);
    const std::uint32_t before = brokers.recNo();
    const int order = brokers.order();
    brokers.suspendNotification();
    brokers.setOrder(0);
    bool taken = false;
    for (brokers.goTop(); !brokers.eof() && !taken; brokers.skip(1))
        taken = brokers.recNo() != own && rt::trim(brokers.fieldText(field)) == wanted;
    // The order is set back before the record, and notifications resume last, once the server
    // stands where the caller left it.
    brokers.setOrder(order);
    brokers.goTo(before);
    brokers.resetNotification();
    return taken;
}

// Each attempt is a new scan of the table, so a crowded stem can cost up to a hundred scans.
std::string uniqueBetreuNr(dbf::DbServer& brokers, const std::string& candidate,
                           std::uint32_t own) {
    if (!numberTaken(brokers, "BETREUNR", candidate, own)) return candidate;
    const std::string stem = rt::left(rt::padR(candidate, 10), 10);
    for (int n = 1; n <= 99; ++n) {
        // The suffix follows the padded stem: if "AnBerg" is taken, "AnBerg", four blanks and "01"
        // is tried next, which fills exactly twelve characters.
        std::string next = stem + rt::right("0" + std::to_string(n), 2);
        if (!numberTaken(brokers, "BETREUNR", next, own)) return next;
    }
    return {};
}

}  // namespace brokers
