// Puts a typed value into a condition only as a quoted text constant, never as condition syntax.
#include "main/search/conditiontext.h"

namespace search {

std::optional<std::string> textConstant(std::string_view value) {
    const bool doubleQuote = value.find('"') != std::string_view::npos;
    const bool singleQuote = value.find('\'') != std::string_view::npos;
    if (doubleQuote && singleQuote) return std::nullopt;
    const char quote = doubleQuote ? '\'' : '"';
    std::string text;
    text.reserve(value.size() + 2);
    text += quote;
    text += value;
    text += quote;
    return text;
}

}  // namespace search
