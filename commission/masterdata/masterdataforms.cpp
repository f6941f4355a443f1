// Lists the master-data windows' and dialogs' forms for the catalogue that checks every form.

#include "commission/masterdata/masterdataforms.h"

#include "commission/masterdata/accountwindow.h"
#include "commission/masterdata/dlggesellrelation.h"
#include "commission/masterdata/dlgmahntexte.h"
#include "commission/masterdata/dlgvertragsfilter.h"
#include "commission/masterdata/dtastammgesell.h"

namespace prov {

// Appends to the caller's catalogue, keeping what it already holds, one entry per form: the form's
// name, gui::withOwner instantiated for its class, and an empty third member. Name and template
// argument are written separately, so renaming a class means changing both.
void addMasterDataForms(gui::FormCatalog& forms) {
    forms.push_back({"DLGVERTRAGSFILTER_VO", gui::withOwner<DLGVERTRAGSFILTER_VO>, {}});
    forms.push_back({"DLGMAHNTEXTE_VO", gui::withOwner<DLGMAHNTEXTE_VO>, {}});
    forms.push_back({"DTASTAMMKONTO_VO", gui::withOwner<DTASTAMMKONTO_VO>, {}});
    forms.push_back({"DLGSTAMMKONTO_VO", gui::withOwner<DLGSTAMMKONTO_VO>, {}});
    forms.push_back({"DTASTAMMGESELL_VO", gui::withOwner<DTASTAMMGESELL_VO>, {}});
    forms.push_back({"DLGGESELLRELATION_VO", gui::withOwner<DLGGESELLRELATION_VO>, {}});
}

}  // namespace prov
