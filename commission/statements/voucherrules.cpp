// The voucher rules without a window: choice lists, numbering and writing, filters, sums, search.

#include "commission/statements/voucherrules.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "commission/masterdata/mastertables.h"
#include "commission/shell/tablescommon.h"
#include "commission/shell/tablescreators.h"
#include "commission/shell/shellvariables.h"
#include "commission/shell/tablesscrambler.h"
#include "commission/shell/voucherallocation.h"
#include "platform/dbf/dbsettings.h"
#include "platform/os/paths.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

// Puts the server back where it stood (order and record) and lets its clients hear again,
// whatever way the work in between ends.
class QuietVisit {
public:
    explicit QuietVisit(dbf::DbServer& server)
        : server_(server), order_(server.order()), record_(server.recNo()) {
        server_.suspendNotification();
    }
    ~QuietVisit() {
        server_.setOrder(order_);
        server_.goTo(record_);
        server_.resetNotification();
    }
    QuietVisit(const QuietVisit&) = delete;
    QuietVisit& operator=(const QuietVisit&) = delete;

private:
    dbf::DbServer& server_;
    int order_;
    std::uint32_t record_;
};

double numberOf(dbf::DbServer& server, std::string_view field) {
    return server.fieldGet(field).asNumber();
}

rt::Date dateOf(dbf::DbServer& server, std::string_view field) {
    const rt::Value value = server.fieldGet(field);
    return value.isDate() ? value.asDate() : rt::Date();
}

bool logicOf(dbf::DbServer& server, std::string_view field) {
    const rt::Value value = server.fieldGet(field);
    return value.isLogic() && value.asLogic();
}

// The stored scrambled bytes of a field, blanks trimmed.
std::string storedScrambled(const dbf::DbServer& server, std::string_view field) {
    // A blank at the start is a scrambled character; only the padding goes.
    return rt::rtrim(server.fieldGetRaw(field));
}

bool isZeroAmount(double amount) {
    return rt::toCents(amount) == 0;
}

void writeFields(dbf::DbServer& vouchers, const VoucherEntry& entry) {
    if (!entry.keepGesell) scrambledFieldPut(vouchers, "Gesell", rt::alltrim(entry.gesell));
    if (!entry.keepSparte) scrambledFieldPut(vouchers, "Sparte", rt::alltrim(entry.sparte));
    scrambledFieldPut(vouchers, "GesBelegNr", rt::alltrim(entry.gesBelegNr));
    vouchers.fieldPut("GesDatum", entry.gesDatum);
    vouchers.fieldPut("EingangDat", entry.eingangDat);
    vouchers.fieldPut("ZahlDatum", entry.zahlDatum);
    if (!entry.keepAccount) {
        vouchers.fieldPut("Konto", entry.account ? entry.account->number : 0);
        scrambledFieldPut(vouchers, "KtoBezeich",
                          entry.account ? rt::alltrim(entry.account->designation) : std::string());
    }
    scrambledFieldPut(vouchers, "KtoAusNr", rt::alltrim(entry.ktoAusNr));
    scrambledFieldPut(vouchers, "KtoAusSeit", rt::alltrim(entry.ktoAusSeit));
    vouchers.fieldPut("VonDatum", entry.vonDatum);
    vouchers.fieldPut("BisDatum", entry.bisDatum);
    vouchers.fieldPut("ProvSumme", rt::round(entry.provSumme, 2));
    vouchers.fieldPut("ProvStoRes", rt::round(entry.provStoRes, 2));
    vouchers.fieldPut("ProvBetrag", rt::round(entry.provBetrag, 2));
    // The note keeps its leading blanks; only trailing ones go (the field pads anyway).
    scrambledFieldPut(vouchers, "Bemerkung", rt::rtrim(entry.bemerkung));
}

// How often and how long a new voucher waits for another station drawing its number.
constexpr int kVoucherNumberingTries = 20;
constexpr auto kVoucherNumberingPause = std::chrono::milliseconds(100);

