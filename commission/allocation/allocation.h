#pragma once
// ALLOCATION: the allocation of one voucher (a row of ProvGB.dbf) to the main program's
// contracts, in memory, apart from the window that shows it.
//
// Two in-memory tables of the same row record (AFELDER) hold the contracts: the open rows
// (OSRVOFFEN, candidates not allocated to this voucher) and the allocated rows (OSRVERL, every
// allocation line of the voucher in TabProZ.dbf, whatever the contract filter says). Ticking
// ZuOrdErl moves a row from one to the other; the values of an open row (state, payment
// frequency, premium, valuation sum, the percentages and amounts) may be edited. Nothing is
// written before ZUORDNUNGSPEICHERN.
//
// Invariant: each count and sum equals the count or sum over the rows its table holds. Sums are
// kept in whole cents; every row's amounts as last counted are remembered, so that an edit
// takes the old value out and the new one in without rescanning.
//
// Every row carries an id (ZeileID, not shown) under which the allocation remembers the line
// it was read from and the values it was read with: saving updates exactly that line, deletes
// only lines whose rows were taken back, and writes into the contract and the scheme only what
// was changed in the window.
//
//   load (VERTRAEGEAUFNEHMEN) ──▶ edits / moves (takeOver) ──▶ save (ZUORDNUNGSPEICHERN)
//        ▲                                   │
//        └──── filter changed: RELOADKEEPINGCHANGES, the changes of rows still shown kept
//
// A load or save that cannot open one of its tables or one of the contracts' indexes changes
// nothing and names the file (unavailableTable), so that the window can say which one another
// workstation holds or which index is missing.
//
// A line's figures agree: an amount is what its percentage (three decimals, as the fields hold
// them) gives on its base, or, where the amount was typed, the percentage is the one derived
// from it. The typed amount is the figure (what the insurer paid, what the broker is owed) and is
// kept to the cent even where no percentage of three decimals gives it back; the grids and the
// settlement's printout then show the rate marked as an approximation. The save stores no row
// whose premium or valuation sum the main program changed meanwhile without asking, nor more
// than the voucher's amount in either sign.
//
// Nothing typed into the allocation reaches the customer's contract without asking: a net
// premium, valuation sum, payment frequency or contract state typed into an open row that
// differs from the contract's is asked about (contractEdit); only what the bookkeeper confirmed
// goes into Vertrag.dbf with the save, the rest stays in the allocation line.
//
// Typed percentages go back into the commission scheme only for ordinary rates: a charge-back
// (any negative rate, amount or commission base), a contract in a cancelled state, a rate beyond
// plausibility (kMostSchemePercent) or a save the user declares a one-off leaves the scheme alone.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "commission/allocation/allocationscheme.h"
#include "platform/grid/arrayserver.h"
#include "platform/runtime/value.h"

namespace dbf {
class DbServer;
}

namespace prov {

// The row record of both grids, in column order: the 28 columns of the grids' rows, then the
// row's id ZeileID, which no grid shows.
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
    Changed,  // the row's values (and the sums) follow the edit
    Moved,    // the row changed tables
    // Allocating it would take the allocated amounts beyond the voucher's amount, away from
    // zero in the voucher's sign (more than a positive amount, less than a charge-back): it
    // stays open.
    RefusedLimit,
    RefusedBooked,  // a settlement booked it: it stays allocated
    RefusedAbsurd,  // the typed or derived percentage is beyond kMostSchemePercent: taken back
    Nothing,
};

// Amounts in whole cents (half away from zero).
std::int64_t toCents(double amount);

// What saving did.
enum class SaveOutcome {
    Saved,           // every line written; see linesNotSaved for lines another user held
    NotOpened,       // a table could not be opened (unavailableTable): nothing was written
    VoucherMissing,  // the voucher is no longer in ProvGB.dbf: nothing was written
    VoucherLocked,   // another workstation is saving this voucher (holds its row): nothing was
                     // written; the same save may be tried again
    // The voucher's lines are no longer those this allocation read or last wrote (another
    // workstation saved the voucher meanwhile): nothing was written. RELOADKEEPINGCHANGES
    // reads them again, keeping what was typed, and the next save works on them.
    ChangedElsewhere,
    // The main program changed the premium or the valuation sum of an allocated row's contract
    // since the row was read (premiumsChanged names them): nothing was written. settlePremiums
    // with the bookkeeper's choice, then the same save goes on.
    PremiumsChanged,
    // An allocated row's commission amount and percentage do not belong together on its base
    // (figureConflicts names them): nothing was written.
    FiguresDisagree,
    // The allocated rows' agency amounts (NZUGEORDNET) exceed the amount to allocate in its sign
    // (more than a positive amount, less than a negative one), and by more than the voucher's
    // lines held before: nothing was written. Ticking a row refuses the same; this catches what
    // came in otherwise (new premiums taken, a row taken back, another workstation's lines read
    // again beside one's own).
    OverAllocated,
    // The save could not be one change (another workstation's change of the vouchers kept their
    // tables longer than the wait, or the voucher's new amounts could not be written, which
    // takes back what the save had written): nothing was written; changeRefusal says why.
    NotWritten,
};

