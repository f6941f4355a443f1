#include "commission/settlement/settlementforms.h"

namespace prov {

void addSettlementForms(gui::FormCatalog& /*forms*/) {}

}  // namespace prov
