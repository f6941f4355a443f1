#pragma once
// The forms of the documents subsystem, for the catalogue of the program's forms.

#include "platform/gui/formcatalog.h"

namespace documents {

void addForms(gui::FormCatalog& forms);

}  // namespace documents