// The numbering lock on a second server of the voucher table, held for the object's life.
class VoucherNumbering {
public:
    explicit VoucherNumbering(const std::string& path) {
        if (!table_.open(path, true)) return;
        held_ = table_.rlock(kVoucherNumberingLock);
        for (int tries = 1; !held_ && tries < kVoucherNumberingTries; ++tries) {
            std::this_thread::sleep_for(kVoucherNumberingPause);
            held_ = table_.rlock(kVoucherNumberingLock);
        }
    }
    ~VoucherNumbering() {
        if (held_) table_.unlock(kVoucherNumberingLock);
        table_.close();
    }
    VoucherNumbering(const VoucherNumbering&) = delete;
    VoucherNumbering& operator=(const VoucherNumbering&) = delete;
    bool held() const { return held_; }

private:
    dbf::DbServer table_;
    bool held_ = false;
};

}  // namespace

bool openVoucherTable(dbf::DbServer& vouchers, const std::string& dataFolder, int order) {
    return openMasterTable(vouchers, dataFolder, "ProvGB.dbf", order);
}

// --- lists ---------------------------------------------------------------------------------------

rt::Value ARRAYREPLACEVALUE(const rt::Value& array, std::string_view search,
                            const rt::Value& replacement) {
    if (!array.isArray() || !array.asArray()) return array;
    const std::string wanted = rt::alltrim(search);
    for (rt::Value& element : *array.asArray()) {
        if (element.isString() && element.asString() == wanted) {
            element = replacement;
            break;
        }
    }
    return array;
}

std::vector<std::string> choiceListOf(const rt::Value& list) {
    std::vector<std::string> texts;
    if (!list.isArray() || !list.asArray()) return texts;
    rt::Value copy = rt::Value::array(*list.asArray());
    ARRAYREPLACEVALUE(copy, kAlle, rt::Value(" "));
    for (const rt::Value& element : *copy.asArray())
        if (element.isString()) texts.push_back(element.asString());
    return texts;
}

rt::Value textListValue(const std::vector<std::string>& texts) {
    rt::Array values;
    for (const std::string& text : texts) values.emplace_back(text);
    return rt::Value::array(std::move(values));
}

AccountList readAccounts(const std::string& dataFolder) {
    AccountList list;
    if (!commissionTableExists(dataFolder, "ProvKto.dbf")) return list;
    dbf::DbServer accounts;
    if (!openMasterTable(accounts, dataFolder, "ProvKto.dbf", 2)) return list;
    for (; !accounts.eof(); accounts.skip(1)) {
        list.accounts.push_back(
            {rt::rtrim(accounts.fieldGet("Bezeich").asString()), int(numberOf(accounts, "Konto"))});
        if (logicOf(accounts, "HauptKonto")) list.mainAccount = int(list.accounts.size()) - 1;
    }
    accounts.close();
    return list;
}

std::uint32_t countAccounts(const std::string& dataFolder) {
    if (!commissionTableExists(dataFolder, "ProvKto.dbf")) return 0;
    dbf::DbServer accounts;
    if (!accounts.open(dataPath(dataFolder, "ProvKto.DBF"), true)) return 0;
    const std::uint32_t count = accounts.countVisible();
    accounts.close();
    return count;
}

std::optional<std::vector<std::string>> insurersWithAgreement(const std::string& dataFolder) {
    if (!commissionTableExists(dataFolder, "ProvSG.dbf")) return std::nullopt;
    std::vector<std::string> names{std::string(kAlle)};
    dbf::DbServer agreements;
    if (!openMasterTable(agreements, dataFolder, "ProvSG.dbf", 1)) return names;
    std::vector<std::string> seen;
    for (; !agreements.eof(); agreements.skip(1)) {
        if (!logicOf(agreements, "Provision")) continue;
        const std::string name = rt::alltrim(agreements.fieldGet("Gesell").asString());
        const std::string key = rt::upperLatin1(name);
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
        seen.push_back(key);
        names.push_back(name);
    }
    agreements.close();
    return names;
}

std::vector<std::string> insurersWithUnpaidVouchers(dbf::DbServer& vouchers) {
    std::vector<std::string> names;
    {
        const QuietVisit visit(vouchers);
        vouchers.setOrder(kOrderGesell);
        for (vouchers.goTop(); !vouchers.eof(); vouchers.skip(1)) {
            if (!dateOf(vouchers, "ZahlDatum").isEmpty()) continue;
            std::string name = plainFieldGet(vouchers, "Gesell");
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(std::move(name));
        }
    }
    std::sort(names.begin(), names.end());
    names.insert(names.begin(), std::string(kAlle));
    return names;
}

// --- one voucher ---------------------------------------------------------------------------------

