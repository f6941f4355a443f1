// customers_opening FOLDER [CUSTOMERS [ROUNDS]]: the first opening of the customer window
// "Kunden" in the main program, started on an office of CUSTOMERS customers (150,000 when not
// given) with 20,000 contracts, one line "step milliseconds" per step:
//   build            the office in FOLDER by the shared test data builders and the program's
//                    first start on it (not a figure of the window); left out when FOLDER holds
//                    an office already, which is then used as it is
//   customers_open   the main window's command "Kunden" until the program's events ran dry:
//                    the window made, its first customer read and shown; the median of ROUNDS
//                    rounds (5 when not given), each in a program started afresh as a clerk's is,
//                    reading under the gates of the office's groups of tables as it does
// Target: under 150 ms.
//
// `customers_opening FOLDER --measure` is one round; under callgrind, collect only
// openCustomers (--collect-atstart=no --toggle-collect='*openCustomers*').

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "apps/brimsel/everyclass.h"
#include "bench/benchline.h"
#include "bench/rounds.h"
#include "main/shell/app.h"
#include "main/shell/winshell.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/scriptedmodaldriver.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"

namespace {

constexpr int kContracts = 20000;

// The main program on the folder, its main window open; every box it shows is a fault of the
// benchmark and ends the round.
struct Program {
    explicit Program(const std::string& folder)
        : boxes([](const std::string& message) {
              std::fprintf(stderr, "unexpected: %s\n", message.c_str());
              std::_Exit(3);
          }),
          guard(boxes),
          app(folder) {}
    gui::ScriptedModalDriver boxes;
    gui::ScopedModalDriver guard;
    APP app;
};

// The measured step: "Kunden" as the menu gives it, until the events ran dry.
[[gnu::noinline]] void openCustomers(WINSHELL& main) {
    main.DATEIADRESSEN();
    bench::runDry();
}

int measure(const std::string& folder, const std::string&) {
    shell::registerEveryClass();
    Program program(folder);
    if (!program.app.startUp()) return 1;
    WINSHELL& main = program.app.openMainWindow();
    bench::runDry();
    const auto start = bench::Clock::now();
    openCustomers(main);
    bench::line("customers_open", bench::since(start));
    const bool opened = main.FINDCHILDCLASS("DTAADRESS") != nullptr;
    program.app.shutDown();
    return opened ? 0 : 1;
}

// The program's first start on the folder, which makes what the builders leave out; the
// settings window it opens is closed.
int firstStart(const std::string& folder) {
    shell::registerEveryClass();
    Program program(folder);
    if (!program.app.startUp()) return 1;
    WINSHELL& main = program.app.openMainWindow();
    bench::runDry();
    for (gui::Window* w : std::vector<gui::Window*>(main.children()))
        if (w->className() == "TABEINSTELL") w->close();
    bench::runDry();
    program.app.shutDown();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return bench::openingMain(
        argc, argv,
        {.usage = "customers_opening FOLDER [CUSTOMERS [ROUNDS]]",
         .size = 150000,
         .built = "Adressen.dbf",
         .build =
             [](const std::string& folder, int customers, const std::string& argv0) {
                 testdata::buildCustomerData(folder, {.customers = customers});
                 testdata::ContractDataSpec spec;
                 spec.contracts = kContracts;
                 spec.customers = customers;
                 testdata::buildContractData(folder, spec);
                 std::string output;
                 if (bench::startAgain({argv0, folder, "--first-start"}, output)) return true;
                 std::fprintf(stderr, "the first start failed\n");
                 return false;
             },
         .measure = measure,
         .modes = {{"--first-start", firstStart}}});
}
