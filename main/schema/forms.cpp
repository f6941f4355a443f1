// The schema's dialogs in the form catalogue, so that the form check builds and measures them.
#include "main/schema/forms.h"

#include "framework/dlgreorganisation.h"

namespace schema {

void addForms(gui::FormCatalog& forms) {
    forms.push_back({"DLGREORGANISATION_VO", gui::withOwner<DLGREORGANISATION_VO>});
}

}  // namespace schema
