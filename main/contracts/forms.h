#pragma once
// The forms of the contract subsystem, for the catalogue of the program's forms.

#include "platform/gui/formcatalog.h"

namespace contracts {

void addForms(gui::FormCatalog& forms);

}  // namespace contracts
