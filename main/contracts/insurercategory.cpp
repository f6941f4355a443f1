// The insurer category (KV, LV, Bausp, Invest, Sach) of a line, the key of insurer lists.
#include "main/contracts/insurercategory.h"

#include "platform/runtime/strings.h"

namespace contracts {

std::string insurerCategory(std::string_view versSparte) {
    if (rt::equalsPrefix(versSparte, "Kranken-PKV")) return "KV";
    if (rt::equalsPrefix(versSparte, "Leben") || rt::equalsPrefix(versSparte, "Rente")) return "LV";
    if (rt::equalsPrefix(versSparte, "Bausparen")) return "Bausp";
    if (rt::equalsPrefix(versSparte, "Fonds")) return "Invest";
    return "Sach";
}

}  // namespace contracts
