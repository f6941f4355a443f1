#pragma once
// What closing a contract tells its customer's address row: a contract in a state that makes a
// customer (schema::makesCustomer, the list the reorganisation uses too) makes the address a
// customer (KENNZ "K"), an own contract sets EIGEN, a contract held elsewhere FREMD.

#include <string_view>

namespace dbf {
class DbServer;
}

namespace contracts {

struct CustomerFlagsChange {
    bool customer = false;        // KENNZ := "K" (the row is not committed for this alone)
    bool setEigen = false;        // EIGEN := true, committed
    bool setFremd = false;        // FREMD := true, committed
    bool refreshWindows = false;  // the customer windows show the new EIGEN
};

// The change for a contract state and the address row's current EIGEN and FREMD.
CustomerFlagsChange customerFlagsAtClose(std::string_view state, bool eigen, bool fremd);

// Applies the change of the state to the address server's current row and returns it. Nothing
// happens at the end of the table.
CustomerFlagsChange updateCustomerFlags(dbf::DbServer& addresses, std::string_view state);

}  // namespace contracts
