#pragma once
// What the contracts offer the rest of the program by name: the contract list page TABVERTRAEGE
// that the customer, insurer and broker windows name in their tab rows, and the daily renewal
// routine VERTRAGSVERLAENGERUNG of the start window. The program's main calls it after the
// customer classes; calling it again does no harm.

namespace contracts {

void registerContractClasses();

}  // namespace contracts