// A line of a voucher as an allocation sees it: what tells whether someone else changed it.
struct VoucherLineState {
    std::int64_t contract = 0;  // V_Nr
    std::int64_t agProvW = 0;   // in cents
    std::int64_t vProvW = 0;    // in cents
    bool booked = false;        // a settlement booked it (AbrechID > 0)
};
// The lines of one voucher by their record in TabProZ.dbf.
using VoucherLines = std::unordered_map<std::uint32_t, VoucherLineState>;

// An allocated row whose contract's premium (Netto, JahrNetto or Beitrag) or valuation sum
// (BewSumme) the main program changed after the row was read: the row's values and the
// contract's as the save found them.
struct PremiumChange {
    std::int64_t contract = 0;  // V_Nr
    std::string name;           // Nname
    std::string policy;         // VersNr
    double nettoRead = 0;       // as the row holds it (read, or typed in the window)
    double nettoNow = 0;        // as the contract had it at the save
    double jahrNettoRead = 0;
    double jahrNettoNow = 0;
    double beitragRead = 0;
    double beitragNow = 0;
    double bewSummeRead = 0;
    double bewSummeNow = 0;
    bool nettoTyped = false;     // the row's net was typed in the window
    bool bewSummeTyped = false;  // the row's valuation sum was typed in the window
    // Commission amounts typed in the window (or stored with a rate that does not give them):
    // taking the new premium keeps them, and their rates follow on the new base.
    bool agencyTyped = false;
    double agencyAmount = 0;  // AGProvW
    bool brokerTyped = false;
    double brokerAmount = 0;  // VProvW
    std::size_t rowId = 0;    // the row's ZeileID
};

// The question before such a save: which contracts, their premiums, the typed commission
// amounts that stay, and what "Ja" and "Nein" keep.
std::string premiumQuestion(const std::vector<PremiumChange>& changes);

// What the bookkeeper chose for the premiums changed meanwhile.
enum class PremiumChoice {
    KeepAllocated,  // the rows keep their premiums, valuation sums and amounts; the contracts
                    // keep theirs
    TakeNew,        // the rows take the contracts' premiums and valuation sums, the amounts
                    // follow their rates; a typed amount stays, and its rate follows it
};
// Whether any of the changes is one of a valuation sum.
bool valuationSumChanged(const std::vector<PremiumChange>& changes);

// An allocated row whose commission amount and percentage do not belong together on its base
// (figuresAgree).
struct FigureConflict {
    std::int64_t contract = 0;  // V_Nr
    std::string name;           // Nname
    std::string policy;         // VersNr
    double base = 0;            // BewSumme or Netto
    bool agency = false;        // AGProvP / AGProvW disagree
    double agencyPercent = 0, agencyAmount = 0;
    bool broker = false;  // VProvP / VProvW disagree
    double brokerPercent = 0, brokerAmount = 0;
};

// The words that say which rows were not saved and why.
std::string figuresNotice(const std::vector<FigureConflict>& conflicts);

// A contract value typed into an open row that differs from what the contract holds: which
// contract, which value (its label in the question) and both values as the question shows them.
struct ContractEdit {
    std::int64_t contract = 0;  // V_Nr
    std::string name;           // Nname
    std::string policy;         // VersNr
    std::string field;          // Netto, BewSumme, Zahlweise or Vertrag
    std::string before;         // as the contract holds it
    std::string after;          // as typed
};

// The question before such a value may go into the contract: "Die Bewertungssumme des Vertrags
// … im Hauptprogramm von 32.000,00 auf 30.000,00 ändern?", and what "Ja" and "Nein" mean.
std::string contractEditQuestion(const ContractEdit& edit);

