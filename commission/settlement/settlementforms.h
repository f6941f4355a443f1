#pragma once
// This area's forms for the catalogue that builds and measures every form.

#include "platform/gui/form.h"
#include "platform/gui/formcatalog.h"

namespace prov {

void addSettlementForms(gui::FormCatalog& forms);

namespace detail {
// DTAPROVVERMITTLERPA_VO: the settlement window.
const gui::FormSpec& dtaProvVermittlerPaForm();
}  // namespace detail

}  // namespace prov
