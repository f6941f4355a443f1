// Formatting values through pictures, and the per-position typing rules of a picture edit.
#include "platform/runtime/picture.h"

#include <cmath>
#include <cstdio>

#include "platform/runtime/codepage.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace rt {
namespace {

// One element per code point, so the positions counted in a mask and in a value are characters and
// not UTF-8 bytes. The loop ends only because decodeUtf8 moves i forward.
std::u32string decode(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) out.push_back(decodeUtf8(s, i));
    return out;
}

std::string encode(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) appendUtf8(out, c);
    return out;
}

// Display and input formats change umlauts too ("müller" typed into "@!" shows "MÜLLER");
// only UPPER() in index keys is restricted to a-z.
char32_t upperChar(char32_t c) {
    return upperLatin1(c);
}

// ASCII letters and the Latin-1 letters from 0xC0 to 0xFF; 0xD7 and 0xF7 lie in that range but are
// the multiplication and division signs.
bool isLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7);
}

bool isDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

// The places transformNumber fills with digits. This set is narrower than isTemplateChar: an "X"
// or "A" in a number's mask stays as literal text.
bool isNumberSlot(char32_t c) {
    return c == '9' || c == '#' || c == '*' || c == '$';
}

// The function letters as flags. Only capitals are matched, which works because EditPicture::parse
// stores them through upperChar; unknown letters are passed over.
struct Functions {
    bool e = false, r = false, z = false, upper = false, b = false, paren = false, x = false,
         c = false;
    explicit Functions(std::u32string_view f) {
        for (char32_t ch : f) {
            switch (ch) {
                case 'E':
                    e = true;
                    break;
                case 'R':
                    r = true;
                    break;
                case 'Z':
                    z = true;
                    break;
                case '!':
                    upper = true;
                    break;
                case 'B':
                    b = true;
                    break;
                case '(':
                    paren = true;
                    break;
                case 'X':
                    x = true;
                    break;
                case 'C':
                    c = true;
                    break;
                default:
                    break;
            }
        }
    }
};

// Leading blanks move to the end, so the width stays: "  12" becomes "12  ".
std::u32string leftJustify(const std::u32string& s) {
    std::size_t b = 0;
    while (b < s.size() && s[b] == ' ') ++b;
    return s.substr(b) + std::u32string(b, U' ');
}

// A shown number is German whether or not the picture asks for it with "@E": the template's
// "." is the place of the decimal comma and its "," the place of a thousands point.
constexpr char32_t kDecimalMark = U',';
constexpr char32_t kGroupMark = U'.';

