#include "main/shell/scrambler.h"

#include <cstdint>

#include "platform/runtime/codepage.h"
#include "platform/runtime/strings.h"

std::string ENCRYPT(std::string_view text, std::string_view key) {
    std::string out(text);
    if (key.empty()) return out;
    std::size_t k = 0;
    for (char& c : out) {
        c = char(std::uint8_t(c) ^ (std::uint8_t(key[k]) | 0x80u));
        if (++k == key.size()) k = 0;
    }
    return out;
}

std::string DECRYPT(std::string_view text, std::string_view key) {
    return ENCRYPT(text, key);
}

namespace shell {

std::string passwordNormalForm(std::string_view typed) {
    return rt::upperLatin1(rt::trim(typed));
}

std::string scramblePassword(std::string_view typed) {
    return ENCRYPT(rt::fromUtf8(passwordNormalForm(typed), rt::CodePage::Ansi1252), kPasswordKey);
}

std::string unscramblePassword(std::string_view storedBytes) {
    std::string_view bytes = storedBytes;
    while (!bytes.empty() && bytes.back() == ' ') bytes.remove_suffix(1);
    const std::string plain = DECRYPT(bytes, kPasswordKey);
    return passwordNormalForm(rt::toUtf8(plain, rt::CodePage::Ansi1252));
}

bool passwordMatches(std::string_view storedBytes, std::string_view typed) {
    const std::string stored = unscramblePassword(storedBytes);
    return !stored.empty() && stored == passwordNormalForm(typed);
}

}  // namespace shell
