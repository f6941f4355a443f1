// The XOR scrambling of stored passwords and other secrets; scrambling twice restores the text.
#include "framework/scrambler.h"

#include <cstdint>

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
