#include "commission/masterdata/masterdataforms.h"

#include "commission/masterdata/contractfilter.h"

namespace prov {

void addMasterDataForms(gui::FormCatalog& forms) {
    forms.push_back({"DLGVERTRAGSFILTER_VO", gui::withOwner<DLGVERTRAGSFILTER_VO>, {}});
}

}  // namespace prov
