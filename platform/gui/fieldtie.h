#pragma once
// A control tied to the text field of a table, as a form declares it beside its rows: the one
// list from which the window gives the control its field's width when it opens the table
// (gui::tieToFields, fieldput.h) and from which it stores the control's text
// (gui::putTiedTexts). A control that is tied gets its width and is stored by the same line, so
// that no dialog can store a text the clerk was not held to while typing.

#include <span>
#include <string_view>

namespace gui {

struct FieldTie {
    const char* control = nullptr;  // the control's name ("CMBVERMITTLER")
    const char* table = nullptr;    // the table's file name as declared ("Vertrag.dbf")
    const char* field = nullptr;    // the field's name ("VERMITTLER")
};

using FieldTies = std::span<const FieldTie>;

// Whether the table's file name (any case) or a path ending in it is the tie's table.
bool tiedTable(const FieldTie& tie, std::string_view tablePath);

}  // namespace gui