// An allocated row whose typed rates the save would write into the scheme: its contract and
// each rate changed, with the rate it had when the row was read.
struct SchemeUpdate {
    std::int64_t contract = 0;  // V_Nr
    std::string name;           // Nname
    std::string policy;         // VersNr
    bool agencyChanged = false;
    double agency = 0, agencyBefore = 0;  // AGProvP
    bool brokerChanged = false;
    double broker = 0, brokerBefore = 0;  // VProvP
    friend bool operator==(const SchemeUpdate&, const SchemeUpdate&) = default;
};

// The question before such a save: which contracts and which rates, and what "Nein" means.
std::string schemeQuestion(const std::vector<SchemeUpdate>& updates);

namespace detail {

// "Vertrag 17 (Kunde, P-17)": a contract as the allocation's messages name it; word: the noun in
// the case the sentence needs ("Vertrags").
std::string contractLabel(std::int64_t contract, const std::string& name, const std::string& policy,
                          const char* word = "Vertrag");

// One line a contract, each after a line break, "Vertrag 17 (Kunde, P-17): " and what describe
// says of it; the first ten, then how many more there are.
template <class Item, class Describe>
std::string contractLines(const std::vector<Item>& items, Describe describe) {
    constexpr std::size_t kNamed = 10;
    std::string text;
    for (std::size_t i = 0; i < items.size() && i < kNamed; ++i) {
        text += "\r\n" + contractLabel(items[i].contract, items[i].name, items[i].policy) + ": " +
                describe(items[i]);
    }
    if (items.size() > kNamed)
        text += "\r\nund " + std::to_string(items.size() - kNamed) + " weitere Verträge";
    return text;
}

}  // namespace detail

// The largest commission percentage (agency or broker) taken as a rate. A commission is a share
// of the premium or of the valuation sum: beyond the whole of it a percentage only comes from a
// wrong base (a negative or nearly empty net premium gave -454545 %), and such a number must
// neither become a row's rate nor the scheme's proposal for every later contract.
constexpr double kMostSchemePercent = 100.0;

// Whether a contract state (as the main program writes it) is a cancellation: "Storno" and its
// variants, "Widerruf" and "nicht zustandegek.", but not "Stornogefahr", which marks a contract
// still running.
bool isCancelledState(std::string_view state);

class ALLOCATION {
public:
    // The voucher: its id, its insurer in plain text and the amount to allocate
    // (amountToAllocate of its row).
    ALLOCATION(std::uint32_t belegId, std::string insurer, double payout);
    ~ALLOCATION();
    ALLOCATION(const ALLOCATION&) = delete;
    ALLOCATION& operator=(const ALLOCATION&) = delete;

    // AVERMITTLER: Upper(AllTrim(Vermittler)) of every ProvSV.dbf row with Provision, in the
    // order of ProvSV_1.ntx. False (the list as it was) when ProvSV.dbf cannot be opened.
    bool VERMITTLERLADEN(const std::string& dataFolder);
    // AVERTRAGSSTATUS: the trimmed Status of every active row of the filter table; empty: no
    // filter.
    void setStates(std::vector<std::string> states) { states_ = std::move(states); }
    static std::vector<std::string> activeStates(dbf::DbServer& filterTable);

    // Reads the candidate contracts of Vertrag.dbf (program folder) and every line of the voucher
    // in `lines` (TabProZ.dbf with its three indexes) into fresh tables; the previous tables and
    // any unsaved edit are dropped. A contract with a line of the voucher is not offered again.
    // Returns false, everything left as it was, when a table could not be opened
    // (unavailableTable names it).
    bool VERTRAEGEAUFNEHMEN(const std::string& programFolder, const std::string& dataFolder,
                            dbf::DbServer& lines, const AllocationProgress& progress = {});
    // Reads the rows anew (a changed filter) and keeps what the user did to the rows: a row
    // that is read again gets the values typed into it and stays in the list it was moved to;
    // a row ticked into the allocation stays allocated even when the filter no longer offers
    // its contract. Rows only typed into whose contract the filter now hides are dropped.
    bool RELOADKEEPINGCHANGES(const std::string& programFolder, const std::string& dataFolder,
                              dbf::DbServer& lines, const AllocationProgress& progress = {});
    // The file name of the table or index the last load or save could not open ("" when none).
    const std::string& unavailableTable() const { return unavailable_; }

