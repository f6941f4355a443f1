#pragma once
// ALLOCATION: the allocation of one voucher (a row of ProvGB.dbf) to the main program's
// contracts, in memory, apart from the window that shows it.
//
// Two in-memory tables of the same 28-column row record (AFELDER) hold the contracts: the open
// rows (OSRVOFFEN, candidates not allocated to this voucher) and the allocated rows (OSRVERL,
// the voucher's allocation lines of TabProZ.dbf). Ticking ZuOrdErl moves a row from one to the
// other; the values of an open row (state, payment frequency, premium, valuation sum, the
// percentages and amounts) may be edited. Nothing is written before ZUORDNUNGSPEICHERN.
//
// Invariant: each count and sum equals the count or sum over the rows its table holds. Sums are
// kept in whole cents; every row's amounts as last counted are remembered, so that an edit
// takes the old value out and the new one in without rescanning.
//
//   load (VERTRAEGEAUFNEHMEN) ──▶ edits / moves (takeOver) ──▶ save (ZUORDNUNGSPEICHERN)
//        ▲                                   │
//        └──── filter changed: reload, unsaved edits dropped

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/grid/arrayserver.h"
#include "platform/runtime/value.h"

namespace dbf {
class DbServer;
}

namespace prov {

// The row record of both grids, in column order.
const std::vector<grid::ArrayField>& AFELDER();

// Count and sums of one table in whole cents.
struct AllocationTotals {
    std::int64_t count = 0;
    std::int64_t netto = 0;
    std::int64_t bewSumme = 0;
    std::int64_t agProvW = 0;
    std::int64_t vProvW = 0;
};

// Progress of a long pass: called with the position (from 1) and the total.
using AllocationProgress = std::function<void(std::uint32_t position, std::uint32_t total)>;

// What taking over an edited value did.
enum class EditOutcome {
    Changed,        // the row's values (and the sums) follow the edit
    Moved,          // the row changed tables
    RefusedLimit,   // allocating it would exceed the voucher's amount: it stays open
    RefusedBooked,  // a settlement booked it: it stays allocated
    Nothing,
};

// Amounts in whole cents (half away from zero).
std::int64_t toCents(double amount);

class ALLOCATION {
public:
    // The voucher: its id, its record number in ProvGB.dbf, its insurer in plain text and the
    // amount to allocate.
    ALLOCATION(std::uint32_t belegId, std::uint32_t voucherRecNo, std::string insurer,
               double payout);
    ~ALLOCATION();
    ALLOCATION(const ALLOCATION&) = delete;
    ALLOCATION& operator=(const ALLOCATION&) = delete;

    // The amount to allocate of a voucher row: ProvSumme, or ProvBetrag when ProvSumme is 0.
    static double payoutOf(dbf::DbServer& voucher);

    // AVERMITTLER: Upper(AllTrim(Vermittler)) of every ProvSV.dbf row with Provision, in the
    // order of ProvSV_1.ntx.
    void VERMITTLERLADEN(const std::string& dataFolder);
    // AVERTRAGSSTATUS: the trimmed Status of every active row of the filter table; empty: no
    // filter.
    void setStates(std::vector<std::string> states) { states_ = std::move(states); }
    static std::vector<std::string> activeStates(dbf::DbServer& filterTable);

    // Reads the candidate contracts of Vertrag.dbf (program folder) and the voucher's lines of
    // `lines` (TabProZ.dbf with its three indexes) into fresh tables; the previous tables and
    // any unsaved edit are dropped. Returns false when a table could not be opened.
    bool VERTRAEGEAUFNEHMEN(const std::string& programFolder, const std::string& dataFolder,
                            dbf::DbServer& lines, const AllocationProgress& progress = {});

    // The grid has written `value` into the current row of `table` (one of the two tables) in
    // the column `field`: the rules of the column follow.
    EditOutcome takeOver(grid::ArrayServer& table, std::string_view field, const rt::Value& value);
    // The settlement id of the row of the last RefusedBooked.
    std::int64_t refusedSettlement() const { return refusedSettlement_; }

