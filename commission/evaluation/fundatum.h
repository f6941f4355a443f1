#pragma once
// The date helpers of the commission evaluation: whether a date lies in a period, and the day
// of the comparison period one year earlier.

#include "platform/runtime/date.h"

namespace prov {

// True when from <= date <= to, compared by day number; the empty date lies before every real
// date, so an empty date is inside a period only when its start is empty too.
bool INNERDATEEQUAL(rt::Date date, rt::Date from, rt::Date to);

// The same day and month one year earlier. 29 February, which the year before lacks, becomes
// 28 February: the comparison period then keeps its place at the end of the month instead of
// losing a bound (an empty start would take in every unpaid voucher, an empty end none). The
// empty date, and any date in the year 1, gives the empty date.
rt::Date VORJAHRESDATUM(rt::Date date);

}  // namespace prov
