// A customer's portfolio figures for the info column, added up in the display currency.
#include "main/customers/portfoliototals.h"

#include "main/schema/tabledecl.h"
#include "main/shell/funwaehrung.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/paths.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace customers {

namespace {

// Adds up a customer's contract rows into counts and money sums. portfolioTotals() finds the rows
// through the index and hands each to addContract(), which sorts it by state and payment period
// and converts its amounts through DisplayCurrency. roundTotals() runs once after the last row. If
// the table or its index cannot be opened, or the number is blank, the totals come back as they
// were initialised.
bool isLive(const std::string& state) {
    for (const char* s :
         {"Eigen", "Antrag", "Deckungsauftrag", "Stornogefahr", "ruht-Anwartschaft"})
        if (state == s) return true;
    return false;
}

// Any other period counts as paying, the empty one included.
bool paysPremium(const std::string& period) {
    return period != "Einmalbeitrag" && period != "beitragsfrei";
}

// A premium of 50 paid "1/12" gives 600 a year; a period not listed here leaves the amount
// unchanged.
double yearly(double premium, const std::string& period) {
    if (period == "1/2") return premium * 2;
    if (period == "1/4") return premium * 4;
    if (period == "1/12") return premium * 12;
    return premium;
}

}  // namespace

std::string DisplayCurrency::label() const {
    if (code == "EURO") return "EUR";
    return code == "ATS" ? "ATS" : "DM";
}

double DisplayCurrency::convert(double amount, const std::string& stored) const {
    const std::string from = rt::trim(stored);
    if (code == "EURO" && from == "DEM") return DEM2EURO(amount);
    if (code == "DM" && from == "EUR") return EURO2DEM(amount);
    if (code == "ATS" && !from.empty()) {
        // Schillings are reached by way of the euro: marks are divided first, and any other
        // non-empty currency is taken as euro already. An amount stored without a currency is
        // returned unconverted.
        const double euro = from == "DEM" ? amount / kDemPerEuro : amount;
        return rt::round(euro * atsPerEuro, 2);
    }
    return amount;
}

void addContract(PortfolioTotals& t, dbf::DbServer& contracts, const DisplayCurrency& currency) {
    t.openClaims += static_cast<int>(contracts.fieldGet("SCHADEN").asNumber());
    const std::string state = rt::trim(contracts.fieldGet("VERTRAG").asString());
    const std::string period = rt::trim(contracts.fieldGet("ZAHLWEISE").asString());
    const std::string stored = contracts.fieldGet("WAEHRUNG").asString();
    const double premium = contracts.fieldGet("BEITRAG").asNumber();
    const bool premiumRead = contracts.fieldReadable("BEITRAG");
    // Single-premium and premium-free contracts stay out of the yearly sums, though they still
    // count in arrears, claims and the state counters.
    if (isLive(state) && paysPremium(period)) {
        t.yearlyNet += currency.convert(contracts.fieldGet("JAHRNETTO").asNumber(), stored);
        t.yearlyGross += currency.convert(yearly(premium, period), stored);
        // Once set, the flag stays set for the remaining rows; a row that is not summed here
        // cannot set it.
        t.yearlyNetUnreadable = t.yearlyNetUnreadable || !contracts.fieldReadable("JAHRNETTO");
        t.yearlyGrossUnreadable = t.yearlyGrossUnreadable || !premiumRead;
    }
    t.arrears += currency.convert(contracts.fieldGet("RUECKSTAND").asNumber(), stored);
    t.arrearsUnreadable = t.arrearsUnreadable || !contracts.fieldReadable("RUECKSTAND");
    // "Eigen" and "Stornogefahr" are live states too, so such a row can add to the yearly sums as
    // well as to its counter.
    if (state == "Eigen") ++t.own;
    if (state == "Stornogefahr") ++t.endangered;
    if (state.empty()) ++t.withoutState;
    if (state == "Fremd") {
        if (paysPremium(period)) {
            t.foreignGross += currency.convert(yearly(premium, period), stored);
            t.foreignGrossUnreadable = t.foreignGrossUnreadable || !premiumRead;
        }
        ++t.foreign;
    }
}

void roundTotals(PortfolioTotals& t) {
    // Rounding waits for the finished sums, so that rounding differences of single rows do not
    // pile up.
    t.yearlyNet = rt::round(t.yearlyNet, 2);
    t.yearlyGross = rt::round(t.yearlyGross, 2);
    t.arrears = rt::round(t.arrears, 2);
    t.foreignGross = rt::round(t.foreignGross, 2);
}

PortfolioTotals portfolioTotals(const std::string& programFolder, const std::string& number,
                                const DisplayCurrency& currency) {
    PortfolioTotals t;
    dbf::DbServer contracts;
    if (!contracts.open(os::joinPath(programFolder, "Vertrag.dbf"), std::nullopt, true)) return t;
    // The first index begins with the address number: the customer's rows are found by a seek
    // instead of a pass over the whole table.
    if (!contracts.setIndex(os::joinPath(programFolder, schema::contractIndexFile(1)))) return t;
    const std::string wanted = rt::trim(number);
    // A blank number would otherwise match contract rows that have no address number.
    if (wanted.empty()) return t;
    // The result needs no test: the loop ends at once when the row reached carries another number
    // or the table is at its end.
    contracts.seek(rt::Value(wanted));
    for (; !contracts.eof() && rt::trim(contracts.fieldGet("ADRESSNR").asString()) == wanted;
         contracts.skip(1)) {
        addContract(t, contracts, currency);
    }
    contracts.close();
    roundTotals(t);
    return t;
}

}  // namespace customers
