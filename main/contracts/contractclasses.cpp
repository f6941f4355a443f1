#include "main/contracts/contractclasses.h"

#include "main/contracts/vertragsverlaengerung.h"
#include "main/shell/serviceregistry.h"

namespace contracts {

void registerContractClasses() {
    shell::registerRoutine("VERTRAGSVERLAENGERUNG", &VERTRAGSVERLAENGERUNG);
}

}  // namespace contracts
