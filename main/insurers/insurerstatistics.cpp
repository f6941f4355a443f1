// The firm's portfolio with one insurer in its category, read from the whole contract table.
#include "main/insurers/insurerstatistics.h"

#include <initializer_list>

#include "platform/dbf/dbserver.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace insurers {

namespace {

// Totals one insurer's contracts in a single pass over the contract table. insurerTotals keeps the
// records whose insurer matches, asks lineCounts whether their line belongs to the category, and
// hands the rest to customers::addContract, which adds to the running totals. lineCounts picks a
// list of line names by category and tests it with this helper, for which an empty line matches
// nothing.
bool beginsWithAny(const std::string& value, std::initializer_list<const char*> lines) {
    if (value.empty()) return false;
    for (const char* line : lines)
        if (rt::equalsPrefix(value, line)) return true;
    return false;
}

}  // namespace

// An empty category fails every test below and reaches the final return, so it counts all lines,
// as an unlisted category does. Under a listed category an empty line is rejected: "LV" with
// "Rente-privat" gives true, "LV" with "" or "Glas" gives false.
bool lineCounts(const std::string& category, const std::string& line) {
    if (rt::equalsPrefix(category, "Invest") && !category.empty())
        return beginsWithAny(line, {"Fonds"});
    if (rt::equalsPrefix(category, "Bausp") && !category.empty())
        return beginsWithAny(line, {"Bausparen"});
    if (rt::equalsPrefix(category, "Sach") && !category.empty())
        return beginsWithAny(line, {"Ausstellung", "Betriebsunterbrechung", "Gewerbeversicherung",
                                    "Glas", "Haftpflicht", "Hausrat", "Kraftfahrt", "Rechtsschutz",
                                    "Reisegepäck", "Spezialversicherungen", "technische Vers.",
                                    "Transport", "Unfall", "Wohngebäude"});
    if (rt::equalsPrefix(category, "LV") && !category.empty())
        return beginsWithAny(line, {"Berufsunfähigkeit", "Leben", "Rente-privat"});
    if (rt::equalsPrefix(category, "KV") && !category.empty())
        return beginsWithAny(line, {"Kranken-PKV", "Reisekranken"});
    return true;
}

customers::PortfolioTotals insurerTotals(const std::string& programFolder,
                                         const std::string& insurer, const std::string& category,
                                         const customers::DisplayCurrency& currency) {
    customers::PortfolioTotals totals;
    dbf::DbServer contracts;
    // When the table can't be opened, the caller gets the freshly constructed totals, with no
    // separate error signal.
    if (!contracts.open(os::joinPath(programFolder, "Vertrag.dbf"), std::nullopt, true))
        return totals;
    const std::string name = rt::trim(insurer);
    const std::string code = rt::trim(category);
    const int gesell = contracts.fieldPos("GESELL");
    const int line = contracts.fieldPos("VERSSPARTE");
    // The natural order: the figures do not depend on it, and no index page is read.
    for (contracts.goTop(); !contracts.eof(); contracts.skip(1)) {
        // The insurer must match in full after trimming, unlike the line, where a matching
        // beginning is enough: "Alpha" does not take in the contracts of "Alpha Leben".
        if (rt::trim(contracts.fieldGet(gesell).asString()) != name) continue;
        if (!lineCounts(code, rt::trim(contracts.fieldGet(line).asString()))) continue;
        customers::addContract(totals, contracts, currency);
    }
    contracts.close();
    // Rounds once, after the last contract, so that the sums are built from unrounded additions.
    customers::roundTotals(totals);
    return totals;
}

}  // namespace insurers
