// Machinery computations (3/71 sum, premium) and the machine rows of VTMV.dbf, apart from windows.
#include "main/lines/machinery.h"

#include "main/lines/positionrows.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/number.h"
#include "platform/runtime/value.h"

namespace lines {

// Computes a machine's base sum and premium, and numbers, identifies and finds its rows. The sums
// are pure arithmetic; the row functions move the table or change its controlling order, so a
// caller must not count on its earlier position.
double machineSum371(double listPrice, double sumFactor) {
    if (sumFactor <= 0) return listPrice;
    return rt::round(listPrice * (1 / sumFactor), 2);
}

double machinePremium(double sum371, double ratePerMille, double premiumFactor) {
    // For example 1250 at 2 per mille with factor 1.5 gives 3.75.
    return rt::round(sum371 * (ratePerMille / 1000) * premiumFactor, 2);
}

int proposeMachinePosition(dbf::DbServer& positions, double contractNumber) {
    return int(nextPositionNumber({positions, 2}, contractNumber, "MPOSIT"));
}

double nextMachineId(dbf::DbServer& positions) {
    positions.setOrder(1);
    positions.goBottom();
    // Order 1 sorts by MSATZ, so the last row holds the highest; an empty table starts at 1.
    return positions.eof() ? 1 : positions.fieldGet("MSATZ").asNumber() + 1;
}

bool findMachine(dbf::DbServer& positions, double contractNumber, double id) {
    positions.setOrder(1);
    if (!positions.seek(rt::Value(id))) return false;
    // Walks all rows sharing the identifier until one belongs to the contract.
    for (; !positions.eof() && positions.fieldGet("MSATZ").asNumber() == id; positions.skip(1))
        if (positions.fieldGet("V_NR").asNumber() == contractNumber) return true;
    return false;
}

}  // namespace lines
