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

// The German notice that the fields of the table's record hold no readable value, each field
// named once.
std::string unreadableFieldsNotice(const std::string& tablePath, std::uint32_t record,
                                   const std::vector<std::string>& fields);

// Tells a window's unreadable fields once: each field the first time the record of the table is
// shown with it, not again while the same record is shown again (by another page of the window
// too); a record shown anew after another one is told anew.
class UnreadableFieldsNotice {
public:
    // Tells (an information box titled "Hinweis", owned by the window) the fields not yet told
    // for this table and record, and remembers them.
    void tell(Window& owner, const dbf::DbServer& server, const std::vector<std::string>& fields);

private:
    std::string record_;
    std::vector<std::string> told_;
};

}  // namespace gui
