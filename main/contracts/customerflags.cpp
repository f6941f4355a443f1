// What a closed contract's state sets on its customer's address row: KENNZ, EIGEN or FREMD.
#include "main/contracts/customerflags.h"

#include "main/schema/customerstates.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"

namespace contracts {

// Works in two steps: customerFlagsAtClose computes the change from the state and the present
// flags without touching the table, and updateCustomerFlags feeds it the current row, writes what
// it says and returns it. Flags are set here, never cleared.
CustomerFlagsChange customerFlagsAtClose(std::string_view state, bool eigen, bool fremd) {
    CustomerFlagsChange change;
    change.customer = schema::makesCustomer(state);
    // A row that already has EIGEN fails this test, then the Fremd test as well, so closing a
    // second own contract changes neither flag and refreshes no window.
    if (rt::equalsPrefix(state, "Eigen") && !eigen) {
        change.setEigen = true;
        change.refreshWindows = true;
    } else if (rt::equalsPrefix(state, "Fremd") && !fremd) {
        change.setFremd = true;
    }
    return change;
}

CustomerFlagsChange updateCustomerFlags(dbf::DbServer& addresses, std::string_view state) {
    if (addresses.eof()) return {};
    const CustomerFlagsChange change = customerFlagsAtClose(
        state, addresses.fieldGet("EIGEN").asLogic(), addresses.fieldGet("FREMD").asLogic());
    if (change.customer) addresses.fieldPut("KENNZ", rt::Value("K"));
    if (change.setEigen) addresses.fieldPut("EIGEN", rt::Value(true));
    if (change.setFremd) addresses.fieldPut("FREMD", rt::Value(true));
    if (change.setEigen || change.setFremd) addresses.commit();
    return change;
}

}  // namespace contracts
