// The byte tables of code pages 858 (850 with the euro) and 1252, and text conversion between them
// and UTF-8.
#include "platform/runtime/codepage.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace rt {
namespace {

// Unicode code points of the bytes 0x80..0xFF. 0 marks a byte the code page leaves undefined;
// such a byte maps to the Unicode code point of the same number so that nothing is lost.
// clang-format off
// Code page 858: 850 with U+20AC at 0xD5 (850 has U+0131 there).
constexpr std::array<char16_t, 128> kCp850 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x20AC, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

constexpr std::array<char16_t, 128> kCp1252 = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x0000, 0x017D, 0x0000,
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};
// clang-format on

const std::array<char16_t, 128>& tableOf(CodePage cp) {
    // Any value other than Oem850 selects the 1252 table.
    return cp == CodePage::Oem850 ? kCp850 : kCp1252;
}

char32_t highByteToUnicode(CodePage cp, unsigned char b) {
    // b must be 0x80 or higher, since the table starts there: byte 0x81 reads entry 1. In code
    // page 1252 that entry is 0, so the result is U+0081.
    char16_t u = tableOf(cp)[b - 0x80];
    return u != 0 ? u : char32_t(b);
}

// The way back from character to byte, built from the same forward table so that the two
// directions cannot drift apart. Undefined bytes get an entry too, so U+0081 finds its way back to
// 0x81 in 1252.
struct ReverseTable {
    std::unordered_map<char32_t, unsigned char> map;
    explicit ReverseTable(CodePage cp) {
        for (int b = 0x80; b < 0x100; ++b)
            map.emplace(highByteToUnicode(cp, (unsigned char)b), (unsigned char)b);
    }
};

const ReverseTable& reverseOf(CodePage cp) {
    // Both tables are built on the first call, whichever page is asked for; C++ makes that
    // initialisation of local statics thread-safe. Later calls only read them, so the references
    // stay valid and need no lock.
    static const ReverseTable r850(CodePage::Oem850);
    static const ReverseTable r1252(CodePage::Ansi1252);
    return cp == CodePage::Oem850 ? r850 : r1252;
}

}  // namespace

// The size of c picks one to four bytes: the lead byte holds the top bits, each following byte six
// more. U+20AC takes the three-byte branch: 0xE0 | 2, 0x80 | 0x02, 0x80 | 0x2C, which is E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

// i must lie inside s on entry, as s[i] is read unchecked. Each path moves i forward by at least
// one, so a loop that runs until i reaches the end terminates. Only the bit patterns of lead and
// continuation bytes are tested here; the stricter range rules are in isWellFormedUtf8.
char32_t decodeUtf8(std::string_view s, std::size_t& i) {
    unsigned char c = (unsigned char)s[i];
    // The six payload bits of the byte k places behind the lead, or -1 when the text ends before
    // it or it is no continuation byte. Payloads are 0..63, so -1 cannot be mistaken for one.
    auto cont = [&](std::size_t k) -> int {
        if (i + k >= s.size()) return -1;
        unsigned char d = (unsigned char)s[i + k];
        return (d & 0xC0) == 0x80 ? (d & 0x3F) : -1;
    };
    if (c < 0x80) {
        ++i;
        return c;
    }
    if ((c & 0xE0) == 0xC0) {
        int a = cont(1);
        if (a >= 0) {
            i += 2;
            // C3 A4: (0x03 << 6) | 0x24 is 0xE4, 'ä'.
            return char32_t(((c & 0x1F) << 6) | a);
        }
    } else if ((c & 0xF0) == 0xE0) {
        int a = cont(1), b = cont(2);
        if (a >= 0 && b >= 0) {
            i += 3;
            return char32_t(((c & 0x0F) << 12) | (a << 6) | b);
        }
    } else if ((c & 0xF8) == 0xF0) {
        int a = cont(1), b = cont(2), d = cont(3);
        if (a >= 0 && b >= 0 && d >= 0) {
            i += 4;
            return char32_t(((c & 0x07) << 18) | (a << 12) | (b << 6) | d);
        }
    }
    // Not UTF-8: take the byte as Latin-1 so that nothing is dropped.
    ++i;
    return c;
}

namespace {

// The length of the plain ASCII run at the front, eight bytes at a time.
std::size_t asciiRun(std::string_view text) {
    std::size_t n = 0;
    for (std::uint64_t word = 0; n + sizeof word <= text.size(); n += sizeof word) {
        // memcpy because the text need not be aligned for a 64-bit read.
        std::memcpy(&word, text.data() + n, sizeof word);
        // The mask tests the top bit of all eight bytes at once, whatever the byte order. On a hit
        // n stays at the start of this word and the byte loop below finds the exact place. With
        // 'ä' at offset 9 of an 11-byte text, the first word passes, too little is left for a
        // second, and the byte loop goes from 8 to 9.
        if ((word & 0x8080808080808080ull) != 0) break;
    }
    while (n < text.size() && static_cast<unsigned char>(text[n]) < 0x80) ++n;
    return n;
}

}  // namespace