// Without a mask the number takes the decimals it needs; with one, its digits are laid into the
// slots from the decimal mark outwards. Example: -1234.5 in "999,999.99" gives " -1.234,50".
std::string transformNumber(double n, const Functions& f, const std::u32string& mask) {
    std::u32string out;
    bool negative = false;
    if (mask.empty()) {
        const double r = round(n, 10);
        // The sign is taken after rounding, so a tiny negative that rounds to zero shows no minus.
        negative = r < 0;
        out = decode(ntrim(std::fabs(r)));
        if (f.z && r == 0) return std::string();
        if (negative && !f.paren && !f.x) out.insert(out.begin(), U'-');
        for (char32_t& ch : out)
            if (ch == '.') ch = kDecimalMark;
    } else {
        const std::size_t point = mask.find(U'.');
        // The slots right of the first point set the decimals to round to; those left of it limit
        // the integer digits and the sign.
        std::size_t intSlots = 0, fracSlots = 0;
        for (std::size_t i = 0; i < mask.size(); ++i)
            if (isNumberSlot(mask[i]))
                ++(point == std::u32string::npos || i < point ? intSlots : fracSlots);
        double r = round(std::fabs(n), int(fracSlots));
        negative = n < 0 && r != 0;
        if (f.z && r == 0) return std::string(mask.size(), ' ');
        char buf[400];
        // This has to be settled before the digits are written: below 1e64 the integer part has at
        // most 64 digits and fits buf with room to spare.
        bool overflow = !std::isfinite(r) || r >= 1e64;
        std::string intDigits, fracDigits;
        if (!overflow) {
            std::snprintf(buf, sizeof buf, "%.*f", int(fracSlots), r);
            std::string_view all(buf);
            const std::size_t dot = all.find('.');
            intDigits = std::string(all.substr(0, dot));
            if (dot != std::string_view::npos) fracDigits = std::string(all.substr(dot + 1));
            // A mask such as ".99" has no place for the leading zero; dropping it lets 0.5 show as
            // ",50" instead of counting as overflow.
            if (intSlots == 0 && intDigits == "0") intDigits.clear();
            // A minus sign needs a slot of its own, unless brackets or " DB" show it: -1234
            // overflows "9999", while 1234 fits.
            overflow = intDigits.size() + (negative && !f.paren && !f.x ? 1 : 0) > intSlots;
        }
        out = mask;
        const char32_t decimalMark = kDecimalMark;
        const char32_t groupMark = kGroupMark;
        if (overflow) {
            // Only the slots turn into asterisks, the marks and literals keep their places: 12345
            // in "999.99" gives "***,**".
            for (std::size_t i = 0; i < out.size(); ++i) {
                if (isNumberSlot(mask[i]))
                    out[i] = '*';
                else if (i == point)
                    out[i] = decimalMark;
                else if (mask[i] == ',')
                    out[i] = groupMark;
            }
        } else {
            // k is the number of integer digits still to be placed. Walking from right to left
            // aligns them at the decimal mark.
            std::size_t k = intDigits.size();
            // "@(" and "@X" show a negative number by brackets or " DB" instead of a sign.
            bool signDone = !negative || f.paren || f.x;
            const std::size_t intEnd = point == std::u32string::npos ? mask.size() : point;
            for (std::size_t i = intEnd; i-- > 0;) {
                const char32_t m = mask[i];
                if (isNumberSlot(m)) {
                    if (k > 0) {
                        out[i] = char32_t(intDigits[--k]);
                    } else if (!signDone) {
                        // The first free slot left of the digits takes the sign; the overflow test
                        // has made sure that there is one.
                        out[i] = '-';
                        signDone = true;
                    } else {
                        // "*" and "$" fill their own unused places, so 12 in "****" shows as
                        // "**12".
                        out[i] = (m == '*' || m == '$') ? m : U' ';
                    }
                } else if (m == ',') {
                    // A thousands point appears only while digits remain to its left: 12 in
                    // "999,999" is "12" after five blanks.
                    out[i] = k > 0 ? groupMark : U' ';
                }
            }
            if (point != std::u32string::npos) {
                out[point] = decimalMark;
                std::size_t j = 0;
                for (std::size_t i = point + 1; i < mask.size(); ++i) {
                    if (isNumberSlot(mask[i]))
                        out[i] = j < fracDigits.size() ? char32_t(fracDigits[j++]) : U'0';
                    else if (mask[i] == ',')
                        out[i] = groupMark;
                }
            }
        }
    }
    if (f.b) out = leftJustify(out);
    if (negative && f.paren) {
        std::size_t first = 0;
        while (first < out.size() && out[first] == ' ') ++first;
        // The bracket replaces the blank just before the number, or is put in front when there is
        // none. The closing one is appended, so the text gets wider than the mask: -12 in "9999"
        // gives " (12)", -1234 gives "(1234)".
        if (first > 0)
            out[first - 1] = '(';
        else
            out.insert(out.begin(), U'(');
        out.push_back(')');
    }
    std::string s = encode(out);
    if (negative && f.x) s += " DB";
    if (!negative && n > 0 && f.c) s += " CR";
    return s;
}

// With a mask the result has the mask's length: a longer value is cut, a shorter one filled with
// blanks. Characters are not checked against the template here; that happens in
// acceptTemplateChar.
std::string transformString(std::string_view value, const Functions& f,
                            const std::u32string& mask) {
    std::u32string v = decode(value);
    if (f.upper)
        for (char32_t& ch : v) ch = upperChar(ch);
    if (mask.empty()) return encode(v);
    std::u32string out;
    out.reserve(mask.size());
    std::size_t j = 0;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const char32_t m = mask[i];
        if (isTemplateChar(m)) {
            // With @R only template places use up characters of the value: "1234" in "99-99" gives
            // "12-34". Without it the literal hides the third character, and the result is "12-4
            // ".
            const std::size_t src = f.r ? j++ : i;
            char32_t ch = src < v.size() ? v[src] : U' ';
            if (m == '!') ch = upperChar(ch);
            out.push_back(ch);
        } else {
            // With @R the literal is inserted; without it overlays the character at its place.
            out.push_back(m);
        }
    }
    return encode(out);
}

}  // namespace

