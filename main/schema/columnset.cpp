// Reads a list's column set from a column-layout record: its fields, widths, order, alignment.
#include "main/schema/columnset.h"

#include <algorithm>

#include "platform/dbf/dbserver.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace schema {

// For example, "125 32" gives width 25, position " 3" and centred alignment, while a value
// starting with a blank gives nothing.
std::optional<ColumnSetting> columnSetting(std::string_view field, std::string_view value) {
    // Cutting and padding to exactly six characters keeps the fixed offsets below within the
    // string, even for an empty value.
    std::string v(value.substr(0, std::min<std::size_t>(value.size(), 6)));
    v.resize(6, ' ');
    if (v[0] != '1') return std::nullopt;
    ColumnSetting c;
    c.field = std::string(field);
    c.width = static_cast<int>(rt::val(v.substr(1, 2)));
    c.position = v.substr(3, 2);
    c.alignment = v[5] == '2'   ? ColumnAlignment::Centred
                  : v[5] == '3' ? ColumnAlignment::Right
                                : ColumnAlignment::Left;
    return c;
}

std::optional<ColumnSet> readColumnSet(const std::string& layoutTablePath, std::uint32_t recordNo,
                                       dbf::FileSystem* fs) {
    dbf::DbServer table(fs);
    if (!table.open(layoutTablePath, std::nullopt, true)) return std::nullopt;
    // Records count from 1, so 0 is refused along with numbers past the end.
    if (recordNo == 0 || recordNo > table.lastRec() || !table.goTo(recordNo)) return std::nullopt;
    ColumnSet set;
    for (int pos = 1; pos <= table.fCount(); ++pos) {
        const std::string name = table.fieldName(pos);
        const std::string value = table.fieldGetRaw(pos);
        // The name field is caught first, so a set whose name begins with "1" does not turn into a
        // column.
        if (rt::upper(name) == "SP_BEZ") {
            set.name = rt::rtrim(table.fieldGet(pos).asString());
        } else if (std::optional<ColumnSetting> c = columnSetting(name, value)) {
            set.columns.push_back(std::move(*c));
        }
    }
    // As text " 9" sorts before "10" because a blank precedes the digits; a left-aligned "9 "
    // would sort after it.
    std::stable_sort(
        set.columns.begin(), set.columns.end(),
        [](const ColumnSetting& a, const ColumnSetting& b) { return a.position < b.position; });
    return set;
}

}  // namespace schema
