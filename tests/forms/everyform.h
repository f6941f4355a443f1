#pragma once
// The catalogue of every form of both programs (each library's addForms and its likes), and the
// classes the programs register before they build their first form.

#include "platform/gui/formcatalog.h"

namespace formstest {

gui::FormCatalog everyForm();
void registerClasses();

}  // namespace formstest
