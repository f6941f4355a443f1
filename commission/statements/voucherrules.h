#pragma once
// The rules of the insurers' commission statements (vouchers, rows of ProvGB.dbf) as plain
// functions over table servers: opening the voucher table, the choice lists, numbering and
// writing a voucher, the allocation state, the list filters with their counts and sums, the
// duplicate-number test and the voucher search. The windows and dialogs only present and
// collect what these functions read and write.
//
// Scrambled fields (Gesell, Sparte, GesBelegNr, KtoBezeich, KtoAusNr, KtoAusSeit, Bemerkung)
// hold ENCRYPTPROV of the plain text; insurers are compared in scrambled form where the lists
// filter (case-sensitive), in plain upper case where the search compares.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/dbserver.h"
#include "platform/runtime/date.h"
#include "platform/runtime/value.h"

namespace prov {

// The list entry that stands for "no restriction".
inline constexpr std::string_view kAlle = "<alle>";

// The orders of ProvGB.dbf, in the order its indexes are opened.
enum VoucherOrder : int {
    kOrderBelegId = 1,    // BelegID
    kOrderGesell = 2,     // Upper(Gesell)
    kOrderSparte = 3,     // Upper(Gesell+Sparte)
    kOrderBelegNr = 4,    // GesBelegNr
    kOrderEingang = 5,    // EingangDat
    kOrderAbsBelegId = 6  // AbsBelegID: newest voucher first
};

// Opens ProvGB.dbf of the data folder shared with its six indexes and selects the order;
// a missing table is created first ("Voll"). False when the table could not be opened; the
// caller says so (masterTableRefusal).
bool openVoucherTable(dbf::DbServer& vouchers, const std::string& dataFolder, int order);

// --- lists ---------------------------------------------------------------------------------------

// The first element equal to the search text with its blanks trimmed (exact comparison) is set
// to the replacement. Works on the array it is given and returns it; anything but an array is
// returned as it is.
rt::Value ARRAYREPLACEVALUE(const rt::Value& array, std::string_view search,
                            const rt::Value& replacement);

// A copy of a list of texts with "<alle>" replaced by a single blank (the dialog's entry for
// "nothing chosen"); the given list is not changed. Elements that are no texts are left out.
std::vector<std::string> choiceListOf(const rt::Value& list);
// A list of texts as a program value (a fresh array).
rt::Value textListValue(const std::vector<std::string>& texts);

// One of the firm's bank accounts (ProvKto.dbf).
struct Account {
    std::string designation;  // Bezeich without trailing blanks
    int number = 0;           // Konto
};

struct AccountList {
    // In the order of Upper(Bezeich).
    std::vector<Account> accounts;
    // Index of the main account (the last one flagged HauptKonto), -1 for none.
    int mainAccount = -1;
    // ProvKto.dbf exists and could not be opened: the list is empty for that reason.
    bool unreadable = false;
};

// The accounts of ProvKto.dbf in the data folder; empty when the table is missing.
AccountList readAccounts(const std::string& dataFolder);
// The visible rows of ProvKto.dbf; 0 when the table is missing, nothing when it exists and
// cannot be opened.
std::optional<std::uint32_t> countAccounts(const std::string& dataFolder);

// "<alle>" followed by the trimmed names of ProvSG.dbf whose Provision is true, in the order of
// Upper(Gesell), each name once (compared trimmed and upper-cased). Nothing when ProvSG.dbf is
// missing or cannot be opened; unreadable (when given) tells the second.
std::optional<std::vector<std::string>> insurersWithAgreement(const std::string& dataFolder,
                                                              bool* unreadable = nullptr);

// "<alle>" followed by the distinct plain insurer names (compared exactly) of the vouchers
// without ZahlDatum, sorted ascending. Walks the whole table in order 2 without disturbing
// the server's order, record or clients.
std::vector<std::string> insurersWithUnpaidVouchers(dbf::DbServer& vouchers);

// --- one voucher ---------------------------------------------------------------------------------

// What the voucher dialog shows and writes, in plain form.
struct VoucherEntry {
    std::string gesell;  // trimmed; empty: none chosen
    std::string sparte;
    std::string gesBelegNr;
    rt::Date gesDatum;
    rt::Date eingangDat;
    rt::Date zahlDatum;
    std::optional<Account> account;  // nullopt: none chosen
    std::string ktoAusNr;
    std::string ktoAusSeit;
    rt::Date vonDatum;
    rt::Date bisDatum;
    double provSumme = 0;
    double provStoRes = 0;
    double provBetrag = 0;
    std::string bemerkung;  // as typed: leading blanks are kept when stored
    // A list field that shows no entry keeps what the row holds (an entry the list no longer
    // offers); for a new voucher it writes the empty value.
    bool keepGesell = false;
    bool keepSparte = false;
    bool keepAccount = false;
    // The amounts of a paid or settled voucher stay as stored, and so does its allocation state.
    bool keepAmounts = false;
    // The dates and amounts whose stored bytes are no date or number (another program's
    // "**********", "20261345"), as ProvGB.dbf names them: readVoucher lists them, the dialog
    // shows them as unreadable, and a save leaves those still listed as stored (an amount among
    // them keeps the allocation state as stored too).
    std::vector<std::string> unreadable;
    bool isUnreadable(std::string_view field) const;
};

// A value that its field of ProvGB.dbf cannot hold.
struct VoucherRefusal {
    std::string field;  // the column, as ProvGB.dbf names it ("ProvBetrag")
    std::string text;   // the German notice, naming the field
};

// The first value of the entry that its field cannot hold as the entry would store it: an
// amount too wide for its column (the rest to allocate that follows from the commission sum and
// the allocated amount included), a text longer than its column, a character the scrambled
// text cannot carry, an amount to allocate that the allocated sum already exceeds in its sign
// (allocatedBeyond: the words name both sums). Nothing when every value fits. allocated: the
// voucher's ZuOrdW (0 for a new voucher).
std::optional<VoucherRefusal> voucherEntryRefusal(const dbf::DbServer& vouchers,
                                                  const VoucherEntry& entry, double allocated);

// Why a text cannot go into a scrambled character field of the table as it stands: a
// character the scrambler's code page lacks (the table's own sentence), a last character that
// scrambles to the padding blank, or more characters than the column holds. label: the field
// as the user knows it ("Belegnummer"). Nothing when it can be stored.
std::optional<std::string> scrambledTextRefusal(const dbf::DbServer& table, std::string_view field,
                                                std::string_view label, std::string_view text);

// The current row in plain form (texts trimmed; the account as stored).
VoucherEntry readVoucher(dbf::DbServer& vouchers);

// The number a new voucher gets: the highest BelegID of every row, rows marked deleted
// included, plus 1 (1 for an empty table), so that no number is given twice. The server's
// order, record and clients are kept. Only meaningful under the numbering lock.
std::uint32_t nextVoucherId(dbf::DbServer& vouchers);

// New voucher numbers are drawn one at a time across all stations: the drawing holds the lock
// of this record number (one no table reaches) on a second server of ProvGB.dbf. It conflicts
// with no voucher's record lock, only with itself and a file lock.
inline constexpr std::uint32_t kVoucherNumberingLock = 999'999'999;

// What became of writing a voucher. A voucher is written whole or not at all: a value its field
// cannot hold is found before anything is put, and a write the table refuses leaves nothing
// behind (an appended row is taken back, an edited row keeps what it had, and nothing of the
// entry waits in the record buffer for a later move to write it).
struct VoucherSaveResult {
    std::uint32_t id = 0;        // BelegID of the voucher written; 0 when nothing was written
    bool numberingBusy = false;  // another station kept the numbering lock
    std::optional<VoucherRefusal> refused;  // the value that does not fit (voucherEntryRefusal)
    std::string failure;                    // the table refused the write: what it said, in German
};

// Writes the entry into the current row (edit and booking): every field of the entry, then
// ZuOrdF and ZuOrdnung from the stored ZuOrdW by the allocation rule (putAllocationState, with
// the tolerance BUCHUNGSDIFFERENZ) unless the amounts are kept, and the change stamps (AEND).
VoucherSaveResult saveVoucher(dbf::DbServer& vouchers, const VoucherEntry& entry);

// The German sentence of a voucher the table did not take: "Der Provisionsbeleg konnte nicht in
// die Tabelle ProvGB.dbf geschrieben werden", what the table said (when known), and that
// nothing of it was stored while the entries stay.
std::string voucherNotWrittenText(const dbf::DbServer& vouchers, const std::string& said = {});

// Appends a new voucher with the next number (AbsBelegID its descending key), the entry, nothing
// allocated (ZuOrdW 0, ZuOrdF the amount to allocate, ZuOrdnung by the allocation rule) and
// both change stamps, drawing and writing the number under the numbering lock; releases the
// new row's lock. The server's order is kept; it stands on the new voucher when it was written.
VoucherSaveResult saveNewVoucher(dbf::DbServer& vouchers, const VoucherEntry& entry);

// The voucher's visible allocation lines in TabProZ.dbf of the data folder (all 0 when the table
// is missing), and how many of them a broker settlement has paid (AbrechID > 0 or Zahlung).
struct VoucherLines {
    std::uint32_t count = 0;
    std::uint32_t settled = 0;
};
// Nothing when the table exists and cannot be opened.
std::optional<VoucherLines> voucherLines(const std::string& dataFolder, std::uint32_t id);
// Why a voucher with allocation lines cannot be deleted.
std::string voucherWithLinesNotice(std::uint32_t id, std::uint32_t lines);

// Why the amounts of the current voucher can no longer be changed: its payment is booked
// (ZahlDatum), or a broker settlement paid one of its lines, or its lines cannot be read to
// tell (then they stay locked as well). Nothing while they may change. The amounts of a paid
// voucher are what the settlement pays from; changing them would reopen an allocation that
// settled lines rest on.
std::optional<std::string> frozenAmountsReason(dbf::DbServer& vouchers,
                                               const std::string& dataFolder);
inline constexpr std::string_view kAmountsSettledText =
    "Die Provisionen dieses Belegs sind bereits mit\r\n"
    "Vermittlern abgerechnet: die Beträge können\r\n"
    "nicht mehr geändert werden.";
inline constexpr std::string_view kAmountsUnreadableText =
    "Die Zuordnungen dieses Belegs (TabProZ.dbf) können\r\n"
    "zur Zeit nicht gelesen werden: die Beträge bleiben\r\n"
    "gesperrt, bis sie wieder lesbar sind.";
// The longest of the reasons, for the check that the dialog's text shows it whole.
inline constexpr std::string_view kFrozenAmountsSample = kAmountsUnreadableText;

// --- allocation state ----------------------------------------------------------------------------

enum class AllocationState { Done, Begun, Missing };

// "Belegzuordnung erledigt" when ZuOrdnung is true, "Belegzuordnung begonnen" when ZuOrdW is not
// 0.00, else "Belegzuordnung fehlt".
AllocationState allocationState(dbf::DbServer& vouchers);
std::string_view allocationStateText(AllocationState state);
// The state list of the voucher list: "<alle>" and the three states.
const std::vector<std::string>& allocationStateTexts();

// --- list filters, counts and sums ---------------------------------------------------------------

// The choices of the voucher list: insurer and state ("<alle>" for any), voucher-date range.
struct VoucherListChoice {
    std::string insurer{kAlle};
    std::string state{"Belegzuordnung fehlt"};
    rt::Date from;  // empty: no lower bound
    rt::Date to;    // empty: no upper bound
    friend bool operator==(const VoucherListChoice&, const VoucherListChoice&) = default;
};

// The row condition of the voucher list: GesDatum within the bounds (both included; an empty
// bound does not restrict; a voucher without a date only while both bounds are empty), the
// insurer's scrambled name (when one is chosen) and the state.
dbf::RecordFilter voucherListFilter(const VoucherListChoice& choice);

// The row condition of the payment receipts: no ZahlDatum, and the insurer when one is chosen.
dbf::RecordFilter unpaidVoucherFilter(std::string_view insurer);

struct VoucherTotals {
    std::uint64_t count = 0;
    double provBetrag = 0;
    double provStoRes = 0;
    double provSumme = 0;
    double zuOrdW = 0;
    double zuOrdF = 0;
};

// Walks every visible row from the top and counts and sums them (in whole cents). The server is
// left at the end of the table.
VoucherTotals sumVouchers(dbf::DbServer& vouchers);

// Puts the row condition on the server in place of the one it had, counts and sums the rows
// it lets through and stands on the first of them; the server's clients hear of it once, at
// the end.
VoucherTotals applyVoucherFilter(dbf::DbServer& vouchers, dbf::RecordFilter filter);

// --- duplicate voucher numbers -------------------------------------------------------------------

// Another voucher under the same insurer already carries the number.
struct DuplicateVoucher {
    rt::Date voucherDate;  // GesDatum: the date the insurer gave it
    double provSumme = 0;
};

// The first voucher (order 4) whose stored number equals the scrambled trimmed number exactly,
// when its insurer equals the given one without regard to case. Nothing for an empty number.
// The server's order, record and clients are left undisturbed.
std::optional<DuplicateVoucher> findDuplicateVoucher(dbf::DbServer& vouchers,
                                                     std::string_view insurer,
                                                     std::string_view number);
// The notice about it, with the insurer name in capitals.
std::string duplicateNotice(const DuplicateVoucher& duplicate, std::string_view insurer);

// --- search --------------------------------------------------------------------------------------

// The search dialog's criteria; empty ones are not used.
struct VoucherSearch {
    std::string id;       // digits; trimmed text
    std::string insurer;  // "<alle>" or empty: none
    std::string number;
    rt::Date date;
    double amount = 0;  // used when greater than 0.00
};

struct VoucherSearchResult {
    std::uint32_t hit = 0;    // record number, 0 for none
    bool idNotFound = false;  // an id was given and not found among the visible rows
};

// Searches the visible rows (the server's filter holds): by id in order 1, else (or after a
// failed id search, when a data criterion is given) the first row meeting every data criterion
// in the order selected then. The server's order is restored and it stands on its first row;
// the caller positions it on the hit.
VoucherSearchResult searchVoucher(dbf::DbServer& vouchers, const VoucherSearch& search);

// Text of a scrambled field key for a seek: the raw bytes as the table layer converts them.
std::string scrambledSeekKey(std::string_view plain);

}  // namespace prov
