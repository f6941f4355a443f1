#pragma once
// The forms of the application shell: its dialogs, the start window and the settings window
// with its pages, for the catalogue of the program's forms.

#include "platform/gui/formcatalog.h"

namespace shell {

void addForms(gui::FormCatalog& forms);

}  // namespace shell
