#pragma once
// The current insured value of a residential building: its value on the basis of 1914 times
// the sliding replacement factor that the settings page keeps in Tarvik.ini ([Werte]
// Neuwertfaktor). No windows here, so that the rules can be tested on their own.

#include <string_view>

namespace lines {

// The factor a building page works with, and where it came from.
struct ReplacementFactor {
    double factor = 0;
    // False: the settings hold no usable factor and the row's stored factor stands in.
    bool fromSettings = true;
};

// The settings' factor, rounded to the two decimals of FAKTOR (N 5.2), when its text holds a
// number above 0 that fits the field; otherwise (missing key or file, no number, 0 or less,
// 100 or more) the factor stored in the row, so that a lost setting neither blanks the row's
// factor nor its insured value at the next save.
ReplacementFactor replacementFactor(std::string_view settingText, double storedFactor);

// Versicherungswert = Versicherungswert 1914 x gleitender Neuwertfaktor, rounded half away
// from zero to cents (the product of two amounts with two decimals can have four, and an
// amount is kept in cents).
double insuredValue(double value1914, double factor);

// The number fits a numeric field of that length and decimals (N 13.2: at most ten integer
// digits, a minus sign counting as one) once rounded to its decimals.
bool fitsField(double value, unsigned length, unsigned decimals);

}  // namespace lines
