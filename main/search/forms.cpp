#include "main/search/forms.h"

namespace search {

void addForms(gui::FormCatalog& forms) {
    (void)forms;
}

}  // namespace search
