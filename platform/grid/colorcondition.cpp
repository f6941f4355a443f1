// Building colour conditions for a table or array server, and the list a grid tests in order.
#include "platform/grid/colorcondition.h"

namespace grid {

// Holds conditions as plain text with their colours; nothing is compiled or evaluated here. The
// constructors differ only in the server pointer they set, so at most one of the two is non-null.
// The list copies what it is given and counts its changes, which lets a grid notice them.
ColorCondition::ColorCondition(std::string_view condition, std::optional<gui::Color> foreground,
                               std::optional<gui::Color> background)
    : condition_(condition), foreground_(foreground), background_(background) {}

ColorCondition::ColorCondition(std::string_view condition, dbf::DbServer* server,
                               std::optional<gui::Color> foreground,
                               std::optional<gui::Color> background)
    : condition_(condition), table_(server), foreground_(foreground), background_(background) {}

ColorCondition::ColorCondition(std::string_view condition, ArrayServer* server,
                               std::optional<gui::Color> foreground,
                               std::optional<gui::Color> background)
    : condition_(condition), array_(server), foreground_(foreground), background_(background) {}

void ColorConditionList::Add(const ColorCondition& condition) {
    conditions_.push_back(condition);
    ++revision_;
}

// The count goes on rising instead of restarting: at revision 2 with two conditions, clearing and
// adding two more gives revision 5, though the size is 2 again.
void ColorConditionList::Clear() {
    conditions_.clear();
    ++revision_;
}

}  // namespace grid
