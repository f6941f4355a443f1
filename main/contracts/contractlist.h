#pragma once
// The rules of the contract list page without a window: whose rows a page lists, the state and
// line filters, the state icons, the column sets and the sort routines, and the selection of
// the rows themselves over the page's table server. The page (tabvertraege.h) only shows what
// these functions return.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "main/schema/columnset.h"
#include "platform/runtime/value.h"

namespace dbf {
class DbServer;
}

namespace contracts {

class CustomerNames;

// Whose rows a list page shows: a customer's, an insurer's or a broker's contracts, or an
// insurer's claims.
enum class PageKind { Address, Insurer, Broker, Claims };

// #ADRESS, #GESELL, #VERMITT, #SCHADEN.
rt::Symbol kindSymbol(PageKind kind);
std::optional<PageKind> kindOfSymbol(const rt::Symbol& symbol);

struct PageKindInfo {
    const char* ownerField;        // field of the owner record holding the key
    const char* rowField;          // field of the listed rows that begins with the key
    int order;                     // order of the listed table walked for the owner's rows
    const char* firstFilterKey;    // value-store key of the state (claim status) filter
    const char* secondFilterKey;   // value-store key of the line filter
    const char* firstFilterField;  // VERTRAG, or ERLEDIGT on the claims page
};
const PageKindInfo& pageKindInfo(PageKind kind);

// --- filters -----------------------------------------------------------------------------------

// The contract states of the program (the state list without its first entry "alle").
const std::vector<std::string>& contractStates();
// The lines of insurance (the line list without "alle").
const std::vector<std::string>& contractLines();
// The claim states.
const std::vector<std::string>& claimStates();

// "alle" in any letter case, or nothing chosen: the filter is off.
bool filterIsOff(std::string_view filter);

// The one filter test of every contract list, print and count: a stored field matches a filter
// when the filter is off, or when the field begins with the filter text (trailing blanks of
// either ignored) -- except that a filter that is itself one of the known values does not take
// a field that begins with a longer known value: with the states known, "Storno" does not list
// "Stornogefahr" and "Antrag" does not list "Antrag an VN", while "Rente" (no line of its own)
// still lists every line beginning with it.
bool filterMatches(std::string_view field, std::string_view filter,
                   std::span<const std::string> known);

// --- state icons -------------------------------------------------------------------------------

// The image (1 to 15) of a contract row: 1 without insurer, else the known state the state
// field begins with, the longer of two such states first; 1 for an unknown state.
int contractStateIcon(std::string_view gesell, std::string_view vertrag);
// The image of a claim row: 1 "unerledigt", 2 "erledigt", 0 (none) for any other status.
int claimStatusIcon(std::string_view erledigt);

// --- column sets -------------------------------------------------------------------------------

// "Spalten.dbf", or "SpaltenS.dbf" for the claims page.
const char* columnSetTable(PageKind kind);
// The record of set button k (1 to 4): k for customers and claims, 4 + k for insurers,
// 8 + k for brokers; 0 when no button is pressed (k outside 1 to 4).
std::uint32_t columnSetRecord(PageKind kind, int button);
// The set of that button read from the program folder; an empty set (no columns, the name
// empty) when its record does not exist.
schema::ColumnSet readPageColumns(const std::string& programFolder, PageKind kind, int button);
// "Übersichten:" directly followed by the set's name.
std::string columnSetCaption(const schema::ColumnSet& set);

// --- sorting -----------------------------------------------------------------------------------

// The field a click on the column of that field sorts by: NNAME, VERSSPARTE, GESELL, VERSNR,
// BEGINN and ENDE sort by themselves; any other column keeps the sort field set before
// (nothing here).
std::optional<std::string> sortFieldOfColumn(std::string_view field);
// Values compared by their type: dates by date (the empty date first), numbers by value, logic
// false before true, texts by the runtime's text comparison with trailing blanks ignored.
int compareCells(const rt::Value& a, const rt::Value& b);
// A sort routine's answer for two rows: 1 / -1 / 0 ascending while the program's sort flag is
// false, reversed while it is true.
int sortRoutine(const rt::Value& first, const rt::Value& second, bool sortFlag);

// --- rows --------------------------------------------------------------------------------------

struct RowSelection {
    PageKind kind = PageKind::Address;
    // The owner key as the owner record holds it (blank-padded to its field width).
    std::string ownerKey;
    // Every row of the table instead of the owner's (never for a customer page).
    bool allRows = false;
    std::string firstFilter = "alle";
    std::string secondFilter = "alle";
    // The fields whose values make a row's cells, in column order.
    std::vector<std::string> fields;
    // Where the rows' customers are looked up: an NNAME cell shows the customer's whole name
    // instead of the 15 characters the row keeps (none: as stored).
    CustomerNames* names = nullptr;
};

struct ListRow {
    std::uint32_t recno = 0;
    int contractNumber = 0;        // V_NR
    int icon = 0;                  // image 1 to 15 (contracts), 0 to 2 (claims)
    std::string line;              // VERSSPARTE as stored
    std::vector<rt::Value> cells;  // one per selection field, typed
};

// The rows of the page over its table (the contract or the claims server, with its indexes
// open as the page opens them): the owner's key range in the kind's order (the whole table in
// all-rows mode; for a broker without number only the last row of the order), the rows that
// pass both filters. The table is left in order 1.
std::vector<ListRow> selectRows(dbf::DbServer& table, const RowSelection& selection);

// The shown text of a cell: texts without trailing blanks, numbers with the field's decimals
// and a decimal comma, dates as day.month.year, logic as "Ja"/"Nein", memos by their first line.
std::string cellText(const rt::Value& value, int decimals);

}  // namespace contracts
