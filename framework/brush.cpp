// Making BRUSH and COLOR objects as values, and reading the colour of a stored one.
#include "framework/brush.h"

#include <memory>

rt::Value BRUSH::make(gui::Color color) {
    return rt::Value(rt::ObjectPtr(std::make_shared<BRUSH>(color)));
}

rt::Value COLOR::make(gui::Color color) {
    return rt::Value(rt::ObjectPtr(std::make_shared<COLOR>(color)));
}

namespace shell {

gui::Color colorOf(const rt::Value& value, gui::Color fallback) {
    if (!value.isObject() || !value.asObject()) return fallback;
    const auto* object = value.asObject().get();
    if (const auto* brush = dynamic_cast<const BRUSH*>(object)) {
        return brush->destroyed() ? fallback : brush->color();
    }
    if (const auto* color = dynamic_cast<const COLOR*>(object)) return color->color();
    return fallback;
}

}  // namespace shell
