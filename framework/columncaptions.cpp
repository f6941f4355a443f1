/*
 * Looks a field up in its table's declaration by trimmed, upper-cased name and, when that gives no
 * caption, derives one from the name itself.
 */
#include "framework/columncaptions.h"

#include "platform/runtime/strings.h"

namespace fw {

std::string columnCaption(const schema::TableDecl* table, std::string_view field) {
    const std::string f = rt::upper(rt::alltrim(field));
    if (table != nullptr)
        if (const schema::FieldDecl* declared = table->findField(f);
            declared != nullptr && !declared->caption.empty())
            return std::string(declared->caption);
    std::string name = rt::lower(f);
    if (!name.empty()) name[0] = f[0];
    return name;
}

}  // namespace fw
