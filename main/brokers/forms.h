#pragma once
// The forms of the broker subsystem, for the catalogue of the program's forms.

#include "platform/gui/formcatalog.h"

namespace brokers {

void addForms(gui::FormCatalog& forms);

}  // namespace brokers
