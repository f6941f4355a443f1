#pragma once
// The machinery computations and the position rows of VTMV.dbf (one row per insured machine,
// V_NR the contract, MSATZ the machine's identifier, MPOSIT its running number), apart from
// the windows that show them.
//
// Identifiers. A new machine takes the highest MSATZ of the table plus one, so identifiers
// stay unique whatever happened to the record numbers (a pack, a rebuild); a machine is found
// by its contract number together with its identifier, never by the identifier alone.
//
// The table is expected with VTMV.ntx (order 1, key MSatz) and VTMV2.ntx (order 2, key V_NR).

#include <cstdint>

namespace dbf {
class DbServer;
}

namespace lines {

// The insured sum at the price base 3/71: the list price divided by the sum factor, to the
// cent; a factor of 0 or less leaves the list price.
double machineSum371(double listPrice, double sumFactor);
// The annual net premium: the 3/71 sum times the rate per mille times the premium factor, to
// the cent.
double machinePremium(double sum371, double ratePerMille, double premiumFactor);

// The position number proposed for a new machine of the contract: the number of its most
// recently appended row plus one (1 for the first).
int proposeMachinePosition(dbf::DbServer& positions, double contractNumber);
// The identifier for a new machine: the highest in the table plus one.
double nextMachineId(dbf::DbServer& positions);
// Puts the table on the contract's machine with that identifier; false (and the table moved
// elsewhere) when there is none.
bool findMachine(dbf::DbServer& positions, double contractNumber, double id);

}  // namespace lines
