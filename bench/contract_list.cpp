// contract_list FOLDER: the contract list page of the customer window offscreen, on a customer
// with 300 contracts in a table of 60,000 (2,000 customers) built in FOLDER by the shared test
// data builders, one line "step milliseconds" per step:
//   build    the data folder (not a figure of the page)
//   open     create the customer window on the contract page and show it (first fill included)
//   fill     rebuild the list of the customer with 300 contracts (DELETELISTVIEWITEMS and
//            BUILDLISTVIEWITEMS), average of 50
//   filter   rebuild through a state filter, average of 50
//   sort     sort the 300 rows by a column click, average of 50
//   next     move to the next customer (30 contracts) and list it, average of 50
// Target: fill under 100 ms. The page reads as the program does, under the gates of the
// office's groups of tables, each round a command of its own (a batch of reads, ended as the
// program's message loop ends it when it goes idle).

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <string>

#include "bench/benchline.h"
#include "framework/changegroups.h"
#include "framework/editclasses.h"
#include "framework/programpictures.h"
#include "framework/tabbrowser.h"
#include "framework/tabstandard.h"
#include "main/contracts/contractclasses.h"
#include "main/contracts/tabvertraege.h"
#include "main/customers/customerclasses.h"
#include "main/customers/dtaadress.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/changeset.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/gui/listview.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"

namespace {

using bench::Clock;
using bench::line;
using bench::since;

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: contract_list FOLDER\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::string folder = argv[1];
    if (folder.back() != '/') folder += '/';

    auto start = Clock::now();
    testdata::buildCustomerData(folder, {2000});
    testdata::ContractDataSpec spec;
    spec.customers = 2000;
    spec.contracts = 60000;
    spec.focusCustomer = 0;
    spec.focusContracts = 270;  // and 30 more as the others go round every customer
    const auto contracts = testdata::buildContractData(folder, spec);
    line("build", since(start));

    PROGRAMMPFAD = folder;
    DATENPFAD = folder;
    WAEHRUNGSANZEIGE = "EURO";
    GETSETGLOBAL("ADRTEMP", false);
    GETSETGLOBAL("GESELLADRESSNR", "");
    GETSETGLOBAL("SORT", false);
    GETSETGLOBAL("GF", rt::Value::array({rt::Value(" 000000")}));
    fw::registerFrameworkPictures();
    fw::registerTabStandard();
    fw::registerEditClasses();
    fw::registerTabBrowser();
    customers::registerCustomerClasses();
    contracts::registerContractClasses();
    dbf::dbSettings().changeGroups = fw::officeChangeGroups(fw::officeFolders(folder));
    dbf::dbSettings().readsUnderGates = true;

    start = Clock::now();
    auto* window = new DTAADRESS(nullptr, rt::Value(8));
    window->show();
    QApplication::processEvents();
    line("open", since(start));
    auto* page =
        dynamic_cast<contracts::TABVERTRAEGE*>(window->TABCONTROL().GETPAGESYM("TABVERTRAEGE"));
    if (page == nullptr || page->listView().rowCount() != 300) {
        std::fprintf(stderr, "the page lists %d rows, not 300\n",
                     page != nullptr ? page->listView().rowCount() : -1);
        return 1;
    }

    constexpr int kRounds = 50;
    start = Clock::now();
    for (int i = 0; i < kRounds; ++i) {
        page->DELETELISTVIEWITEMS();
        page->BUILDLISTVIEWITEMS();
        dbf::endReadBatch();
    }
    line("fill", since(start) / kRounds);

    GETSETGLOBAL("VERTRAGSELEKTIONADRESS", "Storno");
    start = Clock::now();
    for (int i = 0; i < kRounds; ++i) {
        page->DELETELISTVIEWITEMS();
        page->BUILDLISTVIEWITEMS();
        dbf::endReadBatch();
    }
    line("filter", since(start) / kRounds);
    GETSETGLOBAL("VERTRAGSELEKTIONADRESS", "alle");
    page->DELETELISTVIEWITEMS();
    page->BUILDLISTVIEWITEMS();

    start = Clock::now();
    for (int i = 0; i < kRounds; ++i) {
        page->listView().clickColumn(3);
        dbf::endReadBatch();
    }
    line("sort", since(start) / kRounds);

    start = Clock::now();
    for (int i = 0; i < kRounds; ++i) {
        window->DB()->skip(1);
        dbf::endReadBatch();
    }
    line("next", since(start) / kRounds);

    window->destroy();
    delete window;
    return 0;
}
