// The liability page's cover-sum pick texts in DM, and their conversion to and from euro.
#include "main/lines/coversums.h"

#include <cmath>
#include <cstdint>

#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace lines {

namespace {

// Each euro text is the DM amount divided by 1.95583, so 1000000 gives 511291.88. "unbegrenzt" has
// no amount and reads the same in both currencies, so it survives a switch either way.
constexpr CoverPair kCoversumsCovers[] = {
    {"1 Mio", 1000000, "511.291,88"},     {"2 Mio", 2000000, "1.022.583,76"},
    {"3 Mio", 3000000, "1.533.875,64"},   {"5 Mio", 5000000, "2.556.459,41"},
    {"7,5 Mio", 7500000, "3.834.689,11"}, {"10 Mio", 10000000, "5.112.918,81"},
    {"unbegrenzt", 0, "unbegrenzt"},
};
// No DM text in this table begins another one ("500.000" does not begin with "50.000", as the
// third character differs), so the prefix search in coverToEuro cannot stop at the wrong row. A
// new row has to keep this or stand before the shorter text.
constexpr CoverPair kRented[] = {
    {"50.000", 50000, "25.564,59"},     {"100.000", 100000, "51.129,19"},
    {"150.000", 150000, "76.693,78"},   {"200.000", 200000, "102.258,38"},
    {"300.000", 300000, "153.387,56"},  {"500.000", 500000, "255.645,94"},
    {"2 Mio", 2000000, "1.022.583,76"}, {"3 Mio", 3000000, "1.533.875,64"},
};
constexpr CoverPair kBuilder[] = {
    {"20.000", 20000, "10.225,84"},   {"30.000", 30000, "15.338,76"},
    {"50.000", 50000, "25.564,59"},   {"60.000", 60000, "30.677,51"},
    {"100.000", 100000, "51.129,19"}, {"unbegrenzt", 0, "unbegrenzt"},
};

// Without thousands points, so that "1022.583,76" and "1.022.583,76" compare equal.
std::string withoutPoints(std::string_view text) {
    // The comma stays, so the cents still count in the comparison: "51.129,19" becomes "51129,19".
    std::string out;
    for (char c : text)
        if (c != '.') out += c;
    return out;
}

// An empty head is refused because it would match every text. A text shorter than the head is cut
// to its own length by substr and simply compares unequal.
bool beginsWith(std::string_view text, std::string_view head) {
    return !head.empty() && text.substr(0, head.size()) == head;
}

}  // namespace

// The field name may come padded or in lower case. The span points into the constant tables above,
// so it stays valid for the whole run.
std::span<const CoverPair> liabilityCoverPairs(std::string_view field) {
    const std::string name = rt::upper(rt::trim(field));
    if (name == "DECKSUMME") return kCoversumsCovers;
    if (name == "MIETSCHAD") return kRented;
    if (name == "BAUHERREN") return kBuilder;
    return {};
}

const std::vector<std::string>& liabilityDmCovers() {
    static const std::vector<std::string> list{"1 Mio",   "2 Mio",  "3 Mio",     "5 Mio",
                                               "7,5 Mio", "10 Mio", "unbegrenzt"};
    return list;
}

// The first entry is two blanks; coverToEuro trims it to an empty text, finds no pair and returns
// an empty text.
const std::vector<std::string>& liabilityDmRented() {
    static const std::vector<std::string> list{
        "  ", "50.000", "100.000", "150.000", "200.000", "300.000", "500.000", "2 Mio", "3 Mio"};
    return list;
}

const std::vector<std::string>& liabilityDmBuilder() {
    static const std::vector<std::string> list{"  ",     "20.000",  "30.000",    "50.000",
                                               "60.000", "100.000", "unbegrenzt"};
    return list;
}

// Only the beginning has to match, so anything after the DM text is dropped: "2 Mio" followed by
// more words still gives "1.022.583,76". Blanks in front are not trimmed and prevent a match.
std::string coverToEuro(std::span<const CoverPair> pairs, std::string_view stored) {
    const std::string text = rt::rtrim(stored);
    for (const CoverPair& pair : pairs)
        if (beginsWith(text, pair.dm)) return pair.euro;
    return {};
}

// Here the whole text must match, so a euro amount outside the table, even one cent off, gives an
// empty text.
std::string coverToDm(std::span<const CoverPair> pairs, std::string_view stored) {
    const std::string text = withoutPoints(rt::rtrim(stored));
    for (const CoverPair& pair : pairs)
        if (text == withoutPoints(pair.euro)) return pair.dm;
    return {};
}

// The amount is turned into cents before it is split, so rounding cannot leave 100 in the cents
// part.
std::string euroText(double amount) {
    const std::int64_t cents = rt::toCents(amount);
    const std::int64_t whole = std::llabs(cents) / 100;
    const int rest = int(std::llabs(cents) % 100);
    std::string digits = std::to_string(whole);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A point goes in where the digits still to come are a multiple of three: "1022583" gets
        // one before index 1 and index 4. The test on i keeps "511" from starting with a point.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += '.';
        grouped += digits[i];
    }
    // The sign comes from the cents because whole and rest are absolute values; minus five cents
    // thus gives "-0,05".
    return (cents < 0 ? "-" : "") + grouped + "," + (rest < 10 ? "0" : "") + std::to_string(rest);
}

}  // namespace lines
