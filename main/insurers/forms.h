#pragma once
// The forms of the insurer subsystem, for the catalogue of the program's forms.

#include "platform/gui/formcatalog.h"

namespace insurers {

void addForms(gui::FormCatalog& forms);

}  // namespace insurers
