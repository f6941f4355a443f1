#pragma once
// The forms of the search, selection and evaluation dialogs, for the catalogue of the
// program's forms.

#include "platform/gui/formcatalog.h"

namespace search {

void addForms(gui::FormCatalog& forms);

}  // namespace search
