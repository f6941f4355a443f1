// The runtime's text functions counted in characters, and the xBase = and == text comparisons.
#include "platform/runtime/strings.h"

#include <algorithm>
#include <cstring>

#include "platform/runtime/codepage.h"

namespace rt {
namespace {

// Byte offset of the character at index idx (0-based); s.size() when idx is at or past the end.
std::size_t offsetOf(std::string_view s, std::size_t idx) {
    // Plain ASCII, the common case, has one byte per character.
    std::size_t i = 0;
    // The cast matters where char is signed: without it, bytes from 0x80 up would be negative and
    // pass as ASCII.
    while (idx > 0 && i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) {
        ++i;
        --idx;
    }
    // Takes over at the first non-ASCII byte, with idx already reduced by the characters passed:
    // for "aäb" and idx 2 the loop above stops at i = 1 with idx 1, and decoding "ä" moves i to 3.
    while (idx > 0 && i < s.size()) {
        decodeUtf8(s, i);
        --idx;
    }
    return i;
}

std::u32string decodeAll(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) out.push_back(decodeUtf8(s, i));
    return out;
}

std::string encodeAll(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) appendUtf8(out, c);
    return out;
}

std::string repeatChar(char32_t c, std::size_t n) {
    // An ASCII fill is one byte per character; any other fill is encoded once and its bytes
    // repeated, so n counts characters, not bytes.
    if (c < 0x80) return std::string(n, char(c));
    std::string one;
    appendUtf8(one, c);
    std::string out;
    out.reserve(one.size() * n);
    for (std::size_t i = 0; i < n; ++i) out += one;
    return out;
}

// Wider than what the trim functions remove: they cut only ' ', so a text of one tab is blank for
// isBlank but survives alltrim.
bool isBlankChar(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Letters of ASCII and Latin-1, the ones the program's texts use.
bool isWordChar(char32_t c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // 0xD7 and 0xF7 are the signs × and ÷ amid the Latin-1 letters. A letter above 0xFF is no word
    // character, so proper starts a new word after it.
    return c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7;
}

char32_t latinLower(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    return c;
}

}  // namespace

std::size_t length(std::string_view s) {
    std::size_t n = 0;
    while (n < s.size() && static_cast<unsigned char>(s[n]) < 0x80) ++n;
    for (std::size_t i = n; i < s.size(); ++n) decodeUtf8(s, i);
    return n;
}

std::string trim(std::string_view s) {
    std::size_t e = s.size();
    while (e > 0 && s[e - 1] == ' ') --e;
    return std::string(s.substr(0, e));
}

std::string rtrim(std::string_view s) {
    return trim(s);
}

std::string ltrim(std::string_view s) {
    std::size_t b = 0;
    while (b < s.size() && s[b] == ' ') ++b;
    return std::string(s.substr(b));
}

std::string alltrim(std::string_view s) {
    return ltrim(trim(s));
}

std::string padR(std::string_view s, long len, char32_t fill) {
    if (len <= 0) return std::string();
    const std::size_t n = length(s);
    if (n >= std::size_t(len)) return std::string(s.substr(0, offsetOf(s, std::size_t(len))));
    if (fill < 0x80) {
        std::string out;
        out.reserve(s.size() + std::size_t(len) - n);
        out.append(s).append(std::size_t(len) - n, char(fill));
        return out;
    }
    return std::string(s) + repeatChar(fill, std::size_t(len) - n);
}

std::string padL(std::string_view s, long len, char32_t fill) {
    if (len <= 0) return std::string();
    const std::size_t n = length(s);
    // A text that is too long loses its end here too, not its beginning: padL("12345", 3) gives
    // "123".
    if (n >= std::size_t(len)) return std::string(s.substr(0, offsetOf(s, std::size_t(len))));
    return repeatChar(fill, std::size_t(len) - n) + std::string(s);
}

std::string padC(std::string_view s, long len, char32_t fill) {
    if (len <= 0) return std::string();
    const std::size_t n = length(s);
    if (n >= std::size_t(len)) return std::string(s.substr(0, offsetOf(s, std::size_t(len))));
    const std::size_t total = std::size_t(len) - n;
    // Integer division puts the smaller half in front: 3 missing characters become 1 before and 2
    // after.
    const std::size_t before = total / 2;
    return repeatChar(fill, before) + std::string(s) + repeatChar(fill, total - before);
}

std::string left(std::string_view s, long n) {
    if (n <= 0) return std::string();
    return std::string(s.substr(0, offsetOf(s, std::size_t(n))));
}

std::string right(std::string_view s, long n) {
    if (n <= 0) return std::string();
    const std::size_t len = length(s);
    if (std::size_t(n) >= len) return std::string(s);
    return std::string(s.substr(offsetOf(s, len - std::size_t(n))));
}

std::string substr(std::string_view s, long start) {
    // The byte count plus one is more than the number of characters, so this count reaches the end
    // of the text from any start.
    return substr(s, start, long(s.size()) + 1);
}

