#include "main/contracts/contractdialogforms.h"

#include "main/contracts/dlgtabvertraege.h"
#include "main/contracts/dlgvertraege1.h"

namespace contracts {

void addContractDialogForms(gui::FormCatalog& forms) {
    // The longest caption: a customer with long names; the widest premium and dates.
    forms.push_back({"DLGTABVERTRAEGE_VO", gui::withOwner<DLGTABVERTRAEGE_VO>});
    forms.push_back({"DLGVERTRAEGE1_VO",
                     gui::withOwner<DLGVERTRAEGE1_VO>,
                     {{"TXTABGGRUND", "Änderungsgrund:"},
                      {"TXTANGELEGT", "28.12.2026"},
                      {"TXTGEAENDERT", "28.12.2026"},
                      {"SLEBEITRAG", "9999999999.99"},
                      {"SLELZJAHRE", "99 Jahre"}}});
}

}  // namespace contracts
