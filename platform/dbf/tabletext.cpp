// Which characters a table can hold, and the German sentence that names one it cannot.
#include "platform/dbf/tabletext.h"

#include "platform/runtime/codepage.h"

#include <cstdio>

namespace dbf {
namespace {

// Characters that show nothing, or nothing of their own, between quotation marks.
bool tabletextInvisible(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x0300 && c <= 0x036F) ||
           (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
           (c >= 0x205F && c <= 0x206F) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF ||
           c >= 0xE0000;
}

}  // namespace

char32_t firstUnstorableChar(std::string_view text, std::size_t limit) {
    return rt::firstMissingChar(text, rt::CodePage::Oem850, limit);
}

std::string unstorableCharText(char32_t c, std::string_view tablePath) {
    const std::size_t slash = tablePath.find_last_of("/\\");
    const std::string_view table =
        slash == std::string_view::npos ? tablePath : tablePath.substr(slash + 1);
    std::string named = "„";
    rt::appendUtf8(named, c);
    named += "“";
    if (tabletextInvisible(c)) {
        char code[16];
        std::snprintf(code, sizeof code, " (U+%04X)", static_cast<unsigned>(c));
        named += code;
    }
    return "Das Zeichen " + named + " kann in der Tabelle " + std::string(table) +
           " nicht gespeichert werden. Bitte ersetzen Sie es.";
}

}  // namespace dbf
