// Scrambles and compares stored passwords in their normal form, with the key both programs share.
#include "main/shell/scrambler.h"

#include "platform/runtime/codepage.h"
#include "platform/runtime/strings.h"

namespace shell {

std::string passwordNormalForm(std::string_view typed) {
    return rt::upperLatin1(rt::trim(typed));
}

std::string scramblePassword(std::string_view typed) {
    // Normalised before the conversion, the same form passwordMatches compares with, so " abc" and
    // " ABC  " are stored as the same bytes.
    return ENCRYPT(rt::fromUtf8(passwordNormalForm(typed), rt::CodePage::Ansi1252), kPasswordKey);
}

std::string unscramblePassword(std::string_view storedBytes) {
    std::string_view bytes = storedBytes;
    while (!bytes.empty() && bytes.back() == ' ') bytes.remove_suffix(1);
    const std::string plain = DECRYPT(bytes, kPasswordKey);
    // Normalised again after decrypting, so a password stored in small letters still matches.
    return passwordNormalForm(rt::toUtf8(plain, rt::CodePage::Ansi1252));
}

bool passwordMatches(std::string_view storedBytes, std::string_view typed) {
    const std::string stored = unscramblePassword(storedBytes);
    // Without the emptiness test a blank field would match blank input, as both normal forms are
    // "".
    return !stored.empty() && stored == passwordNormalForm(typed);
}

}  // namespace shell
