// The contract list page's rules without a window: filters, icons, column sets, sorting, the rows.
#include "main/contracts/contractlist.h"

#include <array>

#include "framework/contractstates.h"
#include "main/contracts/customernames.h"
#include "main/contracts/dlgschadenregu.h"
#include "main/shell/sharedlists.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/unreadablefield.h"
#include "platform/os/paths.h"
#include "platform/runtime/date.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace contracts {

namespace {

// Indexed by the numeric value of PageKind, so the entries must stand in the order of its
// enumerators and of kKindNames. The number in each entry is the index order selectRows sets; its
// leading key has to be the row field, because the owner's rows are sought and walked through it.
constexpr std::array<PageKindInfo, 4> kContractlistKinds{{
    {"ADRESSNR", "ADRESSNR", 1, "VERTRAGSELEKTIONADRESS", "VERSSPARTESELEKTIONADRESS", "VERTRAG"},
    {"GESELL", "GESELL", 3, "VERTRAGSELEKTIONGESELL", "VERSSPARTESELEKTIONGESELL", "VERTRAG"},
    {"VERMITTNR", "VERMITTLER", 4, "VERTRAGSELEKTIONVERMITT", "VERSSPARTESELEKTIONVERMITT",
     "VERTRAG"},
    {"GESELL", "GESELL", 2, "SCHADENSELEKTION", "VERSSPARTESELEKTIONSCHADEN", "ERLEDIGT"},
}};

// kindSymbol indexes this by the enum value and kindOfSymbol casts the position back, so a moved
// entry changes the meaning in both directions.
constexpr std::array<const char*, 4> kKindNames{"ADRESS", "GESELL", "VERMITT", "SCHADEN"};

// Keeps the real values of a choice list and drops blank entries and "alle", which mean no filter.
// Anything but an array gives an empty list, and filterMatches then treats every filter as a plain
// prefix.
std::vector<std::string> withoutAll(const rt::Value& list) {
    std::vector<std::string> result;
    if (!list.isArray()) return result;
    for (const rt::Value& v : *list.asArray()) {
        if (v.isString() && !filterIsOff(v.asString())) result.push_back(v.asString());
    }
    return result;
}

}  // namespace

rt::Symbol kindSymbol(PageKind kind) {
    return rt::Symbol(kKindNames[static_cast<std::size_t>(kind)]);
}

std::optional<PageKind> kindOfSymbol(const rt::Symbol& symbol) {
    for (std::size_t i = 0; i < kKindNames.size(); ++i) {
        if (symbol == rt::Symbol(kKindNames[i])) return static_cast<PageKind>(i);
    }
    return std::nullopt;
}

const PageKindInfo& pageKindInfo(PageKind kind) {
    return kContractlistKinds[static_cast<std::size_t>(kind)];
}

const std::vector<std::string>& contractStates() {
    // Built on the first call and kept for the rest of the run, so the reference stays valid and
    // later changes to the shell's list do not show here.
    static const std::vector<std::string> states = withoutAll(shell::vertragList());
    return states;
}

const std::vector<std::string>& contractLines() {
    static const std::vector<std::string> lines = withoutAll(shell::versSparteList());
    return lines;
}

const std::vector<std::string>& claimStates() {
    static const std::vector<std::string> states{"erledigt", "unerledigt"};
    return states;
}

bool filterIsOff(std::string_view filter) {
    const std::string f = rt::alltrim(filter);
    return f.empty() || rt::lower(f) == "alle";
}

// Matches by prefix, but keeps a known value apart from longer known values that begin with it. If
// the known list held "Glas" and "Glasbruch", the filter "Glas" would accept a field "Glas" and
// reject "Glasbruch", while the filter "Gl", not being a known value, would accept both.
bool filterMatches(std::string_view field, std::string_view filter,
                   std::span<const std::string> known) {
    if (filterIsOff(filter)) return true;
    const std::string f = rt::rtrim(filter);
    if (!rt::equalsPrefix(field, f)) return false;
    bool filterIsKnown = false;
    for (const std::string& k : known) filterIsKnown = filterIsKnown || k == f;
    // A filter that is not a known value is a plain prefix search, and the prefix test above has
    // already passed.
    if (!filterIsKnown) return true;
    for (const std::string& k : known) {
        // The field begins with a longer known value that itself begins with the filter, so it
        // belongs to that value.
        if (k.size() > f.size() && rt::equalsPrefix(k, f) && rt::equalsPrefix(field, k))
            return false;
    }
    return true;
}

