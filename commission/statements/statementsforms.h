#pragma once
// The forms of the insurer commission statements (voucher list, payment receipts, voucher
// selection, voucher dialog, voucher search) and their lines of the catalogue of the program's
// forms.

#include "platform/gui/form.h"
#include "platform/gui/formcatalog.h"

namespace prov {

void addStatementForms(gui::FormCatalog& forms);

namespace detail {
const gui::FormSpec& dlgProvGesellForm();
const gui::FormSpec& dlgSuchenBelegForm();
const gui::FormSpec& dtaProvGesellPaForm();
const gui::FormSpec& dtaProvGesellPeForm();
const gui::FormSpec& dtaProvGesellSelForm();
}  // namespace detail

}  // namespace prov
