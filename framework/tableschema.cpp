// Questions answered by a table declaration: its fields by name, memo fields, build mode.
#include "framework/tableschema.h"

#include <cstddef>

namespace schema {

namespace {

char lowerAscii(char c) {
    // Only A to Z change, so the UTF-8 bytes of "Ä" and "ä" still differ.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool sameName(std::string_view a, std::string_view b) {
    // Equal lengths let the loop index b by a's size; a mere prefix never matches.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    }
    return true;
}

bool TableDecl::takesMode() const {
    return buildMode != BuildMode::RecreatedEmpty && buildMode != BuildMode::RebuiltEveryRun;
}

bool TableDecl::hasMemoFields() const {
    for (const FieldDecl& f : fields) {
        if (f.type == 'M') return true;
    }
    return false;
}

const FieldDecl* TableDecl::findField(std::string_view name) const {
    for (const FieldDecl& f : fields) {
        // The first match wins; the pointer leads into this declaration's own fields and dangles
        // once that vector is changed or destroyed.
        if (sameName(f.name, name)) return &f;
    }
    return nullptr;
}

}  // namespace schema
