// Glass cover computations apart from windows: premium by value and rate, pane area, pick lists.
#include "main/lines/glasscover.h"

#include "platform/runtime/number.h"

namespace lines {

namespace {

// Computes premiums and pane areas rounded to two places and hands out the fixed pick lists. The
// functions share no state, and the spans point at static arrays, so they stay valid for the whole
// run.
constexpr const char* kForms[] = {" ", "gewerblich", "privat", "Werbeanlagen", "sonstige"};

// The second entry must begin with kPaneBasis, or choosing it would no longer pass isPaneBasis.
constexpr const char* kBases[] = {" ",
                                  "qm Scheibenfläche",
                                  "VSU Werbeanlagen",
                                  "Wert der Scheiben",
                                  "Gebäudewert",
                                  "Wohnfläche/qm Betriebsfläche",
                                  "Hausratversicherungssumme",
                                  "Schaufensterinhalt",
                                  "Umrahmungen",
                                  "Gerüstkosten",
                                  "aufgebrachte Sachen (Folien usw.)",
                                  "sonstiges"};

constexpr const char* kKinds[] = {" ", "Gebäudeverglasung", "Mobiliarverglasung",
                                  "Gebäude- und Mobiliarverglasung", "sonstige"};

}  // namespace

bool isPaneBasis(std::string_view basis) {
    // Comparing only the beginning lets a stored text padded with blanks match.
    return basis.starts_with(kPaneBasis);
}

double glassPremium(double value, double ratePerMille) {
    // The negated test also turns NaN into 0. For example, 250000 at 0.8 gives 250 * 0.8 = 200.00.
    if (!(value > 0)) return 0.0;
    return rt::round(value / 1000.0 * ratePerMille, 2);
}

double paneArea(double height, double width) {
    if (!(height > 0) || !(width > 0)) return 0.0;
    return rt::round(height * width, 2);
}

std::span<const char* const> glassForms() {
    return kForms;
}

std::span<const char* const> glassBases() {
    return kBases;
}

std::span<const char* const> glassKinds() {
    return kKinds;
}

}  // namespace lines
