#pragma once
// The German notices for what a field cannot take as it was typed: a text that is no number, a
// number with more decimals or more digits than its field, a text longer than its field. Edits
// and grid cells tell the user the same words, naming the field as the clerk sees it: a box by
// its label on the form (controlLabel), a grid cell by its column's caption (labelName). An
// empty label, for a box the form labels nowhere, gives "dieses Feld".

#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/number.h"

namespace gui {

// A number typed or pasted into a number field with that many decimals, read as every number
// edit and grid cell reads it (rt::readTypedNumber), with blanks around it, tabs, line ends and
// non-breaking spaces ignored, and one rule for the field: in a field of fewer than three
// decimals a single point with one to three digits in front of it and exactly three behind it is
// a thousands point ("1.234" is 1234 in an amount, 1.234 in a field of three decimals). Nothing
// when it is no number.
std::optional<rt::TypedNumber> readFieldNumber(std::string_view typed, int decimals);

// A number with more digits before the comma than the field labelled so holds (integerDigits:
// all its places when it has no decimals).
std::string numberTooWideNotice(int integerDigits, int decimals, const std::string& label);

// A number with more digits behind the comma than the field's decimals (0: a field of whole
// numbers): the number is not taken.
std::string tooManyDecimalsNotice(int decimals, const std::string& label);

// Why a number field of that width and decimals (as a table's N length,decimals: sign and comma
// included in the length; 0: any width), labelled so, cannot take the typed text: it is no number
// (readFieldNumber), it has more decimals than the field, or more digits before the comma.
// Nothing when it fits.
std::optional<std::string> typedNumberNotice(std::string_view typed, int length, int decimals,
                                             const std::string& label);

// A minus typed into the field labelled so, which takes no negative amount.
std::string noNegativeNotice(const std::string& label);

// A text longer than its field of that many characters.
std::string textTooLongNotice(int width);
// The same for the box labelled so on its form (controlLabel), whose text has `length`
// characters: the clerk learns which box to shorten and by how much. An empty label gives the
// words above.
std::string textTooLongNotice(int width, const std::string& label, int length);

}  // namespace gui
