#include "commission/statements/statementsregister.h"

namespace prov {

void registerStatementServices() {}

}  // namespace prov
