#pragma once
// The clerk's message about a table whose file holds whole records beyond the count in its
// header (platform/dbf/hiddenrecords.h): told once per table and run, when a table server first
// opens it, with how many there are and that the reorganisation can take them in.

namespace fw {

inline constexpr const char* kHiddenRecordsTitle = "Verborgene Datensätze";

// From now on every table server that opens such a table tells it in a message box, once per
// table for the rest of the run.
void tellHiddenRecords();
// The table servers tell nothing any more (the program ends).
void stopTellingHiddenRecords();

}  // namespace fw