VoucherEntry readVoucher(dbf::DbServer& vouchers) {
    VoucherEntry entry;
    entry.gesell = plainFieldGet(vouchers, "Gesell");
    entry.sparte = plainFieldGet(vouchers, "Sparte");
    entry.gesBelegNr = plainFieldGet(vouchers, "GesBelegNr");
    entry.gesDatum = dateOf(vouchers, "GesDatum");
    entry.eingangDat = dateOf(vouchers, "EingangDat");
    entry.zahlDatum = dateOf(vouchers, "ZahlDatum");
    entry.account =
        Account{plainFieldGet(vouchers, "KtoBezeich"), int(numberOf(vouchers, "Konto"))};
    entry.ktoAusNr = plainFieldGet(vouchers, "KtoAusNr");
    entry.ktoAusSeit = plainFieldGet(vouchers, "KtoAusSeit");
    entry.vonDatum = dateOf(vouchers, "VonDatum");
    entry.bisDatum = dateOf(vouchers, "BisDatum");
    entry.provSumme = numberOf(vouchers, "ProvSumme");
    entry.provStoRes = numberOf(vouchers, "ProvStoRes");
    entry.provBetrag = numberOf(vouchers, "ProvBetrag");
    entry.bemerkung = plainFieldGet(vouchers, "Bemerkung");
    return entry;
}

std::uint32_t nextVoucherId(dbf::DbServer& vouchers) {
    const QuietVisit visit(vouchers);
    // A deleted voucher's number is not given again: its lines or printouts may still name it.
    const dbf::DeletedRowsInView deletedToo;
    std::uint32_t highest = 0;
    if (!vouchers.hasFilter() && vouchers.orderCount() >= kOrderBelegId) {
        // The BelegID index holds every row: its last key is the highest number.
        vouchers.setOrder(kOrderBelegId);
        vouchers.goBottom();
        if (!vouchers.eof()) highest = std::uint32_t(numberOf(vouchers, "BelegID"));
    } else {
        // A filter would hide rows from the index walk: every record is read instead.
        const std::uint32_t rows = vouchers.lastRec();
        for (std::uint32_t record = 1; record <= rows; ++record)
            if (vouchers.goTo(record))
                highest = std::max(highest, std::uint32_t(numberOf(vouchers, "BelegID")));
    }
    return highest + 1;
}

bool saveVoucher(dbf::DbServer& vouchers, const VoucherEntry& entry) {
    if (vouchers.eof()) return false;
    writeFields(vouchers, entry);
    putAllocationState(vouchers, numberOf(vouchers, "ZuOrdW"), BUCHUNGSDIFFERENZ);
    ANWENDERINFO(vouchers, "AEND");
    return vouchers.commit();
}

std::uint32_t saveNewVoucher(dbf::DbServer& vouchers, const VoucherEntry& entry,
                             bool* numberingBusy) {
    if (numberingBusy != nullptr) *numberingBusy = false;
    const VoucherNumbering numbering(vouchers.path());
    if (!numbering.held()) {
        if (numberingBusy != nullptr) *numberingBusy = true;
        return 0;
    }
    const std::uint32_t id = nextVoucherId(vouchers);
    vouchers.suspendNotification();
    const bool appended = vouchers.append();
    vouchers.resetNotification();
    if (!appended) return 0;
    const std::uint32_t record = vouchers.recNo();
    vouchers.fieldPut("BelegID", id);
    vouchers.fieldPut("AbsBelegID", SORTABSBELEG(id));
    writeFields(vouchers, entry);
    putAllocationState(vouchers, 0.0, BUCHUNGSDIFFERENZ);
    ANWENDERINFO(vouchers, "NEU");
    if (!vouchers.commit()) {
        // The new row could not be written: it is not left behind half-filled.
        vouchers.goTo(record);
        vouchers.deleteRecord();
        vouchers.commit();
        vouchers.unlock(record);
        return 0;
    }
    vouchers.unlock(record);
    return id;
}

std::optional<std::uint32_t> voucherLineCount(const std::string& dataFolder, std::uint32_t id) {
    if (!commissionTableExists(dataFolder, "TabProZ.dbf")) return 0;
    dbf::DbServer lines;
    if (!openMasterTable(lines, dataFolder, "TabProZ.dbf", 2)) return std::nullopt;
    std::uint32_t count = 0;
    for (bool found = lines.seek(rt::Value(id)); found && !lines.eof(); lines.skip(1)) {
        if (std::uint32_t(numberOf(lines, "BelegID")) != id) break;
        ++count;
    }
    lines.close();
    return count;
}

