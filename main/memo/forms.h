#pragma once
// The forms of the memo window and its dialogs, for the catalogue of the program's forms.

#include "platform/gui/formcatalog.h"

namespace memo {

void addForms(gui::FormCatalog& forms);

}  // namespace memo
