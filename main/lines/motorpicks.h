#pragma once
// Pick lists of the motor pages that go into character fields narrower than some of their
// texts, and that must not lose a stored value they do not offer.
//
// A pick matches a stored value when the pick, cut to the field's width, equals it (trailing
// blanks ignored); so a long pick that was stored cut is shown again as the pick. A stored
// value that matches no pick is added to the list and shown, so that saving writes it back
// unchanged instead of a blank.

#include <string>
#include <string_view>
#include <vector>

namespace gui {
class ComboBox;
}

namespace lines {

// The position of the first pick that matches the stored value, -1 for none (a blank value
// matches nothing).
int matchingPick(const std::vector<std::string>& picks, std::string_view stored, int width);

// Fills the combo box with the picks (sorted when the box sorts) and shows the stored value:
// its pick, or the value itself as one more entry.
void showPick(gui::ComboBox& box, const std::vector<std::string>& picks, std::string_view stored,
              int width);

// The text to store: the box's text cut to the field's width.
std::string pickToStore(const gui::ComboBox& box, int width);

}  // namespace lines
