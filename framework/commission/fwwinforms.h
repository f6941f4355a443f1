#pragma once
// The forms of the commission build's dialogs of area fwwin (the feedback dialog and the
// printer choice), for the catalogue of the program's forms.

#include "platform/gui/formcatalog.h"

namespace fwc {

void addWinForms(gui::FormCatalog& forms);

}  // namespace fwc
