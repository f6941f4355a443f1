// What the boxes of a dialog showed when it read its row.
#include "main/contracts/shownentries.h"

#include "platform/gui/control.h"
#include "platform/gui/window.h"

namespace contracts {

// Keeps each noted control's text under its address and later compares it with the present one.
void ShownEntries::note(const gui::Control& control) {
    texts_[&control] = control.text();
}

void ShownEntries::noteTied(const gui::Window& window, const dbf::DbServer& table) {
    clear();
    for (const gui::FieldTie& tie : gui::tiesTo(window, table))
        if (const gui::Control* box = window.control(tie.control)) note(*box);
}

bool ShownEntries::changed(const gui::Control& control) const {
    const auto it = texts_.find(&control);
    return it == texts_.end() || it->second != control.text();
}

gui::TieFilter ShownEntries::toStore(const gui::Window& window, bool all) const {
    // The filter refers to this object and the window, so both must outlive it. A tie whose box
    // the window lacks is let through as well.
    return [this, &window, all](const gui::FieldTie& tie) {
        const gui::Control* box = window.control(tie.control);
        return all || box == nullptr || changed(*box);
    };
}

}  // namespace contracts
