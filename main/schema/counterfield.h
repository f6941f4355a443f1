#pragma once
// The program's running numbers live in one field of one record of a control table (the last
// contract number in SteuerB.dbf, the count of running instances in SteuB.dbf). They are raised
// by reading, adding and writing back under the record's lock, so that two computers that
// share the data never receive the same number.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dbf {
class FileSystem;
}

namespace schema {

// Adds step to the number in field of record recordNo of the table and returns the new value.
// The field may be numeric or a text holding a number (as User of SteuB.dbf); a text receives
// the new number without blanks. The table is opened shared. While another user holds the
// record's lock the error handler is asked (retry allowed): Retry tries again, Default gives
// up. Nothing is returned when the number could not be raised (reported through the handler:
// no such table, field or record, the lock not granted, the number too wide for its field).
std::optional<double> raiseCounter(const std::string& tablePath, std::string_view field,
                                   double step = 1, std::uint32_t recordNo = 1,
                                   dbf::FileSystem* fs = nullptr);

}  // namespace schema
