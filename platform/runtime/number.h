#pragma once
// Numbers as the program writes and reads them, and amounts rounded on their decimal value.

#include <cstdint>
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
