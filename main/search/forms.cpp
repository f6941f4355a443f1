#include "main/search/forms.h"

#include "main/search/dlgschnellsuche.h"

namespace search {

void addForms(gui::FormCatalog& forms) {
    (void)forms;
    addQuickSearchForms(forms);
}

}  // namespace search
