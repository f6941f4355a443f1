#pragma once
// Numbers as the program writes and reads them, and amounts rounded on their decimal value.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// The number right-aligned in len characters with dec decimals ("." as decimal point),
// rounded half away from zero. A number that does not fit gives len asterisks. len <= 0
// gives "". A negative dec counts as 0.
std::string str(double n, int len = 10, int dec = 0);
// The number without padding: with dec decimals, or (dec < 0) with as many decimals as it
// needs, at most 10 ("12", "12.5", "0.125").
std::string ntrim(double n, int dec = -1);

// The number at the start of the text: leading blanks skipped, an optional sign, digits with
// "." as decimal point; the rest is ignored. No number gives 0.
double val(std::string_view text);

// Numbers as the user reads and types them, in windows and printouts: a decimal comma and,
// where asked, a point before every third integer digit ("1.234,56"). Stored values, index
// keys and INI texts keep the point of str() and ntrim(); only what a person sees changes.
//
// The number with dec decimals (rounded half away from zero; dec < 0: as many as it needs, at
// most 10), a leading "-" for negatives, grouped in thousands when asked.
std::string germanNumber(double n, int dec = 2, bool thousands = false);
// str() with a decimal comma: right-aligned in len characters, len asterisks when it does not
// fit; no grouping, so that the printed width is the table field's.
std::string germanStr(double n, int len = 10, int dec = 0);
// The one rule for a number shown in a cell, a footer, a panel or a printout: a number with
// decimals is an amount (or a rate) and gets a point before every third integer digit
// ("1.234,50"); a whole number (a stored count, a year, a record or policy number) gets none.
// With dec < 0 the number takes the decimals it needs, and the points when it needs any.
std::string germanAmount(double n, int dec = 2);
// A count that a printout adds up (contracts, customers): whole, with a point before every third
// digit as the amounts beside it have them ("200.000", "-1.234.567").
std::string germanCount(std::int64_t n);
// germanAmount() right-aligned in len characters. The points make an amount wider than its
// table field, so a number that does not fit is shown whole, never cut or turned into asterisks.
std::string germanAmountStr(double n, int len, int dec = 2);
// The number of a text as a person writes it: when the text holds a comma, the comma is the
// decimal mark and points are thousands points ("1.234,56"); without a comma a point is the
// decimal mark, as in texts the program stored ("1234.56"). Leading blanks are skipped and
// the rest after the number ignored; no number gives 0.
double germanVal(std::string_view text);
// A number as a person types it into a number field, read strictly, so that nothing typed is
// turned into another number in silence. Accepted, after blanks around it: an optional sign
// ("-", "+" or the minus sign U+2212) and digits with
// - a decimal comma, where points before it group the thousands ("1.234,56", "1234,56", ",5"),
//   or a comma and a dash for a whole amount ("12,-", "12,--" are 12);
// - or no comma: a single point is the decimal point ("1234.50", the form stored texts have),
//   several points group the thousands ("1.234.567").
// Grouping points stand between groups of three digits ("1.23,5" is no number). An empty text
// is 0. Anything else ("abc", "12,5,5", "12 EUR", "1e5") is no number: nothing is returned.
struct TypedNumber {
    double value = 0;
    // Decimal places the number needs: typed decimals without trailing zeros ("12,50": 1).
    int decimals = 0;
    bool negative = false;
};
std::optional<TypedNumber> readTypedNumber(std::string_view text);
// Whether the number, rounded to dec decimals, fits len characters as str() writes it (sign and
// decimal point included).
bool fitsWidth(double n, int len, int dec);

// x rounded to decimals places, half away from zero, on the decimal value that x stands for:
// 1.005 -> 1.01 and -2.675 -> -2.68, although the nearest doubles lie just below. A negative
// decimals rounds to tens, hundreds ...
double round(double x, int decimals);

// A sum of amounts that adds in whole cents, so that a long sum gathers no binary error.
// Each amount is first rounded to cents.
class CentSum {
public:
    void add(double amount);
    void subtract(double amount);
    std::int64_t cents() const { return cents_; }
    double total() const;

private:
    std::int64_t cents_ = 0;
};

// An amount as whole cents (rounded half away from zero) and back.
std::int64_t toCents(double amount);
double fromCents(std::int64_t cents);

}  // namespace rt
