#pragma once
// The contract statistics of the evaluation list (AUSWERTUNG1): for every line of insurance and
// risk key, the contracts in the chosen state, how many of them are cancelled, how many began in
// the chosen month (of any year), and the annual net and gross premiums of each of these sets.
//
// Computed in memory in one pass over the contract table and handed to the report as rows: no
// work table is written, so a second run, or another station, never changes what a preview that
// is still open shows.
//
// Selection. State, insurer and broker are compared trimmed and exactly ("Storno" does not take
// "Stornogefahr", broker "1" not "12"); the pick-list entry "Alle" filters nothing. The state
// "ohne Status" takes the contracts saved without a state; for any other state, those of the
// selection are counted apart (StatisticsResult::withoutState), so that no contract the rest of
// the selection takes is lost from sight. The line
// group chooses a range of the number formed by the first two characters of the risk key
// (riskBounds). Amounts are shown in the display currency: every amount is converted (also to
// schillings), the gross instalment is multiplied by the payments per year. A contract whose
// yearly net or premium cannot be read is counted, left out of those sums and named, so that a
// sum says what it lacks instead of counting 0,00.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {
class DbServer;
}
namespace customers {
struct DisplayCurrency;
}
namespace fw {
struct TableFolders;
}

namespace search {

// The pick-list entry that filters nothing.
inline constexpr std::string_view kAlle = "Alle";
// The state entry that takes the contracts whose VERTRAG is blank.
inline constexpr std::string_view kOhneStatus = "ohne Status";

struct StatisticsSelection {
    int month = 1;  // 1 January ... 12 December
    std::string state = "Eigen";
    std::string lineGroup = std::string(kAlle);  // "Krankenversicherer" ... or "Alle"
    std::string insurer = std::string(kAlle);
    std::string broker = std::string(kAlle);
};

// How many contracts of each set of a row are left out of its sums: their stored yearly net
// (net) or premium (gross) is no number (another program's "**********"), which is no 0,00.
struct StatisticsLacking {
    std::int64_t netCancelled = 0;
    std::int64_t grossCancelled = 0;
    std::int64_t netMonth = 0;
    std::int64_t grossMonth = 0;
    std::int64_t netYear = 0;
    std::int64_t grossYear = 0;
};

// One result row: a line of insurance with one risk key and description.
struct StatisticsRow {
    std::string line;      // VERSSPARTE, trimmed
    std::string riskKey;   // RISIKONR, all five characters (trailing blanks removed)
    std::string riskText;  // RISIKOBEZ, trimmed
    std::int64_t contracts = 0;
    std::int64_t cancelled = 0;
    std::int64_t inMonth = 0;
    double netCancelled = 0;
    double grossCancelled = 0;
    double netMonth = 0;
    double grossMonth = 0;
    double netYear = 0;
    double grossYear = 0;
    // The contracts counted here whose amounts are left out of the sums, and each of them named
    // ("Vertrag 12, Kunde 200001 Erika Muster: Jahresnetto nicht lesbar"), in the order met.
    StatisticsLacking lacking;
    std::vector<std::string> unreadable;
};

struct StatisticsResult {
    std::vector<StatisticsRow> rows;
    // The contracts without a state that line group, insurer and broker take, when another
    // state was chosen: they are in no state's statistics but that of "ohne Status".
    std::int64_t withoutState = 0;
};

// The inclusive range of the two-digit risk number a line group counts: "Bausp..." 23,
// "Invest..." 22, "Kranken..." 10-19, "Leben..." 20-39, "Sach..." 40-99, anything else 0-99.
struct RiskBounds {
    int lowest = 0;
    int highest = 99;
};
RiskBounds riskBounds(std::string_view lineGroup);
// The number of the first two characters of the trimmed key ("1" gives 1, "A1" gives 0).
int riskNumber(std::string_view riskKey);
// Payments per year of a payment mode: "1/2" 2, "1/4" 4, "1/12" 12, any other 1.
int paymentsPerYear(std::string_view zahlweise);

// Called now and then with the records read and the records of the table.
using EvaluationProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;
// The customer's whole name for an address number ("" when there is none). The contract keeps
// only the first 15 characters of the customer's surname.
using CustomerNameLookup = std::function<std::string(const std::string& addressNumber)>;

// The rows in the order of line and risk key (as texts), a key's descriptions in the order
// first met; deleted records are left out. The table's position is left at its end. A contract
// left out of a sum names its customer by customerName, else by the contract's own copy.
StatisticsResult AUSWERTUNG1(dbf::DbServer& contracts, const StatisticsSelection& selection,
                             const customers::DisplayCurrency& currency,
                             const EvaluationProgress& progress = {},
                             const CustomerNameLookup& customerName = {});
// The same over Vertrag.dbf of the folder, opened shared and read-only, the customers named
// from Adressen.dbf of the address folder; nullopt when the contracts cannot be opened.
std::optional<StatisticsResult> AUSWERTUNG1(const fw::TableFolders& folders,
                                            const StatisticsSelection& selection,
                                            const customers::DisplayCurrency& currency,
                                            const EvaluationProgress& progress = {});
// The same where the program folder holds the customers as well.
std::optional<StatisticsResult> AUSWERTUNG1(const std::string& programFolder,
                                            const StatisticsSelection& selection,
                                            const customers::DisplayCurrency& currency,
                                            const EvaluationProgress& progress = {});

}  // namespace search