// Splits "@! XXX" into the functions "!" and the mask "XXX". Without a leading "@" the whole text
// is the mask, and without a blank after the functions the mask is empty.
EditPicture EditPicture::parse(std::string_view picture) {
    EditPicture p;
    std::u32string all = decode(picture);
    std::size_t i = 0;
    if (!all.empty() && all[0] == '@') {
        // Digits among the functions are dropped, so "@S20" leaves just "S".
        for (i = 1; i < all.size() && all[i] != ' '; ++i)
            if (!isDigit(all[i])) p.functions.push_back(upperChar(all[i]));
        if (i < all.size()) ++i;  // the blank that ends the function part
    }
    p.mask = all.substr(i);
    return p;
}

bool EditPicture::has(char32_t function) const {
    return functions.find(upperChar(function)) != std::u32string::npos;
}

// An empty mask sets no limit on the position; otherwise literals and places past the mask's end
// are closed to typing.
bool EditPicture::isEditable(std::size_t pos) const {
    if (mask.empty()) return true;
    return pos < mask.size() && isTemplateChar(mask[pos]);
}

// Gives the character to store, which may differ from the typed one, or 0 when it is refused.
char32_t EditPicture::accept(std::size_t pos, char32_t c) const {
    char32_t r = 0;
    if (mask.empty())
        r = c;
    else if (pos < mask.size())
        r = acceptTemplateChar(mask[pos], c);
    if (r != 0 && has('!')) r = upperChar(r);
    return r;
}

// Capitals only: a small "x" in a mask is a literal. A character added here also needs a case in
// acceptTemplateChar, or its place would refuse all input.
bool isTemplateChar(char32_t c) {
    switch (c) {
        case '9':
        case '#':
        case 'X':
        case '!':
        case 'A':
        case 'N':
        case 'L':
        case 'Y':
        case '*':
        case '$':
            return true;
        default:
            return false;
    }
}

char32_t acceptTemplateChar(char32_t templateChar, char32_t c) {
    switch (templateChar) {
        case '9':
        case '*':
        case '$':
            return isDigit(c) || c == '-' || c == '+' ? c : 0;
        case '#':
            // Unlike "9", this place also takes a blank.
            return isDigit(c) || c == ' ' || c == '-' || c == '+' ? c : 0;
        case 'A':
            return isLetter(c) ? c : 0;
        case 'N':
            return isLetter(c) || isDigit(c) ? c : 0;
        case 'X':
            return c;
        case '!':
            return upperChar(c);
        case 'L': {
            const char32_t u = upperChar(c);
            // The capital is returned, so a typed "y" is stored as "Y".
            return u == 'T' || u == 'F' || u == 'Y' || u == 'N' ? u : 0;
        }
        case 'Y': {
            const char32_t u = upperChar(c);
            return u == 'Y' || u == 'N' ? u : 0;
        }
        default:
            return 0;
    }
}

// The value's type decides how much of the picture counts: a date heeds only @Z, and a logical
// value only whether the mask begins with "Y". Types without a case give an empty text.
std::string transform(const Value& v, std::string_view picture) {
    const EditPicture p = EditPicture::parse(picture);
    const Functions f(p.functions);
    switch (v.type()) {
        case ValueType::Number:
            return transformNumber(v.asNumber(), f, p.mask);
        case ValueType::String:
            return transformString(v.asString(), f, p.mask);
        case ValueType::Date:
            if (f.z && v.asDate().isEmpty()) return std::string(10, ' ');
            return dtoc(v.asDate());
        case ValueType::Logic: {
            const bool yn = !p.mask.empty() && p.mask[0] == 'Y';
            return v.asLogic() ? (yn ? "Y" : "T") : (yn ? "N" : "F");
        }
        default:
            return std::string();
    }
}

}  // namespace rt
