// The words for a typed value its field cannot take.
#include "platform/gui/typingnotice.h"

#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace gui {

namespace {

std::string typingPlaces(int count) {
    return count == 1 ? std::string("eine Stelle") : std::to_string(count) + " Stellen";
}

}  // namespace

std::string numberTooWideNotice(int integerDigits, int decimals) {
    return "Die Zahl ist zu groß für dieses Feld.\r\nEs sind höchstens " +
           typingPlaces(integerDigits) + (decimals > 0 ? " vor dem Komma" : "") + " möglich.";
}

std::optional<std::string> typedNumberNotice(std::string_view typed, int length, int decimals) {
    const std::optional<rt::TypedNumber> number = rt::readTypedNumber(typed);
    if (!number) {
        return "\"" + rt::alltrim(typed) +
               "\" ist keine Zahl.\r\nBitte geben Sie eine Zahl ein, zum Beispiel 1.234,56.";
    }
    if (number->decimals > decimals) {
        return decimals == 0 ? std::string(
                                   "Dieses Feld nimmt nur ganze Zahlen auf.\r\n"
                                   "Es sind keine Stellen nach dem Komma möglich.")
                             : "Die Zahl hat zu viele Stellen nach dem Komma.\r\nEs sind "
                               "höchstens " +
                                   typingPlaces(decimals) + " nach dem Komma möglich.";
    }
    if (length > 0 && !rt::fitsWidth(number->value, length, decimals)) {
        // A minus sign takes one of the field's places.
        const int integerDigits =
            length - (decimals > 0 ? decimals + 1 : 0) - (number->value < 0 ? 1 : 0);
        return numberTooWideNotice(integerDigits > 0 ? integerDigits : 0, decimals);
    }
    return std::nullopt;
}

std::string textTooLongNotice(int width) {
    return "Der Text ist zu lang für dieses Feld.\r\nEs sind höchstens " +
           (width == 1 ? std::string("ein Zeichen") : std::to_string(width) + " Zeichen") +
           " möglich.";
}

}  // namespace gui
