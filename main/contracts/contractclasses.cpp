#include "main/contracts/contractclasses.h"

#include "framework/tabstandard.h"
#include "main/contracts/tabvertraege.h"

namespace contracts {

void registerContractClasses() {
    fw::registerPageClass<TABVERTRAEGE>("TABVERTRAEGE");
    fw::registerPageClass<TABVERTRAEGES>("TABVERTRAEGES");
}

}  // namespace contracts
