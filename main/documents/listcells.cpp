// What the sortable template and document lists share: a cell's text and the sort direction.
#include "main/documents/listcells.h"

#include "main/shell/globalstore.h"
#include "platform/runtime/date.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"
#include "platform/runtime/value.h"

namespace documents {

std::string listCellText(const rt::Value& v) {
    if (v.isDate()) return v.asDate().isEmpty() ? std::string() : rt::dtoc(v.asDate());
    if (v.isNumber()) return rt::ntrim(v.asNumber(), 0);
    if (v.isString()) return rt::trim(v.asString());
    return {};
}

bool listSortDescending() {
    const rt::Value sort = GETSETGLOBAL("SORT");
    return sort.isLogic() && sort.asLogic();
}

}  // namespace documents