// Icon 1 stands both for a contract without an insurer, whatever its state, and for a state that
// has no image of its own.
int contractStateIcon(std::string_view gesell, std::string_view vertrag) {
    if (rt::isBlank(gesell)) return 1;
    const int image = fw::contractStateImage(vertrag);
    return image != 0 ? image : 1;
}

int claimStatusIcon(std::string_view erledigt) {
    if (rt::equalsPrefix(erledigt, "unerledigt")) return 1;
    if (rt::equalsPrefix(erledigt, "erledigt")) return 2;
    // Neither state, for example a blank field: 0 instead of an icon number.
    return 0;
}

const char* columnSetTable(PageKind kind) {
    return kind == PageKind::Claims ? "SpaltenS.dbf" : "Spalten.dbf";
}

// Each kind has four consecutive records, one per button: 1 to 4 for address and claims pages, 5
// to 8 for insurers, 9 to 12 for brokers. Button 2 of an insurer page is record 6. Address and
// claims can share numbers because columnSetTable gives them different tables. A button outside 1
// to 4 gives 0, which is no record.
std::uint32_t columnSetRecord(PageKind kind, int button) {
    if (button < 1 || button > 4) return 0;
    const auto k = static_cast<std::uint32_t>(button);
    switch (kind) {
        case PageKind::Insurer:
            return 4 + k;
        case PageKind::Broker:
            return 8 + k;
        case PageKind::Address:
        case PageKind::Claims:
            break;
    }
    return k;
}

schema::ColumnSet readPageColumns(const std::string& programFolder, PageKind kind, int button) {
    const std::uint32_t record = columnSetRecord(kind, button);
    // An invalid button falls back to record 1 of the table; a set that cannot be read becomes an
    // empty one.
    std::optional<schema::ColumnSet> set = schema::readColumnSet(
        os::joinPath(programFolder, columnSetTable(kind)), record == 0 ? 1 : record);
    return set ? *set : schema::ColumnSet{};
}

std::string columnSetCaption(const schema::ColumnSet& set) {
    return "Übersichten:" + set.name;
}

std::optional<std::string> sortFieldOfColumn(std::string_view field) {
    const std::string f = rt::upper(field);
    // The whole name must match, in any case, and the upper-case form is returned. Other columns
    // give no sort field.
    for (const char* sortable : {"NNAME", "VERSSPARTE", "GESELL", "VERSNR", "BEGINN", "ENDE"}) {
        if (f == sortable) return f;
    }
    return std::nullopt;
}

// Orders two cells as -1, 0 or 1. Dates, numbers and logicals are compared by value only when both
// cells have that type. Every other pair is compared as text, with a cell that is no string
// counting as empty, so a date against a number is equal and any non-blank text sorts after both.
int compareCells(const rt::Value& a, const rt::Value& b) {
    if (a.isDate() && b.isDate()) {
        const rt::Date x = a.asDate();
        const rt::Date y = b.asDate();
        return x < y ? -1 : y < x ? 1 : 0;
    }
    if (a.isNumber() && b.isNumber()) {
        return a.asNumber() < b.asNumber() ? -1 : b.asNumber() < a.asNumber() ? 1 : 0;
    }
    if (a.isLogic() && b.isLogic()) return int(a.asLogic()) - int(b.asLogic());
    const std::string x = a.isString() ? rt::rtrim(a.asString()) : std::string();
    const std::string y = b.isString() ? rt::rtrim(b.asString()) : std::string();
    // Equal over the shorter length is equal only when the lengths agree too.
    const int c = x.size() >= y.size() ? rt::compareXbase(x, y) : -rt::compareXbase(y, x);
    if (c != 0) return c < 0 ? -1 : 1;
    // Reached when the shorter text is the start of the longer one: "Mei" sorts before "Meier".
    return x.size() < y.size() ? -1 : x.size() > y.size() ? 1 : 0;
}

// With sortFlag set the result is reversed, giving a descending sort; equal cells stay 0 either
// way.
int sortRoutine(const rt::Value& first, const rt::Value& second, bool sortFlag) {
    const int c = compareCells(first, second);
    if (c > 0) return sortFlag ? -1 : 1;
    if (c < 0) return sortFlag ? 1 : -1;
    return 0;
}

