// A contract's claims in Schaden.dbf: their numbers, the next free one, the counts, list entries.
#include "main/contracts/claimrecords.h"

#include <algorithm>

#include "platform/dbf/dbserver.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace contracts {

namespace {

// Runs `each` on every row of the customer in the key order, the first order controlling
// meanwhile.
template <class Each>
void walkCustomer(dbf::DbServer& claims, std::string_view addressNumber, Each each) {
    // With the table not in use the callback never runs, so callers end up with an empty list or
    // zero counts.
    if (!claims.used()) return;
    // The order is put back at the end, but the record pointer stays where the walk stopped. The
    // callback must leave both alone, because the next skip starts from them.
    const int previous = claims.order();
    if (claims.orderCount() > 0) claims.setOrder(1);
    const std::string wanted(addressNumber);
    if (claims.seek(rt::Value(wanted))) {
        for (; !claims.eof(); claims.skip(1)) {
            // Rows of one customer lie together in the key order, so the first other number ends
            // the walk. The comparison is exact: the number has to be passed just as the field
            // delivers it.
            if (claims.fieldGet("ADRESSNR").asString() != wanted) break;
            each(claims);
        }
    }
    claims.setOrder(previous);
}

}  // namespace

std::vector<ClaimRow> claimsOfContract(dbf::DbServer& claims, std::string_view addressNumber,
                                       double contractNumber) {
    std::vector<ClaimRow> rows;
    walkCustomer(claims, addressNumber, [&](dbf::DbServer& t) {
        if (t.fieldGet("V_NR").asNumber() != contractNumber) return;
        rows.push_back({static_cast<int>(t.fieldGet("SCHADZAHL").asNumber()), t.recNo()});
    });
    // Being stable, the sort leaves claims with the same number in key order, and claimRecord then
    // returns the first of them.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ClaimRow& a, const ClaimRow& b) { return a.number < b.number; });
    return rows;
}

// Gaps are not filled: claims 1, 2 and 5 give 6. Once the row of claim 5 is gone, the result is 3.
int nextClaimNumber(const std::vector<ClaimRow>& rows) {
    int highest = 0;
    for (const ClaimRow& row : rows) highest = std::max(highest, row.number);
    return highest + 1;
}

// Zero can stand for "none" because DBF record numbers begin at 1.
std::uint32_t claimRecord(const std::vector<ClaimRow>& rows, int number) {
    for (const ClaimRow& row : rows)
        if (row.number == number) return row.record;
    return 0;
}

ClaimCounts countClaims(dbf::DbServer& claims, std::string_view addressNumber,
                        double contractNumber) {
    ClaimCounts counts;
    walkCustomer(claims, addressNumber, [&](dbf::DbServer& t) {
        if (t.fieldGet("V_NR").asNumber() != contractNumber) return;
        ++counts.all;
        // Only this exact word, apart from surrounding blanks, counts as open; a claim with an
        // empty or different state raises just the total.
        if (rt::trim(t.fieldGet("ERLEDIGT").asString()) == "unerledigt") ++counts.open;
    });
    return counts;
}

std::vector<std::string> claimListEntries(const std::vector<ClaimRow>& rows) {
    std::vector<std::string> entries;
    for (const ClaimRow& row : rows) entries.push_back(std::to_string(row.number) + ". Schaden");
    const int next = nextClaimNumber(rows);
    // A highest claim of 98 still offers "99. Schaden <neu>"; with 99 the next would be 100 and
    // the entry is left out. An empty list offers "1. Schaden <neu>".
    if (next <= kHighestClaimNumber) entries.push_back(std::to_string(next) + ". Schaden <neu>");
    return entries;
}

// Both kinds of entry yield their number, "3. Schaden <neu>" giving 3 as well; claimRecord tells
// them apart by returning 0 for the new one.
int claimNumberOfEntry(std::string_view entry) {
    return static_cast<int>(rt::val(entry));
}

}  // namespace contracts
