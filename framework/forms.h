#pragma once
// The forms of the framework's own dialogs and pages, for the catalogue of the program's forms.

#include "platform/gui/formcatalog.h"

namespace fw {

void addForms(gui::FormCatalog& forms);

}  // namespace fw
