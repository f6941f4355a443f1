// Saving an allocation: the allocated rows become the voucher's lines in TabProZ.dbf, the
// contract values edited in the window go back into Vertrag.dbf, the percentages edited into
// the commission scheme, and the voucher row gets its allocated amount, remainder and state.
//
//   1 the voucher, found again by its BelegID (gone: nothing is written)
//   2 open Vertrag.dbf (nine indexes; one missing: nothing is written), TabSchem.dbf (on
//     TabSch3), ProvSV.dbf
//   3 lock the voucher's row for the whole save (held: nothing is written), and compare the
//     voucher's lines with those the window read or last wrote: a line added, removed, or with
//     another contract or amount means another workstation saved the voucher meanwhile, and
//     nothing is written until the window has read them again
//   4 every allocated row the save will write: its contract's premium and valuation sum must
//     still be those the row knows (else the bookkeeper chooses first, settlePremiums, and
//     nothing is written), and a row whose base or commission changed must carry amounts its
//     rates and amounts that belong together on its base (else nothing is written): a line
//     never holds a base beside amounts worked out on another. Then the allocated agency amounts
//     must not exceed the amount to allocate in its sign (above a positive one, below a
//     charge-back), unless the voucher's lines already held as much (else nothing is written)
//   5 every allocated row: update the line it was read from, or append one; a line a
//     settlement has booked meanwhile is left as it is. Write back into the contract the values
//     changed in the window that the bookkeeper confirmed for it, and into the scheme row the
//     percentages changed in the window when
//     they are ordinary rates (no charge-back, no cancelled contract, nothing implausible) and
//     the user did not declare the save a one-off
//   6 delete the lines whose rows were taken back, except lines a settlement has booked
//   7 the voucher: ZuOrdW (the sum of its lines as they now stand), ZuOrdF, ZuOrdnung by the
//     allocation rule
//
// A settlement's booking is no other allocation: a line booked since it was read may carry other
// amounts, and the save neither writes it nor counts it as changed.
//
// From before the voucher's lock to its new amounts the save is one change of the commission
// tables (framework/changegroups.h): it holds their gate, so that no other workstation reads a
// line whose voucher does not count it yet, and a kill at any write leaves every table as before
// or as after once the next one takes the gate, opens one of them or starts. A line another user
// holds, a contract or scheme row that cannot be written is left out and named, and the voucher
// counts the lines as they then are; a voucher whose new amounts cannot be written takes the whole
// save back. Each row remembers what it wrote (its line, its values), so that the window can keep
// the allocation open and save again: the second save updates the lines the first appended
// instead of appending them twice.

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "commission/allocation/allocation.h"
#include "commission/allocation/allocationscheme.h"
#include "commission/masterdata/brokerrules.h"
#include "commission/masterdata/mastertables.h"
#include "commission/shell/tableerrors.h"
#include "commission/shell/tablescommon.h"
#include "commission/shell/voucherallocation.h"
#include "framework/changegroups.h"
#include "framework/premiumblock.h"
#include "platform/dbf/changeset.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

// The fields a line takes from the allocated row under the same name.
constexpr const char* kLineFields[] = {
    "Adressnr", "Nname",      "V_Nr",      "Verssparte", "Gesell",    "VersNr",
    "Beginn",   "Ende",       "Zahlweise", "Netto",      "JahrNetto", "Beitrag",
    "Vertrag",  "Risikonr",   "Risikobez", "Vermittler", "Waehrung",  "ProvStatus",
    "BewSumme", "StoReserve", "AGProvP",   "AGProvW",    "VProvP",    "VProvW",
};

std::int64_t wholeNumber(const rt::Value& value) {
    return std::llround(value.asNumber());
}

// The words for a save that found the disk full: nothing of it stays, and what to do.
std::string diskFullWords() {
    return "Der Datenträger ist voll: die Zuordnung konnte nicht geschrieben werden, und alles, "
           "was sie schon geschrieben hatte, wurde zurückgenommen. " +
           std::string(fw::kMakeRoomWords) + ".";
}

// Why a write of the save failed other than for another user's hold, in German ("Datenträger
// voll" …); "" when every failure was a hold.
std::string writeFailure(const CollectedTableErrors& errors) {
    for (const rt::ErrorObject& e : errors.errors()) {
        if (fw::isHeldElsewhere(e)) continue;
        if (std::string cause = fw::causeOf(e); !cause.empty()) return cause;
    }
    return {};
}

