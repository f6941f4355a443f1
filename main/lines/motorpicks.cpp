// Motor pick lists for fields narrower than their texts, keeping a stored value none offers.
#include "main/lines/motorpicks.h"

#include "platform/gui/combobox.h"
#include "platform/runtime/strings.h"

namespace lines {

// Pairs full pick texts with stored values that may have been cut to the field's width. Matching
// and storing cut and trim in the same way, so a long pick saved by pickToStore is found again by
// showPick through matchingPick.
int matchingPick(const std::vector<std::string>& picks, std::string_view stored, int width) {
    const std::string wanted = rt::trim(stored);
    if (wanted.empty()) return -1;
    for (std::size_t i = 0; i < picks.size(); ++i)
        if (rt::trim(rt::left(picks[i], width)) == wanted) return static_cast<int>(i);
    return -1;
}

void showPick(gui::ComboBox& box, const std::vector<std::string>& picks, std::string_view stored,
              int width) {
    box.clear();
    for (const std::string& pick : picks) box.addItem(pick);
    const int match = matchingPick(picks, stored, width);
    const std::string value = rt::trim(stored);
    if (match >= 0) {
        // Shows the full pick, not the shorter stored text.
        box.setText(picks[static_cast<std::size_t>(match)]);
    } else if (!value.empty()) {
        // Added before it is shown, so the box has an entry for it.
        box.addItem(value);
        box.setText(value);
    } else {
        box.setText("");
    }
}

std::string pickToStore(const gui::ComboBox& box, int width) {
    return rt::trim(rt::left(box.text(), width));
}

}  // namespace lines
