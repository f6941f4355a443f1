// commission_settlement [N]: the broker settlement over N allocation lines (50,000 when not
// given), 40 brokers and 2,000 vouchers of which every third is unpaid, one line
// "step milliseconds" per step:
//   settlement_pass     reading brokers and reserve lines and computing the open settlements
//   window_open         the settlement window made (its own pass, the first view built)
//   single_lines        "Einzelbelege" of the first broker's open settlement
//   booking             booking that settlement (settlement row, closed lines, balance)
//   settled_lines       collecting the lines of the booked settlement

#include <QApplication>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/benchline.h"
#include "commission/masterdata/mastertables.h"
#include "commission/settlement/dtaprovvermittlerpa.h"
#include "commission/settlement/settlementbooking.h"
#include "commission/settlement/settlementcomputation.h"
#include "commission/shell/loginrights.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/scriptedmodaldriver.h"
#include "platform/runtime/clock.h"
#include "tests/support/commissiondata.h"

namespace {

void openTable(dbf::DbServer& server, const std::string& data, const std::string& file) {
    prov::openMasterTable(server, data, file);
}

// Wraps after forty names, V100 to V139, so n = 40 gives V100 again. The agreements and the lines
// both take their names from here, which is what lets each line find its broker.
std::string brokerName(long n) {
    return "V" + std::to_string(100 + n % 40);
}

// Expects the tables to exist already in the data folder, since it only opens and appends. The
// rows depend on nothing but the line count, so two runs with the same N work on equal data.
void fill(const std::string& data, long lines) {
    dbf::DbServer agreements;
    openTable(agreements, data, "ProvSV.dbf");
    for (long b = 0; b < 40; ++b) {
        agreements.append();
        agreements.fieldPut("Vermittler", rt::Value(brokerName(b)));
        agreements.fieldPut("Provision", rt::Value(true));
        agreements.fieldPut("StornoRes", rt::Value(10.0));
        agreements.fieldPut("StornoMax", rt::Value(5000.0));
    }
    agreements.commit();
    dbf::DbServer vouchers;
    openTable(vouchers, data, "ProvGB.dbf");
    vouchers.beginBulk();
    for (long v = 1; v <= 2000; ++v) {
        vouchers.append();
        vouchers.fieldPut("BelegID", rt::Value(v));
        // Vouchers 3, 6, 9 and so on up to 1998 keep an empty payment date, 666 of the 2,000.
        if (v % 3 != 0) vouchers.fieldPut("ZahlDatum", rt::Value(rt::Date::fromYmd(2026, 1, 1)));
    }
    vouchers.endBulk();
    const char* kinds[] = {"Leben", "Hausrat", "Kranken-PKV", "Unfall"};
    dbf::DbServer table;
    openTable(table, data, "TabProZ.dbf");
    table.beginBulk();
    for (long n = 0; n < lines; ++n) {
        table.append();
        // The remainders interlock: 4, 5 and 40 all divide 2,000, so lines n and n + 2000 share
        // voucher, broker and kind. Each broker has lines of one kind only, and the settled lines
        // all belong to the eight brokers V100, V105 up to V135.
        table.fieldPut("BelegID", rt::Value(1 + n % 2000));
        table.fieldPut("Vermittler", rt::Value(brokerName(n)));
        table.fieldPut("Verssparte", rt::Value(kinds[n % 4]));
        table.fieldPut("Nname", rt::Value("Kunde " + std::to_string(n)));
        table.fieldPut("VProvW", rt::Value(10.0 + double(n % 97)));
        // Every fifth line was settled before.
        if (n % 5 == 0) {
            table.fieldPut("Zahlung", rt::Value(true));
            table.fieldPut("AbrechID", rt::Value(1));
        }
    }
    table.endBulk();
}

}  // namespace

int main(int argc, char** argv) {
    // Has to be set before the QApplication is constructed, which picks its platform plugin then;
    // no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    long n = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 50000;
    // Text that is no number parses as 0 and so also ends up at the default.
    if (n < 1) n = 50000;
    // The process id keeps runs at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tarvik-bench-abr-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string program = folder.string() + "/";
    const std::string data = testdata::buildCommissionData(program);
    fill(data, n);
    prov::ISTADMINISTRATOR = true;
    // The booking's message box is answered at once.
    gui::ScriptedModalDriver boxes([](const std::string&) {});
    // Declared after boxes, so it is destroyed first and never outlives the driver it refers to.
    gui::ScopedModalDriver guard(boxes);

    {
        // The clock starts before the tables are opened, so opening them counts towards
        // settlement_pass.
        auto start = bench::Clock::now();
        dbf::DbServer agreements, lines, vouchers;
        openTable(agreements, data, "ProvSV.dbf");
        openTable(lines, data, "TabProZ.dbf");
        openTable(vouchers, data, "ProvGB.dbf");
        prov::SettlementBrokers brokers = prov::readSettlementBrokers(agreements);
        const auto reserveLines = prov::readReserveLines(data);
        // Without a reserve line result the pass runs on an empty list.
        prov::SettlementPass pass = prov::computeOpenSettlements(
            lines, vouchers, brokers.accounts, reserveLines.value_or(std::vector<std::string>{}));
        bench::line("settlement_pass", bench::since(start));
    }

    auto start = bench::Clock::now();
    auto* window = new prov::DTAPROVVERMITTLERPA(nullptr, data, program);
    bench::line("window_open", bench::since(start));

    window->BBBELEGE()->SetCurrentRow(1);
    start = bench::Clock::now();
    window->PSHEINZELBELEGE();
    bench::line("single_lines", bench::since(start));
    // Called again after the time is taken, so single_lines covers the first call alone.
    window->PSHEINZELBELEGE();

    window->BBBELEGE()->SetCurrentRow(1);
    start = bench::Clock::now();
    // Must be registered before the booking, because the box comes up inside that call.
    boxes.expectBox(gui::BoxAnswer::Ok, "gebucht");
    window->PSHBUCHEN();
    bench::line("booking", bench::since(start));

    // Order and position are set before the clock starts, leaving only the collecting in
    // settled_lines.
    window->settlements()->setOrder(4);
    window->settlements()->goTop();
    start = bench::Clock::now();
    window->ABRECHNUNGERZEUGEN();
    bench::line("settled_lines", bench::since(start));

    window->close();
    delete window;
    std::error_code ec;
    // With the error code overload a failed removal does not throw, and the run still returns 0.
    std::filesystem::remove_all(folder, ec);
    return 0;
}
