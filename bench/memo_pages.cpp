// memo_pages FOLDER: a memo window over a Memo.dbf of 5,000 reminder rows, spread over the
// fourteen kinds, then every reminder page brought to the front in turn. One line
// "step milliseconds" per step:
//   build    the reminder table (not a figure of the pages)
//   open     the memo window with its fourteen pages, each filled
//   pageNN   selecting page NN's tab and showing it; its fill again (a filter change)
// Target: each page under 100 ms.

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/benchline.h"
#include "framework/tabstandard.h"
#include "main/memo/dtamemo.h"
#include "main/memo/memoclasses.h"
#include "main/memo/reminderpage.h"
#include "framework/buildcontext.h"
#include "main/schema/builders.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/runtime/clock.h"

using bench::Clock;
using bench::line;
using bench::since;

namespace {

// buildMemo picks from these two arrays with i % 4 and i % 5, so adding or removing a name means
// changing the divisor there.
const char* const kInsurers[] = {"Allwetter", "Nordstern", "Rheinland", "Südhafen"};
const char* const kLines[] = {"Hausrat", "Haftpflicht", "KFZ", "Leben", "Gebäude"};

// Opens the new table exclusively and attaches its three indexes before the first append, so that
// the rows enter them as they are written. Returns false if the table or an index does not open or
// the commit fails.
bool buildMemo(const std::string& folder, rt::Date today) {
    schema::BuildContext ctx;
    ctx.programFolder = folder;
    ctx.addressFolder = folder;
    schema::MEMODBF(ctx);
    dbf::DbServer t;
    if (!t.open(folder + "Memo.dbf", false)) return false;
    for (const char* index : {"Memo.ntx", "Memo2.ntx", "Memo3.ntx"})
        if (!t.setIndex(folder + index)) return false;
    constexpr int kRows = 5000;
    for (int i = 0; i < kRows; ++i) {
        // Whole-number division cuts the rows into fourteen consecutive runs of 357 or 358: rows 0
        // to 357 are kind 1, row 358 is kind 2 (5012 / 5000 = 1), row 4999 is kind 14.
        const int kind = 1 + i * 14 / kRows;
        const rt::Date day = today + (i % 20);
        t.append();
        t.fieldPut("MEMOITEM", double(kind));
        // Kinds 1 to 3 end at row 1071, so their day rises from today to today + 4, moving on
        // every 250 rows; the other kinds cycle through twenty days.
        t.fieldPut("TAG", kind <= 3 ? today + (i * 20 / kRows) : day);
        t.fieldPut("UHRZEIT", "10:00");
        t.fieldPut("TERMIN", "K 200001 Termin " + std::to_string(i));
        t.fieldPut("WV", "Wiedervorlage " + std::to_string(i));
        t.fieldPut("TODO", "to do " + std::to_string(i));
        t.fieldPut("ADRESSNR", std::to_string(200001 + i % 900));
        t.fieldPut("NNAME", "Kunde " + std::to_string(i % 700));
        t.fieldPut("VNAME", "Vorname");
        t.fieldPut("GESELL", kInsurers[i % 4]);
        t.fieldPut("VERMITTLER", "V" + std::to_string(i % 9));
        t.fieldPut("BETREUNR", "B" + std::to_string(i % 7));
        t.fieldPut("VERSSPARTE", kLines[i % 5]);
        t.fieldPut("RISIKOBEZ", "Risiko");
        t.fieldPut("VERSNR", "P-" + std::to_string(i));
        t.fieldPut("BEITRAG", 100.0 + i % 300);
        t.fieldPut("RUECKSTAND", 10.0 + i % 30);
        t.fieldPut("VORLDECKB", day);
        t.fieldPut("BEGINN", today - (i % 400));
        t.fieldPut("RUECKDAT", today - (i % 90));
        t.fieldPut("DATUM", day);
        // Birthdays from 20 to 29 December, thus on the fixed day of the bench or up to nine days
        // after it.
        t.fieldPut("GEBDAT", rt::makeDate(1950 + i % 50, 12, 20 + i % 10));
        t.fieldPut("FUNKTION", i % 5 == 0 ? "Betreuer" : "VN");
        t.fieldPut("VERTRAG", i % 2 == 0 ? "Eigen" : "Fremd");
    }
    return t.commit();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: memo_pages FOLDER\n");
        return 2;
    }
    // Has to be set before QApplication is constructed, which picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::string folder = argv[1];
    if (folder.back() != '/') folder += '/';
    std::filesystem::create_directories(folder);
    const rt::Date today = rt::makeDate(2026, 12, 20);
    rt::FixedClock clock(today, rt::TimeOfDay{9, 0, 0});
    rt::ScopedClock clockGuard(clock);

    auto start = Clock::now();
    dbf::dbSettings().durable = false;
    if (!buildMemo(folder, today)) return 1;
    line("build", since(start));

    // The window is given no folder of its own, so paths and classes are set up before it is
    // created.
    PROGRAMMPFAD = folder;
    DATENPFAD = folder;
    memo::registerMemoClasses();
    start = Clock::now();
    auto* window = new DTAMEMO(nullptr);
    window->show();
    // Painting and other posted events are handled here; without this call the figure would miss
    // them.
    QApplication::processEvents();
    line("open", since(start));

    const auto tabs = window->TABCONTROL().PAGES();
    // Starts at 1: the first tab is not timed, and the number in the line is the tab's index.
    for (std::size_t i = 1; i < tabs.size(); ++i) {
        start = Clock::now();
        window->TABCONTROL().SELECTTAB(tabs[i].symbol);
        // A page of another class gets no second fill, so its line holds only the selecting and
        // showing.
        if (auto* page = dynamic_cast<memo::ReminderPage*>(tabs[i].page)) page->AUFNEHMEN();
        QApplication::processEvents();
        char step[32];
        std::snprintf(step, sizeof step, "page%02d", int(i));
        line(step, since(start));
    }
    window->destroy();
    return 0;
}
