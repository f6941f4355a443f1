#pragma once
// The form of the cancellation-reserve lines dialog and its line of the catalogue of the
// program's forms.

#include "platform/gui/form.h"
#include "platform/gui/formcatalog.h"

namespace prov {

void addStornoReserveForms(gui::FormCatalog& forms);

namespace detail {
const gui::FormSpec& dlgStornoReserveForm();
}  // namespace detail

}  // namespace prov
