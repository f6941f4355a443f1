// What the boxes of a dialog showed when it read its row.
#include "main/contracts/shownentries.h"

#include "platform/gui/control.h"

namespace contracts {

void ShownEntries::note(const gui::Control& control) {
    texts_[&control] = control.text();
}

bool ShownEntries::changed(const gui::Control& control) const {
    const auto it = texts_.find(&control);
    return it == texts_.end() || it->second != control.text();
}

}  // namespace contracts
