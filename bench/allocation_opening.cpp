// allocation_opening FOLDER [CONTRACTS [ROUNDS]]: the opening of the allocation window in the
// commission program, started on an office of CONTRACTS contracts (20,000 when not given), all
// of them the voucher insurer's but every 13th, which has none, one line "step milliseconds" per
// step:
//   build             the office in FOLDER by the shared test data builders (not a figure of the
//                     window); left out when FOLDER holds an office already, which is then used
//                     as it is
//   allocation_open   "Zuordnen" in the voucher list on the voucher, until the program's events
//                     ran dry: the window made, its candidates and lines read, both grids shown;
//                     the median of ROUNDS rounds (5 when not given), each in a program started
//                     afresh and logged in as a bookkeeper's is
// Target: under 150 ms.
//
// `allocation_opening FOLDER --measure` is one round; under callgrind, collect only
// openAllocation (--collect-atstart=no --toggle-collect='*openAllocation*').

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "apps/dornet/programservices.h"
#include "bench/allocationoffice.h"
#include "bench/benchline.h"
#include "bench/rounds.h"
#include "commission/shell/app.h"
#include "commission/shell/tablesscrambler.h"
#include "commission/shell/winshell.h"
#include "commission/statements/dtaprovgesellpa.h"
#include "framework/commission/fwctlstartup.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/browser.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/scriptedmodaldriver.h"

namespace {

constexpr const char* kPassword = "Bench-1";

// The measured step: "Zuordnen" as the bookkeeper clicks it, until the events ran dry.
[[gnu::noinline]] void openAllocation(gui::PushButton& allocate) {
    allocate.click();
    bench::runDry();
}

int measure(const std::string& folder) {
    fwc::__START();
    prov::registerProgramServices();
    // The administrator logs in; any other box or dialog is a fault of the benchmark.
    gui::ScriptedModalDriver boxes([](const std::string& message) {
        std::fprintf(stderr, "unexpected: %s\n", message.c_str());
        std::_Exit(3);
    });
    gui::ScopedModalDriver guard(boxes);
    boxes.expectDialog("DLGPASSWORT", [](gui::DialogWindow& d) {
        d.control("SLEUSERNAME")->setText("Admin");
        d.control("SLEPASSWORT")->setText(kPassword);
        d.control<gui::PushButton>("PSHOK")->click();
    });
    prov::APP program(folder);
    prov::WINSHELL& main = program.startUp();
    if (main.isDestroyed() || !main.loggedIn()) return 1;
    bench::runDry();
    main.ABRECHNUNGGESELLPA();
    bench::runDry();
    auto* list = dynamic_cast<prov::DTAPROVGESELLPA*>(main.FINDCHILDCLASS("DTAPROVGESELLPA"));
    if (list == nullptr || list->BBBELEGE() == nullptr || !list->BBBELEGE()->SetCurrentRow(1))
        return 1;
    auto* allocate = list->control<gui::PushButton>("PSHZUORDNEN");
    if (allocate == nullptr) return 1;

    const auto start = bench::Clock::now();
    openAllocation(*allocate);
    bench::line("allocation_open", bench::since(start));
    const bool opened = main.FINDCHILDCLASS("DTAPROVGESELLZUORDNEN") != nullptr;
    program.shutDown();
    return opened ? 0 : 1;
}

// The office as a bookkeeper's installation has it: the main program beside the commission
// program, the first start behind it, the administrator's password set.
void build(const std::string& folder, int contracts) {
    const std::string data = bench::buildAllocationOffice(
        folder, {.contracts = contracts, .customers = 2000, .insurerNames = 1});
    std::ofstream(folder + "Brimsel.Exe") << "";
    {
        dbf::DbServer first;
        if (!dbf::DbServer::create(folder + "SteuP.dbf", {{"START", 'N', 1, 0}}) ||
            !first.open(folder + "SteuP.dbf", true))
            std::exit(2);
        first.append();
        first.fieldPut("START", rt::Value(1));
        first.commit();
        first.close();
    }
    dbf::DbServer users;
    if (!users.open(data + "ProvUser.dbf", true)) std::exit(2);
    users.goTo(1);
    prov::scrambledFieldPut(users, "UserPW", kPassword);
    users.commit();
    users.close();
}

}  // namespace

int main(int argc, char** argv) {
    return bench::openingMain(
        argc, argv,
        {.usage = "allocation_opening FOLDER [CONTRACTS [ROUNDS]]",
         .size = 20000,
         .built = "Vertrag.dbf",
         .build =
             [](const std::string& folder, int contracts, const std::string&) {
                 build(folder, contracts);
                 return true;
             },
         .measure = measure});
}
