// customer_window N FOLDER: the customer window offscreen on N customers (two contracts each)
// built in FOLDER by the shared test data builder, one line "step milliseconds" per step:
//   build         the data folder (not a figure of the window)
//   open          create the window and show it until the first customer is displayed
//   next          page to the next customer (the address page's command: lock, display, panels,
//                 info totals), average of 200
//   seek_name     position on a customer found by name (order 2), average of 200
//   new_and_save  a new address appended with its number, a field typed, saved by the move
//                 to the next record, average of 50
// Targets: open under 300 ms, next under 10 ms, save under 20 ms.

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/benchline.h"
#include "framework/editclasses.h"
#include "framework/programpictures.h"
#include "framework/tabbrowser.h"
#include "framework/tabstandard.h"
#include "main/customers/customerclasses.h"
#include "main/customers/dtaadress.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"
#include "tests/support/customerdata.h"

namespace {

using bench::Clock;
using bench::line;
using bench::since;

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: customer_window N FOLDER\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = std::atoi(argv[1]);
    std::string folder = argv[2];
    if (folder.back() != '/') folder += '/';

    auto start = Clock::now();
    const auto customers = testdata::buildCustomerData(folder, {n, false, 2});
    line("build", since(start));

    PROGRAMMPFAD = folder;
    DATENPFAD = folder;
    // The info column computes its totals on every record (two contracts a customer).
    INFOANZEIGE = true;
    WAEHRUNGSANZEIGE = "EURO";
    GETSETGLOBAL("ADRTEMP", false);
    GETSETGLOBAL("GESELLADRESSNR", "");
    GETSETGLOBAL("GF", rt::Value::array({rt::Value(" 000000")}));
    fw::registerFrameworkPictures();
    fw::registerTabStandard();
    fw::registerEditClasses();
    fw::registerTabBrowser();
    customers::registerCustomerClasses();

    start = Clock::now();
    auto* window = new DTAADRESS(nullptr, rt::Value(1));
    window->show();
    QApplication::processEvents();
    line("open", since(start));

    constexpr int kNext = 200;
    start = Clock::now();
    for (int i = 0; i < kNext; ++i) window->runCommand("SKIPNEXT");
    line("next", since(start) / kNext);

    constexpr int kSeek = 200;
    dbf::DbServer& db = *window->DB();
    db.setOrder(2);
    start = Clock::now();
    for (int i = 0; i < kSeek; ++i) {
        const testdata::Customer& c = customers[static_cast<std::size_t>((i * 97) % n)];
        db.seek(rt::Value(rt::upper(c.nname)));
    }
    line("seek_name", since(start) / kSeek);
    db.setOrder(1);

    constexpr int kNew = 50;
    start = Clock::now();
    for (int i = 0; i < kNew; ++i) {
        window->runCommand("DATENSATZNEU");
        db.fieldPut("NNAME", rt::Value("Neukunde"));
        window->runCommand("SKIPNEXT");
    }
    line("new_and_save", since(start) / kNew);

    window->destroy();
    delete window;
    return 0;
}
