#pragma once
// The address filters as plain rules, apart from the dialogs that drive them: the conditions of
// an own filter built from the user's choices, the birthday filter, and trying a condition on
// the customer window's address server.
//
// A condition is written only from what the program knows: a field name from its own list, a
// comparison from its own list, and the typed value as a constant of the field's type (text in
// quotes through textConstant, a date re-written from the date it denotes, a number or a
// logical re-written from what it denotes). Nothing typed becomes part of the condition's
// structure, and a value that is no constant of its field's type is refused with a message.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "main/search/storedfilters.h"
#include "platform/runtime/expr.h"

namespace dbf {
class DbServer;
}  // namespace dbf

namespace search {

enum class FilterValueKind { Text, Date, Number, Logic };

// One entry of the builder's field list: the entry shown, the address field it names.
struct FilterField {
    const char* entry;
    const char* field;
    FilterValueKind kind;
};
// The 27 fields the builder offers, in the order of its lists.
std::span<const FilterField> ownFilterFields();

// One entry of the comparison or joiner list with the text it puts into the condition.
struct FilterChoice {
    const char* entry;
    const char* text;
};
// "Gleich" " = ", "Ungleich" " # ", "größer als" " > ", "kleiner als" " < ",
// "größer oder gleich" " >= ", "kleiner oder gleich" " <= ".
std::span<const FilterChoice> filterComparisons();
// "Und" " .and. ", "Oder" " .or. ".
std::span<const FilterChoice> filterJoiners();

// One condition row of the builder as the user left it (entries as shown, empty when nothing
// is chosen; the value as typed). The first row has no joiner.
struct ConditionRow {
    std::string joiner;
    std::string field;
    std::string comparison;
    std::string value;
};

struct BuiltFilter {
    std::string expression;  // empty when refused
    std::string error;       // the German message why, for the user
};
// The own filter of the rows: the first row always (it must have a field and a comparison),
// every further row only when its joiner, field and comparison are chosen, joined without
// brackets (".and." binds before ".or." as the table layer reads it).
BuiltFilter buildOwnFilter(std::span<const ConditionRow> rows);

struct BirthdayFilter {
    std::string name;        // "Geburtstage vom 14.3. bis 20.3."
    std::string expression;  // empty when refused
    std::string error;
};
// The birthdays from day `from` to day `to` of the month (texts as typed, blanks around them
// not counting). A last day before the first reaches into the following month, across the
// year end too: 20 to 10 in month 12 is 20.12. to 10.1. A day the span's month does not
// have (30.2., 31.4.) is refused with a message, as are days outside 1 to 31 and months
// outside 1 to 12.
BirthdayFilter birthdayFilter(std::string_view from, std::string_view to, std::string_view month);

// The records of the server's table that are not flagged as deleted, whatever filter, order
// and position the server has (read through a server of its own; the server is not moved).
std::uint64_t liveRecordCount(dbf::DbServer& addresses);

// Opens Filter.dbf of the program folder on the server (shared); false when it is missing or
// cannot be opened.
bool openFilterTable(dbf::DbServer& filters);
// Appends an address filter row (BEZ and FILTER1) to Filter.dbf of the program folder and
// closes the table again; recno 0 when nothing was stored (tooLong: the expression does not
// fit its field).
StoredAppend storeAddressFilter(std::string_view name, std::string_view expression);

// Trying an own filter on the address server: the filter stays set only when some but not all
// records pass; otherwise it is cleared again and the server stands on its first record.
enum class FilterTrial {
    Invalid,      // it does not compile as a stored condition; nothing was changed
    NoRecords,    // the server is at end of file under it
    NoneCounted,  // no record counts under it
    Everything,   // every record passes
    Applied,
};
struct FilterTrialResult {
    FilterTrial outcome = FilterTrial::Invalid;
    std::uint64_t total = 0;  // live records without a filter
    std::uint64_t count = 0;  // records passing it
    std::optional<rt::CompileError> error;
};
FilterTrialResult tryOwnFilter(dbf::DbServer& addresses, const std::string& expression);

}  // namespace search
