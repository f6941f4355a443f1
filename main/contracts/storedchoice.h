#pragma once
// A stored text shown in a pick list: a drop-down list that lacks the text gets it as an entry,
// so that saving without touching the list keeps what was stored (an insurer no longer listed,
// a cover sum after a currency switch).

#include <string>

namespace gui {
class ComboBox;
}  // namespace gui

namespace contracts {

void showChoice(gui::ComboBox& box, const std::string& text);

}  // namespace contracts