    // The grid has written `value` into the current row of `table` (one of the two tables) in
    // the column `field`: the rules of the column follow. Nothing at the end of the table or on
    // a row that is no longer there.
    EditOutcome takeOver(grid::ArrayServer& table, std::string_view field, const rt::Value& value);
    // The lines the last save could not write or delete because another user held them.
    std::uint32_t linesNotSaved() const { return linesNotSaved_; }
    // The contracts whose premium or valuation sum the main program changed since the rows were
    // read (or since the last settlePremiums), as the last save found them
    // (SaveOutcome::PremiumsChanged).
    const std::vector<PremiumChange>& premiumsChanged() const { return premiumsChanged_; }
    // Settles the premiums of premiumsChanged as the bookkeeper chose: the next save writes the
    // rows as they then are, unless a premium or valuation sum changes again.
    void settlePremiums(PremiumChoice choice);
    // The rows whose amounts disagree with their rates, as the last save found them
    // (SaveOutcome::FiguresDisagree).
    const std::vector<FigureConflict>& figureConflicts() const { return conflicts_; }
    // The tables into which the last save could not write everything besides the lines
    // (Vertrag.dbf, TabSchem.dbf), each once.
    const std::vector<std::string>& tablesNotWritten() const { return notWritten_; }
    // Why the last save wrote nothing (SaveOutcome::NotWritten), or why the last load read
    // nothing although every table opened (another workstation's save kept the voucher's lines
    // longer than the wait), in German; "" otherwise.
    const std::string& changeRefusal() const { return changeRefusal_; }

    // The allocated rows whose typed percentages the save would write into the scheme: those
    // changed in the window that are ordinary rates (see the top of this file).
    std::vector<SchemeUpdate> schemeUpdates() const;
    // Whether the rates of a row may become the scheme's: no negative rate, amount or base, no
    // cancelled state, no rate beyond kMostSchemePercent.
    static bool ordinaryRates(const grid::ArrayServer& row);
    // Whether the next save writes typed rates into the scheme at all (true at first); false
    // saves the allocation as a one-off correction.
    void setSchemeWriteBack(bool write) { schemeWriteBack_ = write; }
    // The settlement id of the row of the last RefusedBooked.
    std::int64_t refusedSettlement() const { return refusedSettlement_; }
    // Before an allocated row is taken back: whether a settlement booked its line in `lines`
    // (TabProZ.dbf) since it was read, on another workstation. The row then carries that
    // settlement's id, and taking it back is refused as for a line booked before (RefusedBooked)
    // instead of seeming to work while the save keeps the line.
    bool noteBookedSince(dbf::DbServer& lines, grid::ArrayServer& table);
    // The allocated agency amounts the last RefusedLimit would have made.
    double refusedAllocation() const { return double(refusedAllocationCents_) / 100; }
    // The percentage the last RefusedAbsurd refused (typed, or derived from a typed amount).
    double refusedPercent() const { return refusedPercent_; }
    // The value of the column (Netto, BewSumme, Zahlweise, Vertrag) of the current row of the
    // open table as typed, when it differs from what the row's contract holds: the window asks
    // whether it goes into the contract too. Nothing for another column or an equal value.
    std::optional<ContractEdit> contractEdit(const grid::ArrayServer& table,
                                             std::string_view field) const;
    // Whether the save writes the row's value of that column into its contract (the answer to
    // the question of contractEdit); until answered "Ja", it stays in the allocation line only.
    void setContractWrite(const grid::ArrayServer& table, std::string_view field, bool write);

    // Writes the allocated rows as the voucher's lines, the contract values edited in the window
    // and confirmed for the contract (setContractWrite) into Vertrag.dbf, the ordinary
    // percentages edited into TabSchem.dbf (unless the write-back is off) and the allocated
    // amount into the voucher's row of `vouchers` (ProvGB.dbf, found by BelegID; any order). A
    // line that a settlement has booked is neither rewritten nor deleted. tolerance: the
    // allocation tolerance (Differenz).
    //
    // The save holds the voucher's row lock from start to end, so that two saves of one voucher
    // never interleave, and writes nothing when the voucher's lines are no longer those this
    // allocation read or last wrote (ChangedElsewhere), when a contract's premium or valuation
    // sum changed since its row was read (PremiumsChanged), when a row it would write carries
    // amounts and rates that do not belong together on its base (FiguresDisagree), or when the
    // allocated agency amounts exceed the amount to allocate in its sign (OverAllocated): a
    // line's base, rates and amounts always agree, and a save never takes more than the voucher
    // holds. The voucher's allocated amount is the sum of its lines as they stand after the save.
    SaveOutcome ZUORDNUNGSPEICHERN(const std::string& programFolder, const std::string& dataFolder,
                                   dbf::DbServer& vouchers, dbf::DbServer& lines, double tolerance,
                                   const AllocationProgress& progress = {});