std::string toUtf8(std::string_view bytes, CodePage cp) {
    std::string out;
    toUtf8Into(out, bytes, cp);
    return out;
}

void toUtf8Into(std::string& out, std::string_view bytes, CodePage cp) {
    // As in fromUtf8: the plain ASCII run in front is copied in one go.
    const std::size_t ascii = asciiRun(bytes);
    if (ascii == bytes.size()) {
        out.assign(bytes);
        return;
    }
    // bytes must not view out itself, because out is emptied before bytes is read.
    out.clear();
    // A guess with an eighth to spare, 90 for 80 bytes. High bytes take two or three bytes in
    // UTF-8, so text with many of them still makes the string grow.
    out.reserve(bytes.size() + bytes.size() / 8);
    out.append(bytes.substr(0, ascii));
    for (unsigned char b : bytes.substr(ascii)) {
        if (b < 0x80)
            out.push_back(char(b));
        else
            appendUtf8(out, highByteToUnicode(cp, b));
    }
}

std::string fromUtf8(std::string_view utf8, CodePage cp) {
    // Field values are mostly plain ASCII, which is the same in every code page: copy the run
    // before the first other byte in one go.
    const std::size_t ascii = asciiRun(utf8);
    std::string out(utf8.substr(0, ascii));
    if (ascii == utf8.size()) return out;
    // Enough for the whole result: each decoded character uses up at least one input byte and
    // yields exactly one output byte.
    out.reserve(utf8.size());
    const auto& rev = reverseOf(cp).map;
    for (std::size_t i = ascii; i < utf8.size();) {
        // A stray byte comes back as the code point of its own value and is then looked up like
        // any other character: a lone 0xE4 counts as 'ä' and becomes 0x84 in code page 850.
        char32_t c = decodeUtf8(utf8, i);
        if (c < 0x80) {
            out.push_back(char(c));
            continue;
        }
        auto it = rev.find(c);
        out.push_back(it != rev.end() ? char(it->second) : '?');
    }
    return out;
}

char32_t firstMissingChar(std::string_view utf8, CodePage cp, std::size_t limit) {
    std::size_t ascii = 0;
    while (ascii < utf8.size() && static_cast<unsigned char>(utf8[ascii]) < 0x80) ++ascii;
    // In the ASCII run bytes and characters count the same, so its length can be held against
    // limit directly. Leaving here also spares pure ASCII text the reverse table.
    if (ascii == utf8.size() || ascii >= limit) return 0;
    const auto& rev = reverseOf(cp).map;
    std::size_t i = ascii;
    // n counts characters while i counts bytes. For "ab" followed by U+0416, a limit of 2 gives 0
    // and a limit of 3 gives U+0416.
    for (std::size_t n = ascii; n < limit && i < utf8.size(); ++n) {
        const char32_t c = decodeUtf8(utf8, i);
        // Anything returned here is at least 0x80, so the 0 for "nothing missing" stays
        // unambiguous.
        if (c >= 0x80 && !rev.contains(c)) return c;
    }
    return 0;
}

bool isAscii(std::string_view s) {
    return asciiRun(s) == s.size();
}

bool isWellFormedUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte fixes the length and the range the second byte may take.
        std::size_t extra = 0;
        // The normal range of a continuation byte; some lead bytes below narrow it for the second
        // byte only.
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0) low = 0xA0;   // overlong
            if (c == 0xED) high = 0x9F;  // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0) low = 0x90;   // overlong
            if (c == 0xF4) high = 0x8F;  // beyond U+10FFFF
        } else {
            // Left over are continuation bytes without a lead (0x80..0xBF), 0xC0 and 0xC1, which
            // could only start overlong forms, and 0xF5 and above.
            return false;
        }
        // The character needs extra + 1 bytes. E2 82 at the end has 2 left with extra 2, so it is
        // rejected before the loop would read past the end.
        if (s.size() - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            // ED A0 80 would be the surrogate U+D800: its second byte 0xA0 exceeds the narrowed
            // high of 0x9F.
            if (d < (k == 1 ? low : 0x80) || d > (k == 1 ? high : 0xBF)) return false;
        }
        i += extra + 1;
    }
    return true;
}

// Goes through UTF-8 and loses what 1252 lacks: the line-drawing byte 0xB3 (U+2502) becomes '?',
// so a round trip need not give the same bytes back.
std::string oemToAnsi(std::string_view oem) {
    return fromUtf8(toUtf8(oem, CodePage::Oem850), CodePage::Ansi1252);
}

// The euro moves from 0x80 to 0xD5. Characters that 850 lacks, such as the low quotation mark 0x84
// (U+201E), become '?'.
std::string ansiToOem(std::string_view ansi) {
    return fromUtf8(toUtf8(ansi, CodePage::Ansi1252), CodePage::Oem850);
}

}  // namespace rt
