// The fonts the forms name, mapped to the metric-compatible Liberation families installed here.
#include "platform/gui/font.h"

#include "platform/runtime/strings.h"

namespace gui {

// Looks a form's font family up in a fixed table by its trimmed, upper-cased name and returns the
// family to use instead.
std::string fontFamilyFor(std::string_view family) {
    struct Mapping {
        const char* from;
        const char* to;
    };
    static constexpr Mapping mappings[] = {
        {"MS SANS SERIF", "Liberation Sans"},
        {"MS SHELL DLG", "Liberation Sans"},
        {"MS SHELL DLG 2", "Liberation Sans"},
        {"MICROSOFT SANS SERIF", "Liberation Sans"},
        {"ARIAL", "Liberation Sans"},
        {"TAHOMA", "Liberation Sans"},
        {"TIMES NEW ROMAN", "Liberation Serif"},
        {"COURIER NEW", "Liberation Mono"},
        {"COURIER", "Liberation Mono"},
    };
    const std::string key = rt::upper(rt::alltrim(family));
    for (const Mapping& m : mappings)
        if (key == m.from) return m.to;
    // Returns the caller's own spelling, not the upper-cased key, so a family missing from the
    // table, such as "Verdana", passes through unchanged.
    return std::string(family);
}

}  // namespace gui
