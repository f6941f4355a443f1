// Calendar arithmetic on day numbers, the dd.mm.yyyy and yyyymmdd text forms, German names.
#include "platform/runtime/date.h"
#include "platform/runtime/clock.h"

#include <array>
#include <cstdio>

namespace rt {
namespace {

// Julian day numbers of 1 January 0001 and 31 December 9999 (proleptic Gregorian).
constexpr std::int64_t kFirstJulian = 1721426;
// Both limits fit 32 bits, and 0 lies outside them, which leaves it free to mark the empty date.
constexpr std::int64_t kLastJulian = 5373484;

// Counts years from March, so the leap day falls at the end of the year and (153 * mm + 2) / 5
// gives the days before month mm. For 1.1.2000, a = 1, yy = 6799 and mm = 10: 1 + 306 + 2481635 +
// 1699 - 67 + 16 - 32045 = 2451545. The parts must be valid already; nothing is checked here.
constexpr std::int64_t julianOf(int y, int m, int d) {
    const int a = (14 - m) / 12;
    const std::int64_t yy = std::int64_t(y) + 4800 - a;
    const int mm = m + 12 * a - 3;
    return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

struct Ymd {
    int y = 0, m = 0, d = 0;
};

// The inverse of julianOf: b counts centuries, d the years within one, e the days since 1 March.
// The divisions must truncate in the order written. 2451545 gives b = 67, d = 99, e = 306 and m =
// 10, hence day 1, month 1 and year 6700 + 99 - 4800 + 1 = 2000.
Ymd ymdOf(std::int64_t jd) {
    const std::int64_t a = jd + 32044;
    const std::int64_t b = (4 * a + 3) / 146097;
    const std::int64_t c = a - 146097 * b / 4;
    const std::int64_t d = (4 * c + 3) / 1461;
    const std::int64_t e = c - 1461 * d / 4;
    const std::int64_t m = (5 * e + 2) / 153;
    Ymd r;
    r.d = int(e - (153 * m + 2) / 5 + 1);
    r.m = int(m + 3 - 12 * (m / 10));
    r.y = int(100 * b + d - 4800 + m / 10);
    return r;
}

bool validYmd(int y, int m, int d) {
    return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= daysInMonth(y, m);
}

constexpr std::array<std::string_view, 12> kMonths = {
    "Januar", "Februar", "März",      "April",   "Mai",      "Juni",
    "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
constexpr std::array<std::string_view, 7> kDays = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                                   "Donnerstag", "Freitag", "Samstag"};

// Compares directly because std::isdigit depends on the locale and is undefined for negative
// chars, which UTF-8 bytes can be.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int kDaysOf[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : kDaysOf[month - 1];
}

Date Date::fromYmd(int year, int month, int day) {
    if (!validYmd(year, month, day)) return Date();
    Date r;
    r.jd_ = std::int32_t(julianOf(year, month, day));
    return r;
}

Date Date::fromJulian(std::int64_t julianDay) {
    Date r;
    // Checked in 64 bits before narrowing, so a huge number cannot wrap into a plausible day.
    if (julianDay >= kFirstJulian && julianDay <= kLastJulian) r.jd_ = std::int32_t(julianDay);
    return r;
}

int Date::year() const {
    return isEmpty() ? 0 : ymdOf(jd_).y;
}
int Date::month() const {
    return isEmpty() ? 0 : ymdOf(jd_).m;
}
int Date::day() const {
    return isEmpty() ? 0 : ymdOf(jd_).d;
}
int Date::dow() const {
    // 2451545 + 1 leaves 6 when divided by 7, so 1 January 2000 gives 7, a Saturday.
    return isEmpty() ? 0 : int((std::int64_t(jd_) + 1) % 7) + 1;
}

Date Date::operator+(std::int64_t days) const {
    if (isEmpty()) return Date();
    // Leaving the range is final: 31.12.9999 plus 1 is empty, and taking 1 off again does not
    // bring the date back.
    return fromJulian(std::int64_t(jd_) + days);
}

std::string dtos(Date d) {
    if (d.isEmpty()) return std::string(8, ' ');
    const Ymd p = ymdOf(d.julian());
    if (p.y < 0 || p.y > 9999) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d%02d%02d", p.y, p.m, p.d);
        return buf;
    }
    // Every date field and date key of a table goes through here: eight digits put directly
    // cost a tenth of a formatted print.
    std::string text(8, '0');
    // Writes the digits from the right, padding with zeros up to width: put(4, 3, 2) sets "03" at
    // positions 4 and 5.
    const auto put = [&](std::size_t at, int value, int width) {
        for (int i = width; i-- > 0; value /= 10)
            text[at + std::size_t(i)] = char('0' + value % 10);
    };
    put(0, p.y, 4);
    put(4, p.m, 2);
    put(6, p.d, 2);
    return text;
}

Date stod(std::string_view text) {
    // Only the first eight characters count; whatever follows is ignored, so "20260301xyz" is 1
    // March 2026.
    if (text.size() < 8) return Date();
    for (int i = 0; i < 8; ++i)
        if (!isDigit(text[i])) return Date();
    auto num = [&](int from, int n) {
        int v = 0;
        for (int i = from; i < from + n; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    return Date::fromYmd(num(0, 4), num(4, 2), num(6, 2));
}

std::string dtoc(Date d) {
    if (d.isEmpty()) return "  .  .    ";
    const Ymd p = ymdOf(d.julian());
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", p.d, p.m, p.y);
    return buf;
}

int firstShortYear(Date today) {
    if (today.isEmpty()) today = rt::today();
    // A clock that was never set (a test's) still gives a window around the computer's year.
    if (today.isEmpty()) today = SystemClock().today();
    // Today in 2026: 2026 + 20 - 99 = 1947, the first of the hundred years.
    return today.year() + kYearsAhead - 99;
}

int fullYear(int shortYear, Date today) {
    const int first = firstShortYear(today);
    // Puts the short year into the century of first, then moves it up if it falls before the
    // window. With first = 1947, 27 becomes 1927 and then 2027, while 68 becomes 1968 and stays.
    int year = first - first % 100 + shortYear;
    if (year < first) year += 100;
    return year;
}

Date ctod(std::string_view text) {
    // Three groups of digits, day first; anything that is not a digit separates them.
    int parts[3] = {0, 0, 0};
    // Counts the digits typed in each group, which the values cannot tell: "26" and "0026" are
    // both 26.
    int digits[3] = {0, 0, 0};
    int n = 0;
    std::size_t i = 0;
    while (n < 3) {
        // The empty-date picture ends here, since its first '.' comes before any digit.
        while (i < text.size() && !isDigit(text[i])) {
            // Only blanks may precede the day; letters mean this is no date.
            if (n == 0 && text[i] != ' ') return Date();
            ++i;
        }
        if (i >= text.size()) break;
        while (i < text.size() && isDigit(text[i])) {
            // The limit also keeps parts[n] from overflowing. Digits without separators, such as
            // "01032026", are refused here.
            if (++digits[n] > 4) return Date();
            parts[n] = parts[n] * 10 + (text[i] - '0');
            ++i;
        }
        ++n;
    }
    if (n < 3 || digits[0] > 2 || digits[1] > 2) return Date();
    // Behind the year only blanks: a digit behind a blank is a year with a gap.
    for (; i < text.size(); ++i)
        if (text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != '\n') return Date();
    // The number of digits decides, not the value: "01.03.26" is completed to 2026, "01.03.0026"
    // stays in the year 26.
    const int year = digits[2] <= 2 ? fullYear(parts[2]) : parts[2];
    return Date::fromYmd(year, parts[1], parts[0]);
}

std::string_view monthName(int month) {
    return month >= 1 && month <= 12 ? kMonths[month - 1] : std::string_view();
}

std::string_view dayName(int dow) {
    return dow >= 1 && dow <= 7 ? kDays[dow - 1] : std::string_view();
}

std::string cmonth(Date d) {
    return std::string(monthName(d.month()));
}
std::string cdow(Date d) {
    return std::string(dayName(d.dow()));
}

Date addMonths(Date d, int months) {
    if (d.isEmpty()) return Date();
    const Ymd p = ymdOf(d.julian());
    int y = p.y + months / 12;  // truncated towards zero
    int m = p.m;
    const int day = p.d;
    int w = validYmd(y, m, day) ? day : 28;  // only 29 February lands on a short year
    if (y < 1 || y > 9999) return Date();
    // Whole years are done above, so at most eleven single steps remain: -14 months is one year
    // back and then two steps down.
    int n = months % 12;  // keeps the sign of months
    while (n != 0) {
        if (n > 0) {
            --n;
            if (++m == 13) {
                m = 1;
                ++y;
            }
        } else {
            ++n;
            if (--m == 0) {
                m = 12;
                --y;
            }
        }
        // Must come before the loop below: in a year outside 1..9999 no day is valid, and lowering
        // w would never end.
        if (y < 1 || y > 9999) return Date();
        // Starts again from the original day at every step, so a short month on the way leaves no
        // trace: 31.01. goes to 28.02. (or 29.02.), then w is 31 again and March keeps it.
        if (w < day) w = day;
        while (!validYmd(y, m, w)) --w;
    }
    return Date::fromYmd(y, m, w);
}

Date makeDate(int year, int month, int day) {
    return Date::fromYmd(year, month, day);
}

Date endOfYear(Date d) {
    return d.isEmpty() ? Date() : Date::fromYmd(d.year(), 12, 31);
}

Date endOfMonth(Date d) {
    if (d.isEmpty()) return Date();
    const Ymd p = ymdOf(d.julian());
    return Date::fromYmd(p.y, p.m, daysInMonth(p.y, p.m));
}

}  // namespace rt
