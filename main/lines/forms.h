#pragma once
// The forms of the line pages and their position dialogs, for the catalogue of the program's
// forms.

#include "platform/gui/formcatalog.h"

namespace lines {

void addForms(gui::FormCatalog& forms);

}  // namespace lines
