#pragma once
// The cover part of a motor contract apart from its windows: the fixed pick lists of no-claims
// classes, percentages, cover types and occupant kinds, the fixed DM lists of cover sums and
// deductibles, and the conversion of those pick texts between DM and euro.
//
// A DM text and its euro text form a fixed pair: the euro text is the DM amount divided by
// 1.95583, rounded to cents, written with a decimal comma; cover sums group the whole euros
// in thousands ("1.022.583,76"), deductibles do not ("1022,58"). "gesetzlich", "unbegrenzt"
// and "ohne" are the same in both currencies. A text without a pair has no counterpart.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lines {

// The occupant kind whose insured persons are named in the row (IUNAME01 ...).
inline constexpr std::string_view kNamedOccupants = "Namentlich benannte Personen";

// The no-claims classes: liability (33 entries) and own damage (31, without "M" and "S").
std::vector<std::string> liabilityClasses();
std::vector<std::string> ownDamageClasses();
// The percentages of the classes, four characters each ("    ", "245%", " 85%" ...).
std::span<const char* const> liabilityPercentages();
std::span<const char* const> ownDamagePercentages();
// The previous tariff's cover types (KASKOTYP) and the new tariff's (KASKOGRUND).
std::span<const char* const> previousCoverTypes();
std::span<const char* const> newCoverTypes();
// The kinds of occupant accident cover (IUNFART).
std::span<const char* const> occupantKinds();
// The fixed DM lists of a DM contract: cover sums and deductibles.
std::span<const char* const> dmCoverSums();
std::span<const char* const> dmDeductibles();

// The counterpart of a stored cover-sum or deductible text in the other currency; trailing
// blanks of the text are ignored. An empty result: the text has no pair. The euro side also
// knows the cover sums as older rows carry them, with one thousands point only
// ("1022.583,76").
std::string coverSumIn(std::string_view text, bool toEuro);
std::string deductibleIn(std::string_view text, bool toEuro);

}  // namespace lines
