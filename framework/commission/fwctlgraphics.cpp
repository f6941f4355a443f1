// The stored FONT object, and the readers that turn value-store entries into colours and fonts.

#include "framework/commission/fwctlgraphics.h"

#include <memory>
#include <utility>

namespace fwc {

// Wraps font descriptions as shared runtime values and reads colours and fonts back out of the
// store. The readers test the object's real type and answer with an empty optional when it does
// not fit, so callers need a fallback.
rt::Value FONT::make(const gui::Font& font) {
    return rt::Value(rt::ObjectPtr(std::make_shared<FONT>(font)));
}

std::optional<gui::Color> colorOf(const rt::Value& value) {
    // The second test catches a value of object type that holds a null pointer, before it is
    // dereferenced.
    if (!value.isObject() || !value.asObject()) return std::nullopt;
    const rt::Object* object = value.asObject().get();
    if (const auto* brush = dynamic_cast<const BRUSH*>(object)) {
        // Only brushes lose their colour through DESTROY.
        if (brush->destroyed()) return std::nullopt;
        return brush->color();
    }
    if (const auto* color = dynamic_cast<const COLOR*>(object)) return color->color();
    return std::nullopt;
}

std::optional<gui::Font> fontOf(const rt::Value& value) {
    if (!value.isObject() || !value.asObject()) return std::nullopt;
    if (const auto* font = dynamic_cast<const FONT*>(value.asObject().get())) return font->font();
    return std::nullopt;
}

std::optional<gui::Color> storedColor(std::string_view key) {
    return colorOf(GETGLOBAL(key));
}

std::optional<gui::Font> storedFont(std::string_view key) {
    return fontOf(GETGLOBAL(key));
}

}  // namespace fwc
