// Raises a running number in a control table under its record lock: no two users get the same one.
#include "main/schema/counterfield.h"

#include <cmath>

#include "framework/buildfiles.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace schema {

namespace {

// Adds a step to a number kept in one field of one record, so that users sharing the table get
// different numbers. raiseCounter checks the field and record, takes the record lock, and only
// then reads, adds, writes, commits and unlocks. numberOf turns the stored value, numeric or text,
// into a double for the sum; a value of another type counts as 0.
double numberOf(const rt::Value& v) {
    if (v.isNumber()) return v.asNumber();
    if (v.isString()) return rt::val(v.asString());
    return 0;
}

}  // namespace

std::optional<double> raiseCounter(const std::string& tablePath, std::string_view field,
                                   double step, std::uint32_t recordNo, dbf::FileSystem* fs) {
    dbf::DbServer table(fs);
    if (!table.open(tablePath)) return std::nullopt;
    const int pos = table.fieldPos(field);
    // fieldPos gives 0 for an unknown field. Records count from 1, so an empty table fails here
    // for every recordNo.
    if (pos == 0 || recordNo == 0 || recordNo > table.lastRec()) {
        rt::ErrorObject e = detail::buildError(
            rt::kGenArgument, "raiseCounter", table.path(),
            pos == 0 ? "The table has no counter field " + std::string(field) + "."
                     : "The table has no record " + std::to_string(recordNo) + " for its counter " +
                           std::string(field) + ".");
        rt::raiseError(e);
        return std::nullopt;
    }
    if (!table.goTo(recordNo)) return std::nullopt;
    rt::ErrorObject locked = detail::buildError(rt::kGenLock, "rlock", table.path(),
                                                "Record " + std::to_string(recordNo) +
                                                    " is locked by another user; the number in " +
                                                    std::string(field) + " cannot be raised now.");
    locked.osCode = rt::kOsLockViolation;
    if (!rt::withRetry(locked, [&](rt::ErrorObject&) { return table.rlock(); })) {
        return std::nullopt;
    }
    // rlock read the record again: the number is the one the lock protects.
    const rt::Value current = table.fieldGet(pos);
    const double next = numberOf(current) + step;
    // The field keeps its type: the text "41" raised by 1 becomes 42, which str pads to 20 places
    // and alltrim cuts to "42".
    const rt::Value written =
        current.isString() ? rt::Value(rt::alltrim(rt::str(next, 20, 0))) : rt::Value(next);
    // A refused fieldPut skips the commit. The lock is held past the commit, so the next holder
    // reads the raised number.
    const bool ok = table.fieldPut(pos, written) && table.commit();
    table.unlock();
    table.close();
    if (!ok) return std::nullopt;
    return next;
}

}  // namespace schema
