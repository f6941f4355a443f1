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
#include "framework/collectederrors.h"
#include "commission/shell/voucherallocation.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/tabletext.h"
#include "platform/os/paths.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/error.h"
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

// The amounts of a voucher, as ProvGB.dbf names them.
constexpr std::string_view kVoucherAmounts[] = {"ProvSumme", "ProvStoRes", "ProvBetrag"};
// The dates and amounts readVoucher checks for bytes that are none.
constexpr std::string_view kVoucherValues[] = {"GesDatum",   "EingangDat", "ZahlDatum",
                                               "VonDatum",   "BisDatum",   "ProvSumme",
                                               "ProvStoRes", "ProvBetrag"};

bool anyAmountUnreadable(const VoucherEntry& entry) {
    return std::any_of(std::begin(kVoucherAmounts), std::end(kVoucherAmounts),
                       [&](std::string_view field) { return entry.isUnreadable(field); });
}

// Puts the entry into the record buffer; false as soon as a put fails (the table layer was
// told). The values were checked against their fields before. A value that could not be read
// and was not typed over stays as stored.
bool writeFields(dbf::DbServer& vouchers, const VoucherEntry& entry) {
    bool all = true;
    const auto put = [&](std::string_view field, const rt::Value& value) {
        if (entry.isUnreadable(field)) return;
        all = all && vouchers.fieldPut(field, value);
    };
    const auto putScrambled = [&](std::string_view field, std::string_view plain) {
        all = all && scrambledFieldPut(vouchers, field, plain);
    };
    if (!entry.keepGesell) putScrambled("Gesell", rt::alltrim(entry.gesell));
    if (!entry.keepSparte) putScrambled("Sparte", rt::alltrim(entry.sparte));
    putScrambled("GesBelegNr", rt::alltrim(entry.gesBelegNr));
    put("GesDatum", entry.gesDatum);
    put("EingangDat", entry.eingangDat);
    put("ZahlDatum", entry.zahlDatum);
    if (!entry.keepAccount) {
        put("Konto", entry.account ? entry.account->number : 0);
        putScrambled("KtoBezeich",
                     entry.account ? rt::alltrim(entry.account->designation) : std::string());
    }
    putScrambled("KtoAusNr", rt::alltrim(entry.ktoAusNr));
    putScrambled("KtoAusSeit", rt::alltrim(entry.ktoAusSeit));
    put("VonDatum", entry.vonDatum);
    put("BisDatum", entry.bisDatum);
    if (!entry.keepAmounts) {
        put("ProvSumme", rt::round(entry.provSumme, 2));
        put("ProvStoRes", rt::round(entry.provStoRes, 2));
        put("ProvBetrag", rt::round(entry.provBetrag, 2));
    }
    // The note keeps its leading blanks; only trailing ones go (the field pads anyway).
    putScrambled("Bemerkung", rt::rtrim(entry.bemerkung));
    return all;
}

// The field's width and decimals in the table; nothing for a field it does not have.
std::optional<dbf::FieldSpec> specOf(const dbf::DbServer& table, std::string_view field) {
    return table.fieldInfo(table.fieldPos(field));
}

// The amount as a plain number with the decimal comma and no thousands separators.
std::string plainAmount(double amount) {
    return rt::strTran(rt::alltrim(rt::str(rt::round(amount, 2), 20, 2)), ".", ",");
}

// The table's file name, as the user may find it in the data folder.
std::string tableNameOf(const dbf::DbServer& table) {
    return os::fileName(table.path());
}

std::optional<VoucherRefusal> amountRefusal(const dbf::DbServer& vouchers, std::string_view field,
                                            std::string_view label, double amount) {
    const std::optional<dbf::FieldSpec> spec = specOf(vouchers, field);
    if (!spec || rt::fitsWidth(rt::round(amount, 2), spec->length, spec->decimals)) return {};
    const int integers = spec->decimals > 0 ? spec->length - spec->decimals - 1 : spec->length;
    return VoucherRefusal{std::string(field),
                          std::string(label) + " " + plainAmount(amount) +
                              " ist zu groß für die Tabelle " + tableNameOf(vouchers) +
                              ".\r\nEs sind höchstens " + std::to_string(integers) +
                              " Stellen vor dem Komma möglich, ein Minuszeichen mitgezählt."};
}

