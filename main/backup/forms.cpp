// The backup dialog in the form catalogue, so that the form check builds and measures it.
#include "main/backup/forms.h"

#include "main/backup/backuprestore.h"
#include "main/backup/dlgbackup.h"

namespace schema {

void addBackupForms(gui::FormCatalog& forms) {
    // Free and needed space of a disk of some terabytes.
    const std::string terabytes = KBGROESSE(9'999'999'999);
    forms.push_back({"DLGBACKUP_VO",
                     gui::withOwner<DLGBACKUP_VO>,
                     {{"TXTFREI", terabytes}, {"TXTBEDARF", terabytes}}});
}

}  // namespace schema
