#pragma once
// The forms of the customer window's link, deletion and firm dialogs and pages, for the
// catalogue of the program's forms.

#include "platform/gui/formcatalog.h"

namespace customers {

void addFirmForms(gui::FormCatalog& forms);

}  // namespace customers
