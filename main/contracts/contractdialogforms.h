#pragma once
// The forms of the contract dialog and its general page, for the catalogue of the program's
// forms.

#include "platform/gui/formcatalog.h"

namespace contracts {

void addContractDialogForms(gui::FormCatalog& forms);

}  // namespace contracts