// The words for a save taken back because a write failed.
std::string notWrittenWords(const CollectedTableErrors& errors, const dbf::ChangeSet& change) {
    if (errors.diskFull() || change.diskFull()) return diskFullWords();
    const std::string why = writeFailure(errors);
    return "Die Zuordnung konnte nicht geschrieben werden" + (why.empty() ? "" : " (" + why + ")") +
           "; alles, was sie schon geschrieben hatte, wurde zurückgenommen.";
}

constexpr const char* kChangeNotBegun =
    "Die Tabellen der Provisionsabrechnung lassen sich gerade nicht für eine Speicherung "
    "vorbereiten (die Datei ProvGB.dbu im Datenverzeichnis).";

// Why the change could not begin or take a table: a full disk that keeps its journal from being
// written is named as such.
std::string notBegunWords(const dbf::ChangeSet& change) {
    return change.diskFull() ? diskFullWords() : kChangeNotBegun;
}

bool isBooked(dbf::DbServer& lines) {
    return lines.fieldGet("AbrechID").asNumber() > 0;
}

// Finds a contract of Vertrag.dbf by its number. The stored record number is tried first; when
// it names another contract (the main program rebuilt the table since), the table is read once
// for every contract number and the answer kept for the rest of the save.
class ContractFinder {
public:
    explicit ContractFinder(dbf::DbServer& contracts)
        : contracts_(contracts), numberPos_(contracts.fieldPos("V_Nr")) {}

    // Reads the stored records of the contracts the save will ask for ahead, front to back
    // through the file in one planned pass, instead of one scattered read per row.
    void expect(std::vector<std::pair<std::uint32_t, std::int64_t>> wanted) {
        std::sort(wanted.begin(), wanted.end());
        wanted.erase(std::unique(wanted.begin(), wanted.end(),
                                 [](const auto& a, const auto& b) { return a.first == b.first; }),
                     wanted.end());
        const std::uint32_t last = contracts_.lastRec();
        std::vector<std::uint32_t> records;
        records.reserve(wanted.size());
        for (const auto& [recNo, number] : wanted) {
            if (recNo != 0 && recNo <= last) records.push_back(recNo);
        }
        contracts_.readAhead(records);
        for (const auto& [recNo, number] : wanted) {
            if (matches(recNo, number)) confirmed_.emplace(recNo, number);
        }
        contracts_.readAhead({});
    }

    // The contract's record, 0 when there is none.
    std::uint32_t find(std::uint32_t recNo, std::int64_t number) {
        const auto seen = confirmed_.find(recNo);
        if (seen != confirmed_.end() && seen->second == number) return recNo;
        if (matches(recNo, number)) return recNo;
        if (!scanned_) scan();
        const auto it = records_.find(number);
        return it != records_.end() && matches(it->second, number) ? it->second : 0;
    }

private:
    // A record beyond the table's end (it was packed since) goes to end of file: no contract.
    bool matches(std::uint32_t recNo, std::int64_t number) {
        if (recNo == 0) return false;
        contracts_.goTo(recNo);
        return !contracts_.eof() && !contracts_.deleted() &&
               wholeNumber(contracts_.fieldGet(numberPos_)) == number;
    }
    void scan() {
        scanned_ = true;
        const int order = contracts_.order();
        contracts_.setOrder(0);
        for (contracts_.goTop(); !contracts_.eof(); contracts_.skip())
            records_.emplace(wholeNumber(contracts_.fieldGet("V_Nr")), contracts_.recNo());
        contracts_.setOrder(order);
    }

    dbf::DbServer& contracts_;
    int numberPos_;
    bool scanned_ = false;
    std::unordered_map<std::int64_t, std::uint32_t> records_;
    // Stored records found to hold the contract of that number by expect().
    std::unordered_map<std::uint32_t, std::int64_t> confirmed_;
};

// The voucher's lines as they stand now, by record: each record's own voucher number decides,
// as the index may be older than the record.
VoucherLines readVoucherLines(dbf::DbServer& lines, std::uint32_t belegId) {
    VoucherLines found;
    lines.setOrder("TabProZ2");
    for (const std::uint32_t recno : lines.keyRecords(rt::Value(double(belegId)))) {
        if (!lines.goTo(recno) || lines.eof() || lines.deleted() ||
            wholeNumber(lines.fieldGet("BelegID")) != belegId) {
            continue;
        }
        found[recno] = {wholeNumber(lines.fieldGet("V_Nr")),
                        toCents(lines.fieldGet("AGProvW").asNumber()),
                        toCents(lines.fieldGet("VProvW").asNumber()), isBooked(lines)};
    }
    return found;
}

