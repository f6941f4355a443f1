// Which controls of the life page a life or a private pension contract does not use.
#include "main/lines/lebenlines.h"

#include "platform/runtime/strings.h"

namespace lines {

namespace {

constexpr const char* kPensionControls[] = {"TXT13",        "SLEGARRENTE", "TXT14",
                                            "SLEGARRENTEG", "TXT15",       "SLEGARANTIE"};
constexpr const char* kSumControls[] = {"TXT2", "SLEVERSSUMME", "TXT3", "SLEABLAUF"};

}  // namespace

std::span<const char* const> unusedLifeControls(std::string_view line) {
    const std::string text = rt::rtrim(line);
    if (text == "Leben") return kPensionControls;
    if (text == "Rente-privat") return kSumControls;
    return {};
}

}  // namespace lines