std::string voucherWithLinesNotice(std::uint32_t id, std::uint32_t lines) {
    return "Der Provisionsbeleg " + std::to_string(id) +
           " kann nicht gelöscht werden,\r\nweil ihm noch " +
           (lines == 1 ? std::string("ein Vertrag zugeordnet ist.")
                       : std::to_string(lines) + " Verträge zugeordnet sind.") +
           "\r\nBitte heben Sie zuerst die Zuordnung auf.";
}

// --- allocation state ----------------------------------------------------------------------------

AllocationState allocationState(dbf::DbServer& vouchers) {
    if (logicOf(vouchers, "ZuOrdnung")) return AllocationState::Done;
    return isZeroAmount(numberOf(vouchers, "ZuOrdW")) ? AllocationState::Missing
                                                      : AllocationState::Begun;
}

std::string_view allocationStateText(AllocationState state) {
    switch (state) {
        case AllocationState::Done:
            return "Belegzuordnung erledigt";
        case AllocationState::Begun:
            return "Belegzuordnung begonnen";
        case AllocationState::Missing:
            break;
    }
    return "Belegzuordnung fehlt";
}

const std::vector<std::string>& allocationStateTexts() {
    static const std::vector<std::string> texts{std::string(kAlle), "Belegzuordnung erledigt",
                                                "Belegzuordnung begonnen", "Belegzuordnung fehlt"};
    return texts;
}

// --- list filters, counts and sums ---------------------------------------------------------------

dbf::RecordFilter voucherListFilter(const VoucherListChoice& choice) {
    const rt::Date from = choice.from;
    const rt::Date to = choice.to;
    const bool anyInsurer = rt::alltrim(choice.insurer) == kAlle;
    const std::string insurer =
        anyInsurer ? std::string() : ENCRYPTPROV(rt::alltrim(choice.insurer));
    std::optional<AllocationState> state;
    for (AllocationState s :
         {AllocationState::Done, AllocationState::Begun, AllocationState::Missing})
        if (choice.state == allocationStateText(s)) state = s;
    return [from, to, anyInsurer, insurer, state](dbf::DbServer& row) {
        // An empty bound does not restrict; a voucher without a date lies within no range
        // but is listed while both bounds are empty, so that it can be found and corrected.
        const rt::Date voucherDate = dateOf(row, "GesDatum");
        if (voucherDate.isEmpty()) {
            if (!from.isEmpty() || !to.isEmpty()) return false;
        } else if ((!from.isEmpty() && voucherDate < from) || (!to.isEmpty() && voucherDate > to)) {
            return false;
        }
        if (!anyInsurer && storedScrambled(row, "Gesell") != insurer) return false;
        return !state || allocationState(row) == *state;
    };
}

dbf::RecordFilter unpaidVoucherFilter(std::string_view insurer) {
    const bool anyInsurer = rt::alltrim(insurer) == kAlle;
    const std::string scrambled = anyInsurer ? std::string() : ENCRYPTPROV(rt::alltrim(insurer));
    return [anyInsurer, scrambled](dbf::DbServer& row) {
        if (!dateOf(row, "ZahlDatum").isEmpty()) return false;
        return anyInsurer || storedScrambled(row, "Gesell") == scrambled;
    };
}

VoucherTotals sumVouchers(dbf::DbServer& vouchers) {
    VoucherTotals totals;
    rt::CentSum betrag, stoRes, summe, zuOrdW, zuOrdF;
    for (vouchers.goTop(); !vouchers.eof(); vouchers.skip(1)) {
        ++totals.count;
        betrag.add(numberOf(vouchers, "ProvBetrag"));
        stoRes.add(numberOf(vouchers, "ProvStoRes"));
        summe.add(numberOf(vouchers, "ProvSumme"));
        zuOrdW.add(numberOf(vouchers, "ZuOrdW"));
        zuOrdF.add(numberOf(vouchers, "ZuOrdF"));
    }
    totals.provBetrag = betrag.total();
    totals.provStoRes = stoRes.total();
    totals.provSumme = summe.total();
    totals.zuOrdW = zuOrdW.total();
    totals.zuOrdF = zuOrdF.total();
    return totals;
}

