#pragma once
// The forms of the login dialog and the new-password dialog, and their lines of the catalogue
// of the program's forms.

#include "platform/gui/form.h"
#include "platform/gui/formcatalog.h"

namespace prov {

void addLoginForms(gui::FormCatalog& forms);

namespace detail {
const gui::FormSpec& dlgPasswortForm();
const gui::FormSpec& dlgPasswort2Form();
}  // namespace detail

}  // namespace prov
