#pragma once
// The forms of the premium, places, saved-premium and risk-key dialogs, for the catalogue of
// the program's forms.

#include "platform/gui/formcatalog.h"

namespace contracts {

void addPremiumForms(gui::FormCatalog& forms);

}  // namespace contracts
