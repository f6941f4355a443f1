#pragma once
// The portfolio figures of one broker that the broker page's info panel shows: every contract
// of Vertrag.dbf whose broker number (VERMITTLER, trailing blanks ignored) is the broker's,
// whatever its line, summed like a customer's portfolio (premiums of the live contracts,
// arrears, open claims, own and endangered counts) plus the cancelled contracts ("Storno") with
// their yearly net premium. Amounts are converted into the display currency contract by
// contract, schillings included, so that DM and euro amounts are never added unconverted.

#include <string>

#include "main/customers/portfoliototals.h"

namespace brokers {

struct BrokerTotals {
    customers::PortfolioTotals portfolio;
    int cancelled = 0;
    double cancelledNet = 0;
};

// Reads Vertrag.dbf of the folder (shared, read only) once from first to last row. A blank
// number sums the contracts without a broker; a table that cannot be opened gives zeros.
BrokerTotals brokerTotals(const std::string& programFolder, const std::string& brokerNumber,
                          const customers::DisplayCurrency& currency);

}  // namespace brokers
