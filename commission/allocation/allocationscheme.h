#pragma once
// The commission proposal of one contract: the broker's scheme from his agreement (ProvSV.dbf),
// the agency and broker percentages from the commission scheme (TabSchem.dbf) and the amounts
// they give on the contract's commission base.
//
// The commission base is the valuation sum (BewSumme) for the nine lines whose commission is
// paid on it (life, health, savings ...), the net premium (Netto) for every other line. The
// payment frequency and the yearly premium play no part.
//
// A broker's scheme is a symbol: "Schema 3" becomes SCHEMA 3, an empty scheme or a broker
// without agreement OHNE. The scheme's number is its last character when that is a digit 1 to
// 9; it selects the scheme row's column VProvP1 ... VProvP9. Any other scheme has no broker
// percentage.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "commission/masterdata/schemerules.h"
#include "platform/runtime/value.h"

namespace dbf {
class DbServer;
}

namespace prov {

// The four commission values of a contract.
struct Provision {
    double AGProvP = 0;  // agency percentage (three decimals)
    double AGProvW = 0;  // agency amount (two decimals)
    double VProvP = 0;   // broker percentage
    double VProvW = 0;   // broker amount
};

// Whether the commission of the line (trimmed, compared exactly) is paid on the valuation sum.
bool isValuationLine(std::string_view line);
// The commission base of a contract: the valuation sum for a valuation line, else the net
// premium.
double commissionBase(std::string_view line, double valuationSum, double netPremium);

// The number 1 to 9 of a scheme symbol; 0 for OHNE and any other scheme.
int schemeNumber(const rt::Symbol& scheme);

// The broker's scheme from the agreements (ProvSV.dbf in the order of ProvSV_1.ntx, key
// Upper(Vermittler)); OHNE when the broker has no row or an empty Schema.
rt::Symbol ERMITTELNSCHEMAVERMITTLER(dbf::DbServer& agreements, std::string_view broker);

// Stands the scheme table (in the order of TabSch3.ntx, key Schluessel) on the row of exactly
// this insurer, line and risk key. The index finds a longer key that begins with the wanted one
// (risk key "1" finds "10", an empty risk key any of the line's): such a row belongs to another
// contract kind and does not count. False when there is no row of that key.
bool seekSchemeRow(dbf::DbServer& scheme, std::string_view insurer, std::string_view line,
                   std::string_view riskKey);

// The percentages of one scheme row: the agency's and the broker percentage of each scheme.
struct SchemeRates {
    double agProvP = 0;
    double vProvP[9] = {};
};
// The percentages of the row of exactly this insurer, line and risk key (seekSchemeRow); none
// without such a row.
std::optional<SchemeRates> readSchemeRates(dbf::DbServer& scheme, std::string_view insurer,
                                           std::string_view line, std::string_view riskKey);
// The proposal of a contract from its scheme row's percentages (all four 0 without a row).
Provision proposalOf(const std::optional<SchemeRates>& rates, const rt::Symbol& brokerScheme,
                     std::string_view line, double valuationSum, double netPremium);

// The proposal for one contract: the scheme row of insurer, line and risk key (found through
// TabSch3.ntx, which the function makes the controlling order; the record pointer moves) gives
// the agency percentage and the scheme's broker percentage, and the amounts follow on the
// contract's base. All four are 0 without a scheme row.
Provision ERMITTELNPROVISION(dbf::DbServer& scheme, const rt::Symbol& brokerScheme,
                             std::string_view insurer, std::string_view line,
                             std::string_view riskKey, double valuationSum, double netPremium);

// The broker percentage of the scheme table's current row for the scheme (0 for OHNE and for
// a scheme without number).
double HOLESCHEMAPROZENT(dbf::DbServer& scheme, const rt::Symbol& brokerScheme);

// The commission amount of a percentage on the contract's base, rounded half away from zero to
// two decimals.
double HOLESCHEMAWERT(std::string_view line, double percentage, double valuationSum,
                      double netPremium);
// The same on a base already chosen (commissionBase).
double amountOnBase(double base, double percentage);

// Whether base x percentage gives the amount to the cent (amountOnBase): a broker following his
// sheet gets the amount back from base and rate. On a base beyond 1.000,00 a thousandth of a
// percent moves the amount by more than a cent, so that an amount the insurer paid is often none
// that a percentage of three decimals gives; on a base of 0 only the amount 0 is given.
bool rateGivesAmount(double base, double percentage, double amount);

// The percentage stored for a commission amount typed on a base: amount x 100 / base, kept with
// the three decimals of the percentage fields (N 9.3), which other programs read as they are.
// Where a percentage of three decimals gives the typed amount back to the cent, that one: first
// a rate of `kept` (the row's own rate, the rate it was read with), so that an amount typed
// again as the row shows it keeps its rate (237,45 x 10 % is 23,75, and so is 237,45 x
// 10,002 %), then the quotient's rounding or its neighbour; otherwise the quotient rounded, and
// `exact` is false: the amount stays the figure, and the rate is shown marked as an
// approximation (rateText). A base of 0 gives a percentage of 0.
struct DerivedRate {
    double base = 0;
    double amount = 0;  // as typed, two decimals
    double percentage = 0;
    bool exact = true;  // base x percentage gives the amount to the cent
};
DerivedRate rateForAmount(double base, double amount, std::span<const double> kept = {});

// Whether a line's amount and percentage belong together on its base: the amount is what the
// percentage gives (a percentage typed or proposed), or the percentage is the one derived from
// the amount (an amount typed, rateForAmount). An amount worked out on another base goes with
// neither.
bool figuresAgree(double base, double percentage, double amount);

// The percentage as the allocation's grids and the settlement's printout show it: three decimals
// ("3,281"), marked "≈ 3,281" where base x percentage does not give the amount beside it, so
// that a broker who checks his sheet sees that the amount, not the rate, is the figure.
std::string rateText(double base, double percentage, double amount);

// Puts the percentage into VProvPn of the scheme table's current row, n the scheme's number;
// nothing for a scheme without number.
void SCHREIBESCHEMAVPROZENT(dbf::DbServer& scheme, const rt::Symbol& brokerScheme,
                            double percentage);

}  // namespace prov
