#pragma once
// The entries the contract page offers as the insured persons: names the program composes or
// takes from the customer, stored as the clerk chose them into a field that may be narrower.
// An entry is offered as it will be stored, shortened visibly where it would not fit, so that
// nothing is stored cut behind the clerk's back.

#include <string>
#include <string_view>

namespace contracts {

// The customer with the partner, for a field of `width` characters: "Erika + Lebenspartner"
// where it fits, else "Erika + Partner", else the first name shortened with a point
// ("Alexa. + Partner").
std::string partnerChoice(std::string_view firstName, int width);

// A name as an entry of that width: as it is where it fits, else shortened with a point at the
// end ("Schmidt-Lüdensc.").
std::string personChoice(std::string_view name, int width);

}  // namespace contracts
