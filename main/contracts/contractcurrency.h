#pragma once
// The currency switch of a contract: its row's amounts and those of its claims between DM and
// euro at the fixed rate (DEM2EURO, EURO2DEM).
//
// A row is converted only when the currency it says it is in (WAEHRUNG; blank counts as DM,
// as the schema's currency fill has it) differs from the target, so that pressing a button
// twice, or a claim already in the target currency, never converts an amount a second time.
// Every amount field is converted, the valuation sum and the cancellation reserve included;
// rates, percentages and counts are not amounts.

#include <span>
#include <string_view>

namespace dbf {
class DbServer;
}

namespace contracts {

enum class Currency { DEM, EUR };

// "EUR" (any case, also "EURO") is euro; anything else, blank included, is DM.
Currency currencyOf(std::string_view waehrung);
const char* currencyCode(Currency currency);  // "DEM", "EUR"

// The amount fields of a contract row (Vertrag.dbf) and of a claim row (Schaden.dbf).
std::span<const char* const> contractAmountFields();
std::span<const char* const> claimAmountFields();

// Converts the server's current row into `target` when its WAEHRUNG differs and writes
// WAEHRUNG; the values go into the record buffer. Returns whether the row was converted.
bool convertRow(dbf::DbServer& table, std::span<const char* const> amountFields, Currency target);
bool convertContractRow(dbf::DbServer& contracts, Currency target);

// Converts every claim of the contract (every row of the table whose V_NR is the number,
// whatever the contract row counts) and commits each. Returns how many rows were converted;
// the server is left at its end.
int convertClaims(dbf::DbServer& claims, double contractNumber, Currency target);

}  // namespace contracts
