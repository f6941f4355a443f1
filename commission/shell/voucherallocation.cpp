// The allocation state of a voucher: its amount to allocate, its rest and whether it is complete.

#include "commission/shell/voucherallocation.h"

#include <cstdlib>

#include "platform/dbf/dbserver.h"
#include "platform/runtime/number.h"

namespace prov {

// The sum is compared in whole cents, so a stray 0.004 counts as no sum and the payout takes its
// place. A negative sum, as in a charge-back, is not zero and is used as it is.
double amountToAllocate(double provSumme, double provBetrag) {
    return rt::toCents(provSumme) != 0 ? provSumme : provBetrag;
}

double amountToAllocate(dbf::DbServer& vouchers) {
    return amountToAllocate(vouchers.fieldGet("ProvSumme").asNumber(),
                            vouchers.fieldGet("ProvBetrag").asNumber());
}

bool allocatedBeyond(std::int64_t toAllocateCents, std::int64_t allocatedCents) {
    // With -5000 to allocate, -6000 lies beyond and -4000 does not. An amount of 0 fails both sign
    // tests, so the result is false whatever was allocated.
    return (toAllocateCents > 0 && allocatedCents > toAllocateCents) ||
           (toAllocateCents < 0 && allocatedCents < toAllocateCents);
}

bool allocationComplete(double rest, double tolerance) {
    return std::llabs(rt::toCents(rest)) <= std::llabs(rt::toCents(tolerance));
}

void putAllocationState(dbf::DbServer& vouchers, double allocated, double tolerance) {
    const std::int64_t allocatedCents = rt::toCents(allocated);
    // The subtraction runs on integers so that no binary fraction creeps into the rest: 100.00
    // less 99.98 gives exactly 2 cents, stored as 0.02 and complete under a tolerance of 0.05.
    const std::int64_t restCents = rt::toCents(amountToAllocate(vouchers)) - allocatedCents;
    const double rest = double(restCents) / 100;
    const bool complete = allocationComplete(rest, tolerance);
    // Only what changed is written: a rebuild over settled vouchers then writes nothing.
    if (rt::toCents(vouchers.fieldGet("ZuOrdW").asNumber()) != allocatedCents)
        vouchers.fieldPut("ZuOrdW", rt::Value(double(allocatedCents) / 100));
    if (rt::toCents(vouchers.fieldGet("ZuOrdF").asNumber()) != restCents)
        vouchers.fieldPut("ZuOrdF", rt::Value(rest));
    const rt::Value stored = vouchers.fieldGet("ZuOrdnung");
    // A field that holds no logical value is written even when the result is false, so the row
    // ends up with a definite state.
    if (!stored.isLogic() || stored.asLogic() != complete)
        vouchers.fieldPut("ZuOrdnung", rt::Value(complete));
}

}  // namespace prov
