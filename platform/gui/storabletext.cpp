// The check of texts a window puts into a table itself.
#include "platform/gui/storabletext.h"

#include <string>

#include "platform/dbf/tabletext.h"
#include "platform/gui/control.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/window.h"

namespace gui {

// Looks up an edit by name and tests its text with dbf::firstUnstorableChar, where 0 means that
// nothing in it is refused. storableText only answers, while the accept functions also tell the
// user and move the focus.
bool storableText(const Window& window, std::string_view edit) {
    const Control* control = window.control(edit);
    return control == nullptr || dbf::firstUnstorableChar(control->text()) == 0;
}

bool acceptStorableText(Window& window, std::string_view edit, std::string_view tablePath) {
    Control* control = window.control(edit);
    if (control == nullptr) return true;
    const char32_t c = dbf::firstUnstorableChar(control->text());
    if (c == 0) return true;
    // The notice comes first, the focus after it, so the user is back in the edit once the box is
    // closed.
    infoBox(&window, "Hinweis", dbf::unstorableCharText(c, tablePath));
    control->setFocus();
    return false;
}

bool acceptStorableTexts(Window& window, std::span<const std::string_view> edits,
                         std::string_view tablePath) {
    // Stopping at the first refusal gives one notice at a time and leaves the focus on that edit.
    for (const std::string_view edit : edits)
        if (!acceptStorableText(window, edit, tablePath)) return false;
    return true;
}

}  // namespace gui
