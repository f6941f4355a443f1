#pragma once
// The forms of the table schema's dialogs, for the catalogue of the program's forms.

#include "platform/gui/formcatalog.h"

namespace schema {

void addForms(gui::FormCatalog& forms);

}  // namespace schema
