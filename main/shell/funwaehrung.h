#pragma once
// Conversion between the former German currency and the euro at the fixed rate of
// 1.95583 DEM per euro, rounded to cents (half a cent away from zero, on the decimal value, so
// that 400 DEM are 204.52 EUR and not one cent less through binary rounding).

// The rate of the conversion.
inline constexpr double kDemPerEuro = 1.95583;
// The fixed rate of the former Austrian currency, shown by the currency settings.
inline constexpr double kAtsPerEuro = 13.7603;

double DEM2EURO(double dem);
double EURO2DEM(double euro);
