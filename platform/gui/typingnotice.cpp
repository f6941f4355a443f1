// The words for a typed value its field cannot take.
#include "platform/gui/typingnotice.h"

#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace gui {

namespace {

std::string typingPlaces(int count) {
    return count == 1 ? std::string("eine Stelle") : std::to_string(count) + " Stellen";
}

// The typed text with tabs, line ends and non-breaking spaces as blanks, trimmed.
std::string typedNumberText(std::string_view typed) {
    std::string text(typed);
    for (const std::string_view blank : {"\t", "\r", "\n", "\u00A0"})
        text = rt::strTran(text, blank, " ");
    return rt::alltrim(text);
}

// "das Feld „Beitrag“" as the clerk sees the field labelled; "dieses Feld" without a label.
std::string typingField(const std::string& label) {
    return label.empty() ? std::string("dieses Feld") : "das Feld „" + label + "“";
}

}  // namespace

std::string numberTooWideNotice(int integerDigits, int decimals, const std::string& label) {
    return "Die Zahl ist zu groß für " + typingField(label) + ".\r\nEs sind höchstens " +
           typingPlaces(integerDigits) + (decimals > 0 ? " vor dem Komma" : "") + " möglich.";
}

std::string tooManyDecimalsNotice(int decimals, const std::string& label) {
    if (decimals <= 0)
        return (label.empty() ? std::string("Dieses Feld") : "Das Feld „" + label + "“") +
               " nimmt nur ganze Zahlen auf.\r\nEs sind keine Stellen nach dem Komma möglich.";
    return "Die Zahl " + (label.empty() ? std::string() : "für " + typingField(label) + " ") +
           "hat zu viele Stellen nach dem Komma.\r\nEs sind höchstens " + typingPlaces(decimals) +
           " nach dem Komma möglich.";
}

std::string noNegativeNotice(const std::string& label) {
    return (label.empty() ? std::string("In diesem Feld") : "Im Feld „" + label + "“") +
           " sind keine negativen Beträge möglich.";
}

std::optional<rt::TypedNumber> readFieldNumber(std::string_view typed, int decimals) {
    // A cell copied from a table brings a line end, a letter a non-breaking space.
    std::string text = typedNumberText(typed);
    const std::size_t first = text.find_first_of("0123456789");
    if (const std::size_t point = text.find('.');
        decimals < 3 && first != std::string::npos && text.find(',') == std::string::npos &&
        point != std::string::npos && text.find('.', point + 1) == std::string::npos &&
        text.size() - point - 1 == 3 && first < point && point - first <= 3)
        text.erase(point, 1);
    return rt::readTypedNumber(text);
}

std::optional<std::string> typedNumberNotice(std::string_view typed, int length, int decimals,
                                             const std::string& label) {
    const std::optional<rt::TypedNumber> number = readFieldNumber(typed, decimals);
    if (!number) {
        return "\"" + typedNumberText(typed) + "\" ist keine Zahl.\r\nBitte geben Sie " +
               (label.empty() ? std::string() : "in " + typingField(label) + " ") +
               "eine Zahl ein, zum Beispiel 1.234,56.";
    }
    if (number->decimals > decimals) return tooManyDecimalsNotice(decimals, label);
    if (length > 0 && !rt::fitsWidth(number->value, length, decimals)) {
        // A minus sign takes one of the field's places.
        const int integerDigits =
            length - (decimals > 0 ? decimals + 1 : 0) - (number->value < 0 ? 1 : 0);
        return numberTooWideNotice(integerDigits > 0 ? integerDigits : 0, decimals, label);
    }
    return std::nullopt;
}

namespace {

std::string typingnoticeCharacters(int count) {
    return count == 1 ? std::string("ein Zeichen") : std::to_string(count) + " Zeichen";
}

}  // namespace

std::string textTooLongNotice(int width) {
    return "Der Text ist zu lang für dieses Feld.\r\nEs sind höchstens " +
           typingnoticeCharacters(width) + " möglich.";
}

std::string textTooLongNotice(int width, const std::string& label, int length) {
    if (label.empty()) return textTooLongNotice(width);
    return "Der Text im Feld „" + label + "“ ist zu lang: er hat " +
           typingnoticeCharacters(length) + ".\r\nEs sind höchstens " +
           typingnoticeCharacters(width) + " möglich. Es wurde nichts gespeichert.";
}

}  // namespace gui
