#pragma once
// The forms of the calendar window and its pages, for the catalogue of the program's forms.

#include "platform/gui/formcatalog.h"

namespace calendar {

void addForms(gui::FormCatalog& forms);

}  // namespace calendar
