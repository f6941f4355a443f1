// Whether a contract's state makes its holder a customer.
#include "main/schema/customerstates.h"

#include "platform/runtime/strings.h"

namespace schema {

bool makesCustomer(std::string_view state) {
    for (std::string_view s : kCustomerStates) {
        if (rt::equalsPrefix(state, s)) return true;
    }
    return false;
}

}  // namespace schema
