// The names a grid expression may use, and the values it sees of one row.
#include "platform/grid/rowexpr.h"

#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"

namespace grid::detail {

// Only the wanted name is trimmed; stored names are compared as they stand, apart from case. Of
// duplicate names the first wins.
int findField(const std::vector<FieldDesc>& fields, std::string_view name) {
    const std::string wanted = rt::upper(rt::alltrim(name));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Positions count from 1, so index 0 returns 1 and 0 stays free to mean no match.
        if (rt::upper(fields[i].name) == wanted) return static_cast<int>(i) + 1;
    }
    return 0;
}

// The slot handed out is the field's position, which RowValues::value later passes on to
// fieldValue.
std::optional<rt::SlotInfo> RowResolver::field(std::string_view name) const {
    const int pos = findField(fields_, name);
    if (pos == 0) return std::nullopt;
    const FieldDesc& f = fields_[static_cast<std::size_t>(pos - 1)];
    // Memo fields read as texts of unknown length.
    const char type = f.type == 'M' ? 'C' : f.type;
    // A memo of stored length 10 comes out as type C with length 0.
    return rt::SlotInfo{pos, type, f.type == 'M' ? 0 : f.length, f.decimals};
}

std::optional<rt::SlotInfo> RowResolver::member(std::string_view object,
                                                std::string_view member) const {
    // The server's own names are tested before the fields, so a field called RECNO can be reached
    // only by its bare name.
    if (rt::upper(object) != "SERVER") return std::nullopt;
    const std::string m = rt::upper(member);
    if (m == "RECNO") return rt::SlotInfo{kSlotRecNo, 'N', 10, 0};
    if (m == "ORDERKEYNO") return rt::SlotInfo{kSlotKeyNo, 'N', 10, 0};
    // All three names share one slot, and the row sources fill it with the number of visible rows.
    if (m == "LASTREC" || m == "RECCOUNT" || m == "ORDERKEYCOUNT")
        return rt::SlotInfo{kSlotKeyCount, 'N', 10, 0};
    return field(member);
}

std::optional<rt::SlotInfo> RowResolver::deletedFlag() const {
    return rt::SlotInfo{kSlotDeleted, 'L', 1, 0};
}

// The negative slots come from the members set for the row; any other slot is taken as a field
// position.
rt::Value RowValues::value(int slot) const {
    switch (slot) {
        case kSlotRecNo:
            return rt::Value(recNo);
        case kSlotKeyNo:
            return rt::Value(keyNo);
        case kSlotKeyCount:
            return rt::Value(keyCount);
        case kSlotDeleted:
            return rt::Value(deleted);
        default:
            return fieldValue(slot);
    }
}

void raiseGridError(int genCode, const char* operation, std::string description,
                    const rt::Value& argument) {
    rt::ErrorObject e;
    e.genCode = genCode;
    e.subSystem = "GRID";
    e.operation = operation;
    e.description = std::move(description);
    e.canDefault = true;
    e.arg = argument;
    // The argument list stays empty for a nil argument, while arg is set either way.
    if (!argument.isNil()) e.args.push_back(argument);
    rt::raiseError(e);
}

}  // namespace grid::detail
