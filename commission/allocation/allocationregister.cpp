// Makes the allocation window known by name, so the main window can open it on the chosen voucher.

#include "commission/allocation/allocationregister.h"

#include "commission/allocation/dtaprovgesellzuordnen.h"

namespace prov {

void registerAllocationServices() {
    registerAllocationWindow();
}

}  // namespace prov
