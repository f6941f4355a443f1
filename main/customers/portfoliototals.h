#pragma once
// The portfolio figures of one customer that the address page's info column shows: premiums of
// the live contracts, the foreign contracts' premium, arrears, open claims and the counts of own,
// foreign, endangered contracts and of those without a state, computed from the contract table.
//
// Amounts are added in the display currency: "EURO" converts DEM amounts to euros, "DM"
// converts EUR amounts to DM (both at 1.95583, rounded to cents per contract and amount), and
// "ATS" converts every amount to schillings: a DEM amount first to euros, then with the rate of
// Waehrung.ini ([Kurs] EuroATS). Amounts of an empty currency field count as stored.

#include <string>

namespace dbf {
class DbServer;
}

namespace customers {

struct PortfolioTotals {
    int openClaims = 0;
    double yearlyNet = 0;
    double yearlyGross = 0;
    double arrears = 0;
    int own = 0;
    int endangered = 0;
    double foreignGross = 0;
    int foreign = 0;
    // Contracts whose VERTRAG is blank (saved without a state): in none of the counts above, so
    // counted on their own that every contract is seen somewhere.
    int withoutState = 0;
    // A sum one of whose amounts is stored as no number (another program's "**********" or
    // " 1.2.3", dbf::DbServer::fieldReadable): it is no figure and is shown as unreadable.
    bool yearlyNetUnreadable = false;
    bool yearlyGrossUnreadable = false;
    bool arrearsUnreadable = false;
    bool foreignGrossUnreadable = false;
};

struct DisplayCurrency {
    std::string code = "EURO";  // "EURO", "DM" or "ATS"
    double atsPerEuro = 13.7603;
    // The label of the amounts: "EUR", "DM" or "ATS".
    std::string label() const;
    // A contract amount in the currency `stored` ("DEM", "EUR" or empty), shown in this one.
    double convert(double amount, const std::string& stored) const;
};

// Adds the contract row the table stands on (any table with the contract fields).
void addContract(PortfolioTotals& totals, dbf::DbServer& contracts,
                 const DisplayCurrency& currency);
// The sums of amounts in whole cents.
void roundTotals(PortfolioTotals& totals);

// Reads Vertrag.dbf of the folder with its first index for the customer's rows.
PortfolioTotals portfolioTotals(const std::string& programFolder, const std::string& number,
                                const DisplayCurrency& currency);

}  // namespace customers
