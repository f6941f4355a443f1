#pragma once
// The forms of the word processor (its paragraph dialog), for the catalogue of the program's
// forms.

#include "platform/gui/formcatalog.h"

namespace documents {

void addEditorForms(gui::FormCatalog& forms);

}  // namespace documents