    // --- state ---------------------------------------------------------------------------------
    std::uint32_t NBELEGID() const { return belegId_; }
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

private:
    struct RowAmounts {
        std::int64_t netto = 0, bewSumme = 0, agProvW = 0, vProvW = 0;
        // The percentages in thousandths, to take a refused edit back; not summed.
        std::int64_t agProvP = 0, vProvP = 0;
    };
    // The amounts counted for each row of a grid, by record number (the grid's records run from
    // 1 without gaps): an array, which tens of thousands of rows fill and give back at once.
    class AmountsByRecord {
    public:
        void clear() { rows_.clear(); }
        void reserve(std::size_t records) { rows_.reserve(records + 1); }
        void set(std::uint32_t recno, const RowAmounts& amounts) {
            if (recno >= rows_.size()) rows_.resize(std::size_t{recno} + 1);
            rows_[recno] = amounts;
        }
        const RowAmounts* peek(std::uint32_t recno) const {
            return recno < rows_.size() && rows_[recno] ? &*rows_[recno] : nullptr;
        }
        // Takes the row's amounts out; nothing when none were counted.
        std::optional<RowAmounts> take(std::uint32_t recno) {
            if (recno >= rows_.size() || !rows_[recno]) return std::nullopt;
            std::optional<RowAmounts> amounts = rows_[recno];
            rows_[recno].reset();
            return amounts;
        }

    private:
        std::vector<std::optional<RowAmounts>> rows_;
    };
    // What a row was read with: its line (0 for an open candidate) and the values the save
    // writes back into the contract and the scheme when the window changed them.
    struct LoadedRow {
        std::uint32_t line = 0;
        double netto = 0;
        double jahrNetto = 0;
        double beitrag = 0;
        // The contract's premium and valuation sum as the bookkeeper last knew them: as the load
        // found them in the contract table (a line's own when its contract was not found), then
        // as the last settlePremiums or save left them. A save that finds others asks first.
        double contractNetto = 0;
        double contractJahrNetto = 0;
        double contractBeitrag = 0;
        double contractBewSumme = 0;
        // The payment frequency and state as read; for an open row the contract's, until a value
        // typed here is written into it (ContractWrites).
        std::string zahlweise;
        double bewSumme = 0;
        std::string vertrag;
        double agProvP = 0;
        double vProvP = 0;
        double agProvW = 0;
        double vProvW = 0;
        // The commission amount was typed in the window since (its rate derived from it), and no
        // rate or base typed after it.
        bool agProvWTyped = false;
        bool vProvWTyped = false;
    };

    // The values typed into a row that the bookkeeper confirmed for its contract (contractEdit,
    // setContractWrite): only these reach Vertrag.dbf.
    struct ContractWrites {
        bool netto = false;
        bool bewSumme = false;
        bool zahlweise = false;
        bool vertrag = false;
    };

