#pragma once
// A stored value that is no number or date: another program left "**********" in a number field,
// " 1.2.3" or the date "20261345" (dbf::DbServer::fieldReadable says so). The table layer reads
// such bytes as 0 or the empty date; a window shows them as unreadable instead, names the field
// once, and leaves the stored bytes alone until the user types a new value over the mark.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {
class DbServer;
}

namespace gui {

class Control;
class Window;

// What a control shows for a value that could not be read.
inline constexpr std::string_view kUnreadableText = "########";

// Shows kUnreadableText in the control as it stands (past an edit's picture or number form);
// the control counts as unchanged.
void showUnreadable(Control& control);
// Whether the control still shows kUnreadableText: the user typed nothing over it, and what is
// stored stays as it is.
bool showsUnreadable(const Control& control);

// A field of the shown record that could not be read, with the box that shows it. The clerk
// knows the box by its label, not the field's name: the notice names label, else the box's label
// in the form (controlLabel), else the field.
struct UnreadableField {
    std::string field;
    const Control* control = nullptr;
    std::string label = {};
};

// Names for a German sentence, each in quotes: „A“, „A“ und „B“, „A“, „B“ und „C“.
std::string quotedNames(const std::vector<std::string>& names);

// The German notice that the fields of the table's record hold no readable value, each named
// once as given ("Gebühr").
std::string unreadableFieldsNotice(const std::string& tablePath, std::uint32_t record,
                                   const std::vector<std::string>& names);

// Tells a window's unreadable fields once, each by the name the clerk knows its box by: each field
// the first time the record of the table is shown with it, not again while the same record is shown
// again (by another page of the window too); a record shown anew after another one is told anew.
class UnreadableFieldsNotice {
public:
    // Tells (an information box titled "Hinweis", owned by the window) the fields not yet told
    // for this table and record, and remembers them.
    void tell(Window& owner, const dbf::DbServer& server,
              const std::vector<UnreadableField>& fields);

private:
    std::string record_;
    std::vector<std::string> told_;
};

}  // namespace gui