    // Writes the allocated rows as the voucher's lines, the edited contract values into
    // Vertrag.dbf, the percentages into TabSchem.dbf and the allocated amount into the voucher
    // row of `vouchers`. tolerance: the allocation tolerance (Differenz). Returns false when a
    // table could not be opened (nothing is written then).
    bool ZUORDNUNGSPEICHERN(const std::string& programFolder, const std::string& dataFolder,
                            dbf::DbServer& vouchers, dbf::DbServer& lines, double tolerance,
                            const AllocationProgress& progress = {});

    // --- state ---------------------------------------------------------------------------------
    std::uint32_t NBELEGID() const { return belegId_; }
    std::uint32_t NRECNOPROVGB() const { return voucherRecNo_; }
    const std::string& CGESELL() const { return insurer_; }
    double NAUSZAHLUNG() const { return payout_; }
    const std::vector<std::string>& AVERMITTLER() const { return brokers_; }
    const std::vector<std::string>& AVERTRAGSSTATUS() const { return states_; }
    // nullptr before the first load.
    grid::ArrayServer* OSRVOFFEN() const { return open_.get(); }
    grid::ArrayServer* OSRVERL() const { return allocated_.get(); }
    const AllocationTotals& openTotals() const { return openTotals_; }
    const AllocationTotals& allocatedTotals() const { return allocatedTotals_; }
    // NZUGEORDNET: the agency commission of the allocated rows; NNICHTZUGEORDNET the rest.
    double NZUGEORDNET() const { return double(allocatedTotals_.agProvW) / 100; }
    double NNICHTZUGEORDNET() const { return payout_ - NZUGEORDNET(); }

    // Whether a remainder counts as a complete allocation: exactly 0, or from 0.01 - tolerance
    // to 0.01 + tolerance (in whole cents).
    static bool complete(double remainder, double tolerance);

private:
    struct RowAmounts {
        std::int64_t netto = 0, bewSumme = 0, agProvW = 0, vProvW = 0;
    };
    // The values of the contract fields the save writes back, as loaded.
    struct ContractValues {
        double netto = 0;
        std::string zahlweise;
        double bewSumme = 0;
        std::string vertrag;
    };

    bool isOpenTable(const grid::ArrayServer& table) const { return &table == open_.get(); }
    AllocationTotals& totalsOf(const grid::ArrayServer& table);
    std::unordered_map<std::uint32_t, RowAmounts>& amountsOf(const grid::ArrayServer& table);
    static RowAmounts amountsOfRow(const grid::ArrayServer& table);
    void count(grid::ArrayServer& table, const RowAmounts& amounts);
    void uncount(grid::ArrayServer& table);
    void recount(grid::ArrayServer& table);
    void move(grid::ArrayServer& from, grid::ArrayServer& to);
    EditOutcome tick(grid::ArrayServer& table, bool value);
    void writeBack(dbf::DbServer& contracts, const grid::ArrayServer& row);

    std::uint32_t belegId_;
    std::uint32_t voucherRecNo_;
    std::string insurer_;
    double payout_;
    std::vector<std::string> brokers_;
    std::vector<std::string> states_;
    std::unique_ptr<grid::ArrayServer> open_;
    std::unique_ptr<grid::ArrayServer> allocated_;
    AllocationTotals openTotals_;
    AllocationTotals allocatedTotals_;
    std::unordered_map<std::uint32_t, RowAmounts> openAmounts_;
    std::unordered_map<std::uint32_t, RowAmounts> allocatedAmounts_;
    std::unordered_map<std::uint32_t, ContractValues> loaded_;  // by VRecord
    std::int64_t refusedSettlement_ = 0;
    bool busy_ = false;
};

// Moves the current row of one in-memory table to the other: appends a row to the target,
// copies every column, deletes the source row and leaves both committed.
void VERSCHIEBEDS(grid::ArrayServer& source, grid::ArrayServer& target);

// Opens Vertrag.dbf of the program folder shared with its nine indexes, Vertrag.ntx
// controlling, so that every index follows a write.
bool openContractsForWriting(dbf::DbServer& contracts, const std::string& programFolder);

}  // namespace prov
