#pragma once
// The folder the contract dialog's tests open it over: the program pointed at the folder (program
// and address-data folder, display currency "EURO"), the pictures and control classes its forms
// name, the shared customer and contract data, and the program-wide lists the general page
// fills its pick lists from (lines, states, brokers, insurers). The caller installs its clock
// first and opens its own table servers afterwards.

#include <string>
#include <vector>

#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"

namespace testdata {

struct ContractDialogData {
    std::vector<Customer> customers;
    std::vector<Contract> contracts;
};

// Empties the folder (ends with '/') and builds it with that many customers and the contracts
// that `spec` describes.
ContractDialogData prepareContractDialogFolder(const std::string& folder, int customers,
                                               const ContractDataSpec& spec);

}  // namespace testdata
