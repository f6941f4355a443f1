#pragma once
// This area's forms for the catalogue that builds and measures every form.

#include "platform/gui/formcatalog.h"

namespace prov {

void addSettlementForms(gui::FormCatalog& forms);

}  // namespace prov
