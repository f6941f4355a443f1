// allocation_opening FOLDER [CONTRACTS [ROUNDS]]: the opening of the allocation window in the
// commission program, started on two offices of CONTRACTS contracts each (20,000 when not given),
// one line "step milliseconds" per step:
//   build                         both offices in FOLDER by the shared test data builders (not a
//                                 figure of the window); left out when FOLDER holds them already,
//                                 which are then used as they are
//   allocation_open               "Zuordnen" in the voucher list on a voucher of one of the
//                                 eleven insurers the contracts go round, as the builder makes the
//                                 office, until the program's events ran dry: the window made, its
//                                 candidates and lines read, both grids shown
//   allocation_open_one_insurer   the same where every contract with an insurer is the voucher
//                                 insurer's (all but every 13th): the most candidates an office
//                                 of that size can offer
// Each the median of ROUNDS rounds (5 when not given), each in a program started afresh and
// logged in as a bookkeeper's is. Target: under 150 ms.
//
// `allocation_opening FOLDER --measure OFFICE` ("eleven", "one") is one measurement; under
// callgrind, collect only openAllocation (--collect-atstart=no
// --toggle-collect='*openAllocation*').

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// The offices: the builder's, and the one where the voucher's insurer has every contract.
struct Office {
    const char* name;
    int insurerNames;
    const char* step;
};
constexpr Office kOffices[] = {{"eleven", 11, "allocation_open"},
                               {"one", 1, "allocation_open_one_insurer"}};

int measure(const std::string& offices, const std::string& name) {
    const Office* office = nullptr;
    for (const Office& o : kOffices)
        if (name == o.name) office = &o;
    if (office == nullptr) return 2;
    const std::string folder = offices + office->name + "/";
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
    bench::line(office->step, bench::since(start));
    const bool opened = main.FINDCHILDCLASS("DTAPROVGESELLZUORDNEN") != nullptr;
    program.shutDown();
    return opened ? 0 : 1;
}

// The office as a bookkeeper's installation has it: the main program beside the commission
// program, the first start behind it, the administrator's password set.
void build(const std::string& folder, int contracts, int insurerNames) {
    const std::string data = bench::buildAllocationOffice(
        folder, {.contracts = contracts, .customers = 2000, .insurerNames = insurerNames});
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
    std::vector<std::string> offices;
    for (const Office& office : kOffices) offices.emplace_back(office.name);
    return bench::openingMain(
        argc, argv,
        {.usage = "allocation_opening FOLDER [CONTRACTS [ROUNDS]]",
         .size = 20000,
         .built = "one/Vertrag.dbf",
         .build =
             [](const std::string& folder, int contracts, const std::string&) {
                 for (const Office& office : kOffices) {
                     std::filesystem::create_directories(folder + office.name);
                     build(folder + office.name + "/", contracts, office.insurerNames);
                 }
                 return true;
             },
         .measure = measure,
         .offices = offices});
}
