#pragma once
// What an address needs before it is a customer worth keeping, and what its postcode may hold.
//
// Name: a person is found by its last name (NNAME, the key of the name order and the name a
// contract carries), a firm by its first firm line (VNAME). An address saved without it is
// questioned; the user may go back and fill it in.
//
// Postcode: an address in Germany (no country, "D", "DE" or "DEU") has a postcode of exactly
// five digits or none yet; any other country keeps the field's own rule, at most five digits.
// Blanks around the postcode are no part of it.

#include <optional>
#include <string>
#include <string_view>

namespace customers {

// The question asked when the address lacks the name it is found by, and the edit that takes
// that name ("NNAME" for a person, "VNAME" for a firm); nothing when the name is there.
struct MissingName {
    std::string field;
    std::string question;
};
std::optional<MissingName> missingName(std::string_view salutation, std::string_view firstName,
                                       std::string_view lastName);

// The country code stands for Germany: empty, "D", "DE" or "DEU" in any case, blanks aside.
bool isGermanCountry(std::string_view country);

// The German text that refuses the postcode for the country, empty when it fits.
std::string postcodeRefusal(std::string_view country, std::string_view postcode);
// The same for an address that names no country of its own (an employer's): it may lie abroad,
// so the postcode keeps the field's own rule, at most five digits.
std::string postcodeWithoutCountryRefusal(std::string_view postcode);

}  // namespace customers
