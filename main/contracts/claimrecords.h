#pragma once
// The claims of one contract in Schaden.dbf, found through the table's first order (key
// Adressnr+Nname+Verssparte): every row of the customer is looked at, however many claims he
// has, and the contract's rows are told apart by V_NR. A claim is known by its SCHADZAHL, its
// number within the contract; a new claim takes the highest number + 1, so a number once given
// is not given again while its row exists.
//
// The functions leave the server's controlling order as they found it; they move the record
// pointer.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {
class DbServer;
}

namespace contracts {

// The contract's claims: number and row, in number order.
struct ClaimRow {
    int number = 0;
    std::uint32_t record = 0;
};
std::vector<ClaimRow> claimsOfContract(dbf::DbServer& claims, std::string_view addressNumber,
                                       double contractNumber);

// SCHADZAHL holds two digits: a contract takes claims numbered up to 99.
inline constexpr int kHighestClaimNumber = 99;

// The number a new claim of the contract gets: the highest number + 1 (1 for the first); more
// than kHighestClaimNumber when the contract can take no further claim.
int nextClaimNumber(const std::vector<ClaimRow>& rows);

// The row of the contract's claim with that number; 0 when there is none.
std::uint32_t claimRecord(const std::vector<ClaimRow>& rows, int number);

// All claims of the contract and those whose stored state is "unerledigt".
struct ClaimCounts {
    unsigned open = 0;
    unsigned all = 0;
};
ClaimCounts countClaims(dbf::DbServer& claims, std::string_view addressNumber,
                        double contractNumber);

// The entries of the claim list: "<n>. Schaden" per claim, then "<next>. Schaden <neu>" while
// the next number fits.
std::vector<std::string> claimListEntries(const std::vector<ClaimRow>& rows);
// The number at the start of an entry (0 for none).
int claimNumberOfEntry(std::string_view entry);

}  // namespace contracts