std::string substr(std::string_view s, long start, long count) {
    if (count <= 0) return std::string();
    const long len = long(length(s));
    if (start < 0) {
        // With 5 characters, start -2 becomes 4, the last but one; start -9 becomes -3 and is
        // raised to 1.
        start = len + start + 1;
        if (start < 1) start = 1;
    } else if (start == 0) {
        start = 1;
    }
    if (start > len) return std::string();
    const std::size_t b = offsetOf(s, std::size_t(start - 1));
    const std::string_view rest = s.substr(b);
    return std::string(rest.substr(0, offsetOf(rest, std::size_t(count))));
}

std::size_t at(std::string_view needle, std::string_view s) {
    if (needle.empty()) return 0;
    const std::size_t p = s.find(needle);
    // find gives a byte offset, so the characters before it are counted to get the position. For
    // "l" in "äl" p is 2, one character precedes it, and the result is 2.
    return p == std::string_view::npos ? 0 : length(s.substr(0, p)) + 1;
}

std::size_t rat(std::string_view needle, std::string_view s) {
    if (needle.empty()) return 0;
    const std::size_t p = s.rfind(needle);
    return p == std::string_view::npos ? 0 : length(s.substr(0, p)) + 1;
}

std::string strTran(std::string_view s, std::string_view search, std::string_view replacement) {
    if (search.empty()) return std::string(s);
    std::string out;
    out.reserve(s.size());
    std::size_t pos = 0;
    for (;;) {
        const std::size_t p = s.find(search, pos);
        if (p == std::string_view::npos) break;
        out.append(s.substr(pos, p - pos));
        out.append(replacement);
        // Going on behind the match keeps matches from overlapping: "aa" replaced by "b" in "aaa"
        // gives "ba".
        pos = p + search.size();
    }
    out.append(s.substr(pos));
    return out;
}

std::string upper(std::string_view s) {
    std::string out(s);
    // Each byte of a multi-byte UTF-8 character is 0x80 or above, so this loop over bytes cannot
    // change part of one.
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return out;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return out;
}

char32_t upperLatin1(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    // 0xF7 (÷) is excluded because 32 less is 0xD7 (×); ß at 0xDF and ÿ at 0xFF lie outside the
    // range.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    return c;
}

std::string upperLatin1(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) appendUtf8(out, upperLatin1(decodeUtf8(s, i)));
    return out;
}

std::string proper(std::string_view s) {
    std::u32string u = decodeAll(s);
    bool inWord = false;
    for (char32_t& c : u) {
        if (isWordChar(c)) {
            // Digits count as part of a word, so a letter after one is lowered: "3D o'NEIL"
            // becomes "3d O'Neil".
            c = inWord ? latinLower(c) : upperLatin1(c);
            inWord = true;
        } else {
            inWord = false;
        }
    }
    return encodeAll(u);
}

std::string replicate(std::string_view s, long n) {
    if (n <= 0 || s.empty()) return std::string();
    std::string out;
    out.reserve(s.size() * std::size_t(n));
    for (long i = 0; i < n; ++i) out.append(s);
    return out;
}

std::string space(long n) {
    return n <= 0 ? std::string() : std::string(std::size_t(n), ' ');
}

std::vector<std::string> string2Array(std::string_view s, std::string_view sep) {
    std::vector<std::string> out;
    if (sep.empty()) {
        out.emplace_back(s);
        return out;
    }
    std::size_t pos = 0;
    for (;;) {
        const std::size_t p = s.find(sep, pos);
        if (p == std::string_view::npos) break;
        out.emplace_back(s.substr(pos, p - pos));
        pos = p + sep.size();
    }
    // The rest after the last separator is added even when empty: "a,,b," gives "a", "", "b" and
    // "".
    out.emplace_back(s.substr(pos));
    return out;
}

std::string stringSort(std::string_view s) {
    std::u32string u = decodeAll(alltrim(s));
    std::sort(u.begin(), u.end());
    // Blanks inside the text sort ahead of letters and digits, so a second trim is needed: "b a"
    // sorts to " ab" and gives "ab".
    return alltrim(encodeAll(u));
}

bool equalsPrefix(std::string_view a, std::string_view b) {
    return compareXbase(a, b) == 0;
}

bool equalsExact(std::string_view a, std::string_view b) {
    return a == b;
}

int compareXbase(std::string_view a, std::string_view b) {
    // UTF-8 byte order is code point order, and a match over all of b's bytes is a match over
    // all of b's characters, so bytes can be compared directly.
    if (b.empty()) return 0;
    const std::size_t n = std::min(a.size(), b.size());
    // memcmp is skipped at n = 0, since an empty view may hold a null pointer, which memcmp must
    // not get.
    const int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
    if (c != 0) return c;
    // The shared bytes are equal here. With a = "abc" and b = "ab" the result is 0; with the two
    // swapped it is -1, so the order of the arguments matters.
    return a.size() < b.size() ? -1 : 0;
}

bool isBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return isBlankChar(c); });
}

}  // namespace rt
