#pragma once
// Putting the text of a control into a table's field when a window does the put itself (a
// dialog not bound to the table, a list selection, a page that stores as the user types). The
// table keeps only as many characters as its text field is wide; the rest would be cut without
// a word. Here the edit stops at the field's width while typed and pasted, and a text that is
// still wider (one the program set) is refused with words instead of stored cut.

#include <string>
#include <string_view>

namespace dbf {
class DbServer;
struct FieldSpec;
}  // namespace dbf

namespace gui {

class Control;

// The edit (one-line, multi-line or the typing part of a combo box) stops at the width of the
// text field it is stored into, so that the user sees where the entry ends; an edit held
// shorter by its form or picture stays so. Other fields and controls are left as they are.
void limitToField(Control& control, const dbf::FieldSpec& spec);
void limitToField(Control& control, const dbf::DbServer& server, std::string_view field);

// Whether the field takes `text` (what the window makes of the control's entry: the text itself,
// trimmed, …) as it is. A text longer than a text field, or holding a character the table cannot
// hold, is refused: the user is told in German and the focus goes to the control with its text.
// A text it takes limits the control to the field as above.
bool acceptControlText(Control& control, const dbf::DbServer& server, std::string_view field,
                       const std::string& text);

// Puts `text` into the field of the server's current record when acceptControlText takes it;
// nothing is put when it refuses. False when refused or when the server did not take the value.
bool putControlText(Control& control, dbf::DbServer& server, std::string_view field,
                    const std::string& text);
// The control's text as it stands.
bool putControlText(Control& control, dbf::DbServer& server, std::string_view field);

}  // namespace gui
