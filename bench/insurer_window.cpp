// insurer_window FOLDER: the insurer window offscreen on 300 insurers (100 names in three
// categories) and 60,000 contracts built in FOLDER by the shared test data builders, one line
// "step milliseconds" per step:
//   build       the data folder (not a figure of the window)
//   open        build the working insurer list, create the window on the head office page and
//               show it
//   statistics  the portfolio statistics of the insurer in front (a pass over all contracts),
//               average of 10
//   next        move to the next insurer with the statistics on (page refill included),
//               average of 10
// Target: statistics under 1 s.

#include <QApplication>

#include <cstdio>
#include <string>

#include "bench/benchline.h"
#include "framework/editclasses.h"
#include "framework/programpictures.h"
#include "framework/tabbrowser.h"
#include "framework/tabstandard.h"
#include "main/insurers/dtagesell.h"
#include "main/insurers/insurerclasses.h"
#include "main/insurers/insurerpages.h"
#include "main/insurers/subinfog.h"
#include "framework/buildcontext.h"
#include "main/schema/builders.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"

int main(int argc, char** argv) {
    using bench::Clock;
    using bench::line;
    using bench::since;
    if (argc < 2) {
        std::fprintf(stderr, "usage: insurer_window FOLDER\n");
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
    spec.dependents = false;
    spec.insurerNames = 100;
    testdata::buildContractData(folder, spec);
    schema::BuildContext ctx;
    ctx.programFolder = folder;
    ctx.addressFolder = folder;
    schema::GESELLEIDBF(ctx, "Voll");
    line("build", since(start));

    PROGRAMMPFAD = folder;
    DATENPFAD = folder;
    WAEHRUNGSANZEIGE = "EURO";
    GETSETGLOBAL("GESELLSCHAFT", "Elbtal");
    fw::registerFrameworkPictures();
    fw::registerTabStandard();
    fw::registerEditClasses();
    fw::registerTabBrowser();
    insurers::registerInsurerClasses();

    start = Clock::now();
    auto* window = new DTAGESELL(nullptr, rt::Value());
    window->show();
    auto* head = dynamic_cast<insurers::TABHV*>(window->selectPage("TABHV"));
    QApplication::processEvents();
    line("open", since(start));
    if (head == nullptr) return 1;

    insurers::contractInfoSwitch() = true;
    start = Clock::now();
    for (int i = 0; i < 10; ++i) head->INFOAKTIV();
    line("statistics", since(start) / 10);

    start = Clock::now();
    for (int i = 0; i < 10; ++i) window->DB()->skip(1);
    line("next", since(start) / 10);

    window->destroy();
    delete window;
    return 0;
}
