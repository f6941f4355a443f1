#pragma once
// How a window binds a control to a field of its row: the line pages and the dialogs of their
// positions show a field in a control and save the control's value into the field.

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

}  // namespace lines