// Whether someone else saved the voucher since its lines were `known`: a line added or
// removed, or one with another contract or amounts. A line booked since keeps whatever the
// settlement wrote into it.
bool linesChangedSince(const VoucherLines& known, const VoucherLines& now) {
    if (known.size() != now.size()) return true;
    for (const auto& [recno, line] : now) {
        const auto was = known.find(recno);
        if (was == known.end()) return true;
        if (line.booked) continue;
        if (line.contract != was->second.contract || line.agProvW != was->second.agProvW ||
            line.vProvW != was->second.vProvW) {
            return true;
        }
    }
    return false;
}

// Holds a record lock of a table until it goes.
class HeldRecord {
public:
    HeldRecord(dbf::DbServer& table, std::uint32_t record)
        : table_(table), record_(record), held_(table.rlock(record)) {}
    ~HeldRecord() {
        if (held_) table_.unlock(record_);
    }
    HeldRecord(const HeldRecord&) = delete;
    HeldRecord& operator=(const HeldRecord&) = delete;
    bool held() const { return held_; }

private:
    dbf::DbServer& table_;
    std::uint32_t record_;
    bool held_;
};

// Finds the voucher by its id; the server stands on it. False when it is gone.
bool findVoucher(dbf::DbServer& vouchers, std::uint32_t belegId) {
    const int order = vouchers.order();
    vouchers.setOrder("ProvGB_1");
    const bool found = vouchers.seek(rt::Value(double(belegId))) &&
                       std::uint32_t(wholeNumber(vouchers.fieldGet("BelegID"))) == belegId;
    const std::uint32_t record = vouchers.recNo();
    vouchers.setOrder(order);
    if (found) vouchers.goTo(record);
    return found;
}

}  // namespace

