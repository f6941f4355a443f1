// reorganisation N FOLDER: the full reorganisation of a first start over a firm's folder of N
// customers (default 20000) with three contracts each, built in FOLDER by the shared test data
// builders (claims, places, detail rows and protocols included), run offscreen behind its
// progress dialog as the main window runs it. One line "step milliseconds" per step:
//   build                the data folder (not a figure of the run)
//   run                  the whole run, guard to the last table
//   ADRESSENREPLACE      the transfer of the marks Eigen and Fremd into the customers
//   ADRESSENREPLACE2     the transfer of the status Kennz into the customers
//   slowest_other        the slowest of the other rows (named on stderr)
//   max_event_gap        the longest time the progress window was not served during the run
// Target: run under 15000 ms for 20000 customers and 60000 contracts, the window responsive.

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/benchline.h"
#include "framework/buildcontext.h"
#include "framework/dlgprogress.h"
#include "framework/inifile.h"
#include "main/schema/dateien.h"
#include "main/schema/reorgsteps.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/error.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: reorganisation N FOLDER\n");
        return 2;
    }
    const int n = std::max(20, std::atoi(argv[1]));
    std::string folder = argv[2];
    if (folder.back() != '/') folder += '/';
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const rt::Date today = rt::makeDate(2026, 3, 17);
    rt::FixedClock fixed(today, rt::TimeOfDay{7, 30, 0});
    rt::ScopedClock clock(fixed);
    int errors = 0;
    rt::setErrorHandler([&errors](rt::ErrorObject& e) -> rt::ErrorAnswer {
        if (++errors <= 5)
            std::fprintf(stderr, "error: %s %s: %s\n", e.operation.c_str(), e.fileName.c_str(),
                         e.description.c_str());
        return rt::ErrorAnswer::byDefault();
    });

    auto start = bench::Clock::now();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    testdata::buildCustomerData(folder, {.customers = n});
    testdata::buildContractData(folder, {.contracts = n * 3, .customers = n});
    // A new installation keeps its calendar in its own folder.
    fw::INIFILE(folder + "Tarvik.ini").WRITESTRING("Start", "AndererPfad", "Nein");
    bench::line("build", bench::since(start));

    schema::BuildContext ctx;
    ctx.programFolder = folder;
    ctx.addressFolder = folder;
    schema::DATEIEN run(nullptr, ctx);

    // Each row's time runs from its progress update to the next row's (or the run's end).
    std::string current;
    auto rowStart = bench::Clock::now();
    double replace1 = 0, replace2 = 0, slowest = 0;
    std::string slowestName;
    auto endRow = [&] {
        if (current.empty()) return;
        const double ms = bench::since(rowStart);
        if (current == "ADRESSENREPLACE") {
            replace1 = ms;
        } else if (current == "ADRESSENREPLACE2") {
            replace2 = ms;
        } else if (ms > slowest) {
            slowest = ms;
            slowestName = current;
        }
    };
    // The progress window is served whenever this timer of its own gets to fire (while the run
    // goes on, the timers of every other window wait for its end).
    QElapsedTimer sinceServed;
    qint64 maxGap = 0;
    std::string gapRow;
    QPointer<QTimer> beat;
    run.setStepObserver([&](const schema::ReorgStep& row, fw::DLGPROGRESS& dialog) {
        endRow();
        current = std::string(row.builder);
        rowStart = bench::Clock::now();
        if (beat != nullptr) return;
        beat = new QTimer(dialog.frameWidget());
        beat->setTimerType(Qt::PreciseTimer);
        beat->setInterval(1);
        QObject::connect(beat, &QTimer::timeout, [&] {
            if (sinceServed.nsecsElapsed() > maxGap) {
                maxGap = sinceServed.nsecsElapsed();
                gapRow = current;
            }
            sinceServed.restart();
        });
        beat->start();
        sinceServed.start();
    });

    start = bench::Clock::now();
    run.ANLEGEN(nullptr, 0, "Voll");
    const double total = bench::since(start);
    endRow();
    if (beat) {
        beat->stop();
        maxGap = std::max(maxGap, sinceServed.nsecsElapsed());
    }

    bench::line("run", total);
    bench::line("ADRESSENREPLACE", replace1);
    bench::line("ADRESSENREPLACE2", replace2);
    bench::line("slowest_other", slowest);
    bench::line("max_event_gap", static_cast<double>(maxGap) / 1e6);
    std::fprintf(stderr, "slowest other row: %s; longest gap ended in: %s\n", slowestName.c_str(),
                 gapRow.c_str());
    if (run.outcome() != schema::DATEIEN::Outcome::Completed) {
        std::fprintf(stderr, "the run did not complete\n");
        return 1;
    }
    return errors == 0 ? 0 : 1;
}
