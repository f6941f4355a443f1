#pragma once
// The forms of the commission program's shell, for the form check of every form.

#include "platform/gui/formcatalog.h"

namespace prov {

void addForms(gui::FormCatalog& forms);

}  // namespace prov
