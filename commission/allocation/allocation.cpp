// One voucher's allocation in memory: its candidate contracts and lines, running sums, row edits.

#include "commission/allocation/allocation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <optional>
#include <string_view>
#include <tuple>

#include "commission/allocation/allocationscheme.h"
#include "commission/masterdata/brokerrules.h"
#include "commission/masterdata/checklist.h"
#include "commission/masterdata/mastertables.h"
#include "commission/shell/tablescommon.h"
#include "commission/shell/voucherallocation.h"
#include "framework/changegroups.h"
#include "platform/dbf/changeset.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/paths.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

// Column positions of the row record (1-based, as the array server counts them).
enum Column : int {
    kAbrechID = 1,
    kVRecord,
    kBelegID,
    kZuOrdErl,
    kAdressnr,
    kNname,
    kV_Nr,
    kVerssparte,
    kGesell,
    kVersNr,
    kBeginn,
    kEnde,
    kZahlweise,
    kNetto,
    kJahrNetto,
    kBeitrag,
    kVertrag,
    kRisikonr,
    kRisikobez,
    kVermittler,
    kWaehrung,
    kProvStatus,
    kBewSumme,
    kStoReserve,
    kAGProvP,
    kAGProvW,
    kVProvP,
    kVProvW,
    kZeileID,
};

// The fields a row takes over from a contract or a line under the same name (5 .. 24).
constexpr int kFirstCopied = kAdressnr;
constexpr int kLastCopied = kStoReserve;

std::string trimmedText(const rt::Value& value) {
    return value.isString() ? rt::alltrim(value.asString()) : std::string();
}

bool contains(const std::vector<std::string>& list, std::string_view text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// A field's text without leading and trailing blanks, as trimmedText of its value gives it,
// without making the value: the stored bytes where they are plain ASCII, which every code page
// reads alike, else the text the field decodes to. The view points into scratch.
std::string_view trimmedField(dbf::DbServer& table, int pos, std::string& scratch,
                              rt::Value& decoded) {
    scratch.clear();
    table.fieldAppendRaw(pos, scratch);
    if (!rt::isAscii(scratch)) {
        table.fieldGetInto(pos, decoded);
        scratch = decoded.isString() ? decoded.asString() : std::string();
    }
    std::string_view text(scratch);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

// The contract's place in Vertrag.ntx (Adressnr+Nname+Verssparte+Gesell, equal keys by record)
// as a text that sorts the same way, appended to key.
void appendContractsKey(std::string& key, const dbf::DbServer& contracts,
                        const std::vector<int>& keyFields, std::uint32_t recNo) {
    for (int pos : keyFields) contracts.fieldAppendRaw(pos, key);
    // The record number in ten digits, so that equal keys sort by record.
    char number[10];
    for (int i = 9; i >= 0; --i, recNo /= 10) number[i] = char('0' + recNo % 10);
    key.append(number, sizeof number);
}

// The text cut or blank-padded to the width in characters, as padR does; plain ASCII, nearly
// every name, without counting characters.
void appendPadded(std::string& key, const std::string& text, std::size_t width) {
    if (!rt::isAscii(text)) {
        key += rt::padR(text, long(width));
        return;
    }
    const std::size_t n = std::min(text.size(), width);
    key.append(text, 0, n).append(width - n, ' ');
}

// The sort keys of a list's rows, one after the other in one buffer: tens of thousands of rows
// cost no allocation each. Each key ends where the next begins.
struct AllocationSortKeys {
    std::string bytes;
    std::vector<std::size_t> ends;

    void endKey() { ends.push_back(bytes.size()); }
    std::string_view at(std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : ends[i - 1];
        return std::string_view(bytes).substr(begin, ends[i] - begin);
    }
};

// The rows in ascending order of their keys (as texts compare), equal keys in the order they
// came; gives the order: the place each row came from.
std::vector<std::uint32_t> sortRowsByKeys(std::vector<std::vector<rt::Value>>& rows,
                                          const AllocationSortKeys& keys) {
    // Each entry carries its key's first eight bytes as a number that orders as they do (zeros
    // after a shorter key, which the whole key then decides), so that most comparisons stay in
    // the array being sorted.
    struct Entry {
        std::uint64_t head;
        std::uint32_t row;
    };
    std::vector<Entry> entries(rows.size());
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        const std::string_view key = keys.at(i);
        std::uint64_t head = 0;
        for (std::size_t b = 0; b < 8; ++b)
            head = head << 8 | (b < key.size() ? std::uint8_t(key[b]) : 0u);
        entries[i] = {head, i};
    }
    std::sort(entries.begin(), entries.end(), [&keys](const Entry& a, const Entry& b) {
        if (a.head != b.head) return a.head < b.head;
        const int c = keys.at(a.row).compare(keys.at(b.row));
        return c < 0 || (c == 0 && a.row < b.row);
    });
    std::vector<std::uint32_t> order(rows.size());
    std::vector<std::vector<rt::Value>> sorted;
    sorted.reserve(rows.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        order[i] = entries[i].row;
        sorted.push_back(std::move(rows[entries[i].row]));
    }
    rows.swap(sorted);
    return order;
}

// The rows of the previous load, filled again for this one: their texts keep their buffers, so
// a list loaded again allocates little. Whoever takes a row sets or resets every value of it.
class AllocationRowStock {
public:
    explicit AllocationRowStock(std::size_t width) : width_(width) {}
    void add(std::vector<std::vector<rt::Value>> rows) {
        if (stock_.empty())
            stock_ = std::move(rows);
        else
            for (auto& row : rows) stock_.push_back(std::move(row));
    }
    // Puts the rows in the order they lie in memory, lowest taken first: filling them then runs
    // forward through the heap rather than back and forth across it.
    void orderByAddress() {
        std::sort(stock_.begin(), stock_.end(), [](const auto& a, const auto& b) {
            return std::less<const rt::Value*>()(b.data(), a.data());
        });
    }
    // At most `most` rows of the stock, taken out of it; the others go with the stock.
    std::vector<std::vector<rt::Value>> keep(std::size_t most) {
        if (stock_.size() > most) stock_.resize(most);
        return std::move(stock_);
    }
    // A row of width values, nil for a new one, anything for one taken from the stock.
    std::vector<rt::Value> take() {
        if (stock_.empty()) return std::vector<rt::Value>(width_);
        std::vector<rt::Value> row = std::move(stock_.back());
        stock_.pop_back();
        row.resize(width_);
        return row;
    }

private:
    std::size_t width_;
    std::vector<std::vector<rt::Value>> stock_;
};

}  // namespace

