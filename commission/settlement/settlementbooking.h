#pragma once
// Booking one broker's open settlement and collecting the lines of a booked one.
//
// Booking writes, in this order: a new row of TabProA.dbf (id, the broker's running number, date,
// the sums of the lines it closes, key, reverse id, the broker's reserve balance after this
// settlement in StornoKto, audit stamps), the broker's paid open lines in
// TabProZ.dbf (closed with the id, their reserve and payout) and the broker's StornoKto in
// ProvSV.dbf (raised by the reserves of those paid lines). Unpaid lines stay open and count
// nowhere in the settlement. Before anything is written the booking takes the file locks of
// TabProA.dbf and TabProZ.dbf and the lock of the broker's ProvSV.dbf row, so that two
// workstations cannot count the same id or number and no line is left half-closed; when a lock
// is held elsewhere nothing is written. Nor is anything written when one of the broker's lines
// was settled elsewhere after the computation: it would be paid twice.
//
// The three tables are written as one change of the commission tables (framework/changegroups.h),
// whose gate the booking takes before its locks: a kill at any write leaves the settlement row,
// the lines and the broker's balance as before or as after once the next one takes the gate,
// opens one of them or starts, no other workstation reads them half booked, and a write that
// fails takes back what the booking had written.

#include <cstdint>
#include <string>

#include "platform/runtime/date.h"

namespace dbf {
class DbServer;
struct ChangeGroup;
}  // namespace dbf
namespace grid {
class ArrayServer;
}

namespace prov {

// Schluessel of a settlement: the trimmed broker followed by the number as seven digits.
std::string settlementKey(const std::string& broker, int number);

struct BookingResult {
    // Locked: another workstation held the tables or a lock for the whole wait; Stale: a line
    // of the broker was settled elsewhere since the computation; WriteFailed: a table or the
    // change's journal could not be written. Nothing written in any of them.
    enum class Outcome { Booked, Locked, Stale, WriteFailed };
    Outcome outcome = Outcome::WriteFailed;
    // WriteFailed: the change's journal could not be written for want of room (a table write
    // that failed for a full disk is the caller's collected error).
    bool diskFull = false;
    int id = 0;                // AbrechID
    int number = 0;            // AbrNummer
    std::uint32_t record = 0;  // the new row of TabProA.dbf
    double reserve = 0;        // the reserves of the closed lines, added to StornoKto
    int closedLines = 0;
};

// Books the open settlement on which openSettlements stands (a row of OffeneAbrechnungen) from
// the rows of openLines (AlleOffenenBelege) of the same broker whose ProvEin is true, and fills
// AbrechID, AbrNummer and AbrDatum of that row once it is booked. Id and number are never given
// twice, also not after settlement rows were removed. The settlement table's filter is taken off
// for the count and left off; its order is 3 afterwards. The user name of the audit stamps comes
// from the value store (USERNAME). group: the commission tables' group of the office; a change of
// another workstation that keeps its gate longer than the wait makes the booking Locked, a
// journal that cannot be written WriteFailed.
BookingResult bookSettlement(const dbf::ChangeGroup& group, dbf::DbServer& settlements,
                             dbf::DbServer& lines, dbf::DbServer& agreements,
                             grid::ArrayServer& openLines, grid::ArrayServer& openSettlements);

// The three sums of a booked settlement's lines.
struct SettledSums {
    double commission = 0;  // VProvW
    double reserve = 0;     // VStoRes
    double payout = 0;      // Auszahl
};

// Appends to `settled` (an empty AbgerechneteBelege table) the lines of TabProZ.dbf whose
// AbrechID is the id, in the order of TabProZ3.ntx, and returns their sums. The columns ZRecord,
// VRecord, BelegID, V_Nr, Ende and ProvEin stay empty. The lines' server is left on order 3.
SettledSums collectSettledLines(dbf::DbServer& lines, double settlementId,
                                grid::ArrayServer& settled);

}  // namespace prov
