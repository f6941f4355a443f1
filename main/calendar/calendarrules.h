#pragma once
// The calendar's rules, apart from its windows: the month grid and its ISO 8601 week numbers,
// the holiday texts of Datermin.ini, the day records around a day, and the links of
// resubmissions to the customers and brokers they name.
//
// Address links. A resubmission whose text begins with a current-address text ("K 200001
// Hans Muster", "V 4711000012 Eva Berg", "G 0815 Alsenia") names a master record: the kind
// letter, one blank, then the key up to the next blank. The link is the kind together with the
// whole key, so a broker number of ten characters is matched by all ten, a customer entry never
// matches a broker of the same digits, and a text that merely begins with "K" (a document
// name such as "K200001_0001.RTF") names nobody. A customer's WV and a broker's WV/WVGRUND
// hold the earliest open resubmission that names them.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/tablefolders.h"
#include "platform/runtime/date.h"

namespace dbf {
class DbServer;
}

namespace calendar {

// --- month grid ---------------------------------------------------------------------------------

// The 42 days of the grid of the month of `day`: six rows of Monday to Sunday, the first row
// holding the first of the month.
std::array<rt::Date, 42> monthGrid(rt::Date day);
// ISO 8601 week number (1 to 53) of a day: weeks begin on Monday, week 1 holds 4 January.
int isoWeek(rt::Date day);
// The week numbers of the six grid rows of the month of `day`.
std::array<int, 6> gridWeeks(rt::Date day);

// A day as the holiday list writes it: day.month.year without leading zeros ("1.5.2004").
std::string holidayText(rt::Date day);
// "Donnerstag, 1. April 2004".
std::string dayTitle(rt::Date day);
// dd.mm.yyyy; the empty date as "  .  .    ".
std::string dateText(rt::Date day);
// The date of a dd.mm.yyyy text; empty for a text that is no valid date.
rt::Date dateOfText(std::string_view text);

// --- tables

// A date field of the current record (the empty date for any other value).
rt::Date dateField(dbf::DbServer& table, std::string_view field);
// ---------------------------------------------------------------------------------------

// Opens a table of the program's schema with all its declared indexes (the first controlling)
// from the folder; false when it cannot be opened (reported through the error handler).
bool openDeclared(dbf::DbServer& table, const std::string& folder, std::string_view name);

// Seeks the day in a day-keyed table; when it has no record, appends one with TAG = day.
// Returns whether a record was appended.
bool seekOrAppendDay(dbf::DbServer& days, rt::Date day);
// Makes sure a record exists for each day from `from` to `to`; existing records stay.
void ensureDays(dbf::DbServer& days, rt::Date from, rt::Date to);

// --- address links ------------------------------------------------------------------------------

enum class LinkKind { None, Customer, Broker, Insurer };

struct AddressLink {
    LinkKind kind = LinkKind::None;
    std::string key;  // the whole key, without blanks
};

// The link a resubmission text names (see above); kind None when it names nobody.
AddressLink parseAddressLink(std::string_view text);

// The earliest open resubmission (ERLEDIGT not "X") whose text links to the same master record
// as `link`; the resubmission table is put back on the record it stood on. Nothing when there
// is none.
struct OpenEntry {
    rt::Date day;
    std::string reason;  // WVGRUND as stored
};
std::optional<OpenEntry> earliestOpen(dbf::DbServer& resubmissions, const AddressLink& link);

// Writes the customer's WV (Adressen.dbf of the address-data folder, all indexes open) from the
// open resubmissions. Returns that date (a customer window holding the record takes it from
// there), nothing when the customer is not there.
std::optional<rt::Date> updateCustomerWv(const fw::TableFolders& folders,
                                         dbf::DbServer& resubmissions, std::string_view number);
// The same for a broker (Vermitt.dbf of the address-data folder): WV and WVGRUND (a blank when
// no entry is open).
std::optional<rt::Date> updateBrokerWv(const fw::TableFolders& folders,
                                       dbf::DbServer& resubmissions, std::string_view number);
// A new entry dated `day` for the master record: its WV moves forward to the day when it is
// empty or later; an earlier date stays. Returns the record's WV as it is now (for a window
// that holds the record and writes it itself); nothing when the master record is not there.
std::optional<rt::Date> bringForwardWv(const fw::TableFolders& folders, const AddressLink& link,
                                       rt::Date day);
// Whether a customer with the number exists.
bool customerExists(const fw::TableFolders& folders, std::string_view number);

// Clears WVDATUM of the document register row with the number (DokVW.dbf, program folder).
void clearDocumentWv(const fw::TableFolders& folders, double documentNumber);

}  // namespace calendar
