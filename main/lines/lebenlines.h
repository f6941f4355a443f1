#pragma once
// Life and private pension contracts share one detail table; the line text the page was made
// with decides which of the page's controls the contract does not use. Those stay shown, take
// no input and are saved as they are.

#include <span>
#include <string_view>

namespace lines {

// The controls the line does not use: for "Leben" the guaranteed pension and its guarantee
// period, for "Rente-privat" the sum insured and the maturity benefit, for any other line none.
std::span<const char* const> unusedLifeControls(std::string_view line);

}  // namespace lines
