#pragma once
// The forms of the print choices of this folder, for the catalogue of every form (the form
// check measures each caption in its control).

#include "platform/gui/formcatalog.h"

namespace reports {

void addListForms(gui::FormCatalog& forms);

}  // namespace reports
