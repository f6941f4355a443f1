#include "main/contracts/contractclasses.h"

#include "main/contracts/verticalspinner.h"

namespace contracts {

void registerContractClasses() {
    registerSpinnerClass();
}

}  // namespace contracts
