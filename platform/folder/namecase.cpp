// Names compared ignoring case, as the office's original system compared them.
#include "platform/folder/namecase.h"

namespace os {

namespace {

// The character at `at` and its length; a byte that begins no well-formed UTF-8 character
// stands for itself.
char32_t nextCharacter(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    int length = 0;
    char32_t code = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    }
    if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) {
        ++at;
        return lead;
    }
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80) {
            ++at;
            return lead;
        }
        code = (code << 6) | (next & 0x3F);
    }
    at += static_cast<std::size_t>(length);
    return code;
}

char32_t foldedCharacter(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    switch (c) {
        case 0x178:  // Ÿ
            return 0xFF;
        case 0x152:  // Œ
        case 0x160:  // Š
        case 0x17D:  // Ž
            return c + 1;
        case 0x131:  // ı
            return U'i';
        default:
            return c;
    }
}

}  // namespace

std::u32string foldedName(std::string_view name) {
    std::u32string folded;
    folded.reserve(name.size());
    for (std::size_t at = 0; at < name.size();) folded += foldedCharacter(nextCharacter(name, at));
    return folded;
}

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    // Plain ASCII names, the common case, without building the folded texts.
    std::size_t i = 0;
    for (; i < a.size() && i < b.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x >= 0x80 || y >= 0x80) break;
        if (foldedCharacter(x) != foldedCharacter(y)) return false;
    }
    if (i == a.size() && i == b.size()) return true;
    return foldedName(a.substr(i)) == foldedName(b.substr(i));
}

}  // namespace os
