// The insured persons' entries, made to fit their field.
#include "main/contracts/personchoices.h"

#include "platform/runtime/strings.h"

namespace contracts {

// Trims a name and, where it is longer than the field, cuts it and adds a point; partnerChoice
// tries the longer suffix first.
std::string personChoice(std::string_view name, int width) {
    std::string text = rt::trim(name);
    if (width <= 0 || rt::length(text) <= std::size_t(width)) return text;
    return rt::trim(rt::left(text, width - 1)) + ".";
}

std::string partnerChoice(std::string_view firstName, int width) {
    const std::string first = rt::alltrim(firstName);
    for (const char* partner : {" + Lebenspartner", " + Partner"}) {
        std::string entry = first + partner;
        if (width <= 0 || rt::length(entry) <= std::size_t(width)) return entry;
    }
    // " + Partner" takes 10 characters. At width 18 that leaves 8, so "Alexandra" becomes
    // "Alexand. + Partner", 18 in all.
    const long room = long(width) - long(rt::length(" + Partner"));
    if (room < 2) return personChoice(first + " + Partner", width);
    return personChoice(first, int(room)) + " + Partner";
}

}  // namespace contracts