SaveOutcome ALLOCATION::ZUORDNUNGSPEICHERN(const std::string& programFolder,
                                           const std::string& dataFolder, dbf::DbServer& vouchers,
                                           dbf::DbServer& lines, double tolerance,
                                           const AllocationProgress& progress) {
    linesNotSaved_ = 0;
    notWritten_.clear();
    changeRefusal_.clear();
    premiumsChanged_.clear();
    conflicts_.clear();
    unavailable_.clear();
    if (!allocated_) return SaveOutcome::NotOpened;
    if (!findVoucher(vouchers, belegId_)) return SaveOutcome::VoucherMissing;
    const std::uint32_t voucherRecord = vouchers.recNo();
    dbf::DbServer contracts, scheme, agreements;
    unavailable_ = openContractTable(contracts, programFolder);
    const std::pair<bool, const char*> opened[] = {
        {openSchemeTable(scheme, dataFolder, /*exclusive=*/false), "TabSchem.dbf"},
        {openBrokerAgreements(agreements, dataFolder), "ProvSV.dbf"},
    };
    for (const auto& [ok, table] : opened) {
        if (!ok && unavailable_.empty()) unavailable_ = table;
    }
    if (!unavailable_.empty()) return SaveOutcome::NotOpened;

    // One change from here to the voucher's new amounts (see above); what it reads it reads as
    // no other change leaves it half written. The gate comes before the voucher's lock: a change
    // a killed writer left, which the gate's taking takes back, may have to write the voucher.
    dbf::ChangeSet change(fw::commissionChanges(programFolder, dataFolder));
    // A write that fails is kept, not shown in a box while the gate is held: a full disk takes
    // the whole save back and is named as such.
    const CollectedTableErrors errors;
    if (const dbf::ChangeBegin begun = change.begin(); begun != dbf::ChangeBegin::Ready) {
        // A full disk that keeps the change's journal from being written is named as such.
        changeRefusal_ =
            begun == dbf::ChangeBegin::Busy ? change.busyText() : notBegunWords(change);
        return SaveOutcome::NotWritten;
    }
    // Another save of this voucher runs from its lock to the voucher's new amounts: one at a
    // time, and each finds the lines the other left.
    const HeldRecord voucherLock(vouchers, voucherRecord);
    if (!voucherLock.held()) return SaveOutcome::VoucherLocked;
    if (vouchers.deleted() || std::uint32_t(wholeNumber(vouchers.fieldGet("BelegID"))) != belegId_)
        return SaveOutcome::VoucherMissing;
    for (dbf::DbServer* table : {&lines, &vouchers, &contracts, &scheme}) {
        if (!change.enrol(*table)) {
            changeRefusal_ = notBegunWords(change);
            return SaveOutcome::NotWritten;
        }
    }
    // The lines this save works on must be those the window shows: else it would add a second
    // line for a contract another workstation allocated meanwhile, or take back lines it never
    // saw, and the voucher's amounts would no longer be the sum of its lines.
    const VoucherLines current = readVoucherLines(lines, belegId_);
    if (linesChangedSince(knownLines_, current)) return SaveOutcome::ChangedElsewhere;
    scheme.setOrder("TabSch3");
    const auto notWritten = [this](const char* table) {
        if (std::find(notWritten_.begin(), notWritten_.end(), table) == notWritten_.end())
            notWritten_.push_back(table);
    };

    grid::ArrayServer& rows = *allocated_;
    rows.suspendNotification();
    const std::uint32_t position = rows.recNo();

    std::unordered_set<std::uint32_t> kept;

    ContractFinder finder(contracts);
    const int recordPos = rows.fieldPos("VRecord");
    const int numberPos = rows.fieldPos("V_Nr");
    {
        std::vector<std::pair<std::uint32_t, std::int64_t>> wanted;
        wanted.reserve(std::size_t(rows.lastRec()));
        for (rows.goTop(); !rows.eof(); rows.skip()) {
            wanted.emplace_back(std::uint32_t(wholeNumber(rows.fieldGet(recordPos))),
                                wholeNumber(rows.fieldGet(numberPos)));
        }
        finder.expect(std::move(wanted));
    }
    // What the bookkeeper saw is what goes into the lines: a premium changed meanwhile is
    // asked about, and amounts that do not follow from their rates are not stored.
    const ContractPremiumFields premiumFields(contracts);
    for (rows.goTop(); !rows.eof(); rows.skip()) {
        const LoadedRow* loaded = loadedRow(rows);
        if (loaded != nullptr && loaded->line != 0) {
            const auto line = current.find(loaded->line);
            if (line != current.end() && line->second.booked) continue;
        }
        const std::uint32_t contract =
            finder.find(std::uint32_t(wholeNumber(rows.fieldGet(recordPos))),
                        wholeNumber(rows.fieldGet(numberPos)));
        if (contract != 0 && contracts.goTo(contract))
            notePremiumChange(contracts, premiumFields, rows);
        if (commissionChanged(rows)) noteFigureConflict(rows);
    }
    // Ticking a row beyond the amount to allocate is refused; amounts that grew otherwise (new
    // premiums taken, a row taken back, another workstation's lines read again beside one's own)
    // are not stored either, for a charge-back as for a positive voucher. A voucher whose lines
    // already held more (its amount was changed since) may be saved as long as the save does
    // not add to it.
    std::int64_t heldBefore = 0;
    for (const auto& [recno, line] : current) heldBefore += line.agProvW;
    const std::int64_t allocatedNow = allocatedTotals_.agProvW;
    const bool overAllocated =
        beyondVoucher(allocatedNow) &&
        (payoutCents_ > 0 ? allocatedNow > heldBefore : allocatedNow < heldBefore);
    if (!premiumsChanged_.empty() || !conflicts_.empty() || overAllocated) {
        rows.goTo(position);
        rows.resetNotification();
        return !premiumsChanged_.empty() ? SaveOutcome::PremiumsChanged
               : !conflicts_.empty()     ? SaveOutcome::FiguresDisagree
                                         : SaveOutcome::OverAllocated;
    }
    // The line's fields by position in both tables, looked up once for the whole pass.
    std::vector<std::pair<int, int>> linePositions;
    for (const char* field : kLineFields)
        linePositions.emplace_back(rows.fieldPos(field), lines.fieldPos(field));
    // What the rows remember of the lines and the contracts, for a save that is taken back.
    const std::vector<LoadedRow> loadedBefore = loaded_;
    // One run of writes per table: the pass pays for crash safety once, at its end, instead of
    // once per line, contract and scheme row.
    lines.beginBulk();
    contracts.beginBulk();
    scheme.beginBulk();
    const std::uint32_t total = std::uint32_t(allocatedTotals_.count);
    std::uint32_t done = 0;
    // The lines go in stretches: TabProZ.dbf's append lock and index locks are taken once
    // per stretch, not once per line, and given back between stretches, where other workstations
    // get their turn and the window its events.
    constexpr std::uint32_t kStretch = 256;
    for (rows.goTop(); !rows.eof(); rows.skip()) {
        if (done % kStretch == 0) {
            lines.releaseWriteLocks();
            if (progress) progress(done + 1, total);
            lines.holdWriteLocks();
        }
        ++done;
        const LoadedRow* loaded = loadedRow(rows);
        const std::uint32_t lineRecord =
            loaded != nullptr && current.count(loaded->line) > 0 ? loaded->line : 0;
        if (lineRecord != 0) kept.insert(lineRecord);

        // The contract: the stored record number when it still names the row's contract, else
        // the contract of that number wherever it is now; none: no contract is written.
        const auto storedRecord = std::uint32_t(wholeNumber(rows.fieldGet(recordPos)));
        const std::uint32_t contract =
            finder.find(storedRecord, wholeNumber(rows.fieldGet(numberPos)));

        const char* kind = "NEU";
        if (lineRecord != 0) {
            lines.goTo(lineRecord);
            // Under the line's lock: a settlement that booked it meanwhile keeps it as booked.
            if (!lines.rlock()) {
                ++linesNotSaved_;
                continue;
            }
            if (isBooked(lines)) {
                lines.unlock(lineRecord);
                continue;
            }
            kind = "AEND";
        } else if (!lines.appendOnWrite()) {
            // A new line goes in with its values in one step when it is committed: its keys go
            // into the indexes once, and other workstations never see it blank.
            ++linesNotSaved_;
            continue;
        }
        // The contract before the line's values, under the line's lock: a net confirmed for the
        // contract brings its whole premium block, which the line then holds as well.
        const bool contractWritten = contract == 0 || writeBack(contracts, contract, rows);
        if (!contractWritten) notWritten("Vertrag.dbf");
        lines.fieldPut("VRecord", rt::Value(double(contract != 0 ? contract : storedRecord)));
        lines.fieldPut("BelegID", rt::Value(double(belegId_)));
        for (const auto& [from, to] : linePositions) lines.fieldPut(to, rows.fieldGet(from));
        lines.fieldPut("Zahlung", rt::Value(false));
        ANWENDERINFO(lines, kind);
        const bool lineWritten = lines.commit();
        const std::uint32_t written = lines.recNo();
        lines.unlock(written);
        if (!lineWritten) {
            ++linesNotSaved_;
            continue;
        }

        // The scheme row of exactly this insurer, line and risk key proposes next time what was
        // typed here; percentages the window did not change are left as the scheme has them,
        // and so is the scheme for a charge-back, a cancelled contract, an implausible rate or
        // a save the user declared a one-off.
        const double agProvP = rows.fieldGet("AGProvP").asNumber();
        const double vProvP = rows.fieldGet("VProvP").asNumber();
        const bool agencyChanged = ratesChanged(rows, true);
        const bool brokerChanged = ratesChanged(rows, false);
        bool schemeWritten = true;
        if ((agencyChanged || brokerChanged) && schemeWriteBack_ && ordinaryRates(rows) &&
            seekSchemeRow(scheme, rows.fieldGet("Gesell").asString(),
                          rows.fieldGet("Verssparte").asString(),
                          rows.fieldGet("Risikonr").asString())) {
            if (brokerChanged) {
                const rt::Symbol brokerScheme =
                    ERMITTELNSCHEMAVERMITTLER(agreements, rows.fieldGet("Vermittler").asString());
                SCHREIBESCHEMAVPROZENT(scheme, brokerScheme, vProvP);
            }
            if (agencyChanged) scheme.fieldPut("AGProvP", rt::Value(agProvP));
            schemeWritten = scheme.commit();
            if (!schemeWritten) notWritten("TabSchem.dbf");
        }
        noteSaved(rows, written, contractWritten, schemeWritten);
    }

    lines.releaseWriteLocks();
    if (progress && done > 0) progress(done, total);

    // The lines the window read whose rows were taken back out of the allocation, unless a
    // settlement booked them meanwhile.
    for (const LoadedRow& loaded : loaded_) {
        if (loaded.line == 0 || kept.count(loaded.line) > 0 || current.count(loaded.line) == 0)
            continue;
        lines.goTo(loaded.line);
        if (!lines.rlock()) {
            ++linesNotSaved_;
            continue;
        }
        if (!isBooked(lines)) {
            lines.deleteRecord();
            lines.commit();
        }
        lines.unlock(loaded.line);
    }

    lines.endBulk();
    contracts.endBulk();
    scheme.endBulk();
    rows.goTo(position);
    rows.resetNotification();
    contracts.close();
    scheme.close();
    agreements.close();

    // A write that failed for another reason than a hold (a full disk) has left some of the save
    // unwritten: nothing of it stays, and it is said so, never taken for another user's lines.
    if (!writeFailure(errors).empty()) {
        change.takeBack();
        loaded_ = loadedBefore;
        knownLines_ = readVoucherLines(lines, belegId_);
        notWritten_.clear();
        linesNotSaved_ = 0;
        changeRefusal_ = notWrittenWords(errors, change);
        return SaveOutcome::NotWritten;
    }
    // What the voucher's lines now hold, written or not, is what the next save starts from and
    // what the voucher counts as allocated.
    knownLines_ = readVoucherLines(lines, belegId_);
    std::int64_t allocatedCents = 0;
    for (const auto& [recno, line] : knownLines_) allocatedCents += line.agProvW;
    vouchers.goTo(voucherRecord);
    putAllocationState(vouchers, double(allocatedCents) / 100, tolerance);
    // A voucher that does not count its lines is never left: without its new amounts the lines
    // go back too. The commit point makes every table the save wrote its state after.
    if (!vouchers.commit() || !change.commit()) {
        change.takeBack();
        loaded_ = loadedBefore;
        knownLines_ = readVoucherLines(lines, belegId_);
        notWritten_.clear();
        linesNotSaved_ = 0;
        changeRefusal_ = notWrittenWords(errors, change);
        return SaveOutcome::NotWritten;
    }
    return SaveOutcome::Saved;
}

