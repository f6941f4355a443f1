// The contract-state filter dialog: marks in memory, written back whole on OK.

#include "commission/masterdata/dlgvertragsfilter.h"

#include "commission/masterdata/checklist.h"
#include "commission/masterdata/checklistgrid.h"
#include "framework/mltitel.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/arrayserver.h"
#include "platform/grid/browser.h"
#include "platform/grid/column.h"
#include "platform/gui/cursor.h"
#include "platform/gui/form.h"
#include "platform/gui/modaldriver.h"

namespace prov {

namespace {

using K = gui::ControlKind;

// The group box row below stores this font's address, so it must have static storage and cannot
// become a local or a temporary.
constexpr gui::FontSpec kContractfilterBold{"MS Sans Serif", 8, true};

// The control names are also keys used in code: the constructor fills CCUEBERSCHRIFT,
// BBVERTRAGSSTATUS() looks up the grid, and the PSH names recur in the command table. Renaming a
// control here means changing those strings too.
constexpr gui::ControlRow kContractfilterRows[] = {
    {.id = 100,
     .kind = K::CustomControl,
     .name = "CCUEBERSCHRIFT",
     .x = 4,
     .y = 1,
     .width = 320,
     .height = 18,
     .className = "MLGRADIENTTITEL"},
    {.id = 101,
     .kind = K::GroupBox,
     .name = "GRPVERTRAGSSTATUS",
     .text = "Vertragsstatus",
     .x = 4,
     .y = 26,
     .width = 320,
     .height = 137,
     .font = &kContractfilterBold},
    {.id = 102,
     .kind = K::CustomControl,
     .name = "BBVERTRAGSSTATUS",
     .x = 11,
     .y = 38,
     .width = 234,
     .height = 116,
     .className = "bBrowser"},
    {.id = 103,
     .kind = K::PushButton,
     .name = "PSHMARK",
     .text = "&Setzen",
     .x = 264,
     .y = 38,
     .width = 53,
     .height = 12},
    {.id = 104,
     .kind = K::PushButton,
     .name = "PSHDEMARK",
     .text = "Auf&heben",
     .x = 264,
     .y = 57,
     .width = 53,
     .height = 12},
    {.id = 105,
     .kind = K::PushButton,
     .name = "PSHMARKALL",
     .text = "a&lle setzen",
     .x = 264,
     .y = 84,
     .width = 53,
     .height = 12},
    {.id = 106,
     .kind = K::PushButton,
     .name = "PSHDEMARKALL",
     .text = "alle aufhe&ben",
     .x = 264,
     .y = 103,
     .width = 53,
     .height = 12},
    {.id = 107,
     .kind = K::PushButton,
     .name = "PSHABBRECHEN",
     .text = "&Abbrechen",
     .x = 211,
     .y = 168,
     .width = 53,
     .height = 12},
    {.id = 108,
     .kind = K::PushButton,
     .name = "PSHOK",
     .text = "&OK",
     .x = 271,
     .y = 168,
     .width = 53,
     .height = 12,
     .style = gui::style::DefaultButton},
};

constexpr gui::FormSpec kContractfilterForm{.name = "dlgVertragsfilter_vo",
                                            .caption = "Vertragsfilter aktivieren...",
                                            .width = 329,
                                            .height = 186,
                                            .font = {"MS Sans Serif", 8},
                                            .controls = kContractfilterRows};

// The last value of an entry makes the column editable: the mark can be changed in the grid, the
// name of the state cannot.
constexpr GridColumnEntry kContractfilterColumns[] = {
    {"Aktiv", "Anzeige:", 50, grid::ColumnAlignment::Center, true},
    {"Status", "Vertragsstatus:", 200, grid::ColumnAlignment::Left, false},
};

}  // namespace

TARVIK_COMMAND_TABLE(DLGVERTRAGSFILTER_VO, gui::DialogWindow)
TARVIK_COMMAND_TABLE(DLGVERTRAGSFILTER, DLGVERTRAGSFILTER_VO, {"PSHOK", &DLGVERTRAGSFILTER::PSHOK},
                     {"PSHABBRECHEN", &DLGVERTRAGSFILTER::PSHABBRECHEN},
                     {"PSHMARK", &DLGVERTRAGSFILTER::PSHMARK},
                     {"PSHDEMARK", &DLGVERTRAGSFILTER::PSHDEMARK},
                     {"PSHMARKALL", &DLGVERTRAGSFILTER::PSHMARKALL},
                     {"PSHDEMARKALL", &DLGVERTRAGSFILTER::PSHDEMARKALL})

DLGVERTRAGSFILTER_VO::DLGVERTRAGSFILTER_VO(gui::Window* owner) : gui::DialogWindow(owner, true) {
    // Both registrations come before buildForm, which creates the title bar and the grid from the
    // class names MLGRADIENTTITEL and bBrowser in the rows above.
    fw::registerTitleBarClasses();
    grid::registerGridClasses();
    gui::buildForm(*this, kContractfilterForm);
    setResizable(false);
}

DLGVERTRAGSFILTER::DLGVERTRAGSFILTER(gui::Window* owner, dbf::DbServer& table)
    : DLGVERTRAGSFILTER_VO(owner), table_(&table) {
    fw::setTitleBar(*this, "CCUEBERSCHRIFT", "Vertragsfilter");
    // One read fills both lists, so entry n of records_ is the record number of row n. PSHOK hands
    // the two back as a pair; sorting, adding or removing rows in between would put marks into the
    // wrong records.
    rows_ = makeChecklistRows(readChecklist(table, &records_));
    STATUSANZEIGEN();
}

// After "&OK" or "&Abbrechen" this is the second DESTRUCT, which finds nothing left to release.
// Closing by the frame gets its cleanup here.
DLGVERTRAGSFILTER::~DLGVERTRAGSFILTER() {
    DESTRUCT();
}

grid::Browser* DLGVERTRAGSFILTER::BBVERTRAGSSTATUS() const {
    return control<grid::Browser>("BBVERTRAGSSTATUS");
}

void DLGVERTRAGSFILTER::STATUSANZEIGEN() {
    grid::Browser* browser = BBVERTRAGSSTATUS();
    if (browser == nullptr || !rows_) return;
    showChecklist(*browser, *rows_, kContractfilterColumns);
}

// The third argument of markChecklist is the only difference from markAll: false limits the change
// to the row the grid stands on, true covers the whole list.
void DLGVERTRAGSFILTER::markCurrent(bool active) {
    if (rows_) markChecklist(BBVERTRAGSSTATUS(), *rows_, false, active);
}

void DLGVERTRAGSFILTER::markAll(bool active) {
    if (rows_) markChecklist(BBVERTRAGSSTATUS(), *rows_, true, active);
}

void DLGVERTRAGSFILTER::PSHMARK() {
    markCurrent(true);
}

void DLGVERTRAGSFILTER::PSHDEMARK() {
    markCurrent(false);
}

void DLGVERTRAGSFILTER::PSHMARKALL() {
    markAll(true);
}

void DLGVERTRAGSFILTER::PSHDEMARKALL() {
    markAll(false);
}

void DLGVERTRAGSFILTER::PSHOK() {
    if (!rows_ || table_ == nullptr) return;
    // Taken from the row set and not from the table, so it carries the marks set by the buttons as
    // well as those set in the grid.
    const std::vector<ChecklistRow> rows = checklistRowsOf(*rows_);
    bool written = false;
    {
        // The block ends the wait cursor before the message box below can open.
        const gui::ScopedWaitCursor wait;
        written = writeChecklistMarks(*table_, records_, rows);
    }
    if (!written) {
        gui::infoBox(this, "Hinweis",
                     "Die Filterdatei konnte nicht geschrieben werden.\r\n"
                     "Die bisherigen Einstellungen bleiben erhalten.");
        // Returning before DESTRUCT keeps rows_, records_ and table_, so the marks stay on screen
        // and "&OK" can be tried again.
        return;
    }
    DESTRUCT();
    endDialog(1);
}

void DLGVERTRAGSFILTER::PSHABBRECHEN() {
    DESTRUCT();
    endDialog(2);
}

void DLGVERTRAGSFILTER::DESTRUCT() {
    // The grid lets go of the row set before it is freed; in the other order it would keep a
    // pointer to deleted rows.
    if (grid::Browser* browser = BBVERTRAGSSTATUS())
        browser->Use(static_cast<grid::ArrayServer*>(nullptr));
    rows_.reset();
    // Only the pointer is dropped, because the server belongs to the caller and stays open. A
    // later PSHOK finds it null and does nothing.
    table_ = nullptr;
}

int runContractFilter(gui::Window* owner, dbf::DbServer& table) {
    DLGVERTRAGSFILTER dialog(owner, table);
    dialog.show();
    // The result is read while the dialog still exists: 1 after the marks were written, 2 after
    // "&Abbrechen", 0 after closing by the frame.
    return dialog.result();
}

}  // namespace prov
