#pragma once
// Support for the protocol tests: the customer window over the shared customer and contract
// data with the protocol tables, the protocol classes and printouts registered, and helpers
// that read the tables the page writes.

#include <string>
#include <vector>

#include "platform/report/pagetarget.h"
#include "platform/runtime/date.h"
#include "tests/main/contracts/contractwindowtest.h"

namespace protocols {
class TABPROTOKOLL;
}

namespace prottest {

class ProtocolTest : public ctrtest::ContractWindowTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Customers and contracts (the first customer holds `focus` of them) and the protocol tables.
    void buildProtocolData(int customers, int focus, int total);
    // The customer window on its first customer, on the protocol page.
    protocols::TABPROTOKOLL& openProtocolPage();
    protocols::TABPROTOKOLL& protocolPage() const;

    // The first customer's contracts in the states of the standard selection, in list order
    // (line, insurer), as contract numbers.
    std::vector<int> expectedListed() const;
    // Rows of a table of the first customer (ADRESSNR), read without index.
    int customerRows(const char* table, int contractNumber = 0) const;
    // A field of the first row of the first customer with that contract number.
    std::string protocolField(const char* table, int contractNumber, const char* field) const;
    std::string firstNumber() const;
};

// All texts of the recorded pages, one per text item.
std::vector<std::string> allTexts(const report::Recorder& recorder);
bool recorded(const report::Recorder& recorder, const std::string& part);

}  // namespace prottest