void ALLOCATION::settlePremiums(PremiumChoice choice) {
    if (!allocated_) return;
    grid::ArrayServer& rows = *allocated_;
    const std::uint32_t position = rows.recNo();
    // The allocated rows by their ZeileID.
    std::unordered_map<std::size_t, std::uint32_t> recordOf;
    if (choice == PremiumChoice::TakeNew) {
        const int idPos = rows.fieldPos("ZeileID");
        for (const std::uint32_t recno : rows.visibleRecNos())
            recordOf.emplace(std::size_t(std::llround(rows.valueAt(recno, idPos).asNumber())),
                             recno);
    }
    for (const PremiumChange& change : premiumsChanged_) {
        if (change.rowId < 1 || change.rowId > loaded_.size()) continue;
        LoadedRow& was = loaded_[change.rowId - 1];
        // Known from now on: the next save asks only when it changes again.
        was.contractNetto = change.nettoNow;
        was.contractJahrNetto = change.jahrNettoNow;
        was.contractBeitrag = change.beitragNow;
        was.contractBewSumme = change.bewSummeNow;
        const auto row = recordOf.find(change.rowId);
        if (row == recordOf.end()) continue;
        rows.goTo(row->second);
        // Which amounts are typed figures, told on the base the row had.
        const bool typed[] = {amountTyped(rows, true), amountTyped(rows, false)};
        // The contract's premium and valuation sum, as read; the amounts follow the row's rates
        // on its base.
        rows.fieldPut("Netto", rt::Value(change.nettoNow));
        rows.fieldPut("JahrNetto", rt::Value(change.jahrNettoNow));
        rows.fieldPut("Beitrag", rt::Value(change.beitragNow));
        rows.fieldPut("BewSumme", rt::Value(change.bewSummeNow));
        const double base = commissionBase(rows.fieldGet("Verssparte").asString(),
                                           change.bewSummeNow, change.nettoNow);
        constexpr std::pair<const char*, const char*> kCommissions[] = {{"AGProvP", "AGProvW"},
                                                                        {"VProvP", "VProvW"}};
        for (std::size_t c = 0; c < std::size(kCommissions); ++c) {
            const auto& [percent, amount] = kCommissions[c];
            const double rate = rows.fieldGet(percent).asNumber();
            if (!typed[c]) {
                rows.fieldPut(amount, rt::Value(amountOnBase(base, rate)));
                continue;
            }
            // A typed amount is what the insurer paid or the broker is owed, whatever the
            // premium: it stays, and its rate follows it on the new base. Beyond any plausible
            // rate the row keeps its own, and the save names it as one to type anew.
            const double kept[] = {rate};
            const DerivedRate derived = rateForAmount(base, rows.fieldGet(amount).asNumber(), kept);
            if (std::abs(derived.percentage) <= kMostSchemePercent)
                rows.fieldPut(percent, rt::Value(derived.percentage));
        }
        was.netto = change.nettoNow;
        was.jahrNetto = change.jahrNettoNow;
        was.beitrag = change.beitragNow;
        was.bewSumme = change.bewSummeNow;
        recount(rows);
    }
    rows.goTo(position);
    premiumsChanged_.clear();
}

