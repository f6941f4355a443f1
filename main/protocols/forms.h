#pragma once
// The forms of the protocols, for the catalogue of the program's forms.

#include "platform/gui/formcatalog.h"

namespace protocols {

void addForms(gui::FormCatalog& forms);

}  // namespace protocols
