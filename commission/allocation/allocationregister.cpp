#include "commission/allocation/allocationregister.h"

#include "commission/allocation/allocationwindow.h"

namespace prov {

void registerAllocationServices() {
    registerAllocationWindow();
}

}  // namespace prov
