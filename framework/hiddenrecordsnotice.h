#pragma once
// The clerk's message about a table whose file holds whole records beyond the count in its
// header (platform/dbf/hiddenrecords.h): told once per table and run, when a table server first
// opens it, with how many there are and that the reorganisation can take them in.

#include <functional>

namespace dbf {
struct HiddenRecordsNotice;
}

namespace fw {

inline constexpr const char* kHiddenRecordsTitle = "Verborgene Datensätze";

// From now on every table server that opens such a table tells it in a message box, once per
// table for the rest of the run.
void tellHiddenRecords();
// The table servers tell nothing any more (the program ends).
void stopTellingHiddenRecords();

// While it lives, the table servers tell nothing (a reorganisation run, which asked about
// every table of the run before it began); afterwards they tell as before.
class HiddenRecordsNoticeSilenced {
public:
    HiddenRecordsNoticeSilenced();
    ~HiddenRecordsNoticeSilenced();
    HiddenRecordsNoticeSilenced(const HiddenRecordsNoticeSilenced&) = delete;
    HiddenRecordsNoticeSilenced& operator=(const HiddenRecordsNoticeSilenced&) = delete;

private:
    std::function<void(const dbf::HiddenRecordsNotice&)> saved_;
};

}  // namespace fw