bool valuationSumChanged(const std::vector<PremiumChange>& changes) {
    return std::any_of(changes.begin(), changes.end(), [](const PremiumChange& c) {
        return toCents(c.bewSummeNow) != toCents(c.bewSummeRead);
    });
}

std::string premiumQuestion(const std::vector<PremiumChange>& changes) {
    const bool valuation = valuationSumChanged(changes);
    const std::string subject = valuation ? "Beitrag oder Bewertungssumme" : "Der Beitrag";
    const std::string stands = valuation ? " stehen" : " steht";
    std::string text = changes.size() == 1
                           ? subject + " eines zugeordneten Vertrags" + stands +
                                 " im Hauptprogramm inzwischen anders als in der Zuordnung:"
                           : subject + " von " + std::to_string(changes.size()) +
                                 " zugeordneten Verträgen" + stands +
                                 " im Hauptprogramm inzwischen anders als in der Zuordnung:";
    text += detail::contractLines(changes, [](const PremiumChange& c) {
        std::vector<std::string> parts;
        const auto part = [&parts](const char* what, double now, double read, bool typed) {
            if (toCents(now) == toCents(read)) return;
            parts.push_back(std::string(what) + " jetzt " + rt::germanAmount(now) +
                            ", in der Zuordnung " + rt::germanAmount(read) +
                            (typed ? " (eingegeben)" : ""));
        };
        part("Nettobeitrag", c.nettoNow, c.nettoRead, c.nettoTyped);
        part("Jahresnettobeitrag", c.jahrNettoNow, c.jahrNettoRead, false);
        part("Bruttobeitrag", c.beitragNow, c.beitragRead, false);
        part("Bewertungssumme", c.bewSummeNow, c.bewSummeRead, c.bewSummeTyped);
        if (c.agencyTyped)
            parts.push_back("eingegebene Agenturprovision " + rt::germanAmount(c.agencyAmount) +
                            " bleibt");
        if (c.brokerTyped)
            parts.push_back("eingegebene Vermittlerprovision " + rt::germanAmount(c.brokerAmount) +
                            " bleibt");
        std::string said;
        for (const std::string& p : parts) said += (said.empty() ? "" : "; ") + p;
        return said;
    });
    const bool typed = std::any_of(changes.begin(), changes.end(), [](const PremiumChange& c) {
        return c.agencyTyped || c.brokerTyped;
    });
    text += valuation ? "\r\n\r\nSollen die neuen Beiträge und Bewertungssummen übernommen und "
                        "die Provisionsbeträge aus den Provisionssätzen neu berechnet "
                        "werden?"
                      : "\r\n\r\nSollen die neuen Beiträge übernommen und die Provisionsbeträge "
                        "aus den Provisionssätzen neu berechnet werden?";
    if (typed)
        text +=
            " Eingegebene Provisionsbeträge bleiben, wie sie sind; ihr Provisionssatz wird "
            "aus der neuen Berechnungsbasis abgeleitet.";
    text += valuation ? "\r\n\r\nNein: Beiträge, Bewertungssummen und Provisionsbeträge der "
                        "Zuordnung behalten."
                      : "\r\n\r\nNein: Beiträge und Provisionsbeträge der Zuordnung behalten.";
    return text;
}

