#include "commission/masterdata/masterdataforms.h"

namespace prov {

void addMasterDataForms(gui::FormCatalog& /*forms*/) {}

}  // namespace prov
