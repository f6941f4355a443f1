// Date arithmetic for contracts, renewals and reminders: months added, year ends, dates from parts.
#include "main/shell/fundatum.h"

#include "platform/runtime/clock.h"

namespace {

rt::Date withinYears(rt::Date d) {
    return !d.isEmpty() && d.year() >= 1000 && d.year() <= 9999 ? d : rt::Date();
}

// A part as the worker takes it: truncated to a whole number; a part that no 16-bit number can
// hold gives a date that does not exist.
std::uint16_t partOr(const rt::Value& v, int fallback) {
    if (!v.isNumber()) return std::uint16_t(fallback);
    const double n = v.asNumber();
    return n >= 0 && n < 65536 ? std::uint16_t(n) : std::uint16_t(0);
}

}  // namespace

rt::Date __ADDMONTH(rt::Date date, std::int32_t months) {
    return withinYears(rt::addMonths(date, months));
}

rt::Date ADDMONTH(const rt::Value& date, const rt::Value& months) {
    const rt::Date from = date.isDate() ? date.asDate() : rt::today();
    const double n = months.isNumber() ? months.asNumber() : 1.0;
    if (!(n > -2147483648.0 && n < 2147483648.0)) return {};
    return __ADDMONTH(from, std::int32_t(n));
}

rt::Date __MAKEDATE(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
    return withinYears(rt::makeDate(year, month, day));
}

rt::Date MAKEDATE(const rt::Value& year, const rt::Value& month, const rt::Value& day) {
    const rt::Date today = rt::today();
    return __MAKEDATE(partOr(year, today.year()), partOr(month, today.month()),
                      partOr(day, today.day()));
}

rt::Date EOY(const rt::Value& date) {
    const rt::Date d = date.isDate() ? date.asDate() : rt::today();
    return MAKEDATE(d.year(), 12, 31);
}
