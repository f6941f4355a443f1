#pragma once
// The form of the evaluation of received commissions and its line of the catalogue of the
// program's forms.

#include "platform/gui/form.h"
#include "platform/gui/formcatalog.h"

namespace prov {

void addEvaluationForms(gui::FormCatalog& forms);

namespace detail {
const gui::FormSpec& dtaProvGesellAusForm();
}  // namespace detail

}  // namespace prov
