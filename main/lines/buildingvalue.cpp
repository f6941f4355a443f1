// A residential building's insured value: its 1914 value times the sliding replacement factor.
#include "main/lines/buildingvalue.h"

#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace lines {

namespace {

// The text starts with a number (after blanks and an optional sign), as rt::val reads it.
bool holdsNumber(std::string_view text) {
    const std::string t = rt::ltrim(text);
    std::size_t at = !t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (at < t.size() && t[at] == '.') ++at;
    return at < t.size() && t[at] >= '0' && t[at] <= '9';
}

}  // namespace

ReplacementFactor replacementFactor(std::string_view settingText, double storedFactor) {
    if (holdsNumber(settingText)) {
        const double factor = rt::round(rt::val(settingText), 2);
        if (factor > 0 && fitsField(factor, 5, 2)) return {factor, true};
    }
    return {storedFactor, false};
}

double insuredValue(double value1914, double factor) {
    return rt::round(value1914 * factor, 2);
}

bool fitsField(double value, unsigned length, unsigned decimals) {
    // rt::str gives asterisks for a number that does not fit.
    return rt::str(value, int(length), int(decimals)).find('*') == std::string::npos;
}

}  // namespace lines
