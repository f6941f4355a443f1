#pragma once
// Pieces of the conditions the filter and selection builders write as text. A value the user
// typed goes into a condition only as a constant, so that nothing typed can change what the
// condition means (a quote or ".or." in a name must stay part of the name).

#include <optional>
#include <string>
#include <string_view>

namespace search {

// The value as a text constant: in double quotes, or in single quotes when it holds a double
// quote; nullopt when it holds both kinds of quote, which no constant of the expression
// language can carry (the caller says so and writes nothing).
std::optional<std::string> textConstant(std::string_view value);

}  // namespace search
