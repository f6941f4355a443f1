// commission_evaluation [N]: the evaluation of received commissions over N vouchers (50,000
// when not given) in a scratch data folder, one line "step milliseconds" per step:
//   write_vouchers        appending the vouchers to ProvGB.dbf with its six indexes
//   evaluation_all        one run over every line and insurer (no window)
//   evaluation_insurer    one run for one insurer and one line
//   window_run            "Selektion starten" in the window: progress dialog, run and grid

#include <unistd.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/benchline.h"
#include "commission/evaluation/dtaprovgesellaus.h"
#include "commission/evaluation/evaluationrules.h"
#include "commission/shell/tablescreators.h"
#include "commission/shell/tablesdecl.h"
#include "commission/shell/tablesscrambler.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/paths.h"
#include "platform/dbf/dbsettings.h"
#include "platform/grid/arrayserver.h"
#include "platform/gui/pushbutton.h"
#include "tests/support/commissiondata.h"

namespace {

// Attaches the indexes in the order the table's declaration lists them, so appends made through
// the server reach each of them.
void openWithIndexes(dbf::DbServer& server, const std::string& data, const char* table) {
    server.open(os::joinPath(data, table), true);
    for (const schema::IndexDecl& index : prov::commissionTable(table).indexes)
        server.setIndex(os::joinPath(data, index.fileName));
}

// The vouchers pick from this list with i % 10 and from kLines with (i / 10) % 6, so both moduli
// must follow the list lengths. Any 60 consecutive vouchers that start at a multiple of 60 hold
// each pair of insurer and line once.
const char* const kInsurers[] = {"Alsenia", "Borsum", "Corvin",   "Delmar", "Ermo",
                                 "Gorlind", "HQM",    "Hollwede", "Sirena", "Volkstreuhand"};
const char* const kLines[] = {"KV", "LV", "Sach", "Invest", "Bauspar", "ohne Spartentrennung"};

}  // namespace

int main(int argc, char** argv) {
    // Must be set before QApplication is constructed, which chooses its platform plugin there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    long n = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 50000;
    // strtol gives 0 for text that is no number, so such an argument falls back to the default
    // too.
    if (n < 1) n = 50000;
    dbf::dbSettings().hideDeleted = true;

    std::string pattern =
        (std::filesystem::temp_directory_path() / "tarvik-bench-eval-XXXXXX").string();
    // mkdtemp writes the real name over the X's in place; from here on pattern is the folder that
    // the end of main removes.
    if (::mkdtemp(pattern.data()) == nullptr) return 1;
    const std::string data = testdata::buildCommissionData(pattern);

    auto start = bench::Clock::now();
    {
        dbf::DbServer vouchers;
        openWithIndexes(vouchers, data, "ProvGB.dbf");
        vouchers.beginBulk();
        const rt::Date first = rt::Date::fromYmd(2023, 1, 1);
        for (long i = 0; i < n; ++i) {
            vouchers.append();
            vouchers.fieldPut("BelegID", rt::Value(double(i + 1)));
            prov::scrambledFieldPut(vouchers, "Gesell", kInsurers[i % 10]);
            prov::scrambledFieldPut(vouchers, "Sparte", kLines[(i / 10) % 6]);
            // Amounts run from 10.00 (i = 0) to 59.99 (i = 4999) and then repeat.
            vouchers.fieldPut("ProvBetrag", rt::Value(double(i % 5000) / 100 + 10));
            // Every seventh voucher stays without a payment date. The others spread over 730 days
            // from 1 January 2023, so offsets 365 to 729 fall in 2024, the year evaluated below: i
            // = 381 is paid on 17 January 2024, for Borsum and Sach.
            if (i % 7 != 0) vouchers.fieldPut("ZahlDatum", rt::Value(first + (i % 730)));
        }
        // Ending the bulk and closing lie inside the timed step, so work put off until then counts
        // as writing.
        vouchers.endBulk();
        vouchers.close();
    }
    bench::line("write_vouchers", bench::since(start));
    {
        dbf::DbServer agreements;
        openWithIndexes(agreements, data, "ProvSG.dbf");
        for (const char* insurer : kInsurers) {
            agreements.append();
            // The insurer goes in plain here, while the vouchers' Gesell is written through
            // scrambledFieldPut.
            agreements.fieldPut("Gesell", rt::Value(insurer));
            agreements.fieldPut("Provision", rt::Value(true));
        }
        agreements.close();
    }

    dbf::DbServer vouchers;
    openWithIndexes(vouchers, data, "ProvGB.dbf");
    vouchers.setOrder(3);
    const auto all = prov::makeSelection(rt::Date::fromYmd(2024, 1, 1),
                                         rt::Date::fromYmd(2024, 12, 31), 0, "", 0, "");
    // 3 and 2 are the places, counted from one, of Sach in kLines and Borsum in kInsurers.
    const auto one = prov::makeSelection(rt::Date::fromYmd(2024, 1, 1),
                                         rt::Date::fromYmd(2024, 12, 31), 3, "Sach", 2, "Borsum");
    prov::EvaluationTotals totals;
    start = bench::Clock::now();
    auto result = prov::INITARRAYSERVER();
    prov::AUSWERTUNG(vouchers, all, *result, totals);
    bench::line("evaluation_all", bench::since(start));
    start = bench::Clock::now();
    // A new result server, so that this run does not start on the rows of the first.
    result = prov::INITARRAYSERVER();
    prov::AUSWERTUNG(vouchers, one, *result, totals);
    bench::line("evaluation_insurer", bench::since(start));
    vouchers.close();

    prov::DTAPROVGESELLAUS* window = prov::DTAPROVGESELLAUS::create(nullptr, data);
    if (window != nullptr) {
        window->show();
        // The same year as in the two runs without a window.
        window->control("SLEDATUMVON")->setText("01.01.2024");
        window->control("SLEDATUMBIS")->setText("31.12.2024");
        start = bench::Clock::now();
        window->control<gui::PushButton>("PSHSELEKTIONSTARTEN")->click();
        bench::line("window_run", bench::since(start));
        window->close();
    }
    // Events still queued after the close run while the data folder exists.
    QApplication::processEvents();
    // With an error code, a failed removal does not throw and the benchmark still ends normally.
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
    return 0;
}
