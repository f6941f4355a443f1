#pragma once
// The forms of the customer register, for the catalogue of the program's forms.

#include "platform/gui/formcatalog.h"

namespace customers {

void addForms(gui::FormCatalog& forms);

}  // namespace customers
