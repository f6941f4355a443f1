// The schema's dialogs in the form catalogue, so that the form check builds and measures them.
#include "main/schema/forms.h"

#include "main/schema/backuprestore.h"
#include "main/schema/dlgbackup.h"
#include "framework/dlgreorganisation.h"

namespace schema {

void addForms(gui::FormCatalog& forms) {
    // Free and needed space of a disk of some terabytes.
    const std::string terabytes = KBGROESSE(9'999'999'999);
    forms.push_back({"DLGBACKUP_VO",
                     gui::withOwner<DLGBACKUP_VO>,
                     {{"TXTFREI", terabytes}, {"TXTBEDARF", terabytes}}});
    forms.push_back({"DLGREORGANISATION_VO", gui::withOwner<DLGREORGANISATION_VO>});
}

}  // namespace schema
