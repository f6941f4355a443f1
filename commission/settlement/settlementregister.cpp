#include "commission/settlement/settlementregister.h"

namespace prov {

void registerSettlementServices() {}

}  // namespace prov
