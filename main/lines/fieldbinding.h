#pragma once
// How a window binds a control to a field of its row: the line pages and the dialogs of their
// positions show a field in a control and save the control's value into the field.

#include <array>
#include <cstddef>
#include <span>

#include "platform/gui/fieldtie.h"

namespace lines {

// How a control shows its field and how it is saved.
enum class Bind {
    Text,    // an edit: the trimmed text; saved as its text
    Number,  // an SLENUMERIC: SETLEN(length, decimals), then the value; saved as the number shown
    Check,   // a check box over a logical field
    Choice,  // a combo box over a character field: the stored text is selected (and added to a
             // drop-down list that lacks it, so that a save keeps it)
    Date,    // a date edit: the date; saved as the date its trimmed text gives
};

struct FieldBinding {
    const char* control;
    const char* field;
    Bind kind = Bind::Text;
    unsigned length = 0;  // Number: the places given to SETLEN
    unsigned decimals = 0;
};

// How many of the bindings store a text (Text, Choice).
constexpr std::size_t textBindingCount(std::span<const FieldBinding> bindings) {
    std::size_t n = 0;
    for (const FieldBinding& b : bindings) n += b.kind == Bind::Text || b.kind == Bind::Choice;
    return n;
}

// The bindings that store a text, as the field ties of the form that shows them
// (FormSpec::fields): one list from which the window stores its row, holds its boxes to their
// fields' widths (gui::tieToFields) and the form walk finds them.
template <std::size_t N>
constexpr std::array<gui::FieldTie, N> textTies(std::span<const FieldBinding> bindings,
                                                const char* table) {
    std::array<gui::FieldTie, N> ties{};
    std::size_t i = 0;
    for (const FieldBinding& b : bindings)
        if (b.kind == Bind::Text || b.kind == Bind::Choice) ties[i++] = {b.control, table, b.field};
    return ties;
}

}  // namespace lines
