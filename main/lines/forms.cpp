#include "main/lines/forms.h"

#include "main/lines/motorformcatalog.h"

namespace lines {

void addForms(gui::FormCatalog& forms) {
    // One line per layout class of the line pages and their dialogs.
    addMotorForms(forms);
}

}  // namespace lines
