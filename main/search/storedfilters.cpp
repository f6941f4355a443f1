// The address filters and contract selections kept in Filter.dbf: listed, changed, deleted, added.
#include "main/search/storedfilters.h"

#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"

namespace search {

namespace {

const char* expressionField(StoredKind kind) {
    return kind == StoredKind::AddressFilter ? "FILTER1" : "SELEKTION";
}

bool logicField(dbf::DbServer& filters, const char* name) {
    const rt::Value value = filters.fieldGet(name);
    return value.isLogic() && value.asLogic();
}

// The current row as a list entry; recno 0 when it is not one of the kind's listed rows.
StoredEntry currentEntry(dbf::DbServer& filters, StoredKind kind) {
    StoredEntry entry;
    if (filters.eof() || filters.deleted() || logicField(filters, "GELOESCHT")) return entry;
    entry.expression = filters.fieldTrimmed(expressionField(kind));
    if (entry.expression.empty()) return entry;
    entry.recno = filters.recNo();
    entry.name = rt::trim(filters.fieldText("BEZ"));
    entry.isProtected = logicField(filters, "GESICHERT");
    entry.offered = logicField(filters, "SELECT");
    return entry;
}

// Positions on the entry's record and checks that it still holds the listed row.
bool stillListed(dbf::DbServer& filters, const StoredEntry& entry, StoredKind kind) {
    if (entry.recno == 0 || !filters.goTo(entry.recno)) return false;
    const StoredEntry now = currentEntry(filters, kind);
    return now.recno == entry.recno && now.expression == entry.expression;
}

template <class Change>
StoredChange changeRow(dbf::DbServer& filters, const StoredEntry& entry, StoredKind kind,
                       Change change) {
    if (!filters.used() || !stillListed(filters, entry, kind)) return StoredChange::Gone;
    if (!filters.rlock(entry.recno)) return StoredChange::Busy;
    // The lock read the row again: another station may have changed it meanwhile.
    StoredChange result = StoredChange::Done;
    if (!stillListed(filters, entry, kind)) {
        result = StoredChange::Gone;
    } else if (logicField(filters, "GESICHERT")) {
        result = StoredChange::Protected;
    } else {
        change();
        if (!filters.commit()) result = StoredChange::Failed;
    }
    filters.unlock(entry.recno);
    return result;
}

}  // namespace

std::vector<StoredEntry> readStoredEntries(dbf::DbServer& filters, StoredKind kind,
                                           std::size_t limit) {
    std::vector<StoredEntry> entries;
    if (!filters.used()) return entries;
    for (filters.goTop(); !filters.eof() && entries.size() < limit; filters.skip(1)) {
        StoredEntry entry = currentEntry(filters, kind);
        if (entry.recno != 0) entries.push_back(std::move(entry));
    }
    return entries;
}

StoredChange deleteStoredEntry(dbf::DbServer& filters, const StoredEntry& entry, StoredKind kind) {
    return changeRow(filters, entry, kind, [&] { filters.deleteRecord(); });
}

StoredChange setStoredOffered(dbf::DbServer& filters, const StoredEntry& entry, StoredKind kind,
                              bool offered) {
    return changeRow(filters, entry, kind, [&] { filters.fieldPut("SELECT", rt::Value(offered)); });
}

std::size_t storedExpressionWidth(dbf::DbServer& filters, StoredKind kind) {
    const int pos = filters.fieldPos(expressionField(kind));
    if (pos == 0) return 0;
    const rt::Value length = filters.fieldInfo(dbf::FieldInfoKind::Length, pos);
    return length.isNumber() ? static_cast<std::size_t>(length.asNumber()) : 0;
}

StoredAppend appendStoredEntry(dbf::DbServer& filters, StoredKind kind, std::string_view name,
                               std::string_view expression) {
    StoredAppend result;
    const std::string text = rt::alltrim(expression);
    if (!filters.used()) return result;
    if (text.empty() || rt::length(text) > storedExpressionWidth(filters, kind)) {
        result.tooLong = !text.empty();
        return result;
    }
    // The row goes into the table with its name and expression in one step, or not at all.
    if (!filters.appendOnWrite()) return result;
    if (filters.fieldPut("BEZ", rt::Value(std::string(name))) &&
        filters.fieldPut(expressionField(kind), rt::Value(text)) && filters.commit()) {
        result.recno = filters.recNo();
        filters.unlock(result.recno);
    } else {
        filters.discardChanges();
    }
    return result;
}

}  // namespace search
