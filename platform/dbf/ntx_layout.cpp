// The key encodings of an NTX index: numbers as sortable digit text, dates as yyyymmdd.
#include "platform/dbf/ntx_layout.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace dbf {

namespace {

// The decimal digits of |value| rounded half away from zero to `decimals` places, taken from
// the shortest text that reads back as the same double, so that 2.675 rounds to 2.68 although
// the double lies just below it. Returns "" for a value without such a text (inf, nan).
std::string roundedDigits(double magnitude, int decimals) {
    char buf[512];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed);
    if (ec != std::errc()) return {};
    std::string_view text(buf, static_cast<std::size_t>(end - buf));
    std::size_t dot = text.find('.');
    std::string whole(text.substr(0, dot));
    std::string frac =
        dot == std::string_view::npos ? std::string() : std::string(text.substr(dot + 1));

    bool roundUp = frac.size() > static_cast<std::size_t>(decimals) &&
                   frac[static_cast<std::size_t>(decimals)] >= '5';
    frac.resize(static_cast<std::size_t>(decimals), '0');
    if (roundUp) {
        std::string digits = whole + frac;
        std::size_t i = digits.size();
        while (i > 0) {
            --i;
            if (digits[i] == '9') {
                digits[i] = '0';
                if (i == 0) digits.insert(digits.begin(), '1');
            } else {
                ++digits[i];
                break;
            }
        }
        whole = digits.substr(0, digits.size() - frac.size());
        frac = digits.substr(digits.size() - frac.size());
    }
    std::size_t firstNonZero = whole.find_first_not_of('0');
    whole = firstNonZero == std::string::npos ? "0" : whole.substr(firstNonZero);
    return frac.empty() ? whole : whole + "." + frac;
}

}  // namespace

std::string ntxNumericKey(double value, int width, int decimals) {
    if (width < 1 || width > static_cast<int>(kNtxMaxKeySize) || decimals < 0 || decimals > width) {
        throw std::invalid_argument("ntxNumericKey: width or decimals out of range");
    }
    const std::size_t w = static_cast<std::size_t>(width);
    std::string digits = std::isfinite(value) ? roundedDigits(std::fabs(value), decimals) : "";
    if (digits.empty()) return std::string(w, '*');

    bool negative = value < 0 && digits.find_first_not_of("0.") != std::string::npos;
    std::string text = negative ? "-" + digits : digits;
    if (text.size() > w) return std::string(w, '*');
    text.insert(0, w - text.size(), ' ');

    for (char& c : text) {
        if (c == ' ' || c == '-') c = '0';
        if (negative && c >= '0' && c <= '9') c = static_cast<char>(92 - c);
    }
    return text;
}

std::string ntxDateKey(std::string_view dtos) {
    std::string key(dtos.substr(0, 8));
    key.resize(8, ' ');
    return key;
}

}  // namespace dbf