// Resolves the field positions once, enters the index at the owner's key, walks until the key
// changes and turns each row that passes both filters into a ListRow. The table's position is
// moved and not restored.
std::vector<ListRow> selectRows(dbf::DbServer& table, const RowSelection& selection) {
    std::vector<ListRow> rows;
    const PageKindInfo& info = pageKindInfo(selection.kind);
    const bool claims = selection.kind == PageKind::Claims;
    // An address page ignores allRows and stays limited to its owner.
    const bool allRows = selection.allRows && selection.kind != PageKind::Address;

    std::vector<int> positions;
    positions.reserve(selection.fields.size());
    // A position that is not above 0 means the table lacks the field. It is kept in the list all
    // the same, so that the cells stay aligned with selection.fields.
    for (const std::string& f : selection.fields) positions.push_back(table.fieldPos(f));
    const int rowFieldPos = table.fieldPos(info.rowField);
    const int firstPos = table.fieldPos(info.firstFilterField);
    const int linePos = table.fieldPos("VERSSPARTE");
    const int numberPos = table.fieldPos("V_NR");
    const int insurerPos = table.fieldPos("GESELL");
    const int customerPos = table.fieldPos("ADRESSNR");
    const int namePos = selection.names != nullptr ? table.fieldPos("NNAME") : 0;
    const std::span<const std::string> firstKnown =
        claims ? std::span<const std::string>(claimStates()) : contractStates();
    const bool firstOff = filterIsOff(selection.firstFilter);
    const bool secondOff = filterIsOff(selection.secondFilter);

    table.setOrder(info.order);
    table.goTop();
    if (!allRows) {
        if (selection.kind == PageKind::Broker && rt::isBlank(selection.ownerKey))
            table.goBottom();
        else
            table.seek(rt::Value(selection.ownerKey));
    }
    for (; !table.eof(); table.skip()) {
        // Rows of one owner lie together in this order, so the first foreign key ends the walk.
        // This also ends it at once when the seek stopped on another owner's row.
        if (!allRows &&
            !rt::equalsPrefix(table.fieldGet(rowFieldPos).asString(), selection.ownerKey))
            break;
        const std::string first = firstPos > 0 ? table.fieldGet(firstPos).asString() : "";
        const std::string line = linePos > 0 ? table.fieldGet(linePos).asString() : "";
        // A row that fails a filter is skipped without ending the walk, since the filter fields do
        // not bound the key range.
        if (!firstOff && !filterMatches(first, selection.firstFilter, firstKnown)) continue;
        if (!secondOff && !filterMatches(line, selection.secondFilter, contractLines())) continue;
        ListRow row;
        row.recno = table.recNo();
        row.line = line;
        row.contractNumber =
            numberPos > 0 ? static_cast<int>(table.fieldGet(numberPos).asNumber()) : 0;
        // The first filter field doubles as the icon's source: ERLEDIGT for claims, VERTRAG for
        // contracts.
        row.icon = claims ? claimStatusIcon(first)
                          : contractStateIcon(
                                insurerPos > 0 ? table.fieldGet(insurerPos).asString() : "", first);
        row.cells.reserve(positions.size());
        // Each position adds exactly one cell, an empty value for a missing field. The name column
        // comes first in the choice because its text is supplied by selection.names, from the
        // address number and the stored name.
        for (int pos : positions) {
            if (pos > 0 && pos == namePos && customerPos > 0)
                row.cells.emplace_back(selection.names->nameOf(
                    table.fieldGet(customerPos).asString(), table.fieldGet(pos).asString()));
            else if (pos > 0 && !(claims ? claimFieldReadable(table, table.fieldName(pos))
                                         : table.fieldReadable(pos)))
                // Bytes that are no number or date, and a claim's total over such an amount,
                // show as unreadable, never as 0,00.
                row.cells.emplace_back(std::string(gui::kUnreadableText));
            else
                row.cells.push_back(pos > 0 ? table.fieldGet(pos) : rt::Value());
        }
        rows.push_back(std::move(row));
    }
    // Order 1 is set whatever order the caller had before.
    table.setOrder(1);
    return rows;
}

std::string cellText(const rt::Value& value, int decimals) {
    if (value.isString()) {
        const std::string& s = value.asString();
        // Only the first line of a text is shown: "Zeile 1\r\nZeile 2" becomes "Zeile 1".
        const std::size_t end = s.find_first_of("\r\n");
        return rt::rtrim(end == std::string::npos ? s : s.substr(0, end));
    }
    if (value.isNumber()) {
        // Rounded before formatting, then the point becomes a comma: 1234.5 with two decimals
        // shows as 1234,50, without thousands separators.
        std::string text = rt::ntrim(rt::round(value.asNumber(), decimals), decimals);
        if (decimals > 0) {
            const std::size_t dot = text.find('.');
            if (dot != std::string::npos) text[dot] = ',';
        }
        return text;
    }
    if (value.isDate()) return rt::dtoc(value.asDate());
    if (value.isLogic()) return value.asLogic() ? "Ja" : "Nein";
    return {};
}

}  // namespace contracts
