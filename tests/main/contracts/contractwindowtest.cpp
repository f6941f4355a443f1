// The contract list window tests' fixture: a customer window on the shared contract test data.
#include "tests/main/contracts/contractwindowtest.h"

#include <QApplication>

#include "framework/tabstandard.h"
#include "main/contracts/contractclasses.h"
#include "main/contracts/tabvertraege.h"
#include "main/customers/dtaadress.h"
#include "main/shell/globalstore.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/listview.h"
#include "tests/support/screenshot.h"

namespace ctrtest {

// Puts contract data on top of the customer fixture and reads it back from two sides. build writes
// customers and contracts into the same folder, and openWindow shows them on the contract page.
// page, shownNumbers, positionOf and screenshot go through window_, so openWindow has to come
// first. rowsWith instead opens the table from the folder, which lets a case compare the list with
// what is stored.
void ContractWindowTest::SetUp() {
    CustomerTest::SetUp();
    // Set after the base SetUp, so that preparing the program state there cannot replace it.
    GETSETGLOBAL("SORT", false);
    contracts::registerContractClasses();
}

void ContractWindowTest::build(int customers, int focus, int total) {
    CustomerTest::build(customers);
    spec_.customers = customers;
    spec_.contracts = total;
    spec_.focusCustomer = 0;
    // The focus contracts are part of the total: build(12, 30, 150) gives customer 0 thirty and
    // leaves 120 for the others.
    spec_.focusContracts = focus;
    testdata::buildContractData(folder_, spec_);
}

DTAADRESS& ContractWindowTest::openWindow() {
    // A case that needs other amounts calls build first; filled customers_ keep this default from
    // running.
    if (customers_.empty()) build(12, 30, 150);
    DTAADRESS& w = CustomerTest::openWindow();
    w.selectPage("TABVERTRAEGE");
    return w;
}

contracts::TABVERTRAEGE& ContractWindowTest::page() const {
    auto* p =
        dynamic_cast<contracts::TABVERTRAEGE*>(window_->TABCONTROL().GETPAGESYM("TABVERTRAEGE"));
    EXPECT_NE(p, nullptr);
    return *p;
}

std::vector<int> ContractWindowTest::shownNumbers() const {
    std::vector<int> numbers;
    const gui::ListView& list = page().listView();
    for (int r = 0; r < list.rowCount(); ++r) numbers.push_back(page().shownRow(r).contractNumber);
    return numbers;
}

int ContractWindowTest::positionOf(int contractNumber) const {
    const std::vector<int> numbers = shownNumbers();
    // Counts from 0 and stops at the first match: with 7, 9, 4 shown, contract 9 is at position 1.
    for (std::size_t i = 0; i < numbers.size(); ++i)
        if (numbers[i] == contractNumber) return static_cast<int>(i);
    return -1;
}

int ContractWindowTest::rowsWith(const char* table, int contractNumber) const {
    dbf::DbServer t;
    // -1 keeps a table that cannot be opened apart from one without matching rows, which gives 0.
    if (!t.open(folder_ + table)) return -1;
    int n = 0;
    for (t.goTop(); !t.eof(); t.skip())
        n += static_cast<int>(t.fieldGet("V_NR").asNumber()) == contractNumber;
    return n;
}

void ContractWindowTest::screenshot(const std::string& name) const {
    // Lets pending layout and paint events finish before the picture is taken.
    QApplication::processEvents();
    EXPECT_TRUE(testsupport::screenshot(window_->FORMFRAME(), name));
}

}  // namespace ctrtest