    bool isOpenTable(const grid::ArrayServer& table) const { return &table == open_.get(); }
    AllocationTotals& totalsOf(const grid::ArrayServer& table);
    AmountsByRecord& amountsOf(const grid::ArrayServer& table);
    // The amounts of a row whose column c (1-based) number(c) reads.
    template <class Read>
    static RowAmounts amountsRead(const Read& number);
    static RowAmounts amountsOfRow(const grid::ArrayServer& table);
    static RowAmounts amountsOfRow(const std::vector<rt::Value>& row);
    // Counts a row just loaded into the totals, notes what it was read with and gives its
    // amounts (which the caller keeps by the row's place in the grid).
    RowAmounts countLoaded(const std::vector<rt::Value>& row, AllocationTotals& totals);
    static void tally(AllocationTotals& totals, const RowAmounts& amounts, std::int64_t sign);
    void count(grid::ArrayServer& table, const RowAmounts& amounts);
    void uncount(grid::ArrayServer& table);
    void recount(grid::ArrayServer& table);
    void move(grid::ArrayServer& from, grid::ArrayServer& to);
    EditOutcome tick(grid::ArrayServer& table, bool value);
    const LoadedRow* loadedRow(const grid::ArrayServer& row) const;
    LoadedRow* loadedRowOf(const grid::ArrayServer& row);
    // Whether the window changed the row's typed percentages since it was read.
    bool ratesChanged(const grid::ArrayServer& row, bool agency) const;
    // Whether the row's agency (or broker) amount is a typed figure: typed in the window, or
    // stored with a rate that does not give it on the row's base (only a typed amount has one).
    bool amountTyped(const grid::ArrayServer& row, bool agency) const;
    // The row as the save wrote it: a second save after a partial failure updates the same line
    // and writes only what changed since.
    void noteSaved(const grid::ArrayServer& row, std::uint32_t line, bool contract, bool rates);
    EditOutcome refuseAbsurd(grid::ArrayServer& table, int column, double percentage);
    // Puts back the value the row was counted with into the column the grid wrote.
    void takeBack(grid::ArrayServer& table, int column);
    // The positions of the contract fields a save compares with what a row knows, looked up
    // once for the whole pass.
    struct ContractPremiumFields {
        int netto = 0, jahrNetto = 0, beitrag = 0, bewSumme = 0;
        explicit ContractPremiumFields(const dbf::DbServer& contracts);
    };
    // Notes the row in premiumsChanged_ when the contract's premium or valuation sum (the server
    // standing on it) is no longer the one the row's LoadedRow knows.
    void notePremiumChange(dbf::DbServer& contracts, const ContractPremiumFields& fields,
                           const grid::ArrayServer& row);
    // Notes the row in conflicts_ when an amount disagrees with its rate on the row's base.
    void noteFigureConflict(const grid::ArrayServer& row);
    // Whether the allocated amounts in cents lie beyond the voucher's amount in its sign.
    bool beyondVoucher(std::int64_t allocatedCents) const;
    // Whether the row's base, rates or amounts differ from what it was read with (or it has no
    // line yet): only such a row can bring a disagreement of its own into the file.
    bool commissionChanged(const grid::ArrayServer& row) const;
    // Writes the values confirmed for the contract (contractWrites_) that differ from
    // what the contract holds, and notes them as the contract's; the yearly net and the gross a
    // confirmed net brings go into the row too, so that its line holds the contract's block.
    // False when the contract could not be written.
    bool writeBack(dbf::DbServer& contracts, std::uint32_t record, grid::ArrayServer& row);

    std::uint32_t belegId_;
    std::string insurer_;
    double payout_;
    std::int64_t payoutCents_;  // payout_ in whole cents, the bound of every tick
    std::vector<std::string> brokers_;
    std::vector<std::string> states_;
    std::unique_ptr<grid::ArrayServer> open_;
    std::unique_ptr<grid::ArrayServer> allocated_;
    AllocationTotals openTotals_;
    AllocationTotals allocatedTotals_;
    AmountsByRecord openAmounts_;
    AmountsByRecord allocatedAmounts_;
    std::vector<LoadedRow> loaded_;  // by ZeileID - 1
    // By ZeileID, only the few rows a bookkeeper confirmed a contract value for.
    std::unordered_map<std::size_t, ContractWrites> contractWrites_;
    // The voucher's lines as the last load read them or the last save left them: a save that
    // finds others has to read them again first.
    VoucherLines knownLines_;
    // Rows the last load did not need, kept for the next one (at most as many as it loaded):
    // moving rows between the lists leaves a copy behind for each, and giving back tens of
    // thousands of rows costs a reload more than keeping them until the window goes.
    std::vector<std::vector<rt::Value>> spareRows_;
    std::int64_t refusedSettlement_ = 0;
    std::int64_t refusedAllocationCents_ = 0;
    double refusedPercent_ = 0;
    std::uint32_t linesNotSaved_ = 0;
    std::vector<std::string> notWritten_;
    std::vector<PremiumChange> premiumsChanged_;
    std::vector<FigureConflict> conflicts_;
    std::string unavailable_;
    std::string changeRefusal_;
    bool schemeWriteBack_ = true;
    bool busy_ = false;
};

// Moves the current row of one in-memory table to the other: appends a row to the target,
// copies every column, deletes the source row and leaves both committed.
void VERSCHIEBEDS(grid::ArrayServer& source, grid::ArrayServer& target);

}  // namespace prov
