// Finding a named command in a window class's table and its base classes' tables.
#include "platform/gui/commandtable.h"

#include "platform/runtime/strings.h"

namespace gui {

// Resolves a command or class name by walking from this table through its bases, nearest first, so
// a derived entry hides a base's entry of the same name. Comparison is exact and relies on both
// sides being upper-cased, entries here and keys per lookup. Base tables must outlive this one.
CommandTable::CommandTable(std::string_view className, const CommandTable* base,
                           std::vector<Entry> entries)
    : className_(rt::upper(className)), base_(base), entries_(std::move(entries)) {
    for (Entry& e : entries_) e.name = rt::upper(e.name);
}

const CommandTable::Handler* CommandTable::find(std::string_view name) const {
    if (name.empty()) return nullptr;
    const std::string key = rt::upper(name);
    for (const CommandTable* t = this; t != nullptr; t = t->base_)
        for (const Entry& e : t->entries_)
            if (e.name == key) return &e.run;
    return nullptr;
}

bool CommandTable::isA(std::string_view className) const {
    const std::string key = rt::upper(className);
    for (const CommandTable* t = this; t != nullptr; t = t->base_)
        if (t->className_ == key) return true;
    return false;
}

}  // namespace gui
