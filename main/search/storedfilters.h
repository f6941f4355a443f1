#pragma once
// The stored address filters and contract selections of Filter.dbf (program folder, no index):
// one table for both kinds, a row's kind given by which expression field is filled (FILTER1 for
// an address filter, SELEKTION for a contract selection), its name in BEZ. GESICHERT protects a
// row from deletion and from changes of SELECT; GELOESCHT hides it from the lists.
//
// Every entry carries its record number, and every change acts on exactly that record after
// checking that it still is the row that was listed: looking a row up again by its expression
// would find another row whose expression merely begins with it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {
class DbServer;
}  // namespace dbf

namespace search {

enum class StoredKind { AddressFilter, Selection };

// The table's name in the program folder.
inline constexpr const char* kFilterTable = "Filter.dbf";
// The most rows a list shows.
inline constexpr std::size_t kStoredListLimit = 1000;

struct StoredEntry {
    std::uint32_t recno = 0;
    std::string name;          // BEZ, trailing blanks removed
    std::string expression;    // FILTER1 or SELEKTION, blanks around it removed
    bool isProtected = false;  // GESICHERT
    bool offered = false;      // SELECT (address filters: offered in the address page's list)
};

// The rows of the kind that are neither deleted nor hidden and whose expression is not blank,
// in record order, at most limit of them. The server's position is left at end of file.
std::vector<StoredEntry> readStoredEntries(dbf::DbServer& filters, StoredKind kind,
                                           std::size_t limit = kStoredListLimit);

enum class StoredChange {
    Done,
    Protected,  // GESICHERT: refused
    Gone,       // the record no longer holds the listed row (deleted, changed by another station)
    Busy,       // another station holds the row's lock
    Failed,     // the write failed
};

// Flags the entry's record as deleted, unless it is protected.
StoredChange deleteStoredEntry(dbf::DbServer& filters, const StoredEntry& entry, StoredKind kind);
// Sets SELECT of the entry's record, unless it is protected.
StoredChange setStoredOffered(dbf::DbServer& filters, const StoredEntry& entry, StoredKind kind,
                              bool offered);

// The width of the expression field of the kind (FILTER1 100, SELEKTION 200 characters).
std::size_t storedExpressionWidth(dbf::DbServer& filters, StoredKind kind);

struct StoredAppend {
    std::uint32_t recno = 0;  // 0: nothing was stored
    bool tooLong = false;     // the expression does not fit its field; nothing was stored
};
// Appends a row with BEZ and the expression only (the flags of a new row are false) and
// unlocks it. An expression longer than its field is refused (a cut expression would mean
// something else); a value the table refuses or a failed write leaves nothing of the row.
StoredAppend appendStoredEntry(dbf::DbServer& filters, StoredKind kind, std::string_view name,
                               std::string_view expression);

}  // namespace search
