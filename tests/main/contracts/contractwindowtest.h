#pragma once
// Support for the window tests of the contract list: the customer window's test support (a
// data folder of its own, the program folders pointed at it, the classes registered, the
// program-wide state put back) with the contracts of the shared contract data builder added
// and the contract classes registered.

#include <string>
#include <vector>

#include "tests/main/customers/customertest.h"
#include "tests/support/contractdata.h"

namespace contracts {
class TABVERTRAEGE;
}

namespace ctrtest {

class ContractWindowTest : public custtest::CustomerTest {
protected:
    void SetUp() override;

    // Fills the folder: `customers` customers, the first one with `focus` contracts, `total`
    // contracts in all.
    void build(int customers, int focus, int total);
    // The customer window on its first customer, on the contract page (built with 12
    // customers and 150 contracts when nothing was built).
    DTAADRESS& openWindow();
    contracts::TABVERTRAEGE& page() const;
    // The contract numbers of the list in the order shown.
    std::vector<int> shownNumbers() const;
    // The position of the contract in the list, -1 when it is not shown.
    int positionOf(int contractNumber) const;
    // Rows of a table that carry the contract number, read without index.
    int rowsWith(const char* table, int contractNumber) const;
    void screenshot(const std::string& name) const;

    testdata::ContractDataSpec spec_;
};

}  // namespace ctrtest
