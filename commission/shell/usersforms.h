#pragma once
// The forms of the user administration (the list window and the user dialog) and their lines of
// the catalogue of the program's forms.

#include "platform/gui/form.h"
#include "platform/gui/formcatalog.h"

namespace prov {

void addUsersForms(gui::FormCatalog& forms);

namespace detail {
const gui::FormSpec& dtaStammAnwenderForm();
const gui::FormSpec& dlgStammAnwenderForm();
}  // namespace detail

}  // namespace prov
