#pragma once
// Calendar dates as the program's tables and texts use them: a day number, or the empty date.
//
// The calendar is the Gregorian one for every year (also before 1582), years 1 to 9999.
// The empty date sorts before every real date and is what every conversion gives for a text
// or a combination of parts that is no valid date.

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

class Date {
public:
    // The empty date.
    constexpr Date() = default;

    // The date of these parts; an impossible combination (month 13, 30 February, year 0)
    // gives the empty date.
    static Date fromYmd(int year, int month, int day);
    // The date of a Julian day number (2451545 is 1 January 2000); numbers outside the years
    // 1..9999 give the empty date.
    static Date fromJulian(std::int64_t julianDay);

    bool isEmpty() const { return jd_ == 0; }
    // Julian day number; 0 for the empty date.
    std::int32_t julian() const { return jd_; }

    // Parts of the date; 0 for the empty date.
    int year() const;
    int month() const;
    int day() const;
    // Day of the week, 1 = Sunday ... 7 = Saturday; 0 for the empty date.
    int dow() const;

    // Day arithmetic. The empty date stays empty; a result outside the years 1..9999 is empty.
    Date operator+(std::int64_t days) const;
    Date operator-(std::int64_t days) const { return *this + (-days); }
    Date& operator+=(std::int64_t days) { return *this = *this + days; }
    Date& operator-=(std::int64_t days) { return *this = *this + (-days); }
    // Days between two dates; 0 when either is empty.
    friend std::int64_t operator-(Date a, Date b) {
        return (a.isEmpty() || b.isEmpty()) ? 0 : std::int64_t(a.jd_) - b.jd_;
    }

    // The empty date (0) sorts first.
    friend bool operator==(Date a, Date b) = default;
    friend auto operator<=>(Date a, Date b) { return a.jd_ <=> b.jd_; }

private:
    std::int32_t jd_ = 0;
};

bool isLeapYear(int year);
// Days of the month (28..31); 0 for a month outside 1..12.
int daysInMonth(int year, int month);

// "yyyymmdd"; the empty date gives eight blanks.
std::string dtos(Date d);
// Reads "yyyymmdd". A blank text or one that is no valid date gives the empty date.
Date stod(std::string_view text);
// With a std::string argument an unqualified stod() would find std::stod through
// argument-dependent lookup and silently give a double; this overload makes such a call
// ambiguous, so write rt::stod.
inline Date stod(const std::string& text) {
    return stod(std::string_view(text));
}
inline Date stod(const char* text) {
    return stod(std::string_view(text));
}

// The German form "dd.mm.yyyy"; the empty date gives "  .  .    ".
std::string dtoc(Date d);

// Two-digit years. A year typed with one or two digits lies in the hundred years that end
// kYearsAhead years after today's year (in 2026: 1947 to 2046, so "27" is 2027 and "68" 1968),
// as the desktops read them; today is read through rt::clock(). Every reader of a typed date
// in both programs goes through ctod and so through this one rule.
inline constexpr int kYearsAhead = 20;
// The first year of that hundred for the given day (today when empty).
int firstShortYear(Date today = Date());
// The full year of a year written with one or two digits (0..99), by the rule above.
int fullYear(int shortYear, Date today = Date());

// Reads a German date "d.m.yyyy" or "d.m.yy" (also with "/" or "-" as separator, surrounding
// blanks ignored). A year of one or two digits is completed by fullYear. An empty or blank
// text, the empty-date picture "  .  .    ", or a text that is no valid date gives the empty
// date; so does a text with more behind the year than blanks: "01.03.19 8" and "01.03.1 68"
// are years with a gap, never read up to the gap.
Date ctod(std::string_view text);

// German month names "Januar" ... "Dezember" and day names "Sonntag" ... "Samstag".
// Out of range and the empty date give "".
std::string_view monthName(int month);
std::string_view dayName(int dow);
std::string cmonth(Date d);
std::string cdow(Date d);

// Month arithmetic of the contract and reminder functions: n months later (earlier when n is
// negative). The day of the month stays where the target month has it, else the month's last
// day is taken; a day cut short in a short month comes back in a later, longer month of the
// same call (31.01. plus 2 months is 31.03.); a last day does not stay a last day (30.04. plus
// 1 is 30.05.). An empty date gives the empty date; a result outside 1..9999 is empty.
Date addMonths(Date d, int months);

// The date of these parts; empty for impossible parts (month 0 or 13, day 0, 30 February).
Date makeDate(int year, int month, int day);
// 31 December of the date's year; empty for the empty date.
Date endOfYear(Date d);
// The last day of the date's month; empty for the empty date.
Date endOfMonth(Date d);

}  // namespace rt
