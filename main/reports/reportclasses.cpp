#include "main/reports/reportclasses.h"

#include "main/reports/contractprintregistrations.h"
#include "main/reports/dlgdruckvermittlermail.h"
#include "main/reports/listregistrations.h"
#include "main/reports/memoreportregistrations.h"
#include "main/reports/registrationargs.h"
#include "main/reports/rptvertrag.h"
#include "main/shell/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"

namespace reports {

namespace {

// The data sheet by name, for windows built before the printouts: arguments mode (1 print,
// 2 preview), customer number, contract number (V_NR), all flag, preview as a child window,
// and the contract table (empty: Vertrag.dbf of the program folder; a copy such as Temp.dbf
// prints its rows in their order from the first). The sheet reads its own servers over the
// tables; the result is the mode, or 0 when the contract or customer was not found.
int printDataSheet(gui::Window* owner, const shell::Arguments& args) {
    const int mode = int(argument(args, 0).asNumber());
    const std::string customer = rt::trim(argument(args, 1).asString());
    const double number = argument(args, 2).asNumber();
    const bool all = argument(args, 3).asLogic();
    const bool asChild = argument(args, 4).asLogic();
    const std::string copy = argument(args, 5).asString();
    dbf::DbServer address;
    if (!openCustomer(address, customer)) return 0;

    dbf::DbServer contracts;
    if (copy.empty()) {
        if (!openContract(contracts, customer, number)) return 0;
    } else {
        if (!contracts.open(copy, true, true)) return 0;
        contracts.goTop();
        if (contracts.eof()) return 0;
    }
    RPTVERTRAG sheet(owner, address, mode, contracts, customer, all, asChild);
    return mode;
}

}  // namespace

void registerReportClasses() {
    // Each report and dialog registers itself here under its class name.
    shell::registerDialog("RPTVERTRAG", &printDataSheet);
    registerListReports();
    registerContractPrints();
    registerBrokerLetterDialog();
    registerMemoReports();
}

}  // namespace reports
