#pragma once
// The forms of the backup's dialog, for the catalogue of the program's forms.

#include "platform/gui/formcatalog.h"

namespace schema {

void addBackupForms(gui::FormCatalog& forms);

}  // namespace schema