std::string figuresNotice(const std::vector<FigureConflict>& conflicts) {
    const auto percent = [](double p) { return rt::germanAmount(p, 3) + " %"; };
    std::string text =
        conflicts.size() == 1
            ? std::string(
                  "Bei einem Vertrag ergibt der Provisionssatz auf die Berechnungsbasis "
                  "nicht den Provisionsbetrag:")
            : "Bei " + std::to_string(conflicts.size()) +
                  " Verträgen ergibt der Provisionssatz auf die Berechnungsbasis nicht den "
                  "Provisionsbetrag:";
    text += detail::contractLines(conflicts, [&](const FigureConflict& c) {
        std::string said = "Basis " + rt::germanAmount(c.base);
        if (c.agency)
            said += ", Agentur " + percent(c.agencyPercent) + " mit " +
                    rt::germanAmount(c.agencyAmount);
        if (c.broker)
            said += ", Vermittler " + percent(c.brokerPercent) + " mit " +
                    rt::germanAmount(c.brokerAmount);
        return said;
    });
    text +=
        "\r\n\r\nDie Zuordnung wurde nicht gespeichert. Bitte nehmen Sie diese Verträge aus der "
        "Zuordnung und geben Sie Satz oder Betrag neu ein.";
    return text;
}

// The contract gets the values typed in the window that the bookkeeper confirmed for it; the
// others stay in the line only, and values the window did not change are left alone, so that a
// change made in the main program meanwhile is not undone by the copy an earlier save stored in
// the line.
bool ALLOCATION::writeBack(dbf::DbServer& contracts, std::uint32_t record, grid::ArrayServer& row) {
    if (contractWrites_.empty()) return true;
    const auto id = std::size_t(std::llround(row.fieldGet("ZeileID").asNumber()));
    const auto confirmed = contractWrites_.find(id);
    if (confirmed == contractWrites_.end() || id < 1 || id > loaded_.size()) return true;
    const ContractWrites& writes = confirmed->second;
    LoadedRow& was = loaded_[id - 1];
    const double netto = row.fieldGet("Netto").asNumber();
    const std::string zahlweise = row.fieldGet("Zahlweise").asString();
    const double bewSumme = row.fieldGet("BewSumme").asNumber();
    const std::string vertrag = row.fieldGet("Vertrag").asString();
    const bool nettoChanged = writes.netto && toCents(was.contractNetto) != toCents(netto);
    const bool zahlweiseChanged =
        writes.zahlweise && rt::rtrim(was.zahlweise) != rt::rtrim(zahlweise);
    const bool bewSummeChanged =
        writes.bewSumme && toCents(was.contractBewSumme) != toCents(bewSumme);
    const bool vertragChanged = writes.vertrag && rt::rtrim(was.vertrag) != rt::rtrim(vertrag);
    if (!nettoChanged && !zahlweiseChanged && !bewSummeChanged && !vertragChanged) return true;
    contracts.goTo(record);
    if (zahlweiseChanged) contracts.fieldPut("Zahlweise", rt::Value(zahlweise));
    // The net and the payment frequency decide the rest of the premium block: the yearly net,
    // the discounts, the tax and the gross follow as the main program's premium dialog works
    // them out, so that the contract never shows a new net beside the old gross. A block that
    // cannot be worked out (a rate another program left unreadable) or does not fit its fields
    // leaves the contract as it was.
    std::optional<fw::PremiumBlock> block;
    if (nettoChanged || zahlweiseChanged) {
        const std::optional<fw::PremiumRates> rates = fw::storedPremiumRates(contracts);
        const double net = nettoChanged ? netto : contracts.fieldGet("Netto").asNumber();
        if (rates && (nettoChanged || contracts.fieldReadable("Netto")))
            block = fw::premiumFromNet(net, *rates);
        if (!block || !fw::putPremiumBlock(contracts, *block)) {
            contracts.discardChanges();
            return false;
        }
    }
    if (bewSummeChanged) contracts.fieldPut("BewSumme", rt::Value(bewSumme));
    if (vertragChanged) contracts.fieldPut("Vertrag", rt::Value(vertrag));
    if (!contracts.commit()) return false;
    // What went into the contract is the contract's now: a later save asks only about a change
    // the main program makes after this one.
    if (block) {
        was.contractNetto = block->net;
        was.contractJahrNetto = block->yearlyNet;
        was.contractBeitrag = block->gross;
        row.fieldPut("JahrNetto", rt::Value(block->yearlyNet));
        row.fieldPut("Beitrag", rt::Value(block->gross));
    }
    if (zahlweiseChanged) was.zahlweise = zahlweise;
    if (bewSummeChanged) was.contractBewSumme = bewSumme;
    if (vertragChanged) was.vertrag = vertrag;
    return true;
}

void ALLOCATION::noteSaved(const grid::ArrayServer& row, std::uint32_t line, bool contract,
                           bool rates) {
    const auto id = std::size_t(std::llround(row.fieldGet("ZeileID").asNumber()));
    if (id < 1 || id > loaded_.size()) return;
    LoadedRow& saved = loaded_[id - 1];
    saved.line = line;
    if (contract) {
        // The line holds the row's premium and valuation sum now; what went into the contract
        // writeBack noted as the contract's, and the payment frequency and state stay as the
        // contract holds them.
        saved.netto = row.fieldGet("Netto").asNumber();
        saved.jahrNetto = row.fieldGet("JahrNetto").asNumber();
        saved.beitrag = row.fieldGet("Beitrag").asNumber();
        saved.bewSumme = row.fieldGet("BewSumme").asNumber();
    }
    if (rates) {
        saved.agProvP = row.fieldGet("AGProvP").asNumber();
        saved.vProvP = row.fieldGet("VProvP").asNumber();
        saved.agProvW = row.fieldGet("AGProvW").asNumber();
        saved.vProvW = row.fieldGet("VProvW").asNumber();
    }
}

}  // namespace prov
