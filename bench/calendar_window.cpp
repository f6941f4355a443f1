// calendar_window FOLDER: the calendar window offscreen on five years of day records, with a
// resubmission and a to-do on every second day, built in FOLDER by the shared calendar data
// builder; one line "step milliseconds" per step:
//   build         the data folder (not a figure of the window)
//   open          create the window and show it on today's day
//   month_1 ... month_12   the grid switched one month forward (">"), each on its own
// Target: each month under 50 ms.

#include <QApplication>

#include <cstdio>
#include <string>

#include "bench/benchline.h"
#include "main/calendar/calendarclasses.h"
#include "main/calendar/dtatermin.h"
#include "main/calendar/dtatermin1.h"
#include "main/shell/programvariables.h"
#include "platform/runtime/clock.h"
#include "tests/support/calendardata.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: calendar_window FOLDER\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::string folder = argv[1];
    if (folder.back() != '/') folder += '/';

    const rt::Date today = rt::today();
    auto start = bench::Clock::now();
    testdata::buildCalendarData(folder,
                                {.from = today - 4 * 365, .days = 5 * 365, .entriesEvery = 2});
    bench::line("build", bench::since(start));

    PROGRAMMPFAD = folder;
    DATENPFAD = folder;
    calendar::registerCalendarClasses();

    start = bench::Clock::now();
    auto* window = new DTATERMIN(nullptr);
    window->show();
    QApplication::processEvents();
    bench::line("open", bench::since(start));

    for (int month = 1; month <= 12; ++month) {
        start = bench::Clock::now();
        window->dayPlanner()->PSHRECHTS();
        QApplication::processEvents();
        bench::line(("month_" + std::to_string(month)).c_str(), bench::since(start));
    }
    window->FENSTERSCHLIESSEN();
    delete window;
    return 0;
}
