#pragma once
// The motor forms for the catalogue of the program's forms (lines::addForms).

#include "platform/gui/formcatalog.h"

namespace lines {

void addMotorForms(gui::FormCatalog& forms);

}  // namespace lines
