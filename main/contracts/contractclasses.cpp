#include "main/contracts/contractclasses.h"

namespace contracts {

void registerContractClasses() {}

}  // namespace contracts
