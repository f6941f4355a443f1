// The one set of program-wide table switches, and the header date taken from the runtime clock.
#include "platform/dbf/dbsettings.h"

#include "platform/runtime/clock.h"

namespace dbf {

DbSettings& dbSettings() {
    static DbSettings settings;
    return settings;
}

HeaderDate headerToday() {
    rt::Date d = rt::today();
    if (d.isEmpty()) return HeaderDate{};
    return HeaderDate{d.year(), d.month(), d.day()};
}

}  // namespace dbf
