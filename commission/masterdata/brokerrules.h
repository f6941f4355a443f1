#pragma once
// The broker agreements' rules over their tables, without a window: the merge of the stored
// agreements of ProvSV.dbf with every broker of the main program's Vermitt.dbf, the scheme
// choice and the write-back of what the user changed.
//
// The row set has 7 columns: Vermittler C15, Provision L1, Schema C8, StornoRes N5.2,
// StornoMax N8.2, StornoKto N8.2 (the widths of ProvSV.dbf) and Name C66, the broker's first
// and last name from Vermitt.dbf, which is shown but not stored.
//
// ProvSV.dbf is never rewritten as a whole: the settlement raises StornoKto while the window is
// open, so "&OK" writes only the fields the user changed, each row under its record lock, and
// appends the brokers the merge added.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/grid/arrayserver.h"
#include "platform/runtime/value.h"

namespace dbf {
class DbServer;
}

namespace prov {

using BrokerRows = std::vector<std::vector<rt::Value>>;
using BrokerProgress = std::function<void(std::uint32_t counter)>;

// The columns of the row set that are fields of ProvSV.dbf (the first six).
inline constexpr int kBrokerStoredFields = 6;

// Where a row of the row set is stored and its stored values as last read or written.
struct BrokerRecord {
    std::uint32_t recno = 0;  // 0: a broker the merge added, not stored yet
    std::vector<rt::Value> values;
};

struct BrokerMerge {
    BrokerRows rows;
    std::vector<BrokerRecord> records;  // one per row, in the same order
};

const std::vector<grid::ArrayField>& brokerFields();

// The choices of the scheme column: " " (none), "Schema 1" ... "Schema 9".
const std::vector<std::string>& brokerSchemeChoices();

// ProvSV.dbf of the data folder, shared, with ProvSV_1.ntx in order 1; created first when
// missing. False, without the runtime's error dialog, when it cannot be opened.
bool openBrokerAgreements(dbf::DbServer& server, const std::string& dataFolder);
// Vermitt.dbf of the program folder, shared; false, without the runtime's error dialog, when it
// is missing or cannot be opened. Nothing is written into either folder.
bool openBrokerTable(dbf::DbServer& server, const std::string& programFolder);
// Says that Vermitt.dbf could not be read and the stored agreements are shown alone.
std::string brokerTableMissingText();

// Every stored agreement with a broker number (two records of one broker give two rows),
// followed by one new row {number, false, "", 0, 0, 0} for every broker of the main program,
// in the order of the upper-cased number, whose trimmed number no row has (exact comparison,
// upper and lower case differ: broker "10" is new beside a stored "100"). Each row carries the
// broker's name. Without brokers (nullptr) only the stored agreements, without names.
BrokerMerge mergeBrokerRows(dbf::DbServer& agreements, dbf::DbServer* brokers,
                            const BrokerProgress& progress = {});

// Whether a scheme text chosen in the grid means an agreement: any text but blanks.
bool brokerHasAgreement(std::string_view scheme);

// The number typed into a cell as the grid reads it: with a decimal comma the points are
// thousands separators ("1.234,5"), without one the point is the decimal point.
double brokerTypedNumber(std::string_view typed);

// Whether a number fits a numeric column of that length and decimals (sign included).
bool brokerNumberFits(double value, int length, int decimals);

// The icon name of the status column for a Provision value.
const char* brokerStatusIcon(bool provision);

// What saving found besides the rows it wrote, by broker number.
struct BrokerSaveOutcome {
    // Rows another user holds locked, or that could not be written: not saved, tried again by
    // the next save.
    std::vector<std::string> notSaved;
    // Fields the user changed that someone else changed meanwhile (a settlement booked the
    // reserve account): the other value is kept and the row shows it.
    std::vector<std::string> changedElsewhere;
};

// Writes the rows of the row set that differ from their records into the open table: a row
// not stored yet is appended and stamped "NEU"; a stored one is locked, read again, gets only
// the changed fields whose stored value is still the one read, and is stamped "AEND". Records
// and, for fields changed elsewhere, the row set are brought up to what the table now holds.
BrokerSaveOutcome saveBrokerAgreements(dbf::DbServer& table, grid::ArrayServer& rows,
                                       std::vector<BrokerRecord>& records);

// The messages for an outcome: why the window stays open (empty when everything was saved),
// and what was kept of another user's changes (empty when nothing).
std::string brokerNotSavedText(const BrokerSaveOutcome& outcome);
std::string brokerChangedElsewhereText(const BrokerSaveOutcome& outcome);

}  // namespace prov
