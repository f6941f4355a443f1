#pragma once
// The office of the allocation's benchmarks: the main program's customers and contracts, the
// commission tables, agreements for the three brokers of the contracts, a scheme row per line
// of the voucher's insurer and one voucher (BelegID 1) of that insurer, the first of
// testdata::contractInsurers().

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "commission/shell/shellvariables.h"
#include "commission/shell/tablesscrambler.h"
#include "framework/globalstore.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"
#include "tests/support/commissiondata.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"

namespace bench {

inline void appendOfficeRow(const std::string& path, const std::vector<std::string>& indexes,
                            const std::vector<std::pair<std::string, rt::Value>>& fields) {
    dbf::DbServer table;
    if (!table.open(path, false)) std::exit(2);
    for (const std::string& index : indexes) table.setIndex(index);
    table.append();
    for (const auto& [name, value] : fields) table.fieldPut(name, value);
    table.commit();
    table.close();
}

struct AllocationOffice {
    int contracts = 100000;
    int customers = 2000;
    // The insurers the contracts go round (testdata::ContractDataSpec::insurerNames).
    int insurerNames = 11;
};

// Builds the office in `folder` (the program folder); returns its commission data folder.
inline std::string buildAllocationOffice(const std::string& folder,
                                         const AllocationOffice& office) {
    const std::string insurer = testdata::contractInsurers().front();
    testdata::buildCustomerData(folder, {.customers = office.customers});
    testdata::ContractDataSpec spec;
    spec.contracts = office.contracts;
    spec.customers = office.customers;
    spec.dependents = false;
    spec.insurerNames = office.insurerNames;
    testdata::buildContractData(folder, spec);
    std::string data = testdata::buildCommissionData(folder);
    prov::setProgramFolder(folder);
    ADDGLOBAL("USERNAME", rt::Value("BENCH"));
    for (const char* broker : {"V100", "V101", "V102"})
        appendOfficeRow(data + "ProvSV.dbf", {data + "ProvSV_1.ntx"},
                        {{"Vermittler", rt::Value(std::string(broker))},
                         {"Provision", rt::Value(true)},
                         {"Schema", rt::Value(std::string("Schema 2"))}});
    for (const std::string& line : testdata::contractLines())
        appendOfficeRow(data + "TabSchem.dbf",
                        {data + "TabSch1.ntx", data + "TabSch2.ntx", data + "TabSch3.ntx"},
                        {{"Gesell", rt::Value(insurer)},
                         {"Verssparte", rt::Value(line)},
                         {"AGProvP", rt::Value(2.5)},
                         {"VProvP2", rt::Value(1.25)},
                         {"Schluessel", rt::Value(rt::upper(insurer) + rt::upper(line))}});
    dbf::DbServer vouchers;
    vouchers.open(data + "ProvGB.dbf", true);
    for (int i = 1; i <= 6; ++i) vouchers.setIndex(data + "ProvGB_" + std::to_string(i) + ".NTX");
    vouchers.append();
    vouchers.fieldPut("BelegID", rt::Value(1));
    prov::scrambledFieldPut(vouchers, "Gesell", insurer);
    vouchers.fieldPut("ProvSumme", rt::Value(0.0));
    vouchers.commit();
    vouchers.close();
    return data;
}

}  // namespace bench
