// The evaluation's period test and the matching day one year earlier for the comparison period.

#include "commission/evaluation/fundatum.h"

namespace prov {

bool INNERDATEEQUAL(rt::Date date, rt::Date from, rt::Date to) {
    return from <= date && date <= to;
}

rt::Date VORJAHRESDATUM(rt::Date date) {
    if (date.isEmpty()) return {};
    const int year = date.year() - 1;
    int day = date.day();
    if (date.month() == 2 && day == 29 && !rt::isLeapYear(year)) day = 28;
    return rt::Date::fromYmd(year, date.month(), day);
}

}  // namespace prov