// An amount to allocate that the voucher's lines already exceed (1.100,00 with 1.120,00
// allocated; -1.100,00 with -1.120,00 for a charge-back) would be stored with a negative rest,
// the voucher counted as begun: refused in words naming both sums and the way out.
std::optional<VoucherRefusal> allocatedBeyondRefusal(const VoucherEntry& entry, double allocated) {
    const double sum = rt::round(entry.provSumme, 2);
    const double toAllocate = amountToAllocate(sum, rt::round(entry.provBetrag, 2));
    if (!allocatedBeyond(rt::toCents(toAllocate), rt::toCents(allocated))) return std::nullopt;
    const bool bySum = rt::toCents(sum) != 0;
    const bool chargeBack = toAllocate < 0;
    return VoucherRefusal{
        bySum ? "ProvSumme" : "ProvBetrag",
        "Die diesem Beleg bereits zugeordneten Provisionsbeträge (" + rt::germanAmount(allocated) +
            ") sind " + (chargeBack ? "niedriger" : "höher") + " als " +
            (bySum ? "die Provisionssumme" : "der Auszahlungsbetrag") + " (" +
            rt::germanAmount(toAllocate) + ").\r\nBitte geben Sie " +
            (chargeBack ? "höchstens " : "mindestens ") + rt::germanAmount(allocated) +
            " ein, oder nehmen Sie zuerst Verträge aus der Zuordnung des Belegs."};
}

// The scrambled text fields of the entry as they are stored, with their labels.
struct StoredText {
    const char* field;
    const char* label;
    std::string text;
};

std::vector<StoredText> storedTexts(const VoucherEntry& entry) {
    std::vector<StoredText> texts;
    if (!entry.keepGesell) texts.push_back({"Gesell", "Gesellschaft", rt::alltrim(entry.gesell)});
    if (!entry.keepSparte) texts.push_back({"Sparte", "Sparte", rt::alltrim(entry.sparte)});
    texts.push_back({"GesBelegNr", "Belegnummer", rt::alltrim(entry.gesBelegNr)});
    if (!entry.keepAccount && entry.account)
        texts.push_back(
            {"KtoBezeich", "Abrechnungskonto", rt::alltrim(entry.account->designation)});
    texts.push_back({"KtoAusNr", "Kontoauszug Nr.", rt::alltrim(entry.ktoAusNr)});
    texts.push_back({"KtoAusSeit", "Seite", rt::alltrim(entry.ktoAusSeit)});
    texts.push_back({"Bemerkung", "Bemerkung", rt::rtrim(entry.bemerkung)});
    return texts;
}

// How often and how long a new voucher waits for another station drawing its number.
constexpr int kVoucherNumberingTries = 20;
constexpr auto kVoucherNumberingPause = std::chrono::milliseconds(100);

// The numbering lock on a second server of the voucher table, held for the object's life.
class VoucherNumbering {
public:
    explicit VoucherNumbering(const std::string& path) {
        if (!table_.open(path, true)) return;
        opened_ = true;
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
    bool opened() const { return opened_; }
    bool held() const { return held_; }

private:
    dbf::DbServer table_;
    bool opened_ = false;
    bool held_ = false;
};

// Notes what the table layer reports while a voucher is written, for the dialog's own words;
// the program's handler still hears of it first and answers as it always does.
class WriteFailureNote {
public:
    WriteFailureNote() {
        previous_ = rt::setErrorHandler([this](rt::ErrorObject& e) {
            // In the clerk's words, never the engine's own description.
            noted_ = fw::causeOf(e);
            return previous_ ? previous_(e) : rt::ErrorAnswer::abort();
        });
    }
    ~WriteFailureNote() { rt::setErrorHandler(std::move(previous_)); }
    WriteFailureNote(const WriteFailureNote&) = delete;
    WriteFailureNote& operator=(const WriteFailureNote&) = delete;

