#pragma once
// The computations of individual glass cover, apart from its windows: the premium of a glass
// value at a rate in per mille, the area of a pane, the basis of calculation that switches the
// page to its pane list, and the pick lists of the glass page.
//
// Two ways to the net premium of a glass contract:
//   value mode  any basis but "qm Scheibenfläche": value / 1000 * rate, rounded to cents; the
//               panes stored for the contract play no part;
//   pane mode   "qm Scheibenfläche": the total of the panes' annual net premiums, 0.00 when
//               there are none (the last pane deleted leaves no premium behind).

#include <span>
#include <string_view>

namespace lines {

// The basis of calculation that prices pane by pane.
inline constexpr std::string_view kPaneBasis = "qm Scheibenfläche";

// The basis text (as shown or stored) begins with the pane basis.
bool isPaneBasis(std::string_view basis);

// value / 1000 * rate, rounded to two places; 0 for a value not above 0.
double glassPremium(double value, double ratePerMille);

// height * width, rounded to two places; 0 unless both are above 0.
double paneArea(double height, double width);

// The pick lists of the glass page, in the order they are filled (first entry one blank).
std::span<const char* const> glassForms();  // FORM
std::span<const char* const> glassBases();  // BERECHNUNG
std::span<const char* const> glassKinds();  // ART

}  // namespace lines
