// The general contract page's date rules: end from begin or term, term text, notice deadline.
#include "main/contracts/contractdates.h"

#include <cctype>

#include "main/shell/fundatum.h"
#include "platform/runtime/strings.h"

namespace contracts {

rt::Date endFromBegin(rt::Date begin) {
    if (begin.isEmpty()) return {};
    // A begin of 15.03.2024 moves to 15.03.2025 and from there to 31.12.2025.
    return rt::endOfYear(__ADDMONTH(begin, 12));
}

int termYears(std::string_view termText) {
    const std::string text = rt::ltrim(termText);
    int years = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        years = years * 10 + (c - '0');
        // The cap stops the loop before a long run of digits can overflow the int, and keeps 12 *
        // years in endFromTerm small: "12345" gives 9999.
        if (years > 9999) return 9999;
    }
    return years;
}

rt::Date endFromTerm(rt::Date begin, int years) {
    if (begin.isEmpty()) return {};
    return __ADDMONTH(begin, 12 * years);
}

std::string termFromSpinner(int years) {
    return std::to_string(years) + " Jahre";
}

std::string completedTerm(std::string_view termText) {
    const std::string text = rt::rtrim(termText);
    // These texts go back exactly as passed, trailing blanks included; only a completed text is
    // trimmed.
    if (text.empty() || text.find("Jahre") != std::string::npos) return std::string(termText);
    return text + " Jahre";
}

rt::Date cancellationDeadline(rt::Date end, int noticeMonths) {
    if (noticeMonths == 0) return end;
    // An end of 31.12.2025 with three months' notice gives 30.09.2025, as September has no 31st.
    return __ADDMONTH(end, -noticeMonths);
}

bool noticeMissed(rt::Date end, int noticeMonths, rt::Date today) {
    // The deadline day itself is still in time; the notice is missed from the day after.
    return cancellationDeadline(end, noticeMonths) < today;
}

bool cancellationBeforeEnd(rt::Date cancelledAsOf, rt::Date end) {
    return cancelledAsOf < end;
}

bool renewalAfterCancellationBox(bool checked, bool renewal) {
    return checked ? false : renewal;
}

}  // namespace contracts
