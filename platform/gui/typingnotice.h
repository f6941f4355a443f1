#pragma once
// The German notices for what a field cannot take as it was typed: a text that is no number, a
// number with more decimals or more digits than its field, a text longer than its field. Edits
// and grid cells tell the user the same words.

#include <optional>
#include <string>
#include <string_view>

namespace gui {

// A number with more digits before the comma than the field holds (integerDigits: all its
// places when it has no decimals).
std::string numberTooWideNotice(int integerDigits, int decimals);

// Why a number field of that width and decimals (as a table's N length,decimals: sign and comma
// included in the length) cannot take the typed text: it is no number (rt::readTypedNumber), it
// has more decimals than the field, or more digits before the comma. Nothing when it fits.
std::optional<std::string> typedNumberNotice(std::string_view typed, int length, int decimals);

// A text longer than its field of that many characters.
std::string textTooLongNotice(int width);

}  // namespace gui
