// Registers the reports, print choices and letter dialogs that the data windows open by name.
#include "main/reports/reportclasses.h"

#include "main/reports/contractprintregistrations.h"
#include "main/reports/coverorderregistration.h"
#include "main/reports/dlgdruckvermittlermail.h"
#include "main/reports/listregistrations.h"
#include "main/reports/memoreportregistrations.h"
#include "main/reports/registrationargs.h"
#include "main/reports/rptgesell1.h"
#include "main/reports/rptvermittler.h"
#include "main/reports/rptvertrag.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/datawindow.h"
#include "platform/os/paths.h"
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

// The insurer record sheets, for the insurer window's office page (the owner; its server is the
// working insurer list): arguments mode and the seven-element choice. The agency records are
// read through a server of the sheet's own.
int printInsurerSheets(gui::Window* owner, const shell::Arguments& args) {
    auto* page = dynamic_cast<gui::DataWindow*>(owner);
    dbf::DbServer* insurers = page != nullptr ? page->server() : nullptr;
    if (insurers == nullptr) return 0;
    const std::string folder = DATENPFAD.empty() ? PROGRAMMPFAD : DATENPFAD;
    dbf::DbServer offices;
    if (!offices.open(os::joinPath(folder, "GesellA.dbf"), true, true)) return 0;
    offices.setIndex(os::joinPath(folder, "GesellA.ntx"));
    const int mode = number(args, 0);
    RPTGESELL1 sheet(owner, mode, *insurers, offices, argument(args, 1));
    offices.close();
    return mode;
}

// The broker record sheet by name, for the broker page: arguments mode and the choice of the
// broker print dialog; the owner's server is the broker table.
int printBrokerSheet(gui::Window* owner, const shell::Arguments& args) {
    auto* data = dynamic_cast<gui::DataWindow*>(owner);
    dbf::DbServer* brokers = data != nullptr ? data->server() : nullptr;
    if (brokers == nullptr || !brokers->used()) return 0;
    const int mode = number(args, 0);
    RPTVERMITTLER sheet(owner, mode, *brokers, argument(args, 1));
    return mode;
}

}  // namespace

void registerReportClasses() {
    // Each report and dialog registers itself here under its class name.
    shell::registerDialog("RPTVERTRAG", &printDataSheet);
    shell::registerDialog("RPTGESELL1", &printInsurerSheets);
    registerListReports();
    registerContractPrints();
    registerBrokerLetterDialog();
    registerCoverOrder();
    shell::registerDialog("RPTVERMITTLER", &printBrokerSheet);
    registerMemoReports();
}

}  // namespace reports
