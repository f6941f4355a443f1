// Lists the insurer window's forms, its pages, panels and dialogs, for the catalogue of forms.
#include "main/insurers/forms.h"

#include "main/insurers/dlgdruckausgesell.h"
#include "main/insurers/dlgeigenevr.h"
#include "main/insurers/dlgsoftware.h"
#include "main/insurers/dtagesell.h"
#include "main/insurers/insurerpages.h"
#include "main/insurers/subinfog.h"
#include "main/insurers/subvsansp.h"
#include "main/insurers/tabgesell1.h"

namespace insurers {

// Pairs the name of a form with a builder made by gui::withOwner, so that a user of the catalogue
// can create the form from its name and an owner window. The classes entered are the _VO form
// classes, not the working classes derived from them, such as DTAGESELL or TABHV. Entries are
// appended, so what the catalogue already holds stays.
void addForms(gui::FormCatalog& forms) {
    forms.push_back({"DTAGESELL_VO", gui::withOwner<DTAGESELL_VO>});
    forms.push_back({"TABGESELL1_VO", gui::withOwner<TABGESELL1_VO>});
    forms.push_back({"SUBVSANSP_VO", gui::withOwner<SUBVSANSP_VO>});
    forms.push_back({"TABBETREUER_VO", gui::withOwner<TABBETREUER_VO>});
    forms.push_back({"TABHV_VO", gui::withOwner<TABHV_VO>});
    forms.push_back({"TABNOTIZEN_VO", gui::withOwner<TABNOTIZEN_VO>});
    forms.push_back({"SUBINFOG_VO", gui::withOwner<SUBINFOG_VO>});
    forms.push_back({"DLGDRUCKAUSGESELL_VO", gui::withOwner<DLGDRUCKAUSGESELL_VO>});
    forms.push_back({"DLGEIGENEVR_VO", gui::withOwner<DLGEIGENEVR_VO>});
    forms.push_back({"DLGSOFTWARE_VO", gui::withOwner<DLGSOFTWARE_VO>});
}

}  // namespace insurers
