#pragma once
// The cross-selling evaluation: how many of the firm's own contracts (state "Eigen") each
// customer holds, and which combinations of lines of insurance occur among the customers.
// Computed in memory in one pass over the contract table (no index is written beside it), and
// handed to the report as figures.
//
// A customer is a customer number of the contract table. Each own contract's line gives a
// letter (lineLetter); a customer's combination is the set of its letters in ascending order,
// empty when it holds no own contract. State and line are compared trimmed, upper-cased and
// exactly.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "main/search/evaluationstatistics.h"

namespace dbf {
class DbServer;
}

namespace search {

struct CrossSellingFigures {
    // Customers with exactly 1 ... 10 own contracts (index 0 for one contract).
    std::array<std::int64_t, 10> withContracts{};
    std::int64_t moreThanTen = 0;
    std::int64_t withoutOwn = 0;
    std::int64_t customers = 0;
    std::int64_t ownContracts = 0;
    // {combination, customers with exactly it}, in the order first met (customer number order).
    std::vector<std::pair<std::string, std::int64_t>> combinations;
};

// The letter of a line: K L N U H P R W Z E B, S for any other line.
char lineLetter(std::string_view line);
// The report's text of a letter: " (PKV) " ... " (ANDERE) ".
std::string_view letterText(char letter);
// "Kombination: " followed by the texts of the letters in the fixed order K L N U H P R W Z E B S.
std::string combinationText(std::string_view combination);

// Deleted records are left out; the table's position is left at its end.
CrossSellingFigures crossSellingFigures(dbf::DbServer& contracts,
                                        const EvaluationProgress& progress = {});
// Over Vertrag.dbf of the folder (shared, read-only); nullopt when it cannot be opened.
std::optional<CrossSellingFigures> crossSellingFigures(const std::string& programFolder,
                                                       const EvaluationProgress& progress = {});

}  // namespace search
