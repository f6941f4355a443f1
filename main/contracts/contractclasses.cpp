#include "main/contracts/contractclasses.h"

#include "framework/tabstandard.h"
#include "main/contracts/tabvertraege.h"
#include "main/contracts/verticalspinner.h"
#include "main/contracts/vertragsverlaengerung.h"
#include "main/shell/serviceregistry.h"

namespace contracts {

void registerContractClasses() {
    fw::registerPageClass<TABVERTRAEGE>("TABVERTRAEGE");
    fw::registerPageClass<TABVERTRAEGES>("TABVERTRAEGES");
    shell::registerRoutine("VERTRAGSVERLAENGERUNG", &VERTRAGSVERLAENGERUNG);
    registerSpinnerClass();
}

}  // namespace contracts
