#pragma once
// Support for the window tests of the contract list: a data folder of its own filled by the
// shared customer and contract data builders, the program folders pointed at it, the customer
// and contract classes registered, and the program-wide state put back afterwards.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"

class DTAADRESS;

namespace contracts {
class TABVERTRAEGE;
}

namespace ctrtest {

class ContractWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Fills the folder: `customers` customers, the first one with `focus` contracts, `total`
    // contracts in all.
    void build(int customers, int focus, int total);
    // The customer window on its first customer, opened on the contract page.
    DTAADRESS& openWindow();
    void closeWindow();
    contracts::TABVERTRAEGE& page() const;
    // The contract numbers of the list in the order shown.
    std::vector<int> shownNumbers() const;
    // The position of the contract in the list, -1 when it is not shown.
    int positionOf(int contractNumber) const;
    // Rows of a table that carry the contract number, read without index.
    int rowsWith(const char* table, int contractNumber) const;
    void screenshot(const std::string& name) const;

    std::string folder_;
    testdata::ContractDataSpec spec_;
    DTAADRESS* window_ = nullptr;
    rt::FixedClock clock_{rt::makeDate(2026, 3, 17), rt::TimeOfDay{9, 30, 0}};

private:
    std::unique_ptr<rt::ScopedClock> clockGuard_;
};

}  // namespace ctrtest
