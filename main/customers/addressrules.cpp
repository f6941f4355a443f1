// The name an address needs and the postcode rules by country.
#include "main/customers/addressrules.h"

#include <algorithm>

#include "main/customers/pagerules.h"
#include "platform/runtime/strings.h"

namespace customers {

namespace {

// Judges an address by its texts alone and returns the German words to show, or nothing when it
// passes. postcodeRefusal settles blank and German postcodes itself and hands those of other
// countries to postcodeWithoutCountryRefusal.
bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<MissingName> missingName(std::string_view salutation, std::string_view firstName,
                                       std::string_view lastName) {
    // The salutation decides which name counts, and the other is ignored: a firm with only a last
    // name is still questioned.
    if (isFirmSalutation(salutation)) {
        if (!rt::alltrim(firstName).empty()) return std::nullopt;
        return MissingName{"VNAME",
                           "Sie haben keinen Firmennamen (Firma1) eingetragen! Soll diese "
                           "Adresse trotzdem gespeichert werden?"};
    }
    if (!rt::alltrim(lastName).empty()) return std::nullopt;
    return MissingName{"NNAME",
                       "Sie haben keinen Nachnamen eingetragen! Soll diese Adresse trotzdem "
                       "gespeichert werden?"};
}

bool isGermanCountry(std::string_view country) {
    // Trimmed and raised to capitals first, so " de " counts as "DE".
    const std::string code = rt::upper(rt::alltrim(country));
    return code.empty() || code == "D" || code == "DE" || code == "DEU";
}

std::string postcodeRefusal(std::string_view country, std::string_view postcode) {
    const std::string code = rt::alltrim(postcode);
    if (code.empty()) return {};
    if (isGermanCountry(country)) {
        // allDigits accepts any length, hence the size test: "1234" is refused here but passes for
        // another country.
        if (code.size() == 5 && allDigits(code)) return {};
        return "Die Postleitzahl \"" + code +
               "\" ist keine deutsche Postleitzahl.\r\nEine deutsche Postleitzahl hat genau "
               "fünf Ziffern.";
    }
    return postcodeWithoutCountryRefusal(code);
}

std::string postcodeWithoutCountryRefusal(std::string_view postcode) {
    const std::string code = rt::alltrim(postcode);
    // allDigits is true for an empty text, so a blank postcode passes without a test of its own.
    if (code.size() <= 5 && allDigits(code)) return {};
    return "Die Postleitzahl \"" + code +
           "\" passt nicht in dieses Feld.\r\nEs sind höchstens fünf Ziffern möglich.";
}

}  // namespace customers
