// The motor cover's pick lists, and its cover-sum and deductible texts between DM and euro.
#include "main/lines/motorcover.h"

#include "platform/runtime/strings.h"

namespace lines {

namespace {

// Supplies the motor cover's pick texts and translates cover sums and deductibles between DM and
// euro. The fixed lists are constant arrays handed out as spans, which stay valid for the whole
// run; the class lists are built anew on each call. Translation calculates nothing: counterpart
// looks the text up in a table of pairs, and coverSumIn and deductibleIn only choose the table.
constexpr const char* kLiabilityPercentages[] = {
    "    ", "245%", "240%", "155%", "140%", "125%", "120%", "100%", " 85%", " 75%",
    " 70%", " 65%", " 60%", " 55%", " 50%", " 45%", " 40%", " 35%", " 30%", " 25%"};

constexpr const char* kOwnDamagePercentages[] = {"    ", "190%", "125%", "115%", "100%", " 90%",
                                                 " 80%", " 75%", " 70%", " 65%", " 60%", " 55%",
                                                 " 50%", " 45%", " 40%", " 35%", " 30%", " 25%"};

constexpr const char* kPreviousCoverTypes[] = {" ", "Vollkasko", "Teilkasko", "ohne"};
constexpr const char* kNewCoverTypes[] = {" ", "Grundkasko", "Unfallkasko",
                                          "Grund- und Unfallkasko"};

// "Namentlich benannte Personen" is spelled exactly as kNamedOccupants in the header; change both
// together.
constexpr const char* kOccupantKinds[] = {" ", "Pauschalsystem", "Platz-/Personensystem   Anzahl",
                                          "Namentlich benannte Personen",
                                          "Berufsfahrerversicherung"};

// Every text here except the blank needs a pair in kCoverSums, spelled alike, or it has no euro
// counterpart.
constexpr const char* kDmCoverSums[] = {" ",     "gesetzlich", "1 Mio",  "2 Mio",     "3 Mio",
                                        "5 Mio", "7,5 Mio",    "10 Mio", "unbegrenzt"};
constexpr const char* kDmDeductibles[] = {"  ",   "ohne", "300",  "650",  "1000",
                                          "1500", "2000", "5000", "10000"};

// DM text, euro text, and the euro text of older rows (cover sums only).
struct Pair {
    const char* dm;
    const char* euro;
    // Only compared on the way from euro to DM, never returned; null where there is no older
    // spelling.
    const char* olderEuro = nullptr;
};

// 2,000,000 DM / 1.95583 = 1,022,583.76 euro. "1 Mio" needs no older text, because its euro amount
// has just one thousands point anyway.
constexpr Pair kCoverSums[] = {
    {"1 Mio", "511.291,88"},
    {"2 Mio", "1.022.583,76", "1022.583,76"},
    {"3 Mio", "1.533.875,64", "1533.875,64"},
    {"5 Mio", "2.556.459,41", "2556.459,41"},
    {"7,5 Mio", "3.834.689,11", "3834.689,11"},
    {"10 Mio", "5.112.918,81", "5112.918,81"},
    {"unbegrenzt", "unbegrenzt"},
    {"gesetzlich", "gesetzlich"},
};

constexpr Pair kDeductibles[] = {
    {"300", "153,39"},   {"650", "332,34"},   {"1000", "511,29"},   {"1500", "766,94"},
    {"2000", "1022,58"}, {"5000", "2556,46"}, {"10000", "5112,92"}, {"ohne", "ohne"},
};

// Only trailing blanks are dropped, so the blank pick becomes empty and finds no pair. A text
// already in the target currency finds none either, unless both sides are spelled alike, as with
// "ohne".
std::string counterpart(std::span<const Pair> pairs, std::string_view text, bool toEuro) {
    const std::string stored = rt::rtrim(text);
    for (const Pair& pair : pairs) {
        if (toEuro && stored == pair.dm) return pair.euro;
        if (!toEuro &&
            (stored == pair.euro || (pair.olderEuro != nullptr && stored == pair.olderEuro)))
            return pair.dm;
    }
    return {};
}

// Liability has 1 blank + 2 + 5 + 25 = 33 entries; own damage leaves out the 2 and has 31.
std::vector<std::string> classes(bool liability) {
    std::vector<std::string> list{" "};
    if (liability) {
        list.emplace_back("M   Schadenklasse M");
        list.emplace_back("S    Schadenklasse S");
    }
    for (const char* fixed : {"0     normal", "0     Anfänger", "SF 1/2 normal",
                              "SF 1/2 Zweitwagen (VN)", "SF 1/2 Zweitwagen(Partn.)"})
        list.emplace_back(fixed);
    // Gives "SF1  1 Kalenderjahr" for 1 and "SF12  12 Kalenderjahre" for 12.
    for (int n = 1; n <= 25; ++n) {
        const std::string number = std::to_string(n);
        list.push_back("SF" + number + "  " + number +
                       (n == 1 ? " Kalenderjahr" : " Kalenderjahre"));
    }
    return list;
}

}  // namespace

std::vector<std::string> liabilityClasses() {
    return classes(true);
}

std::vector<std::string> ownDamageClasses() {
    return classes(false);
}

std::span<const char* const> liabilityPercentages() {
    return kLiabilityPercentages;
}

std::span<const char* const> ownDamagePercentages() {
    return kOwnDamagePercentages;
}

std::span<const char* const> previousCoverTypes() {
    return kPreviousCoverTypes;
}

std::span<const char* const> newCoverTypes() {
    return kNewCoverTypes;
}

std::span<const char* const> occupantKinds() {
    return kOccupantKinds;
}

std::span<const char* const> dmCoverSums() {
    return kDmCoverSums;
}

std::span<const char* const> dmDeductibles() {
    return kDmDeductibles;
}

std::string coverSumIn(std::string_view text, bool toEuro) {
    return counterpart(kCoverSums, text, toEuro);
}

std::string deductibleIn(std::string_view text, bool toEuro) {
    return counterpart(kDeductibles, text, toEuro);
}

}  // namespace lines
