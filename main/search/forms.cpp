#include "main/search/forms.h"

#include "main/search/dlgauswertungen.h"

namespace search {

void addForms(gui::FormCatalog& forms) {
    (void)forms;
    addEvaluationForms(forms);
}

}  // namespace search
