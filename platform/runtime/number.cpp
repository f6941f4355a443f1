// Numbers to fixed-width text and back, rounding on the decimal value, and sums in whole cents.
#include "platform/runtime/number.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace rt {

double round(double x, int decimals) {
    if (!std::isfinite(x) || x == 0.0) return x;
    // Amounts and rates, the usual case, need no decimal text: scaled to whole units of the
    // last kept digit they stay below 10^7, so the product's error and the 15-digit form's
    // distance from x both lie far under 10^-6 of a unit, and a fraction not within that much
    // of one half decides up or down as the digits would. The quotient of two exact doubles is
    // rounded correctly, so it is the very number the digits' text reads as.
    static constexpr double kRoundScale[] = {1.0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    if (decimals >= 0 && decimals <= 6) {
        const double scaled = std::fabs(x) * kRoundScale[decimals];
        if (scaled < 1e7) {
            const double whole = std::floor(scaled);
            const double fraction = scaled - whole;
            if (std::fabs(fraction - 0.5) > 1e-6) {
                const double r = (fraction > 0.5 ? whole + 1.0 : whole) / kRoundScale[decimals];
                return x < 0 && r != 0.0 ? -r : r;
            }
        }
    }
    // The decimal value a double stands for is its shortest faithful form; 15 significant
    // digits are always faithful. Rounding is done on those digits, so 1.005 (stored as
    // 1.00499999999999989...) rounds to 1.01 as a person would expect.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));
    // buf: d.dddddddddddddde[+-]XX
    char digits[16];
    digits[0] = buf[0];
    std::memcpy(digits + 1, buf + 2, 14);
    const int exp10 = std::atoi(buf + 17);  // value = 0.d1d2...d15 * 10^(exp10 + 1)
    const int keep = exp10 + 1 + decimals;  // significant digits left of the cut
    if (keep >= 15) return x;
    if (keep < 0) return 0.0;
    bool up = digits[keep] >= '5';
    // Rounding up carries through the kept digits, possibly into a new leading digit.
    char out[40];
    int len = keep;
    std::memcpy(out + 1, digits, std::size_t(keep));
    out[0] = '0';
    if (up) {
        int i = keep;  // position in out (1-based over digits)
        while (i >= 1 && out[i] == '9') out[i--] = '0';
        if (i >= 1)
            ++out[i];
        else
            out[0] = '1';
    }
    // out[0..len] holds the kept digits with a possible carry digit in front; the unit of the
    // last digit is 10^-decimals.
    std::snprintf(out + len + 1, sizeof out - std::size_t(len) - 1, "e%d", -decimals);
    const double r = std::strtod(out, nullptr);
    return x < 0 && r != 0.0 ? -r : r;
}

namespace {

// str() for the usual amounts without going through the decimal text of the number: when
// n × 10^dec lies below 10^12 and not near the middle between two whole numbers, the decimal
// rounding of round() gives the nearest whole number of units, whose digits are the text. An
// amount near the middle (1.005 to 2 places) and large or odd values take the full way.
bool strQuickly(double n, int len, int dec, std::string& out) {
    static constexpr double kScale[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (dec > 9 || !std::isfinite(n)) return false;
    const double v = std::fabs(n) * kScale[dec];
    // Below 10^12 the value's 15 significant digits and the product differ by less than 0.01.
    if (!(v < 1e12)) return false;
    const double whole = std::floor(v);
    const double fraction = v - whole;
    if (std::fabs(fraction - 0.5) < 0.01) return false;
    auto units = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    const bool zero = units == 0;  // written without sign, as "-0.00" never is
    char digits[32];
    int at = sizeof digits;
    for (int i = 0; i < dec; ++i) {
        digits[--at] = static_cast<char>('0' + units % 10);
        units /= 10;
    }
    if (dec > 0) digits[--at] = '.';
    do {
        digits[--at] = static_cast<char>('0' + units % 10);
        units /= 10;
    } while (units != 0);
    if (n < 0 && !zero) digits[--at] = '-';
    const int width = static_cast<int>(sizeof digits) - at;
    if (width > len) {
        out.assign(std::size_t(len), '*');
    } else {
        out.assign(std::size_t(len - width), ' ');
        out.append(digits + at, std::size_t(width));
    }
    return true;
}

}  // namespace

std::string str(double n, int len, int dec) {
    if (len <= 0) return std::string();
    if (dec < 0) dec = 0;
    std::string quick;
    if (strQuickly(n, len, dec, quick)) return quick;
    double r = round(n, dec);
    if (r == 0.0) r = 0.0;  // no "-0.00"
    if (!std::isfinite(r) || std::fabs(r) >= 1e64 || dec > 64)
        return std::string(std::size_t(len), '*');
    std::string buf(std::size_t(len) + 140, '\0');
    const int w = std::snprintf(buf.data(), buf.size(), "%*.*f", len, dec, r);
    if (w < 0 || w > len) return std::string(std::size_t(len), '*');
    buf.resize(std::size_t(w));
    return buf;
}

std::string ntrim(double n, int dec) {
    if (!std::isfinite(n) || std::fabs(n) >= 1e64) return "*";
    if (dec > 64) dec = 64;
    char buf[160];
    if (dec >= 0) {
        double r = round(n, dec);
        if (r == 0.0) r = 0.0;
        std::snprintf(buf, sizeof buf, "%.*f", dec, r);
        return buf;
    }
    double r = round(n, 10);
    if (r == 0.0) r = 0.0;
    std::snprintf(buf, sizeof buf, "%.10f", r);
    std::string s(buf);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

double val(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    {
        // Numeric fields hold at most 15 digits, which a double holds exactly as a whole
        // number; that divided by the power of ten of its decimals, itself exact, is rounded
        // correctly, the very number strtod gives for the text.
        static constexpr double kValScale[] = {1.0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        std::size_t j = i;
        const bool negative = j < text.size() && text[j] == '-';
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
        std::uint64_t whole = 0;
        int digits = 0, decimals = 0;
        bool point = false;
        for (; j < text.size() && digits <= 15; ++j) {
            const char c = text[j];
            if (c >= '0' && c <= '9') {
                whole = whole * 10 + std::uint64_t(c - '0');
                ++digits;
                if (point) ++decimals;
            } else if (c == '.' && !point) {
                point = true;
            } else {
                break;
            }
        }
        if (digits <= 15) {
            if (digits == 0) return 0.0;
            const double v = double(whole) / kValScale[decimals];
            return v == 0.0 ? 0.0 : negative ? -v : v;
        }
    }
    std::string num;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) num.push_back(text[i++]);
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            num.push_back(c);
            digits = true;
        } else if (c == '.' && !point) {
            num.push_back(c);
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0.0;
    const double v = std::strtod(num.c_str(), nullptr);
    return v == 0.0 ? 0.0 : v;
}

std::string germanNumber(double n, int dec, bool thousands) {
    std::string plain = ntrim(n, dec);
    if (plain == "*") return plain;
    const bool negative = !plain.empty() && plain.front() == '-';
    if (negative) plain.erase(0, 1);
    const std::size_t point = plain.find('.');
    const std::string integer = plain.substr(0, point);
    std::string out = negative ? "-" : "";
    for (std::size_t i = 0; i < integer.size(); ++i) {
        if (thousands && i > 0 && (integer.size() - i) % 3 == 0) out.push_back('.');
        out.push_back(integer[i]);
    }
    if (point != std::string::npos) out += "," + plain.substr(point + 1);
    return out;
}

std::string germanStr(double n, int len, int dec) {
    std::string s = str(n, len, dec);
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

std::string germanAmount(double n, int dec) {
    if (dec >= 0) return germanNumber(n, dec, dec > 0);
    const std::string plain = germanNumber(n, dec);
    return plain.find(',') == std::string::npos ? plain : germanNumber(n, dec, true);
}

std::string germanCount(std::int64_t n) {
    // In unsigned arithmetic, so that the smallest count has its digits too.
    std::uint64_t rest = n < 0 ? 0 - std::uint64_t(n) : std::uint64_t(n);
    std::string reversed;
    int digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0) reversed.push_back('.');
        reversed.push_back(char('0' + rest % 10));
        rest /= 10;
        ++digits;
    } while (rest > 0);
    if (n < 0) reversed.push_back('-');
    return {reversed.rbegin(), reversed.rend()};
}

std::string germanAmountStr(double n, int len, int dec) {
    std::string shown = germanAmount(n, dec);
    if (int(shown.size()) < len) shown.insert(0, std::size_t(len) - shown.size(), ' ');
    return shown;
}

double germanVal(std::string_view text) {
    if (text.find(',') == std::string_view::npos) return val(text);
    std::string plain;
    plain.reserve(text.size());
    for (const char c : text) {
        if (c == '.') continue;
        plain.push_back(c == ',' ? '.' : c);
    }
    return val(plain);
}

namespace {

bool typedDigitsOnly(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The integer digits of a text grouped by points ("1.234.567"), or nothing when a group is not
// three digits long (the first one to three).
std::optional<std::string> typedUngrouped(std::string_view text) {
    std::string digits;
    std::size_t start = 0;
    for (bool first = true;; first = false) {
        const std::size_t point = text.find('.', start);
        const std::string_view group = text.substr(
            start, point == std::string_view::npos ? std::string_view::npos : point - start);
        const bool fits = first ? !group.empty() && group.size() <= 3 : group.size() == 3;
        if (!fits || !typedDigitsOnly(group)) return std::nullopt;
        digits += group;
        if (point == std::string_view::npos) return digits;
        start = point + 1;
    }
}

}  // namespace

std::optional<TypedNumber> readTypedNumber(std::string_view text) {
    std::string_view t = text;
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    TypedNumber out;
    if (t.empty()) return out;
    constexpr std::string_view kMinusSign = "\xE2\x88\x92";  // U+2212
    if (t.front() == '-' || t.front() == '+') {
        out.negative = t.front() == '-';
        t.remove_prefix(1);
    } else if (t.substr(0, kMinusSign.size()) == kMinusSign) {
        out.negative = true;
        t.remove_prefix(kMinusSign.size());
    }
    std::string_view integer = t;
    std::string_view fraction;
    const std::size_t comma = t.find(',');
    if (comma != std::string_view::npos) {
        integer = t.substr(0, comma);
        fraction = t.substr(comma + 1);
        // "12,-" and "12,--" are the whole amount 12, as a price is written.
        if (fraction == "-" || fraction == "--") fraction = {};
        if (fraction.find_first_of(",.") != std::string_view::npos) return std::nullopt;
    } else if (const std::size_t point = t.find('.');
               point != std::string_view::npos &&
               t.find('.', point + 1) == std::string_view::npos) {
        integer = t.substr(0, point);
        fraction = t.substr(point + 1);
    }
    if (integer.empty() && fraction.empty()) return std::nullopt;
    if (!typedDigitsOnly(fraction)) return std::nullopt;
    std::string digits;
    if (integer.find('.') != std::string_view::npos) {
        const std::optional<std::string> grouped = typedUngrouped(integer);
        if (!grouped) return std::nullopt;
        digits = *grouped;
    } else {
        if (!typedDigitsOnly(integer)) return std::nullopt;
        digits = std::string(integer);
    }
    while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
    out.decimals = int(fraction.size());
    const std::string plain =
        (digits.empty() ? std::string("0") : digits) + "." + std::string(fraction) + "0";
    out.value = val(plain);
    if (out.negative) out.value = -out.value;
    // "-0" is the number 0.
    out.value += 0.0;
    return out;
}

bool fitsWidth(double n, int len, int dec) {
    return str(n, len, dec).find('*') == std::string::npos;
}

std::int64_t toCents(double amount) {
    return std::int64_t(std::llround(round(amount, 2) * 100.0));
}

double fromCents(std::int64_t cents) {
    return round(double(cents) / 100.0, 2);
}

void CentSum::add(double amount) {
    cents_ += toCents(amount);
}
void CentSum::subtract(double amount) {
    cents_ -= toCents(amount);
}
double CentSum::total() const {
    return fromCents(cents_);
}

}  // namespace rt
