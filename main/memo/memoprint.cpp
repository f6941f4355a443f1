// The memo window's print commands. Reports are reached by name through the class registry
// (shell::runDialog), each with these arguments:
//   list reports  {mode 2, list, filter texts ..., further values ...}
//     list: the page's array server as a value (grid::asValue); the report reads the rows the
//     page shows, in its order, without moving, filtering or sorting it.
//   RPTMEMOTERMIN, RPTMEMOWV, RPTMEMOTODO            {mode, day}        (today's reports)
//   RPTMEMOTERMINLISTEBIS, RPTMEMOWVLISTEBIS,
//   RPTMEMOTODOLISTEBIS                              {mode, from, until} (lists to the horizon)
// The calendar reports read their own tables: the appointment page's rows carry no more than
// the page shows, and the other day pages' rows no appointment at all.

#include "main/memo/dtamemo.h"
#include "main/memo/tabmemo.h"
#include "main/shell/serviceregistry.h"
#include "platform/grid/arrayserver.h"
#include "platform/grid/arrayserverobject.h"
#include "platform/gui/cursor.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/strings.h"

namespace {

struct ListReport {
    const char* command;
    const char* report;
};

constexpr ListReport kReports[] = {
    {"MEMOABLDECKDRUCKEN", "RPTMEMOABLDECK"},       {"MEMOGEBURTDRUCKEN", "RPTMEMOGEBURT"},
    {"MEMOKUENDDRUCKEN", "RPTMEMOKUEND"},           {"MEMOSTORNODRUCKEN", "RPTMEMOSTORNO"},
    {"MEMOLFDANTRAGDRUCKEN", "RPTMEMOLFDANTRAG"},   {"MEMOLFDDECKDRUCKEN", "RPTMEMOLFDDECK"},
    {"MEMOFEHLMAKLERDRUCKEN", "RPTMEMOFEHLMAKLER"}, {"MEMOFEHLPROTDRUCKEN", "RPTMEMOFEHLPROT"},
    {"MEMOSCHADENDRUCKEN", "RPTMEMOSCHADEN"},       {"MEMOPRAEMIEDRUCKEN", "RPTMEMOPRAEMIE"},
    {"MEMOABLKUENDDRUCKEN", "RPTMEMOABLKUEND"},
};

constexpr const char* kCalendarReports[] = {"RPTMEMOTERMIN",     "RPTMEMOWV",
                                            "RPTMEMOTODO",       "RPTMEMOTERMINLISTEBIS",
                                            "RPTMEMOWVLISTEBIS", "RPTMEMOTODOLISTEBIS"};

}  // namespace

void DTAMEMO::MEMOTERMINEDRUCKEN(const std::vector<bool>& choice, int result, grid::ArrayServer&,
                                 rt::Date, std::string_view) {
    if (choice.size() != 6 || (result != 1 && result != 2)) return;
    gui::ScopedWaitCursor wait;
    const rt::Date today = rt::clock().today();
    for (std::size_t i = 0; i < 6; ++i) {
        if (!choice[i]) continue;
        shell::Arguments args{rt::Value(result), rt::Value(today)};
        if (i >= 3) args.push_back(rt::Value(MEMOBISDATUM));
        shell::runDialog(kCalendarReports[i], this, args);
    }
}

void DTAMEMO::printList(std::string_view command, grid::ArrayServer& list,
                        const std::vector<rt::Value>& further) {
    const ListReport* report = nullptr;
    for (const ListReport& r : kReports)
        if (rt::upper(command) == r.command) report = &r;
    if (report == nullptr) return;
    gui::ScopedWaitCursor wait;
    shell::Arguments args{rt::Value(2), grid::asValue(list)};
    args.insert(args.end(), further.begin(), further.end());
    shell::runDialog(report->report, this, args);
}
