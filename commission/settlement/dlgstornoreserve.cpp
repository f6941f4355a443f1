// The dialog that marks which lines of business carry a cancellation reserve.

#include "commission/settlement/dlgstornoreserve.h"

#include "commission/masterdata/checklist.h"
#include "commission/masterdata/checklistgrid.h"
#include "commission/masterdata/mastertables.h"
#include "commission/settlement/stornoreserveforms.h"
#include "commission/shell/tableerrors.h"
#include "framework/aatarvik.h"
#include "framework/mltitel.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/arrayserver.h"
#include "platform/grid/browser.h"
#include "platform/grid/column.h"
#include "platform/gui/modaldriver.h"

namespace prov {

namespace {

constexpr GridColumnEntry kColumns[] = {
    {"Aktiv", "Berechnen:", 60, grid::ColumnAlignment::Center, true},
    {"Status", "Versicherungssparte:", 200, grid::ColumnAlignment::Left, false},
};

}  // namespace

TARVIK_COMMAND_TABLE(DLGSTORNORESERVE_VO, gui::DialogWindow)
TARVIK_COMMAND_TABLE(DLGSTORNORESERVE, DLGSTORNORESERVE_VO, {"PSHMARK", &DLGSTORNORESERVE::PSHMARK},
                     {"PSHDEMARK", &DLGSTORNORESERVE::PSHDEMARK},
                     {"PSHMARKALL", &DLGSTORNORESERVE::PSHMARKALL},
                     {"PSHDEMARKALL", &DLGSTORNORESERVE::PSHDEMARKALL},
                     {"PSHOK", &DLGSTORNORESERVE::PSHOK},
                     {"PSHABBRECHEN", &DLGSTORNORESERVE::PSHABBRECHEN})

DLGSTORNORESERVE_VO::DLGSTORNORESERVE_VO(gui::Window* owner) : gui::DialogWindow(owner, true) {
    // Both registrations come before buildForm, which creates the form's title bar and grid
    // controls from these classes.
    fw::registerTitleBarClasses();
    grid::registerGridClasses();
    gui::buildForm(*this, detail::dlgStornoReserveForm());
    fw::AATARVIK().applyTo(*this);
    setResizable(false);
}

// When the table cannot be opened, table_ is reset and lines_ stays empty, yet the grid is still
// set up with no rows. Construction therefore completes either way, and the caller learns of the
// failure only from tableOpened().
DLGSTORNORESERVE::DLGSTORNORESERVE(gui::Window* owner, const std::string& dataFolder)
    : DLGSTORNORESERVE_VO(owner) {
    fw::setTitleBar(*this, "CCUEBERSCHRIFT", "Stornoreserve auf...");
    table_ = std::make_unique<dbf::DbServer>();
    if (openStornoReserveTable(*table_, dataFolder))
        lines_ = readStornoReserveLines(*table_);
    else
        table_.reset();
    // The rows are copied in the order of lines_, mark first and name second; PSHOK relies on both
    // when it reads the marks back by position.
    std::vector<ChecklistRow> rows;
    rows.reserve(lines_.size());
    for (const StornoReserveLine& line : lines_) rows.push_back({line.aktiv, line.status});
    rows_ = makeChecklistRows(rows);
    STATUSANZEIGEN();
}

// The rows are a member of this class and die before the base window does, so the grid must let go
// of them here, even if CLOSE never ran.
DLGSTORNORESERVE::~DLGSTORNORESERVE() {
    DESTRUCT();
}

grid::Browser* DLGSTORNORESERVE::BBSTORNORESERVE() const {
    return control<grid::Browser>("BBSTORNORESERVE");
}

void DLGSTORNORESERVE::STATUSANZEIGEN() {
    grid::Browser* browser = BBSTORNORESERVE();
    if (browser == nullptr || !rows_) return;
    showChecklist(*browser, *rows_, kColumns);
}

// The third argument of markChecklist selects the scope: false for the current row, true in
// markAll for the whole list.
void DLGSTORNORESERVE::markCurrent(bool mark) {
    if (rows_) markChecklist(BBSTORNORESERVE(), *rows_, false, mark);
}

void DLGSTORNORESERVE::markAll(bool mark) {
    if (rows_) markChecklist(BBSTORNORESERVE(), *rows_, true, mark);
}

void DLGSTORNORESERVE::PSHMARK() {
    markCurrent(true);
}

void DLGSTORNORESERVE::PSHDEMARK() {
    markCurrent(false);
}

void DLGSTORNORESERVE::PSHMARKALL() {
    markAll(true);
}

void DLGSTORNORESERVE::PSHDEMARKALL() {
    markAll(false);
}

// Every early return leaves the dialog open with its marks, so the user can try again; only a
// successful write reaches endDialog(1).
void DLGSTORNORESERVE::PSHOK() {
    if (!table_) {
        tellTableUnavailable(this, masterTableRefusal("TabSR.dbf"));
        return;
    }
    if (rows_) {
        // Array rows count from 1 and lines_ from 0: with three lines, n runs 1 to 3 and fills
        // lines_[0] to lines_[2]. The double bound keeps the index inside both. Column 1 is the
        // mark.
        for (std::uint32_t n = 1; n <= rows_->lastRec() && n <= lines_.size(); ++n)
            lines_[n - 1].aktiv = rows_->valueAt(n, 1).asLogic();
        // lines_ already holds the new marks if this fails; the next attempt overwrites them from
        // the grid again.
        switch (writeStornoReserveMarks(*table_, lines_)) {
            case MarksSaved::Written:
                break;
            case MarksSaved::InUse:
                gui::infoBox(
                    this, "Netzwerkmeldung",
                    "Die Versicherungssparten der Stornoreserve werden gerade durch einen\r\n"
                    "anderen Benutzer bearbeitet und konnten daher nicht gespeichert werden!");
                return;
            case MarksSaved::Failed:
                gui::infoBox(this, "Hinweis",
                             "Die Versicherungssparten der Stornoreserve konnten nicht geschrieben "
                             "werden.\r\nDie bisherigen Einstellungen bleiben erhalten.");
                return;
        }
    }
    endDialog(1);
}

void DLGSTORNORESERVE::PSHABBRECHEN() {
    endDialog(2);
}

void DLGSTORNORESERVE::CLOSE(const gui::Event& event) {
    DESTRUCT();
    DLGSTORNORESERVE_VO::CLOSE(event);
}

// Runs from both CLOSE and the destructor; the null checks make a second call harmless. Afterwards
// tableOpened() answers false, while rows_ stays alive.
void DLGSTORNORESERVE::DESTRUCT() {
    // The cast picks the array overload of Use, which also takes a table server, so a bare nullptr
    // would be ambiguous.
    if (grid::Browser* browser = BBSTORNORESERVE())
        browser->Use(static_cast<grid::ArrayServer*>(nullptr));
    if (table_) table_->close();
    table_.reset();
}

}  // namespace prov
