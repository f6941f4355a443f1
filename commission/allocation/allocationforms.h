#pragma once
// This area's forms for the catalogue that builds and measures every form.

#include "platform/gui/form.h"
#include "platform/gui/formcatalog.h"

namespace prov {

void addAllocationForms(gui::FormCatalog& forms);

namespace detail {
// DTAPROVGESELLZUORDNEN_VO: the allocation window, 465 x 312 dialog units.
const gui::FormSpec& dtaProvGesellZuordnenForm();
}  // namespace detail

}  // namespace prov