const std::vector<grid::ArrayField>& AFELDER() {
    static const std::vector<grid::ArrayField> fields = {
        {"AbrechID", 'N', 7, 0},    {"VRecord", 'N', 7, 0},     {"BelegID", 'N', 7, 0},
        {"ZuOrdErl", 'L', 1, 0},    {"Adressnr", 'C', 6, 0},    {"Nname", 'C', 15, 0},
        {"V_Nr", 'N', 6, 0},        {"Verssparte", 'C', 21, 0}, {"Gesell", 'C', 15, 0},
        {"VersNr", 'C', 25, 0},     {"Beginn", 'D', 8, 0},      {"Ende", 'D', 8, 0},
        {"Zahlweise", 'C', 14, 0},  {"Netto", 'N', 9, 2},       {"JahrNetto", 'N', 13, 2},
        {"Beitrag", 'N', 13, 2},    {"Vertrag", 'C', 18, 0},    {"Risikonr", 'C', 5, 0},
        {"Risikobez", 'C', 45, 0},  {"Vermittler", 'C', 15, 0}, {"Waehrung", 'C', 3, 0},
        {"ProvStatus", 'C', 20, 0}, {"BewSumme", 'N', 10, 2},   {"StoReserve", 'N', 10, 2},
        {"AGProvP", 'N', 9, 3},     {"AGProvW", 'N', 12, 2},    {"VProvP", 'N', 9, 3},
        {"VProvW", 'N', 12, 2},     {"ZeileID", 'N', 7, 0},
    };
    return fields;
}

std::int64_t toCents(double amount) {
    return rt::toCents(amount);
}

ALLOCATION::ALLOCATION(std::uint32_t belegId, std::string insurer, double payout)
    : belegId_(belegId),
      insurer_(std::move(insurer)),
      payout_(payout),
      payoutCents_(toCents(payout)) {}

ALLOCATION::~ALLOCATION() = default;

bool ALLOCATION::VERMITTLERLADEN(const std::string& dataFolder) {
    dbf::DbServer agreements;
    if (!openBrokerAgreements(agreements, dataFolder)) {
        unavailable_ = "ProvSV.dbf";
        return false;
    }
    brokers_.clear();
    for (agreements.goTop(); !agreements.eof(); agreements.skip()) {
        if (agreements.fieldGet("Provision").asLogic())
            brokers_.push_back(rt::upper(trimmedText(agreements.fieldGet("Vermittler"))));
    }
    agreements.close();
    return true;
}

std::vector<std::string> ALLOCATION::activeStates(dbf::DbServer& filterTable) {
    std::vector<std::string> states;
    const std::uint32_t position = filterTable.recNo();
    for (const ChecklistRow& row : readChecklist(filterTable))
        if (row.active) states.push_back(rt::alltrim(row.status));
    filterTable.goTo(position);
    return states;
}

