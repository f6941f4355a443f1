#include "commission/allocation/allocationregister.h"

namespace prov {

void registerAllocationServices() {}

}  // namespace prov
