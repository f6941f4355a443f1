#pragma once
// The one logical resolution of the printer device. Every page is laid out and recorded in
// these units, whatever it is drawn on afterwards (preview, PDF, printer), so that no layout
// depends on a driver.

namespace report {

inline constexpr int kUnitsPerInch = 600;

// Device units of a length in centimetres and back, unrounded (for tests and the renderers).
inline constexpr double unitsFromCm(double cm) {
    return cm * kUnitsPerInch / 2.54;
}
inline constexpr double cmFromUnits(double units) {
    return units / kUnitsPerInch * 2.54;
}

}  // namespace report
