#pragma once
// The insurer category of a line of insurance ("KV", "LV", "Bausp", "Invest", "Sach"), by which
// the insurer lists and the agency records are keyed.

#include <string>
#include <string_view>

namespace contracts {

std::string insurerCategory(std::string_view versSparte);

}  // namespace contracts
