#pragma once
// The forms of the broker agreements and the commission scheme, and their lines of the
// catalogue of the program's forms.

#include "platform/gui/form.h"
#include "platform/gui/formcatalog.h"

namespace prov {

void addSchemeForms(gui::FormCatalog& forms);

namespace detail {
const gui::FormSpec& dtaStammVermittlerForm();
const gui::FormSpec& dtaProvSchemaForm();
}  // namespace detail

}  // namespace prov