bool ALLOCATION::VERTRAEGEAUFNEHMEN(const std::string& programFolder, const std::string& dataFolder,
                                    dbf::DbServer& lines, const AllocationProgress& progress) {
    // Every table first: one that cannot be opened leaves the rows read before as they are.
    changeRefusal_.clear();
    dbf::DbServer contracts, scheme, agreements, links;
    unavailable_ = openContractTable(contracts, programFolder);
    const std::pair<bool, const char*> opened[] = {
        {openSchemeTable(scheme, dataFolder, /*exclusive=*/false), "TabSchem.dbf"},
        {openBrokerAgreements(agreements, dataFolder), "ProvSV.dbf"},
        {openMasterTable(links, dataFolder, "TabGRel.dbf"), "TabGRel.dbf"},
    };
    for (const auto& [ok, table] : opened) {
        if (!ok && unavailable_.empty()) unavailable_ = table;
    }
    if (!unavailable_.empty()) return false;
    // The voucher's lines as no save of another workstation leaves them half written: read
    // under the commission tables' gate, which a save holds while it writes them.
    std::optional<dbf::ChangeGateRead> gate;
    gate.emplace(fw::commissionChanges(programFolder, dataFolder));
    if (!gate->held()) {
        changeRefusal_ = gate->text();
        return false;
    }

    openTotals_ = {};
    allocatedTotals_ = {};
    openAmounts_.clear();
    allocatedAmounts_.clear();
    // The previous load's rows and entries are filled again rather than given back and made anew;
    // rows left over are kept for the next load (spareRows_).
    AllocationRowStock stock(AFELDER().size());
    if (open_) stock.add(open_->takeRows());
    if (allocated_) stock.add(allocated_->takeRows());
    stock.add(std::move(spareRows_));
    spareRows_.clear();
    stock.orderByAddress();
    std::vector<LoadedRow> previousLoaded = std::move(loaded_);
    loaded_.clear();
    contractWrites_.clear();
    knownLines_.clear();
    // The entry of a new row, its number the row's ZeileID; countLoaded sets the rest.
    const auto addLoaded = [this, &previousLoaded](std::uint32_t line) {
        if (previousLoaded.empty()) {
            loaded_.emplace_back();
        } else {
            loaded_.push_back(std::move(previousLoaded.back()));
            previousLoaded.pop_back();
        }
        loaded_.back().line = line;
        return rt::Value(double(loaded_.size()));
    };
    open_ = std::make_unique<grid::ArrayServer>(AFELDER());
    allocated_ = std::make_unique<grid::ArrayServer>(AFELDER());

    // The insurers whose contracts this voucher takes: its own, and those it links to.
    std::vector<std::string> insurers{insurer_};
    if (!insurer_.empty() && links.seek(rt::Value(insurer_))) {
        for (; !links.eof() && trimmedText(links.fieldGet("Gesell")) == insurer_; links.skip())
            insurers.push_back(trimmedText(links.fieldGet("Gesell2")));
    }
    links.close();

    // Every line of the voucher is an allocated row, whether or not its contract is still a
    // candidate: a row the window does not show could neither be kept nor taken back knowingly.
    const std::vector<grid::ArrayField>& fields = AFELDER();
    std::vector<std::vector<rt::Value>> allocatedRows;
    // The contracts that have a line, sorted once they are all known: a sorted array is looked up
    // and given back without chasing a node per contract.
    std::vector<std::int64_t> contractsWithLine;
    lines.setOrder("TabProZ2");
    std::vector<int> linePos(fields.size(), 0);
    for (std::size_t c = 0; c + 1 < fields.size(); ++c) linePos[c] = lines.fieldPos(fields[c].name);
    const int lineBelegPos = lines.fieldPos("BelegID");
    // The voucher's lines by their index entries, read in stretches of the file; each record's
    // own voucher number decides, as the index may be older than the record.
    const std::vector<std::uint32_t> lineRecords = lines.keyRecords(rt::Value(double(belegId_)));
    std::vector<std::uint32_t> ascendingLines = lineRecords;
    std::sort(ascendingLines.begin(), ascendingLines.end());
    lines.readAhead(std::move(ascendingLines));
    allocatedRows.reserve(lineRecords.size());
    // The lines' sort keys (see below), made while the row's values are at hand.
    AllocationSortKeys lineKeys;
    lineKeys.ends.reserve(lineRecords.size());
    // Each row is counted as it is read, while its values are at hand.
    std::vector<RowAmounts> allocatedRead;
    allocatedRead.reserve(lineRecords.size());
    for (const std::uint32_t recno : lineRecords) {
        if (!lines.goTo(recno) || lines.eof() || lines.deleted() ||
            std::llround(lines.fieldGet(lineBelegPos).asNumber()) != belegId_) {
            continue;
        }
        // Every value is set (nil where the line has no such field): a row of the previous load
        // holds that load's values.
        std::vector<rt::Value> row = stock.take();
        for (std::size_t c = 0; c + 1 < fields.size(); ++c) lines.fieldGetInto(linePos[c], row[c]);
        row[kBelegID - 1] = rt::Value(double(belegId_));
        row[kZuOrdErl - 1] = rt::Value(true);
        contractsWithLine.push_back(std::llround(row[kV_Nr - 1].asNumber()));
        knownLines_[recno] = {contractsWithLine.back(), toCents(row[kAGProvW - 1].asNumber()),
                              toCents(row[kVProvW - 1].asNumber()),
                              row[kAbrechID - 1].asNumber() > 0};
        row[kZeileID - 1] = addLoaded(recno);
        for (int c : {kAdressnr, kNname, kVerssparte, kGesell}) {
            appendPadded(lineKeys.bytes, row[std::size_t(c - 1)].asString(),
                         std::size_t(fields[std::size_t(c - 1)].length));
        }
        lineKeys.endKey();
        allocatedRead.push_back(countLoaded(row, allocatedTotals_));
        allocatedRows.push_back(std::move(row));
    }
    lines.readAhead({});
    gate.reset();
    std::sort(contractsWithLine.begin(), contractsWithLine.end());

    std::vector<int> contractPos(fields.size(), 0);
    for (int c = kFirstCopied; c <= kLastCopied; ++c)
        contractPos[c - 1] = contracts.fieldPos(fields[c - 1].name);
    std::vector<int> contractKeyPos;
    for (const char* name : {"Adressnr", "Nname", "Verssparte", "Gesell"})
        contractKeyPos.push_back(contracts.fieldPos(name));

    // The candidates are the contracts of the voucher's insurers: each insurer's run of
    // Vertrag7.ntx (Gesell+Adressnr) gives their record numbers, not the whole table, and the
    // records are read in ascending number, front to back through the file, which on a large
    // table costs a fraction of following the index's order. The broker's scheme and the scheme
    // row's percentages are looked up once for each broker and each key.
    std::unordered_map<std::string, rt::Symbol> schemeOfBroker;
    std::unordered_map<std::string, std::optional<SchemeRates>> ratesOfKey;
    std::vector<std::vector<rt::Value>> openRows;
    // The premium of each contract that has a line, as the contract table holds it.
    struct LinePremium {
        std::int64_t contract;
        double netto, jahrNetto, beitrag, bewSumme;
    };
    std::vector<LinePremium> linePremiums;
    linePremiums.reserve(contractsWithLine.size());
    AllocationSortKeys openKeys;
    std::vector<RowAmounts> openRead;
    contracts.setOrder("Vertrag7");
    std::vector<std::string> walked;
    std::vector<std::uint32_t> records;
    for (const std::string& insurer : insurers) {
        if (insurer.empty() || contains(walked, insurer)) continue;
        walked.push_back(insurer);
        const std::vector<std::uint32_t> run =
            contracts.keyRecords(rt::Value(rt::padR(insurer, 15)));
        records.insert(records.end(), run.begin(), run.end());
    }
    std::sort(records.begin(), records.end());
    records.erase(std::unique(records.begin(), records.end()), records.end());
    contracts.readAhead(records);
    openRows.reserve(records.size());
    openKeys.ends.reserve(records.size());
    openRead.reserve(records.size());
    loaded_.reserve(loaded_.size() + records.size());
    const std::uint32_t total = std::uint32_t(records.size());
    std::uint32_t position = 0;
    // The row being filled; a contract the filters refuse leaves it to the next one.
    std::vector<rt::Value> row;
    // The texts the filters look at, read from the record's bytes (trimmedField).
    std::string insurerText, brokerText, stateText;
    rt::Value decoded;
    for (const std::uint32_t recno : records) {
        if (progress) progress(++position, total);
        if (!contracts.goTo(recno) || contracts.eof() || contracts.deleted()) continue;
        // Each field is read once, into the row, only for a candidate: the filters look at the
        // texts without making values of them, as most contracts a voucher's insurer has are no
        // candidates once a filter of states is set. A candidate's every value is set: the row
        // may be one of the previous load's.
        if (row.empty()) row = stock.take();
        const auto read = [&](int c) -> const rt::Value& {
            contracts.fieldGetInto(contractPos[c - 1], row[c - 1]);
            return row[c - 1];
        };
        // A contract that has a line is no candidate: asked first, as it needs no text (once a
        // voucher is allocated, that is nearly every contract of its insurer). Its premium as
        // the main program holds it now is what a change is measured against at the save.
        if (const std::int64_t number = std::llround(read(kV_Nr).asNumber());
            std::binary_search(contractsWithLine.begin(), contractsWithLine.end(), number)) {
            linePremiums.push_back({number, read(kNetto).asNumber(), read(kJahrNetto).asNumber(),
                                    read(kBeitrag).asNumber(), read(kBewSumme).asNumber()});
            continue;
        }
        // The index may be older than the record: its insurer decides.
        const std::string_view insurerSeen =
            trimmedField(contracts, contractPos[kGesell - 1], insurerText, decoded);
        if (!contains(walked, insurerSeen)) continue;
        // Upper case of a-z only, as rt::upper gives it, the same on the bytes and on the text.
        std::string_view brokerSeen =
            trimmedField(contracts, contractPos[kVermittler - 1], brokerText, decoded);
        std::string brokerUpper(brokerSeen);
        for (char& c : brokerUpper)
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (!contains(brokers_, brokerUpper)) continue;
        if (!states_.empty() &&
            !contains(states_,
                      trimmedField(contracts, contractPos[kVertrag - 1], stateText, decoded)))
            continue;
        const std::string insurer(insurerSeen);
        const std::string& broker = brokerUpper;
        for (int c = kFirstCopied; c <= kLastCopied; ++c)
            if (c != kV_Nr) read(c);
        auto brokerScheme = schemeOfBroker.find(broker);
        if (brokerScheme == schemeOfBroker.end())
            brokerScheme =
                schemeOfBroker.emplace(broker, ERMITTELNSCHEMAVERMITTLER(agreements, broker)).first;
        const std::string& line = row[kVerssparte - 1].asString();
        const std::string& risk = row[kRisikonr - 1].asString();
        // Looked up by the texts as read; texts that differ only in case or blanks share the
        // scheme row but not the entry here, which costs a second lookup and nothing else.
        std::string texts = insurer;
        texts.append(1, '\x01').append(line).append(1, '\x01').append(risk);
        auto rates = ratesOfKey.find(texts);
        if (rates == ratesOfKey.end()) {
            rates =
                ratesOfKey.emplace(std::move(texts), readSchemeRates(scheme, insurer, line, risk))
                    .first;
        }
        const Provision proposal =
            proposalOf(rates->second, brokerScheme->second, line, row[kBewSumme - 1].asNumber(),
                       row[kNetto - 1].asNumber());
        row[kAbrechID - 1] = rt::Value(0);
        row[kVRecord - 1] = rt::Value(double(recno));
        row[kBelegID - 1] = rt::Value(0);
        row[kZuOrdErl - 1] = rt::Value(false);
        row[kAGProvP - 1] = rt::Value(proposal.AGProvP);
        row[kAGProvW - 1] = rt::Value(proposal.AGProvW);
        row[kVProvP - 1] = rt::Value(proposal.VProvP);
        row[kVProvW - 1] = rt::Value(proposal.VProvW);
        row[kZeileID - 1] = addLoaded(0);
        appendContractsKey(openKeys.bytes, contracts, contractKeyPos, recno);
        openKeys.endKey();
        openRead.push_back(countLoaded(row, openTotals_));
        openRows.push_back(std::move(row));
        row.clear();
    }
    if (progress) progress(total, total);
    contracts.close();
    agreements.close();
    scheme.close();
    // A line's contract premium as the main program held it at this load (the line may hold
    // an older one, saved before the main program changed it): only a change after this load
    // is asked about. A contract not found keeps the line's premium.
    std::sort(linePremiums.begin(), linePremiums.end(),
              [](const LinePremium& a, const LinePremium& b) { return a.contract < b.contract; });
    for (const std::vector<rt::Value>& lineRow : allocatedRows) {
        const std::int64_t number = std::llround(lineRow[kV_Nr - 1].asNumber());
        const auto found =
            std::lower_bound(linePremiums.begin(), linePremiums.end(), number,
                             [](const LinePremium& p, std::int64_t n) { return p.contract < n; });
        if (found == linePremiums.end() || found->contract != number) continue;
        LoadedRow& values = loaded_[std::size_t(lineRow[kZeileID - 1].asNumber()) - 1];
        values.contractNetto = found->netto;
        values.contractJahrNetto = found->jahrNetto;
        values.contractBeitrag = found->beitrag;
        values.contractBewSumme = found->bewSumme;
    }

    // Both lists in the order of Vertrag.ntx (customer, name, line, insurer; equal keys by
    // record), which the grids' sorting keeps among equal keys: the open rows by the contract's
    // key, the lines by the same fields of the line, padded to the columns' widths.
    // Each row's amounts, counted while it was read, go with it to its place in the grid.
    const auto keepAmounts = [](const std::vector<std::uint32_t>& order,
                                const std::vector<RowAmounts>& read, AmountsByRecord& amounts) {
        amounts.reserve(order.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            amounts.set(std::uint32_t(i + 1), read[order[i]]);
    };
    keepAmounts(sortRowsByKeys(allocatedRows, lineKeys), allocatedRead, allocatedAmounts_);
    keepAmounts(sortRowsByKeys(openRows, openKeys), openRead, openAmounts_);
    spareRows_ = stock.keep(openRows.size() + allocatedRows.size());
    open_ = std::make_unique<grid::ArrayServer>(AFELDER(), std::move(openRows));
    allocated_ = std::make_unique<grid::ArrayServer>(AFELDER(), std::move(allocatedRows));
    open_->goTop();
    allocated_->goTop();
    return true;
}

ALLOCATION::RowAmounts ALLOCATION::countLoaded(const std::vector<rt::Value>& row,
                                               AllocationTotals& totals) {
    const auto number = [&row](int c) { return row[std::size_t(c - 1)].asNumber(); };
    const RowAmounts rowAmounts = amountsOfRow(row);
    tally(totals, rowAmounts, 1);
    LoadedRow& values = loaded_[std::size_t(number(kZeileID)) - 1];
    values.netto = number(kNetto);
    values.jahrNetto = number(kJahrNetto);
    values.beitrag = number(kBeitrag);
    values.contractNetto = values.netto;
    values.contractJahrNetto = values.jahrNetto;
    values.contractBeitrag = values.beitrag;
    values.zahlweise = row[kZahlweise - 1].asString();
    values.bewSumme = number(kBewSumme);
    values.contractBewSumme = values.bewSumme;
    values.vertrag = row[kVertrag - 1].asString();
    values.agProvP = number(kAGProvP);
    values.vProvP = number(kVProvP);
    values.agProvW = number(kAGProvW);
    values.vProvW = number(kVProvW);
    values.agProvWTyped = false;
    values.vProvWTyped = false;
    return rowAmounts;
}

const ALLOCATION::LoadedRow* ALLOCATION::loadedRow(const grid::ArrayServer& row) const {
    const auto id = std::size_t(std::llround(row.fieldGet(kZeileID).asNumber()));
    return id >= 1 && id <= loaded_.size() ? &loaded_[id - 1] : nullptr;
}

ALLOCATION::LoadedRow* ALLOCATION::loadedRowOf(const grid::ArrayServer& row) {
    const auto id = std::size_t(std::llround(row.fieldGet(kZeileID).asNumber()));
    return id >= 1 && id <= loaded_.size() ? &loaded_[id - 1] : nullptr;
}

// --- counts and sums ---------------------------------------------------------------------------

AllocationTotals& ALLOCATION::totalsOf(const grid::ArrayServer& table) {
    return isOpenTable(table) ? openTotals_ : allocatedTotals_;
}

ALLOCATION::AmountsByRecord& ALLOCATION::amountsOf(const grid::ArrayServer& table) {
    return isOpenTable(table) ? openAmounts_ : allocatedAmounts_;
}

template <class Read>
ALLOCATION::RowAmounts ALLOCATION::amountsRead(const Read& number) {
    return {toCents(number(kNetto)),
            toCents(number(kBewSumme)),
            toCents(number(kAGProvW)),
            toCents(number(kVProvW)),
            std::llround(number(kAGProvP) * 1000),
            std::llround(number(kVProvP) * 1000)};
}

ALLOCATION::RowAmounts ALLOCATION::amountsOfRow(const grid::ArrayServer& table) {
    return amountsRead([&table](int c) { return table.fieldGet(c).asNumber(); });
}

ALLOCATION::RowAmounts ALLOCATION::amountsOfRow(const std::vector<rt::Value>& row) {
    return amountsRead([&row](int c) { return row[std::size_t(c - 1)].asNumber(); });
}

void ALLOCATION::tally(AllocationTotals& totals, const RowAmounts& amounts, std::int64_t sign) {
    totals.count += sign;
    totals.netto += sign * amounts.netto;
    totals.bewSumme += sign * amounts.bewSumme;
    totals.agProvW += sign * amounts.agProvW;
    totals.vProvW += sign * amounts.vProvW;
}

void ALLOCATION::count(grid::ArrayServer& table, const RowAmounts& amounts) {
    tally(totalsOf(table), amounts, 1);
    amountsOf(table).set(table.recNo(), amounts);
}

void ALLOCATION::uncount(grid::ArrayServer& table) {
    if (const std::optional<RowAmounts> amounts = amountsOf(table).take(table.recNo()))
        tally(totalsOf(table), *amounts, -1);
}

void ALLOCATION::recount(grid::ArrayServer& table) {
    uncount(table);
    count(table, amountsOfRow(table));
}

void ALLOCATION::move(grid::ArrayServer& from, grid::ArrayServer& to) {
    uncount(from);
    VERSCHIEBEDS(from, to);
    count(to, amountsOfRow(to));
}

void VERSCHIEBEDS(grid::ArrayServer& source, grid::ArrayServer& target) {
    std::vector<rt::Value> values;
    values.reserve(std::size_t(source.fCount()));
    for (int c = 1; c <= source.fCount(); ++c) values.push_back(source.fieldGet(c));
    target.append();
    for (int c = 1; c <= target.fCount() && c <= int(values.size()); ++c)
        target.fieldPut(c, values[std::size_t(c - 1)]);
    source.deleteRecord();
}

// --- edits -------------------------------------------------------------------------------------

bool ALLOCATION::beyondVoucher(std::int64_t allocatedCents) const {
    return allocatedBeyond(payoutCents_, allocatedCents);
}

EditOutcome ALLOCATION::tick(grid::ArrayServer& table, bool value) {
    if (isOpenTable(table) && value) {
        const std::int64_t row = toCents(table.fieldGet(kAGProvW).asNumber());
        if (beyondVoucher(allocatedTotals_.agProvW + row)) {
            refusedAllocationCents_ = allocatedTotals_.agProvW + row;
            table.fieldPut(kZuOrdErl, rt::Value(false));
            return EditOutcome::RefusedLimit;
        }
        move(table, *allocated_);
        return EditOutcome::Moved;
    }
    if (!isOpenTable(table) && !value) {
        const std::int64_t settlement = std::llround(table.fieldGet(kAbrechID).asNumber());
        if (settlement > 0) {
            table.fieldPut(kZuOrdErl, rt::Value(true));
            refusedSettlement_ = settlement;
            return EditOutcome::RefusedBooked;
        }
        move(table, *open_);
        return EditOutcome::Moved;
    }
    return EditOutcome::Nothing;
}

bool ALLOCATION::noteBookedSince(dbf::DbServer& lines, grid::ArrayServer& table) {
    if (!allocated_ || &table != allocated_.get() || table.eof() || table.deleted()) return false;
    if (table.fieldGet(kAbrechID).asNumber() > 0) return false;
    const LoadedRow* was = loadedRow(table);
    if (was == nullptr || was->line == 0 || !lines.goTo(was->line) || lines.eof() ||
        lines.deleted() || std::llround(lines.fieldGet("BelegID").asNumber()) != belegId_)
        return false;
    const std::int64_t settlement = std::llround(lines.fieldGet("AbrechID").asNumber());
    if (settlement <= 0) return false;
    table.fieldPut(kAbrechID, rt::Value(double(settlement)));
    return true;
}

EditOutcome ALLOCATION::takeOver(grid::ArrayServer& table, std::string_view field,
                                 const rt::Value& value) {
    if (busy_ || !open_ || (&table != open_.get() && &table != allocated_.get()))
        return EditOutcome::Nothing;
    busy_ = true;
    struct Release {
        bool& flag;
        ~Release() { flag = false; }
    } release{busy_};

    // A row that is no longer there (moved away meanwhile) has nothing to edit.
    if (table.eof() || table.deleted()) return EditOutcome::Nothing;
    const std::string name = rt::upper(field);
    if (name == "ZUORDERL") return tick(table, value.isLogic() && value.asLogic());
    // Values and commissions are edited in the open grid only.
    if (!isOpenTable(table)) return EditOutcome::Nothing;

    const std::string line = table.fieldGet(kVerssparte).asString();
    const double v = value.asNumber();
    const auto amount = [&](int percentColumn) {
        return HOLESCHEMAWERT(line, table.fieldGet(percentColumn).asNumber(),
                              table.fieldGet(kBewSumme).asNumber(),
                              table.fieldGet(kNetto).asNumber());
    };
    if (name == "AGPROVP" || name == "VPROVP") {
        const int percent = name == "AGPROVP" ? kAGProvP : kVProvP;
        if (std::abs(rt::round(v, 3)) > kMostSchemePercent)
            return refuseAbsurd(table, percent, rt::round(v, 3));
        table.fieldPut(percent, rt::Value(rt::round(v, 3)));
        table.fieldPut(percent + 1, rt::Value(amount(percent)));
        // The rate is the figure now; the amount follows it.
        if (LoadedRow* row = loadedRowOf(table))
            (percent == kAGProvP ? row->agProvWTyped : row->vProvWTyped) = false;
    } else if (name == "AGPROVW" || name == "VPROVW") {
        const int amountColumn = name == "AGPROVW" ? kAGProvW : kVProvW;
        // The rate the row shows, then the one it was read with: an amount typed again as a
        // rate gives it keeps that rate, and nothing is offered for the scheme.
        const LoadedRow* was = loadedRow(table);
        const double kept[] = {table.fieldGet(amountColumn - 1).asNumber(),
                               was == nullptr
                                   ? table.fieldGet(amountColumn - 1).asNumber()
                                   : (amountColumn == kAGProvW ? was->agProvP : was->vProvP)};
        const DerivedRate rate =
            rateForAmount(commissionBase(line, table.fieldGet(kBewSumme).asNumber(),
                                         table.fieldGet(kNetto).asNumber()),
                          v, kept);
        if (std::abs(rate.percentage) > kMostSchemePercent)
            return refuseAbsurd(table, amountColumn, rate.percentage);
        // The amount is the figure, to the cent; the rate follows it with the three decimals the
        // field holds, whether or not it gives the amount back on this base.
        table.fieldPut(amountColumn, rt::Value(rate.amount));
        table.fieldPut(amountColumn - 1, rt::Value(rate.percentage));
        if (LoadedRow* row = loadedRowOf(table))
            (amountColumn == kAGProvW ? row->agProvWTyped : row->vProvWTyped) = true;
    } else if (name == "NETTO" || name == "BEWSUMME") {
        const int column = name == "NETTO" ? kNetto : kBewSumme;
        // The same figure typed again changes nothing: an amount typed on the base stays.
        const RowAmounts* was = amountsOf(table).peek(table.recNo());
        if (was != nullptr && toCents(v) == (column == kNetto ? was->netto : was->bewSumme)) {
            table.fieldPut(column, rt::Value(rt::round(v, 2)));
            return EditOutcome::Changed;
        }
        table.fieldPut(column, rt::Value(rt::round(v, 2)));
        table.fieldPut(kAGProvW, rt::Value(amount(kAGProvP)));
        table.fieldPut(kVProvW, rt::Value(amount(kVProvP)));
        if (LoadedRow* row = loadedRowOf(table)) row->agProvWTyped = row->vProvWTyped = false;
    } else if (name != "VERTRAG" && name != "ZAHLWEISE") {
        return EditOutcome::Nothing;
    }
    recount(table);
    return EditOutcome::Changed;
}

EditOutcome ALLOCATION::refuseAbsurd(grid::ArrayServer& table, int column, double percentage) {
    refusedPercent_ = percentage;
    takeBack(table, column);
    return EditOutcome::RefusedAbsurd;
}

// The grid has already put the typed value into the row: the value the row was counted with
// goes back, so that the row keeps the rate and amount it had.
void ALLOCATION::takeBack(grid::ArrayServer& table, int column) {
    const RowAmounts* was = amountsOf(table).peek(table.recNo());
    double previous = 0;
    if (was != nullptr) {
        switch (column) {
            case kAGProvP:
                previous = double(was->agProvP) / 1000;
                break;
            case kVProvP:
                previous = double(was->vProvP) / 1000;
                break;
            case kAGProvW:
                previous = double(was->agProvW) / 100;
                break;
            default:
                previous = double(was->vProvW) / 100;
                break;
        }
    }
    table.fieldPut(column, rt::Value(previous));
}

bool isCancelledState(std::string_view state) {
    const std::string text = rt::upper(rt::alltrim(state));
    // A contract that never came about pays back what it brought, as a cancelled one does.
    if (text == "WIDERRUF" || text.rfind("NICHT ZUSTANDEGEK", 0) == 0) return true;
    return text.rfind("STORNO", 0) == 0 && text.rfind("STORNOGEFAHR", 0) != 0;
}

bool ALLOCATION::ordinaryRates(const grid::ArrayServer& row) {
    const std::string line = row.fieldGet(kVerssparte).asString();
    const double base =
        commissionBase(line, row.fieldGet(kBewSumme).asNumber(), row.fieldGet(kNetto).asNumber());
    if (base < 0 || isCancelledState(row.fieldGet(kVertrag).asString())) return false;
    for (const int percent : {kAGProvP, kVProvP}) {
        const double p = row.fieldGet(percent).asNumber();
        const double amount = row.fieldGet(percent + 1).asNumber();
        if (p < 0 || amount < 0 || p > kMostSchemePercent) return false;
    }
    return true;
}

bool ALLOCATION::ratesChanged(const grid::ArrayServer& row, bool agency) const {
    const LoadedRow* loaded = loadedRow(row);
    const double now = row.fieldGet(agency ? kAGProvP : kVProvP).asNumber();
    if (loaded == nullptr) return true;
    const double was = agency ? loaded->agProvP : loaded->vProvP;
    return std::llround(was * 1000) != std::llround(now * 1000);
}

bool ALLOCATION::amountTyped(const grid::ArrayServer& row, bool agency) const {
    const LoadedRow* loaded = loadedRow(row);
    if (loaded != nullptr && (agency ? loaded->agProvWTyped : loaded->vProvWTyped)) return true;
    const double base =
        commissionBase(row.fieldGet(kVerssparte).asString(), row.fieldGet(kBewSumme).asNumber(),
                       row.fieldGet(kNetto).asNumber());
    return !rateGivesAmount(base, row.fieldGet(agency ? kAGProvP : kVProvP).asNumber(),
                            row.fieldGet(agency ? kAGProvW : kVProvW).asNumber());
}

std::vector<SchemeUpdate> ALLOCATION::schemeUpdates() const {
    std::vector<SchemeUpdate> updates;
    if (!allocated_) return updates;
    grid::ArrayServer& rows = *allocated_;
    const std::uint32_t position = rows.recNo();
    rows.suspendNotification();
    for (rows.goTop(); !rows.eof(); rows.skip()) {
        const bool agency = ratesChanged(rows, true);
        const bool broker = ratesChanged(rows, false);
        if ((!agency && !broker) || !ordinaryRates(rows)) continue;
        const LoadedRow* was = loadedRow(rows);
        SchemeUpdate& u = updates.emplace_back();
        u.contract = std::llround(rows.fieldGet(kV_Nr).asNumber());
        u.name = trimmedText(rows.fieldGet(kNname));
        u.policy = trimmedText(rows.fieldGet(kVersNr));
        u.agencyChanged = agency;
        u.agency = rows.fieldGet(kAGProvP).asNumber();
        u.agencyBefore = was != nullptr ? was->agProvP : 0;
        u.brokerChanged = broker;
        u.broker = rows.fieldGet(kVProvP).asNumber();
        u.brokerBefore = was != nullptr ? was->vProvP : 0;
    }
    rows.goTo(position);
    rows.resetNotification();
    return updates;
}

std::string detail::contractLabel(std::int64_t contract, const std::string& name,
                                  const std::string& policy, const char* word) {
    std::string label = std::string(word) + " " + std::to_string(contract);
    if (!name.empty()) label += " (" + name + (policy.empty() ? "" : ", " + policy) + ")";
    return label;
}

std::string schemeQuestion(const std::vector<SchemeUpdate>& updates) {
    const auto percent = [](double p) { return rt::germanAmount(p, 3) + " %"; };
    std::string text = updates.size() == 1
                           ? std::string("Für 1 Vertrag wurden Provisionssätze geändert:")
                           : "Für " + std::to_string(updates.size()) +
                                 " Verträge wurden Provisionssätze geändert:";
    text += detail::contractLines(updates, [&](const SchemeUpdate& u) {
        std::string rates;
        if (u.agencyChanged)
            rates = "Agentursatz " + percent(u.agency) + " statt " + percent(u.agencyBefore);
        if (u.agencyChanged && u.brokerChanged) rates += ", ";
        if (u.brokerChanged)
            rates += "Vermittlersatz " + percent(u.broker) + " statt " + percent(u.brokerBefore);
        return rates;
    });
    text +=
        "\r\n\r\nSollen die geänderten Sätze in das Provisionsschema übernommen und künftig "
        "vorgeschlagen werden?\r\n\r\n"
        "Nein: nur diese Zuordnung speichern (einmalige Korrektur).";
    return text;
}

// --- contract values typed in the window -------------------------------------------------------

namespace {

// A contract column the window edits, with its words in the question and the flag that lets its
// value into the contract.
struct ContractColumn {
    int column;
    const char* field;
    const char* subject;  // "Die Bewertungssumme": the question's first words
    bool amount;
};

constexpr ContractColumn kContractColumns[] = {
    {kNetto, "Netto", "Den Nettobeitrag", true},
    {kBewSumme, "BewSumme", "Die Bewertungssumme", true},
    {kZahlweise, "Zahlweise", "Die Zahlweise", false},
    {kVertrag, "Vertrag", "Den Vertragsstatus", false},
};

const ContractColumn* contractColumn(std::string_view field) {
    const std::string name = rt::upper(field);
    for (const ContractColumn& c : kContractColumns)
        if (rt::upper(c.field) == name) return &c;
    return nullptr;
}

}  // namespace

std::string contractEditQuestion(const ContractEdit& edit) {
    const ContractColumn* column = contractColumn(edit.field);
    const bool amount = column != nullptr && column->amount;
    const auto shown = [amount](const std::string& value) {
        return amount ? value : "„" + value + "“";
    };
    return std::string(column != nullptr ? column->subject : "Den Wert") + " des " +
           detail::contractLabel(edit.contract, edit.name, edit.policy, "Vertrags") +
           " im Hauptprogramm von " + shown(edit.before) + " auf " + shown(edit.after) +
           " ändern?\r\n\r\nJa: mit dem Speichern der Zuordnung auch im Vertrag ändern.\r\n"
           "Nein: nur in der Zuordnung ändern; der Vertrag bleibt, wie er ist.";
}

std::optional<ContractEdit> ALLOCATION::contractEdit(const grid::ArrayServer& table,
                                                     std::string_view field) const {
    const ContractColumn* column = contractColumn(field);
    const LoadedRow* was = loadedRow(table);
    if (column == nullptr || was == nullptr || !isOpenTable(table) || table.eof()) return {};
    ContractEdit edit;
    edit.field = column->field;
    if (column->amount) {
        const double now = table.fieldGet(column->column).asNumber();
        const double contract =
            column->column == kNetto ? was->contractNetto : was->contractBewSumme;
        if (toCents(now) == toCents(contract)) return {};
        edit.before = rt::germanAmount(contract);
        edit.after = rt::germanAmount(now);
    } else {
        edit.after = trimmedText(table.fieldGet(column->column));
        edit.before = rt::alltrim(column->column == kZahlweise ? was->zahlweise : was->vertrag);
        if (edit.after == edit.before) return {};
    }
    edit.contract = std::llround(table.fieldGet(kV_Nr).asNumber());
    edit.name = trimmedText(table.fieldGet(kNname));
    edit.policy = trimmedText(table.fieldGet(kVersNr));
    return edit;
}

void ALLOCATION::setContractWrite(const grid::ArrayServer& table, std::string_view field,
                                  bool write) {
    const ContractColumn* column = contractColumn(field);
    const auto id = std::size_t(std::llround(table.fieldGet(kZeileID).asNumber()));
    if (column == nullptr || id < 1 || id > loaded_.size()) return;
    ContractWrites& writes = contractWrites_[id];
    switch (column->column) {
        case kNetto:
            writes.netto = write;
            break;
        case kBewSumme:
            writes.bewSumme = write;
            break;
        case kZahlweise:
            writes.zahlweise = write;
            break;
        default:
            writes.vertrag = write;
            break;
    }
}

// --- what a save checks before it writes ------------------------------------------------------

ALLOCATION::ContractPremiumFields::ContractPremiumFields(const dbf::DbServer& contracts)
    : netto(contracts.fieldPos("Netto")),
      jahrNetto(contracts.fieldPos("JahrNetto")),
      beitrag(contracts.fieldPos("Beitrag")),
      bewSumme(contracts.fieldPos("BewSumme")) {}

void ALLOCATION::notePremiumChange(dbf::DbServer& contracts, const ContractPremiumFields& fields,
                                   const grid::ArrayServer& row) {
    const auto id = std::size_t(std::llround(row.fieldGet(kZeileID).asNumber()));
    if (id < 1 || id > loaded_.size() || contracts.eof()) return;
    LoadedRow& was = loaded_[id - 1];
    const double netto = contracts.fieldGet(fields.netto).asNumber();
    const double jahrNetto = contracts.fieldGet(fields.jahrNetto).asNumber();
    const double beitrag = contracts.fieldGet(fields.beitrag).asNumber();
    // The valuation sum is the base of the valuation lines' commission: a change of it is asked
    // about as a change of the premium is.
    const double bewSumme = contracts.fieldGet(fields.bewSumme).asNumber();
    if (toCents(netto) == toCents(was.contractNetto) &&
        toCents(jahrNetto) == toCents(was.contractJahrNetto) &&
        toCents(beitrag) == toCents(was.contractBeitrag) &&
        toCents(bewSumme) == toCents(was.contractBewSumme)) {
        return;
    }
    const double nettoRow = row.fieldGet(kNetto).asNumber();
    const double jahrNettoRow = row.fieldGet(kJahrNetto).asNumber();
    const double beitragRow = row.fieldGet(kBeitrag).asNumber();
    const double bewSummeRow = row.fieldGet(kBewSumme).asNumber();
    // Changed to what the row already holds: nothing to choose.
    if (toCents(netto) == toCents(nettoRow) && toCents(jahrNetto) == toCents(jahrNettoRow) &&
        toCents(beitrag) == toCents(beitragRow) && toCents(bewSumme) == toCents(bewSummeRow)) {
        was.contractNetto = netto;
        was.contractJahrNetto = jahrNetto;
        was.contractBeitrag = beitrag;
        was.contractBewSumme = bewSumme;
        return;
    }
    PremiumChange& change = premiumsChanged_.emplace_back();
    change.contract = std::llround(row.fieldGet(kV_Nr).asNumber());
    change.name = trimmedText(row.fieldGet(kNname));
    change.policy = trimmedText(row.fieldGet(kVersNr));
    change.nettoRead = nettoRow;
    change.nettoNow = netto;
    change.jahrNettoRead = jahrNettoRow;
    change.jahrNettoNow = jahrNetto;
    change.beitragRead = beitragRow;
    change.beitragNow = beitrag;
    change.bewSummeRead = bewSummeRow;
    change.bewSummeNow = bewSumme;
    change.nettoTyped = toCents(nettoRow) != toCents(was.netto);
    change.bewSummeTyped = toCents(bewSummeRow) != toCents(was.bewSumme);
    change.agencyTyped = amountTyped(row, true);
    change.agencyAmount = row.fieldGet(kAGProvW).asNumber();
    change.brokerTyped = amountTyped(row, false);
    change.brokerAmount = row.fieldGet(kVProvW).asNumber();
    change.rowId = id;
}

bool ALLOCATION::commissionChanged(const grid::ArrayServer& row) const {
    const LoadedRow* was = loadedRow(row);
    if (was == nullptr || was->line == 0) return true;
    const auto cents = [&row](int c) { return toCents(row.fieldGet(c).asNumber()); };
    const auto thousandths = [](double v) { return std::llround(v * 1000); };
    return cents(kNetto) != toCents(was->netto) || cents(kBewSumme) != toCents(was->bewSumme) ||
           cents(kAGProvW) != toCents(was->agProvW) || cents(kVProvW) != toCents(was->vProvW) ||
           thousandths(row.fieldGet(kAGProvP).asNumber()) != thousandths(was->agProvP) ||
           thousandths(row.fieldGet(kVProvP).asNumber()) != thousandths(was->vProvP);
}

void ALLOCATION::noteFigureConflict(const grid::ArrayServer& row) {
    const double base =
        commissionBase(row.fieldGet(kVerssparte).asString(), row.fieldGet(kBewSumme).asNumber(),
                       row.fieldGet(kNetto).asNumber());
    FigureConflict conflict;
    conflict.agencyPercent = row.fieldGet(kAGProvP).asNumber();
    conflict.agencyAmount = row.fieldGet(kAGProvW).asNumber();
    conflict.brokerPercent = row.fieldGet(kVProvP).asNumber();
    conflict.brokerAmount = row.fieldGet(kVProvW).asNumber();
    conflict.agency = !figuresAgree(base, conflict.agencyPercent, conflict.agencyAmount);
    conflict.broker = !figuresAgree(base, conflict.brokerPercent, conflict.brokerAmount);
    if (!conflict.agency && !conflict.broker) return;
    conflict.contract = std::llround(row.fieldGet(kV_Nr).asNumber());
    conflict.name = trimmedText(row.fieldGet(kNname));
    conflict.policy = trimmedText(row.fieldGet(kVersNr));
    conflict.base = base;
    conflicts_.push_back(std::move(conflict));
}

// --- reading again under a changed filter ------------------------------------------------------

bool ALLOCATION::RELOADKEEPINGCHANGES(const std::string& programFolder,
                                      const std::string& dataFolder, dbf::DbServer& lines,
                                      const AllocationProgress& progress) {
    // A row the user changed, as it stood, with what it was read with.
    struct Carried {
        std::vector<rt::Value> values;
        LoadedRow loaded;
        std::optional<ContractWrites> writes;
        bool allocated = false;
    };
    const auto text = [](const rt::Value& v) {
        return rt::rtrim(v.isString() ? v.asString() : "");
    };
    const auto cents = [](const rt::Value& v) { return toCents(v.asNumber()); };
    const auto thousandths = [](double v) { return std::llround(v * 1000); };
    std::vector<Carried> carried;
    for (grid::ArrayServer* table : {open_.get(), allocated_.get()}) {
        if (table == nullptr) continue;
        const bool allocated = table == allocated_.get();
        const int width = table->fCount();
        for (const std::uint32_t recno : table->visibleRecNos()) {
            const auto id = std::size_t(std::llround(table->valueAt(recno, kZeileID).asNumber()));
            if (id < 1 || id > loaded_.size()) continue;
            const LoadedRow& was = loaded_[id - 1];
            const auto at = [&](int c) { return table->valueAt(recno, c); };
            const bool moved = allocated != (was.line != 0);
            const bool changed = cents(at(kNetto)) != toCents(was.netto) ||
                                 cents(at(kBewSumme)) != toCents(was.bewSumme) ||
                                 text(at(kZahlweise)) != rt::rtrim(was.zahlweise) ||
                                 text(at(kVertrag)) != rt::rtrim(was.vertrag) ||
                                 thousandths(at(kAGProvP).asNumber()) != thousandths(was.agProvP) ||
                                 thousandths(at(kVProvP).asNumber()) != thousandths(was.vProvP) ||
                                 cents(at(kAGProvW)) != toCents(was.agProvW) ||
                                 cents(at(kVProvW)) != toCents(was.vProvW);
            if (!moved && !changed) continue;
            Carried& row = carried.emplace_back();
            for (int c = 1; c <= width; ++c) row.values.push_back(at(c));
            row.loaded = was;
            if (const auto writes = contractWrites_.find(id); writes != contractWrites_.end())
                row.writes = writes->second;
            row.allocated = allocated;
        }
    }
    if (!VERTRAEGEAUFNEHMEN(programFolder, dataFolder, lines, progress)) return false;
    if (carried.empty()) return true;

    // The rows just read: the lines by their record, every row by its contract (a candidate
    // before a line of the same contract).
    std::unordered_map<std::uint32_t, std::uint32_t> byLine;
    std::unordered_map<std::int64_t, std::pair<grid::ArrayServer*, std::uint32_t>> byContract;
    for (grid::ArrayServer* table : {allocated_.get(), open_.get()}) {
        for (const std::uint32_t recno : table->visibleRecNos()) {
            const auto id = std::size_t(std::llround(table->valueAt(recno, kZeileID).asNumber()));
            if (table == allocated_.get() && id >= 1 && id <= loaded_.size())
                byLine.emplace(loaded_[id - 1].line, recno);
            byContract[std::llround(table->valueAt(recno, kV_Nr).asNumber())] = {table, recno};
        }
    }
    for (Carried& row : carried) {
        const auto value = [&row](int c) -> const rt::Value& { return row.values[c - 1]; };
        grid::ArrayServer* table = nullptr;
        std::uint32_t recno = 0;
        if (const auto line = byLine.find(row.loaded.line);
            row.loaded.line != 0 && line != byLine.end()) {
            table = allocated_.get();
            recno = line->second;
        } else if (const auto contract = byContract.find(std::llround(value(kV_Nr).asNumber()));
                   contract != byContract.end()) {
            std::tie(table, recno) = contract->second;
        }
        if (table == nullptr) {
            // Ticked into the allocation: it stays there, whatever the filter now offers. Only
            // typed into: its contract is no longer shown.
            if (!row.allocated) continue;
            allocated_->append();
            for (int c = 1; c < kZeileID; ++c) allocated_->fieldPut(c, value(c));
            loaded_.push_back(row.loaded);
            allocated_->fieldPut(kZeileID, rt::Value(double(loaded_.size())));
            if (row.writes) contractWrites_[loaded_.size()] = *row.writes;
            count(*allocated_, amountsOfRow(*allocated_));
            continue;
        }
        // Only what the user changed goes over the values just read; the commission goes as a
        // whole, as its percentages and amounts depend on each other and on the base.
        table->goTo(recno);
        const LoadedRow& was = row.loaded;
        if (text(value(kVertrag)) != rt::rtrim(was.vertrag))
            table->fieldPut(kVertrag, value(kVertrag));
        if (text(value(kZahlweise)) != rt::rtrim(was.zahlweise))
            table->fieldPut(kZahlweise, value(kZahlweise));
        const bool netto = cents(value(kNetto)) != toCents(was.netto);
        const bool bewSumme = cents(value(kBewSumme)) != toCents(was.bewSumme);
        if (netto) table->fieldPut(kNetto, value(kNetto));
        if (bewSumme) table->fieldPut(kBewSumme, value(kBewSumme));
        if (netto || bewSumme ||
            thousandths(value(kAGProvP).asNumber()) != thousandths(was.agProvP) ||
            thousandths(value(kVProvP).asNumber()) != thousandths(was.vProvP) ||
            cents(value(kAGProvW)) != toCents(was.agProvW) ||
            cents(value(kVProvW)) != toCents(was.vProvW)) {
            for (const int c : {kAGProvP, kAGProvW, kVProvP, kVProvW}) table->fieldPut(c, value(c));
            // The commission was worked out on the base the row had: it keeps that base and
            // premium, and the row what it knew of the contract, so that a premium the main
            // program changed meanwhile is asked about at the save instead of standing beside
            // amounts worked out on the old one.
            for (const int c : {kNetto, kJahrNetto, kBeitrag, kBewSumme})
                table->fieldPut(c, value(c));
            const auto id = std::size_t(std::llround(table->fieldGet(kZeileID).asNumber()));
            if (id >= 1 && id <= loaded_.size()) {
                LoadedRow& now = loaded_[id - 1];
                now.netto = was.netto;
                now.jahrNetto = was.jahrNetto;
                now.beitrag = was.beitrag;
                now.bewSumme = was.bewSumme;
                now.contractNetto = was.contractNetto;
                now.contractJahrNetto = was.contractJahrNetto;
                now.contractBeitrag = was.contractBeitrag;
                now.contractBewSumme = was.contractBewSumme;
                now.agProvWTyped = was.agProvWTyped;
                now.vProvWTyped = was.vProvWTyped;
            }
        }
        // What the bookkeeper answered about the contract stays with the values typed.
        if (row.writes)
            contractWrites_[std::size_t(std::llround(table->fieldGet(kZeileID).asNumber()))] =
                *row.writes;
        recount(*table);
        const bool allocatedNow = table == allocated_.get();
        if (row.allocated != allocatedNow) {
            table->fieldPut(kZuOrdErl, rt::Value(row.allocated));
            move(*table, allocatedNow ? *open_ : *allocated_);
        }
    }
    open_->goTop();
    allocated_->goTop();
    return true;
}

}  // namespace prov
