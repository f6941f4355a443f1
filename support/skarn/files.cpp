// Skarn, module Files: file existence, sizes, file times and the MS-DOS date and time words.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "support/skarn/skarn.h"
#include "support/skarn/skarn_detail.h"

namespace {

using skarn::detail::matchingFiles;
using skarn::detail::textArg;

// Tells whether files exist, how large they are and when they were changed, and converts dates and
// times to and from MS-DOS words. Names are resolved by matchingFiles, so they may hold masks and
// match without regard to case; where one file is wanted, the first match is taken. Setting a
// file's time first packs date and time into the words, so it shares their range from 1980 to 2107
// and their two-second steps. A date that can't be expressed becomes 0, which callers treat as
// failure.
bool isLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool validDate(int year, int month, int day) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || day < 1) return false;
    // February gains its 29th day only in leap years: 2000 is one, 1900 is not.
    const int last = kDays[month - 1] + (month == 2 && isLeap(year) ? 1 : 0);
    return day <= last;
}

// The number a two-character field of a time text begins with (leading blanks skipped).
int timeField(const std::string& text, std::size_t at) {
    int value = 0;
    std::size_t i = at;
    const std::size_t end = at + 2;
    while (i < end && i < text.size() && text[i] == ' ') ++i;
    // Stops at the first character that is no digit, so "9:" gives 9, and a field beyond the end
    // of the text gives 0.
    while (i < end && i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i] - '0');
        ++i;
    }
    return value;
}

bool existsAsFile(const char* name) {
    if (name == nullptr || *name == '\0') return false;
    return !matchingFiles(name).empty();
}

}  // namespace

extern "C" {

SKARN_API uint64_t SizeOfOpenFile(int fileHandle) {
    // Asking for the current position also tests whether the handle can seek; a pipe can't and
    // yields 0. The position is put back afterwards, so the caller's next read or write is not
    // disturbed.
    const off_t saved = ::lseek(fileHandle, 0, SEEK_CUR);
    if (saved < 0) return 0;
    const off_t end = ::lseek(fileHandle, 0, SEEK_END);
    ::lseek(fileHandle, saved, SEEK_SET);
    return end < 0 ? 0 : static_cast<uint64_t>(end);
}

// An empty list is true even when names is null; a null list with a count above 0 is false.
SKARN_API bool AllFilesExistsInArray(const char* const* names, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (names == nullptr || !existsAsFile(names[i])) return false;
    }
    return true;
}

SKARN_API bool FileExistsInArray(const char* const* names, size_t count) {
    for (size_t i = 0; i < count && names != nullptr; ++i) {
        if (existsAsFile(names[i])) return true;
    }
    return false;
}

SKARN_API uint16_t Date2Word(int32_t date) {
    const int year = date / 10000;
    const int month = date / 100 % 100;
    const int day = date % 100;
    // The year has seven bits counted from 1980, hence the limit of 1980 + 127 = 2107. 0 is free
    // to mean failure because a real date has a day and a month of at least 1.
    if (date <= 0 || !validDate(year, month, day) || year < 1980 || year > 2107) return 0;
    // 20240315 packs as 15 | 3 << 5 | 44 << 9 = 15 + 96 + 22528 = 22639.
    return static_cast<uint16_t>(day | month << 5 | (year - 1980) << 9);
}

SKARN_API uint16_t Time2Word(const char* time) {
    const std::string text = textArg(time);
    const unsigned hours = static_cast<unsigned>(timeField(text, 0));
    const unsigned minutes = static_cast<unsigned>(timeField(text, 3));
    const unsigned seconds = static_cast<unsigned>(timeField(text, 6));
    // Five bits hold the seconds, so they are halved and an odd second is lost: "13:45:31" gives
    // 15 + 1440 + 26624 = 28079, which Word2Time turns into "13:45:30".
    return static_cast<uint16_t>(seconds / 2 + minutes * 32 + hours * 2048);
}

SKARN_API size_t Word2Time(uint16_t word, char* out, size_t size) {
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", unsigned(word >> 11),
                  unsigned(word >> 5 & 0x3F), unsigned(word & 0x1F) * 2);
    return skarn::detail::putText(text, out, size);
}

SKARN_API int32_t Word2Date(uint16_t word) {
    const int year = 1980 + (word >> 9);
    const int month = word >> 5 & 0x0F;
    const int day = word & 0x1F;
    // The bit fields can hold a month of 0 or 13 to 15 and days a month lacks; such words give 0.
    if (!validDate(year, month, day)) return 0;
    return year * 10000 + month * 100 + day;
}

SKARN_API bool SetDateTimeOfFile(const char* file, int32_t date, const char* time) {
    const std::string name = skarn::detail::withSlashes(textArg(file));
    // Masks are refused, so a single call can't be aimed at whichever file happens to match first.
    if (name.empty() || name.find_first_of("*?") != std::string::npos) return false;
    const std::vector<std::string> found = matchingFiles(name);
    if (found.empty()) return false;

    const uint16_t dateWord = Date2Word(date);
    const uint16_t timeWord = Time2Word(time);
    if (dateWord == 0) return false;
    std::tm local{};
    // tm counts years from 1900 and months from 0, while the word counts from 1980 and 1.
    local.tm_year = 1980 + (dateWord >> 9) - 1900;
    local.tm_mon = (dateWord >> 5 & 0x0F) - 1;
    local.tm_mday = dateWord & 0x1F;
    local.tm_hour = timeWord >> 11;
    local.tm_min = timeWord >> 5 & 0x3F;
    local.tm_sec = (timeWord & 0x1F) * 2;
    // -1 lets mktime work out whether daylight saving time applies on that date.
    local.tm_isdst = -1;
    if (local.tm_hour > 23 || local.tm_min > 59 || local.tm_sec > 59) return false;
    const std::time_t when = std::mktime(&local);
    if (when == static_cast<std::time_t>(-1)) return false;

    // Only an ordinary file: a link at the name is not followed, and a FIFO there does not keep
    // the call waiting.
    const int fd = ::open(found.front().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // UTIME_OMIT leaves the access time alone; only the modification time is set.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {when, 0}};
    const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::futimens(fd, times) == 0;
    ::close(fd);
    return ok;
}

SKARN_API uint64_t SizeOfAllFiles(const char* folder, const char* mask) {
    uint64_t total = 0;
    // Folder and mask are joined as they stand, so the folder must bring its own closing slash:
    // "a/" and "*.txt". Sizes are converted file by file before they are added.
    for (const std::string& path : matchingFiles(textArg(folder) + textArg(mask))) {
        if (const auto bytes = skarn::detail::fileBytes(path))
            total += skarn::detail::kilobytesUp(*bytes);
    }
    return total;
}

SKARN_API uint64_t SizeOfFiles(const char* name) {
    const std::vector<std::string> found = matchingFiles(textArg(name));
    if (found.empty()) return 0;
    // Only the first match counts, which is the exact spelling if there is one. A file that
    // vanishes before it is measured gives 0.
    const auto bytes = skarn::detail::fileBytes(found.front());
    return bytes ? skarn::detail::kilobytesUp(*bytes) : 0;
}

}  // extern "C"
