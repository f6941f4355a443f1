#pragma once
// Cover sums of the liability page as pick texts ("1 Mio", "500.000", "unbegrenzt"): the fixed
// DM lists a DM contract offers, and the fixed DM/euro text pairs through which a currency
// switch turns one into the other.
//
// Euro texts are written with the German separators throughout ("1.022.583,76"). Rows that an
// earlier conversion left with a point before the last three digits only ("1022.583,76") are
// still recognised on the way back to DM.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lines {

// One pair: the DM pick text, the amount it stands for (0: no amount, the text stays in both
// currencies) and the euro text of that amount.
struct CoverPair {
    const char* dm;
    double amount;
    const char* euro;
};

// The pairs of the liability fields DECKSUMME, MIETSCHAD and BAUHERREN, in the order in which
// they are tried; empty for any other field.
std::span<const CoverPair> liabilityCoverPairs(std::string_view field);

// The DM pick lists of a DM contract (the empty choice first where the list has one).
const std::vector<std::string>& liabilityDmCovers();   // lump-sum cover
const std::vector<std::string>& liabilityDmRented();   // damage to rented property
const std::vector<std::string>& liabilityDmBuilder();  // builder-owner's liability

// The stored text (blanks at its end ignored) converted through the pairs, tried in order.
// Towards euro the first pair whose DM text the text begins with gives its euro text; towards
// DM the pair whose euro text the text is (thousands points ignored) gives its DM text. A text
// without a pair, an empty one included, becomes empty.
std::string coverToEuro(std::span<const CoverPair> pairs, std::string_view stored);
std::string coverToDm(std::span<const CoverPair> pairs, std::string_view stored);

// An amount as a euro pick text: comma before the cents, a point between every three digits
// of the whole euros ("511.291,88", "1.022.583,76").
std::string euroText(double amount);

}  // namespace lines
