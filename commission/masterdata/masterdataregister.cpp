#include "commission/masterdata/masterdataregister.h"

namespace prov {

void registerMasterDataServices() {}

}  // namespace prov