    // The German sentence of a failed write of the table.
    std::string text(const dbf::DbServer& table) const {
        return voucherNotWrittenText(table, noted_);
    }

private:
    rt::ErrorHandler previous_;
    std::string noted_;
};

// A new row that is not written whole is taken back, also when an abort of the error handler
// unwinds through the write: what was put is dropped, the blank row is marked deleted (hidden
// everywhere, its number never given) and its lock released.
class AppendedRow {
public:
    AppendedRow(dbf::DbServer& table, std::uint32_t record) : table_(table), record_(record) {}
    ~AppendedRow() {
        if (!kept_) {
            try {
                table_.discardChanges();
                if (table_.goTo(record_) && table_.rlock(record_) && table_.deleteRecord())
                    table_.commit();
            } catch (const rt::AbortError&) {
                // The handler ended the work; the row stays blank and nothing of the entry is in
                // it.
            }
        }
        table_.unlock(record_);
    }
    AppendedRow(const AppendedRow&) = delete;
    AppendedRow& operator=(const AppendedRow&) = delete;
    void keep() { kept_ = true; }

private:
    dbf::DbServer& table_;
    std::uint32_t record_;
    bool kept_ = false;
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
    if (!openMasterTable(accounts, dataFolder, "ProvKto.dbf", 2)) {
        list.unreadable = true;
        return list;
    }
    for (; !accounts.eof(); accounts.skip(1)) {
        list.accounts.push_back(
            {rt::rtrim(accounts.fieldGet("Bezeich").asString()), int(numberOf(accounts, "Konto"))});
        if (logicOf(accounts, "HauptKonto")) list.mainAccount = int(list.accounts.size()) - 1;
    }
    accounts.close();
    return list;
}

std::optional<std::uint32_t> countAccounts(const std::string& dataFolder) {
    if (!commissionTableExists(dataFolder, "ProvKto.dbf")) return 0;
    dbf::DbServer accounts;
    if (!tryOpenTable(accounts, os::joinPath(dataFolder, "ProvKto.DBF"))) return std::nullopt;
    const std::uint32_t count = accounts.countVisible();
    accounts.close();
    return count;
}

std::optional<std::vector<std::string>> insurersWithAgreement(const std::string& dataFolder,
                                                              bool* unreadable) {
    if (unreadable != nullptr) *unreadable = false;
    if (!commissionTableExists(dataFolder, "ProvSG.dbf")) return std::nullopt;
    std::vector<std::string> names{std::string(kAlle)};
    dbf::DbServer agreements;
    if (!openMasterTable(agreements, dataFolder, "ProvSG.dbf", 1)) {
        // Held elsewhere or unreadable: not the same as a table without agreements.
        if (unreadable != nullptr) *unreadable = true;
        return std::nullopt;
    }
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
    for (const std::string_view field : kVoucherValues)
        if (!vouchers.fieldReadable(field)) entry.unreadable.emplace_back(field);
    return entry;
}

bool VoucherEntry::isUnreadable(std::string_view field) const {
    return std::find(unreadable.begin(), unreadable.end(), field) != unreadable.end();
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

std::optional<std::string> scrambledTextRefusal(const dbf::DbServer& table, std::string_view field,
                                                std::string_view label, std::string_view text) {
    // The scrambler keeps one byte per character in the Windows character set; what that set
    // lacks would be stored as "?".
    if (const char32_t c = rt::firstMissingChar(text, rt::CodePage::Ansi1252))
        return dbf::unstorableCharText(c, table.path()) + "\r\n(Feld „" + std::string(label) + "“)";
    // A last character that scrambles to a blank would be lost as the field's padding.
    if (DECRYPTPROV(ENCRYPTPROV(text)) != rt::alltrim(text)) {
        const std::string kept = rt::rtrim(text);
        std::size_t start = kept.size();
        while (start > 0 && (static_cast<unsigned char>(kept[--start]) & 0xC0) == 0x80) {
        }
        const std::string last = kept.substr(start);
        return "Das Zeichen „" + last + "“ kann am Ende des Feldes „" + std::string(label) +
               "“ nicht gespeichert werden.\r\nBitte ergänzen Sie ein Zeichen dahinter oder "
               "ersetzen Sie es.";
    }
    const std::optional<dbf::FieldSpec> spec = specOf(table, field);
    const std::size_t length = rt::fromUtf8(text, rt::CodePage::Ansi1252).size();
    if (spec && length > std::size_t(spec->length))
        return "Der Text im Feld „" + std::string(label) + "“ hat " + std::to_string(length) +
               " Zeichen; gespeichert werden können höchstens " + std::to_string(spec->length) +
               ".\r\nBitte kürzen Sie ihn.";
    return std::nullopt;
}

std::optional<VoucherRefusal> voucherEntryRefusal(const dbf::DbServer& vouchers,
                                                  const VoucherEntry& entry, double allocated) {
    for (const StoredText& stored : storedTexts(entry))
        if (std::optional<std::string> text =
                scrambledTextRefusal(vouchers, stored.field, stored.label, stored.text))
            return VoucherRefusal{stored.field, std::move(*text)};
    if (entry.keepAmounts) return std::nullopt;
    struct Amount {
        const char* field;
        const char* label;
        double value;
    };
    const Amount amounts[] = {
        {"ProvSumme", "Die Provisionssumme", entry.provSumme},
        {"ProvStoRes", "Die Stornoreserve", entry.provStoRes},
        {"ProvBetrag", "Der Auszahlungsbetrag", entry.provBetrag},
        // The rest to allocate follows from the amounts: it must fit its column as well.
        {"ZuOrdF", "Der noch zuzuordnende Betrag",
         amountToAllocate(rt::round(entry.provSumme, 2), rt::round(entry.provBetrag, 2)) -
             allocated},
    };
    for (const Amount& amount : amounts) {
        // What could not be read stays as stored, and so does the rest that follows from it.
        if (entry.isUnreadable(amount.field) ||
            (std::string_view(amount.field) == "ZuOrdF" && anyAmountUnreadable(entry)))
            continue;
        if (std::optional<VoucherRefusal> refusal =
                amountRefusal(vouchers, amount.field, amount.label, amount.value))
            return refusal;
    }
    if (anyAmountUnreadable(entry)) return std::nullopt;
    return allocatedBeyondRefusal(entry, allocated);
}

std::string voucherNotWrittenText(const dbf::DbServer& vouchers, const std::string& said) {
    return "Der Provisionsbeleg konnte nicht in die Tabelle " + tableNameOf(vouchers) +
           " geschrieben werden" + (said.empty() ? std::string() : ":\r\n" + said) +
           ".\r\nEs wurde nichts davon gespeichert; Ihre Eingaben bleiben erhalten.";
}

VoucherSaveResult saveVoucher(dbf::DbServer& vouchers, const VoucherEntry& entry) {
    VoucherSaveResult result;
    if (vouchers.eof()) {
        result.failure = "Der Provisionsbeleg ist nicht mehr vorhanden.";
        return result;
    }
    result.refused = voucherEntryRefusal(vouchers, entry, numberOf(vouchers, "ZuOrdW"));
    if (result.refused) return result;
    const WriteFailureNote note;
    bool written = false;
    try {
        written = writeFields(vouchers, entry);
        if (written && !entry.keepAmounts && !anyAmountUnreadable(entry))
            putAllocationState(vouchers, numberOf(vouchers, "ZuOrdW"), BUCHUNGSDIFFERENZ);
        if (written) ANWENDERINFO(vouchers, "AEND");
        written = written && vouchers.commit();
    } catch (const rt::AbortError&) {
        // Nothing of the entry may wait in the buffer for the next move to write it.
        vouchers.discardChanges();
        throw;
    }
    if (!written) {
        vouchers.discardChanges();
        result.failure = note.text(vouchers);
        return result;
    }
    result.id = std::uint32_t(numberOf(vouchers, "BelegID"));
    return result;
}

VoucherSaveResult saveNewVoucher(dbf::DbServer& vouchers, const VoucherEntry& entry) {
    VoucherSaveResult result;
    result.refused = voucherEntryRefusal(vouchers, entry, 0.0);
    if (result.refused) return result;
    const VoucherNumbering numbering(vouchers.path());
    if (!numbering.opened()) {
        result.failure = masterTableRefusal(tableNameOf(vouchers));
        return result;
    }
    if (!numbering.held()) {
        result.numberingBusy = true;
        return result;
    }
    const std::uint32_t id = nextVoucherId(vouchers);
    const WriteFailureNote note;
    const std::uint32_t rowsBefore = vouchers.lastRec();
    vouchers.suspendNotification();
    bool appended = false;
    try {
        appended = vouchers.append();
    } catch (const rt::AbortError&) {
        // Ended in the middle of the append: a blank row it left is taken back all the same.
        vouchers.resetNotification();
        if (vouchers.lastRec() > rowsBefore && vouchers.goTo(rowsBefore + 1) &&
            numberOf(vouchers, "BelegID") == 0)
            AppendedRow blank(vouchers, rowsBefore + 1);
        throw;
    }
    vouchers.resetNotification();
    if (!appended) {
        result.failure = note.text(vouchers);
        return result;
    }
    AppendedRow row(vouchers, vouchers.recNo());
    bool written = vouchers.fieldPut("BelegID", id) &&
                   vouchers.fieldPut("AbsBelegID", SORTABSBELEG(id)) &&
                   writeFields(vouchers, entry);
    if (written) {
        putAllocationState(vouchers, 0.0, BUCHUNGSDIFFERENZ);
        ANWENDERINFO(vouchers, "NEU");
        written = vouchers.commit();
    }
    if (!written) {
        result.failure = note.text(vouchers);
        return result;
    }
    row.keep();
    result.id = id;
    return result;
}

std::optional<VoucherLines> voucherLines(const std::string& dataFolder, std::uint32_t id) {
    if (!commissionTableExists(dataFolder, "TabProZ.dbf")) return VoucherLines{};
    dbf::DbServer lines;
    if (!openMasterTable(lines, dataFolder, "TabProZ.dbf", 2)) return std::nullopt;
    VoucherLines found;
    for (bool hit = lines.seek(rt::Value(id)); hit && !lines.eof(); lines.skip(1)) {
        if (std::uint32_t(numberOf(lines, "BelegID")) != id) break;
        ++found.count;
        if (numberOf(lines, "AbrechID") > 0 || logicOf(lines, "Zahlung")) ++found.settled;
    }
    lines.close();
    return found;
}

std::optional<std::string> frozenAmountsReason(dbf::DbServer& vouchers,
                                               const std::string& dataFolder) {
    if (vouchers.eof()) return std::nullopt;
    const std::optional<VoucherLines> lines =
        voucherLines(dataFolder, std::uint32_t(numberOf(vouchers, "BelegID")));
    if (!lines) return std::string(kAmountsUnreadableText);
    if (lines->settled > 0) return std::string(kAmountsSettledText);
    const rt::Date paid = dateOf(vouchers, "ZahlDatum");
    if (!paid.isEmpty())
        return "Der Zahlungseingang ist am " + rt::dtoc(paid) +
               " gebucht:\r\ndie Beträge können nicht mehr geändert werden.";
    return std::nullopt;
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
    return DuplicateVoucher{dateOf(vouchers, "GesDatum"), numberOf(vouchers, "ProvSumme")};
}

std::string duplicateNotice(const DuplicateVoucher& duplicate, std::string_view insurer) {
    // The date the insurer gave the voucher tells the user which statement it was.
    const std::string dated = duplicate.voucherDate.isEmpty()
                                  ? std::string()
                                  : " und dem Belegdatum " + rt::dtoc(duplicate.voucherDate);
    return "Ein Beleg mit dieser Gesellschaftsbelegnummer" + dated + "\r\n" +
           "wurde bereits unter der Gesellschaft " + rt::upperLatin1(rt::alltrim(insurer)) +
           "\r\n" + "mit einer Provisionssumme in Höhe von EUR " +
           plainAmount(duplicate.provSumme) + " erfasst!";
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
