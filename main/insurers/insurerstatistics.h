#pragma once
// The firm's portfolio with one insurer in the insurer's category: premiums of the
// premium-paying contracts, the foreign contracts' gross premium, arrears, open claims and the
// counts of own, foreign and endangered contracts, read from the whole contract table.
//
// A category counts only its own lines: "Sach" the property lines, "LV" life, "KV" health,
// "Invest" the funds and "Bausp" the building-society contracts; any other category counts
// every line. Amounts are added in the display currency (customers::DisplayCurrency), so a
// display in schillings converts DEM and EUR alike and is labelled "ATS".

#include <string>

#include "main/customers/portfoliototals.h"

namespace insurers {

// Whether a contract line counts for the category (trimmed values; a line that begins with a
// listed line counts).
bool lineCounts(const std::string& category, const std::string& line);

// Reads Vertrag.dbf of the program folder (read-only, without locks).
customers::PortfolioTotals insurerTotals(const std::string& programFolder,
                                         const std::string& insurer, const std::string& category,
                                         const customers::DisplayCurrency& currency);

}  // namespace insurers
