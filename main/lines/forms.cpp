#include "main/lines/forms.h"

namespace lines {

void addForms(gui::FormCatalog& forms) {
    // One line per layout class of the line pages and their dialogs.
    (void)forms;
}

}  // namespace lines
