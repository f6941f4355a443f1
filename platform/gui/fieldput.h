#pragma once
// Putting the text of a control into a table's field when a window does the put itself (a
// dialog not bound to the table, a list selection, a page that stores as the user types). The
// table keeps only as many characters as its text field is wide; the rest would be cut without
// a word. Here the edit stops at the field's width while typed and pasted, and a text that is
// still wider (one the program set) is refused with words instead of stored cut.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/fieldtie.h"

namespace dbf {
class DbServer;
struct FieldSpec;
}  // namespace dbf

namespace gui {

class Control;
class Window;

// The edit (one-line, multi-line or the typing part of a combo box) stops at the width of the
// text field it is stored into, so that the user sees where the entry ends; an edit held
// shorter by its form or picture stays so. Other fields and controls are left as they are.
void limitToField(Control& control, const dbf::FieldSpec& spec);
void limitToField(Control& control, const dbf::DbServer& server, std::string_view field);

// The one width rule of every text a window stores (a dialog's put, a data window's bound
// control, a grid cell): why a field of that spec in the table at tablePath cannot take the
// text as it is, in German, the box named by its label (controlLabel; empty: "dieses Feld"):
// a text field's text longer than the field (dbf::fitsField, as the table server measures it),
// or a text or memo holding a character no table holds. Empty when the field takes it.
std::string fieldTextRefusal(const dbf::FieldSpec& spec, std::string_view text,
                             const std::string& label, std::string_view tablePath);

// Whether the field takes `text` (what the window makes of the control's entry: the text itself,
// trimmed, …) as it is. A text longer than a text field, or holding a character the table cannot
// hold, is refused: the user is told in German, naming the box by its label (controlLabel), and
// the focus goes to the control with its text. A text it takes limits the control to the field
// as above. A typing control that was not held to the field's width before (limitToField, best
// through the form's ties and tieToFields) is a fault of the program, which is reported to the
// modal driver (ModalDriver::programFault): the clerk could type past the width unwarned.
bool acceptControlText(Control& control, const dbf::DbServer& server, std::string_view field,
                       const std::string& text);

// Puts `text` into the field of the server's current record when acceptControlText takes it;
// nothing is put when it refuses. False when refused or when the server did not take the value.
bool putControlText(Control& control, dbf::DbServer& server, std::string_view field,
                    const std::string& text);
// The control's text as it stands.
bool putControlText(Control& control, dbf::DbServer& server, std::string_view field);

// Gives every control the window's form ties to a field of this table (Window::fieldTies) that
// field's width (limitToField): called where the window opens the table, before the clerk types,
// so that typing past the width is refused while typing. A tie whose control or field is not
// there is a fault of the program (ModalDriver::programFault).
void tieToFields(Window& window, const dbf::DbServer& table);

// Whether to store a tied control's text now (a control that shows an unreadable value, one the
// clerk left as it was): false leaves its field as stored.
using TieFilter = std::function<bool(const FieldTie& tie)>;
// What a tied control's text is stored as (the text trimmed, …); none: the text as it stands.
using TiedText = std::function<std::string(const Control& control)>;

// The ties of the window's form to fields this table has, in the form's order: what a window
// that shows or stores its tied controls itself goes through, so that it names no field twice.
std::vector<FieldTie> tiesTo(const Window& window, const dbf::DbServer& table);

// The first of the controls the window's form ties to fields of this table whose text its field
// refuses (acceptControlText, in the order of the ties: the clerk is told and the focus goes
// there); nullptr when the field of each takes it.
Control* refusedTiedText(Window& window, const dbf::DbServer& table, const TieFilter& store = {},
                         const TiedText& text = {});

// The texts of the controls the window's form ties to fields of this table, as they stand (or
// as `text` makes them): each is checked first (refusedTiedText); at the first refused the
// clerk is told and nothing at all is put. Else each is put into the current record. False when
// refused or a put failed.
bool acceptTiedTexts(Window& window, const dbf::DbServer& table, const TieFilter& store = {},
                     const TiedText& text = {});
bool putTiedTexts(Window& window, dbf::DbServer& table, const TieFilter& store = {},
                  const TiedText& text = {});

// The tie of the window's form from the control to a field of this table; nullptr when none.
const FieldTie* tieOf(const Window& window, std::string_view control, const dbf::DbServer& table);

// One tied control: acceptControlText and putControlText into the field the window's form ties
// it to in this table. A control the form does not tie to a field of the table is a fault of the
// program (ModalDriver::programFault), and nothing is put.
bool acceptTiedText(Window& window, const dbf::DbServer& table, std::string_view control,
                    const std::string& text);
bool putTiedText(Window& window, dbf::DbServer& table, std::string_view control,
                 const std::string& text);
// The control's text as it stands.
bool putTiedText(Window& window, dbf::DbServer& table, std::string_view control);

}  // namespace gui
