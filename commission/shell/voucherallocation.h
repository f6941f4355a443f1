#pragma once
// How far a voucher (a row of ProvGB.dbf) is allocated: one rule for the voucher dialog (entry,
// edit and payment booking), the allocation window and the reorganisation, so that none of them
// undoes what another decided.
//
// - The amount to allocate is the voucher's commission sum ProvSumme; a voucher without one
//   (0.00) is allocated against its payout ProvBetrag. Booking the payment, which may correct
//   the payout, leaves the amount to allocate as it was.
// - The allocated amount ZuOrdW is what the last saved allocation took; the rest is
//   ZuOrdF := amount to allocate - ZuOrdW, negative when more was allocated.
// - The allocation is complete (ZuOrdnung) while the rest lies within plus or minus the
//   tolerance Differenz of Selvane.ini, both taken in whole cents.
// - No more is allocated than the amount to allocate, away from zero in its sign: above a
//   positive amount, below a charge-back. The allocation refuses a tick beyond it and the
//   voucher dialog an amount that the allocated sum would then exceed.

#include <cstdint>

namespace dbf {
class DbServer;
}

namespace prov {

// The amount to allocate: the commission sum, or the payout when the sum is 0.00.
double amountToAllocate(double provSumme, double provBetrag);
// The same of the server's current voucher row.
double amountToAllocate(dbf::DbServer& vouchers);

// Whether the allocated amount (in cents) lies beyond the amount to allocate (in cents) in its
// sign; an amount of 0,00 sets no bound.
bool allocatedBeyond(std::int64_t toAllocateCents, std::int64_t allocatedCents);

// Whether a rest counts as fully allocated: |rest| <= tolerance, in whole cents.
bool allocationComplete(double rest, double tolerance);

// Puts ZuOrdW := allocated, ZuOrdF := the rest and ZuOrdnung into the current voucher row
// (nothing is committed). The amount to allocate is read from the row as it stands.
void putAllocationState(dbf::DbServer& vouchers, double allocated, double tolerance);

}  // namespace prov
