// The in-memory rows of a checklist dialog's grid: its two columns and marking one or every row.

#include "commission/masterdata/checklistgrid.h"

#include <string>

#include "commission/masterdata/checklist.h"
#include "platform/grid/arrayserver.h"
#include "platform/grid/browser.h"

namespace prov {

// Copies checklist rows into an in-memory table, shows them in an editable grid and reads them
// back after the user's changes. Marks change in memory alone, so storing them is up to the
// caller, who passes the result of checklistRowsOf on. Field order ties the functions together:
// the mark is column 1 and the text column 2.
std::unique_ptr<grid::ArrayServer> makeChecklistRows(const std::vector<ChecklistRow>& rows) {
    std::vector<std::vector<rt::Value>> values;
    values.reserve(rows.size());
    for (const ChecklistRow& row : rows)
        values.push_back({rt::Value(row.active), rt::Value(row.status)});
    auto server = std::make_unique<grid::ArrayServer>(
        std::vector<grid::ArrayField>{{"Aktiv", 'L', 1, 0}, {"Status", 'C', 50, 0}},
        std::move(values));
    server->goTop();
    return server;
}

void showChecklist(grid::Browser& browser, grid::ArrayServer& rows,
                   const GridColumnEntry (&columns)[2]) {
    browser.SuspendNotification();
    browser.Grid(1);
    browser.EnableCaptionClick(false);
    browser.ViewLogicAs(1284);
    browser.Editable(true);
    // The grid is given the address of the caller's rows, which therefore have to outlive the
    // binding.
    browser.Use(&rows, std::vector<std::string>{});
    for (const GridColumnEntry& entry : columns) openGridColumn(browser, entry, entry.alignment);
    browser.CaptionHeight(25);
    browser.RowHeight(25);
    finishGrid(browser, &rows);
}

void markChecklist(grid::Browser* browser, grid::ArrayServer& rows, bool everyRow, bool active) {
    if (everyRow)
        setEveryRow(rows, "Aktiv", rt::Value(active));
    else
        setCurrentRow(rows, "Aktiv", rt::Value(active));
    // Without a grid the marks are still set; just the redraw is left out.
    if (browser != nullptr) browser->Refresh();
}

std::vector<ChecklistRow> checklistRowsOf(grid::ArrayServer& rows) {
    std::vector<ChecklistRow> result;
    for (const std::uint32_t recno : rows.visibleRecNos()) {
        // Positions count from 1 and follow the field list in makeChecklistRows. A mark that is
        // not a logical value reads as false.
        const rt::Value active = rows.valueAt(recno, 1);
        const rt::Value status = rows.valueAt(recno, 2);
        result.push_back({active.isLogic() && active.asLogic(),
                          status.isString() ? status.asString() : std::string()});
    }
    return result;
}

}  // namespace prov