VoucherTotals applyVoucherFilter(dbf::DbServer& vouchers, dbf::RecordFilter filter) {
    vouchers.suspendNotification();
    vouchers.clearFilter();
    vouchers.setFilter(std::move(filter));
    const VoucherTotals totals = sumVouchers(vouchers);
    vouchers.goTop();
    vouchers.resetNotification();
    return totals;
}

// --- duplicate voucher numbers -------------------------------------------------------------------

std::string scrambledSeekKey(std::string_view plain) {
    // The table layer converts a text key into the table's code page; these are the characters
    // that convert into exactly the scrambled bytes.
    return rt::toUtf8(ENCRYPTPROV(plain), rt::CodePage::Oem850);
}

std::optional<DuplicateVoucher> findDuplicateVoucher(dbf::DbServer& vouchers,
                                                     std::string_view insurer,
                                                     std::string_view number) {
    const std::string typed = rt::alltrim(number);
    if (typed.empty()) return std::nullopt;
    const QuietVisit visit(vouchers);
    vouchers.setOrder(kOrderBelegNr);
    if (!vouchers.seek(rt::Value(scrambledSeekKey(typed)))) return std::nullopt;
    if (storedScrambled(vouchers, "GesBelegNr") != ENCRYPTPROV(typed)) return std::nullopt;
    if (rt::upperLatin1(plainFieldGet(vouchers, "Gesell")) != rt::upperLatin1(rt::alltrim(insurer)))
        return std::nullopt;
    return DuplicateVoucher{dateOf(vouchers, "UDatumNeu"), numberOf(vouchers, "ProvSumme")};
}

std::string duplicateNotice(const DuplicateVoucher& duplicate, std::string_view insurer) {
    // The amount as a plain number with the decimal comma and no thousands separators.
    const std::string amount =
        rt::strTran(rt::alltrim(rt::str(rt::round(duplicate.provSumme, 2), 20, 2)), ".", ",");
    return "Ein Beleg mit dieser Gesellschaftsbelegnummer wurde bereits am " +
           rt::dtoc(duplicate.created) + "\r\n" + "unter der Gesellschaft " +
           rt::upperLatin1(rt::alltrim(insurer)) + "\r\n" +
           "mit einer Provisionssumme in Höhe von EUR " + amount + " erfasst!";
}

// --- search --------------------------------------------------------------------------------------

VoucherSearchResult searchVoucher(dbf::DbServer& vouchers, const VoucherSearch& search) {
    VoucherSearchResult result;
    const int order = vouchers.order();
    vouchers.suspendNotification();
    const std::string id = rt::alltrim(search.id);
    const std::string insurer = rt::alltrim(search.insurer);
    const bool byInsurer = !insurer.empty() && insurer != kAlle;
    const std::string number = rt::alltrim(search.number);
    const bool byNumber = !number.empty();
    const bool byDate = !search.date.isEmpty();
    const bool byAmount = rt::toCents(search.amount) > 0;
    const bool anyData = byInsurer || byNumber || byDate || byAmount;

    if (!id.empty()) {
        vouchers.setOrder(kOrderBelegId);
        vouchers.goTop();
        if (vouchers.seek(rt::Value(rt::val(id))))
            result.hit = vouchers.recNo();
        else
            result.idNotFound = true;
    }
    if (result.hit == 0 && (!result.idNotFound || anyData)) {
        const std::string wantedInsurer = rt::upperLatin1(insurer);
        const std::string wantedNumber = rt::upperLatin1(number);
        const std::int64_t wantedAmount = rt::toCents(search.amount);
        for (vouchers.goTop(); !vouchers.eof(); vouchers.skip(1)) {
            if (byInsurer && rt::upperLatin1(plainFieldGet(vouchers, "Gesell")) != wantedInsurer)
                continue;
            if (byNumber && rt::upperLatin1(plainFieldGet(vouchers, "GesBelegNr")) != wantedNumber)
                continue;
            if (byDate && dateOf(vouchers, "GesDatum") != search.date) continue;
            if (byAmount && rt::toCents(numberOf(vouchers, "ProvBetrag")) != wantedAmount) continue;
            result.hit = vouchers.recNo();
            break;
        }
    }
    vouchers.setOrder(order);
    vouchers.goTop();
    vouchers.resetNotification();
    return result;
}

}  // namespace prov
