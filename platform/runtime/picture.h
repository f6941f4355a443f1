#pragma once
// Pictures: the display and edit formats of values ("@E 999,999.99", "@R 99999", "@!").
//
// A picture is an optional function part ("@" and letters, ended by a blank) followed by a
// template. Numbers are always shown the German way: the template's "." stands for the decimal
// comma and its "," for a thousands point ("999,999.99" shows 1234.5 as "  1.234,50").
// Functions: E German separators (kept for old pictures; numbers are German anyway), R insert
// the template's literal characters into the value, Z blank when zero, ! upper case, B left
// aligned, ( negatives in brackets, X " DB" after negatives, C " CR" after positives.
// Template characters: 9 digit (and sign), # digit, blank or sign, X any, ! any in upper case,
// A letter, N letter or digit, L logical, Y Y/N, "," thousands separator, "." decimal point,
// "*" and "$" as digits with that fill; anything else is a literal.

#include <string>
#include <string_view>

#include "platform/runtime/value.h"

namespace rt {

// The value formatted with the picture. Numbers that do not fit the template give asterisks
// in the template's places (separators kept). Texts, dates and logicals are also formatted;
// an empty picture gives the value's default text form.
std::string transform(const Value& v, std::string_view picture);

// A picture split into its parts, for a picture edit control.
struct EditPicture {
    std::u32string functions;  // the letters after "@", upper case ("ER")
    std::u32string mask;       // the template, one code point per position

    static EditPicture parse(std::string_view picture);
    bool has(char32_t function) const;
    // The position holds a template character the user types into (not a literal).
    bool isEditable(std::size_t pos) const;
    // The character as it is stored when the user types c at pos, or 0 when the position
    // does not take it (digits only at 9 and #, letters at A, ...). "!" and the "@!" function
    // give upper case.
    char32_t accept(std::size_t pos, char32_t c) const;
};

// Whether the template character is one the user types into (9 # X ! A N L Y * $).
bool isTemplateChar(char32_t c);
// What a template character makes of a typed character: the stored character, or 0 when the
// template character does not take it. A literal template character takes nothing.
char32_t acceptTemplateChar(char32_t templateChar, char32_t c);

}  // namespace rt
