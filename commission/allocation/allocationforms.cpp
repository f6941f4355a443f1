#include "commission/allocation/allocationforms.h"

namespace prov {

void addAllocationForms(gui::FormCatalog& /*forms*/) {}

}  // namespace prov
