#include "commission/allocation/allocationregister.h"

#include "commission/allocation/dtaprovgesellzuordnen.h"

namespace prov {

void registerAllocationServices() {
    registerAllocationWindow();
}

}  // namespace prov
