// The commission scheme window: tree of insurers and lines, the selected node's rows, the save.

#include "commission/masterdata/dtaprovschema.h"

#include <QTableView>

#include "commission/masterdata/gridsetup.h"
#include "commission/masterdata/mastertables.h"
#include "commission/masterdata/rptprovschema.h"
#include "commission/masterdata/schemecelleditor.h"
#include "commission/masterdata/schemeforms.h"
#include "commission/masterdata/schemeprogress.h"
#include "commission/masterdata/schemerules.h"
#include "commission/shell/tableerrors.h"
#include "framework/commission/fwdataregistration.h"
#include "framework/commission/trvstandard.h"
#include "framework/mltitel.h"
#include "framework/officefolders.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/browser.h"
#include "platform/grid/column.h"
#include "platform/gui/cursor.h"
#include "platform/gui/fixedtext.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

// A column and the alignment of its heading.
struct SchemeColumn {
    // Field name, heading text, width, cell alignment and whether the cells can be edited.
    // AUFBAUBROWSER uses the last one to decide which columns get a number editor.
    GridColumnEntry entry;
    // Kept apart from the alignment of the cells: the percentages stand right-aligned under
    // centred headings.
    grid::ColumnAlignment heading;
};

constexpr auto L = grid::ColumnAlignment::Left;
constexpr auto C = grid::ColumnAlignment::Center;
constexpr auto R = grid::ColumnAlignment::Right;

// The line column of the row set is not shown: the label above the grid names it.
constexpr SchemeColumn kSchemewindowColumns[] = {
    {{"Risikonr", "Risiko-\r\nschlüssel:", 80, L, false}, L},
    {{"Risikobez", "Risiko-\r\nbezeichnung:", 100, L, false}, L},
    {{"AGProvP", "Agentur-\r\nProvision %", 80, R, true}, C},
    {{"VProvP1", "Schema 1\r\nProvision %", 80, R, true}, C},
    {{"VProvP2", "Schema 2\r\nProvision %", 80, R, true}, C},
    {{"VProvP3", "Schema 3\r\nProvision %", 80, R, true}, C},
    {{"VProvP4", "Schema 4\r\nProvision %", 80, R, true}, C},
    {{"VProvP5", "Schema 5\r\nProvision %", 80, R, true}, C},
    {{"VProvP6", "Schema 6\r\nProvision %", 80, R, true}, C},
    {{"VProvP7", "Schema 7\r\nProvision %", 80, R, true}, C},
    {{"VProvP8", "Schema 8\r\nProvision %", 80, R, true}, C},
    {{"VProvP9", "Schema 9\r\nProvision %", 80, R, true}, C},
};

// Shown first when an insurer node lists the rows of all its lines.
constexpr GridColumnEntry kSchemewindowLineColumn{"Verssparte", "Sparte:", 100, L, false};

// A value that is not a string gives an empty text, so the label can be built without checking the
// type first.
std::string trimmedText(const rt::Value& value) {
    return value.isString() ? rt::alltrim(value.asString()) : std::string();
}

}  // namespace

TARVIK_COMMAND_TABLE(DTAPROVSCHEMA_VO, fwc::DTAWINDOW)
TARVIK_COMMAND_TABLE(DTAPROVSCHEMA, DTAPROVSCHEMA_VO, {"PSHOK", &DTAPROVSCHEMA::PSHOK},
                     {"PSHABBRECHEN", &DTAPROVSCHEMA::PSHABBRECHEN},
                     {"PSHDRUCKEN", &DTAPROVSCHEMA::PSHDRUCKEN})

DTAPROVSCHEMA_VO::DTAPROVSCHEMA_VO(gui::Window* owner) : fwc::DTAWINDOW(owner) {
    // The form names its controls by class, so title bar, grid and data controls are registered
    // before buildForm creates them.
    fw::registerTitleBarClasses();
    grid::registerGridClasses();
    fwc::registerDataControlClasses();
    gui::buildForm(*this, detail::dtaProvSchemaForm());
}

// dataFolder_ is worked out from the member programFolder_, since the parameter has been moved
// from by then. This needs programFolder_ to be declared before dataFolder_ in the class.
DTAPROVSCHEMA::DTAPROVSCHEMA(gui::Window* owner, std::string programFolder)
    : DTAPROVSCHEMA_VO(owner),
      programFolder_(std::move(programFolder)),
      dataFolder_(fw::officePartPath(programFolder_, fw::OfficePart::Commission)) {
    fw::setTitleBar(*this, "CCUEBERSCHRIFT", "Stammdaten [Provisionsschema]");
    scheme_ = std::make_unique<dbf::DbServer>();
    // The table is opened exclusively and held while the window is open. If that fails, scheme_
    // stays null, the user is told, and the window comes up with an empty row set that SPEICHERN
    // will not write.
    if (!openSchemeTable(*scheme_, dataFolder_, /*exclusive=*/true)) {
        scheme_.reset();
        tellTableUnavailable(this, masterTableRefusal("TabSchem.dbf", dataFolder_));
    }

    layout_.add(control<gui::Control>("CCUEBERSCHRIFT"), false, true, true, false);
    layout_.add(control<gui::Control>("TXTGESELLSPARTE"), false, true, true, false);
    layout_.add(TVGESELLSPARTE(), false, true, false, true);
    layout_.add(BBSCHEMA(), false, true, true, true);
    layout_.add(control<gui::Control>("PSHDRUCKEN"), false, false, false, false);
    layout_.add(control<gui::Control>("PSHOK"), true, false, false, false);
    layout_.add(control<gui::Control>("PSHABBRECHEN"), true, false, false, false);
    layout_.recordSize(*this);

    // The order matters: EINLESENSCHEMA creates rows_, from which the tree takes its nodes and the
    // grid its lines.
    EINLESENSCHEMA();
    AUFBAUTREE();
    AUFBAUBROWSER();
}

DTAPROVSCHEMA::~DTAPROVSCHEMA() {
    DESTRUCT();
}

grid::Browser* DTAPROVSCHEMA::BBSCHEMA() const {
    return control<grid::Browser>("BBSCHEMA");
}

fwc::TRVSTANDARD* DTAPROVSCHEMA::TVGESELLSPARTE() const {
    return control<fwc::TRVSTANDARD>("TVGESELLSPARTE");
}

void DTAPROVSCHEMA::EINLESENSCHEMA() {
    SchemeRows rows;
    // Remembers that the table was really read. SPEICHERN relies on this flag and not on scheme_,
    // because a failed save can leave scheme_ null while the rows are still worth saving.
    loaded_ = scheme_ != nullptr;
    if (scheme_) {
        dbf::DbServer contracts;
        // An empty answer means the contract table is open; any other text goes into the refusal
        // message.
        const std::string refused = openContractTable(contracts, programFolder_);
        const bool haveContracts = refused.empty();
        if (haveContracts) {
            contracts.setOrder("Vertrag3");  // insurer, line, customer
        } else {
            tellTableUnavailable(
                this, masterTableRefusal(refused) +
                          "\r\nDas Provisionsschema zeigt daher nur die gespeicherten Zeilen, "
                          "ohne die Kombinationen aus den Verträgen.");
        }
        // The bar counts the records of both tables: 200 scheme rows and 5000 contracts make 5200
        // steps, or 200 when the contracts could not be opened.
        const std::uint32_t total = scheme_->lastRec() + (haveContracts ? contracts.lastRec() : 0);
        SchemeProgressBar bar(this, total, "Provisionsschema wird aufbereitet...");
        // Without the main program's contracts the stored rows are still shown.
        rows = mergeSchemeRows(*scheme_, haveContracts ? &contracts : nullptr,
                               [&bar](std::uint32_t counter) { bar.update(counter); });
        bar.end();
        if (haveContracts) contracts.close();
        // The content as it was read, taken while the window holds the table. changedElsewhere
        // compares against it before a save.
        stored_ = schemeContent(*scheme_);
    }
    // Runs even without a table, so rows_ exists with its fields and no rows, and the tree and
    // grid code need no special case.
    rows_ = std::make_unique<grid::ArrayServer>(schemeFields(), std::move(rows));
    SORTIERUNG("Server:Schluessel");
}

void DTAPROVSCHEMA::SORTIERUNG(std::string_view expression) {
    if (rows_) orderRows(*rows_, expression);
}

void DTAPROVSCHEMA::AUFBAUTREE() {
    fwc::TRVSTANDARD* tree = TVGESELLSPARTE();
    if (tree == nullptr) return;
    tree->clear();
    // ADDITEM returns the number of the new node, which serves as the parent of the next level:
    // insurers hang under this root, lines under their insurer. The names given here come back in
    // TREEVIEWSELECTIONCHANGED.
    const int root = tree->ADDITEM(0, "GESELL", "Gesellschaft");
    if (rows_) {
        for (const SchemeTreeInsurer& insurer : schemeTree(*rows_)) {
            const int node = tree->ADDITEM(root, insurer.name, insurer.text);
            for (const SchemeTreeLine& line : insurer.lines)
                tree->ADDITEM(node, line.name, line.text);
        }
    }
    tree->expand(root);
}

void DTAPROVSCHEMA::TREEVIEWSELECTIONCHANGED(const gui::ControlEvent& event) {
    DTAPROVSCHEMA_VO::TREEVIEWSELECTIONCHANGED(event);
    fwc::TRVSTANDARD* tree = TVGESELLSPARTE();
    if (tree == nullptr || tree->selectedItem() == 0) return;
    // The name is put in upper case before the marker test, so the node names may be in mixed
    // case.
    const std::string name = rt::upper(tree->ITEMNAME(tree->selectedItem()));
    selectedNode_ = name;
    const std::size_t marker = name.find("GESELL_");
    insurerSelected_ = marker != std::string::npos;
    // An insurer node is cut after its first underscore: GESELL_A_B gives the key A_B. Any other
    // name is the key as a whole; this includes the root, whose name GESELL has no underscore.
    selectionKey_ = insurerSelected_ ? name.substr(name.find('_') + 1) : name;
    AUFBAUBROWSER();
}

// Rebuilds the grid from scratch for the selected node. The row set itself is kept and only
// filtered and sorted anew, so values typed under another node survive the change.
void DTAPROVSCHEMA::AUFBAUBROWSER() {
    grid::Browser* browser = BBSCHEMA();
    if (browser == nullptr || !rows_) return;
    browser->SuspendNotification();
    // The grid is detached while the filter changes and gets the row set back below.
    browser->Use(static_cast<grid::ArrayServer*>(nullptr));
    rows_->setFilter(schemeFilter(selectionKey_, insurerSelected_));
    browser->Grid(1);
    browser->EnableCaptionClick(false);
    browser->ViewLogicAs(1284);
    browser->Editable(true);
    browser->Use(rows_.get(), std::vector<std::string>{});
    // An insurer's rows come line by line, and the line is shown with each row.
    SORTIERUNG(insurerSelected_ ? "Server:Schluessel" : "Server:RisikoNr");
    // The label takes its names from the row on which the row set stands, so it has to follow the
    // filter and the sorting. An insurer node shows the insurer alone, a line node "insurer -
    // line".
    if (auto* label = control<gui::FixedText>("TXTGESELLSPARTE")) {
        label->setText(insurerSelected_ ? trimmedText(rows_->fieldGet("Gesell"))
                                        : trimmedText(rows_->fieldGet("Gesell")) + " - " +
                                              trimmedText(rows_->fieldGet("Verssparte")));
    }
    // The line column moves all others one place to the right. AGProvP is entry 2 of the table
    // above: grid column 2 in the line view, grid column 3 in the insurer view.
    const int lineColumns = insurerSelected_ ? 1 : 0;
    if (insurerSelected_) openGridColumn(*browser, kSchemewindowLineColumn, L);
    for (const SchemeColumn& column : kSchemewindowColumns)
        openGridColumn(*browser, column.entry, column.heading);
    if (QTableView* view = browser->view()) {
        // Runs over 13 columns, one more than the 12 entries, in both views. In the line view
        // column 12 does not exist, but it may still have the number editor that VProvP9 had there
        // in the insurer view. The two range checks come before the table access and keep the
        // index between 0 and 11.
        for (int n = 0; n < int(std::size(kSchemewindowColumns)) + 1; ++n) {
            const bool editable = n >= lineColumns &&
                                  n - lineColumns < int(std::size(kSchemewindowColumns)) &&
                                  kSchemewindowColumns[n - lineColumns].entry.editable;
            if (!editable) {
                // A column that was a percentage in the other view keeps no number editor.
                if (QAbstractItemDelegate* old = view->itemDelegateForColumn(n)) {
                    view->setItemDelegateForColumn(n, nullptr);
                    // Qt does not delete a delegate that is replaced, so it is freed here, and
                    // only later because the view may still be busy with it.
                    old->deleteLater();
                }
                continue;
            }
            // The editor from an earlier build is kept; otherwise every change of node and every
            // resize would add another one to the view.
            if (view->itemDelegateForColumn(n) != nullptr) continue;
            // The percentages are N9.3 in the row set and the table; the grid refuses more.
            view->setItemDelegateForColumn(n, SchemeCellEditor::number(view));
        }
        // Typing, a double click or the edit key opens a cell. Merely moving onto a percentage
        // does not.
        view->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                              QAbstractItemView::EditKeyPressed);
    }
    browser->CaptionHeight(35);
    // The risk key and its name are frozen, and with them the line column when it is shown: two
    // columns or three.
    browser->Freeze(2 + lineColumns);
    browser->CurrentMode(49);
    browser->RowHeight(20);
    browser->FooterHeight(0);
    finishGrid(*browser, rows_.get());
    browser->Redraw();
}

void DTAPROVSCHEMA::REFRESHANZEIGE() {
    grid::Browser* browser = BBSCHEMA();
    if (browser != nullptr) browser->SuspendNotification();
    AUFBAUBROWSER();
    SETAKTITEM();
    if (browser != nullptr) browser->ResetNotification();
}

void DTAPROVSCHEMA::SETAKTITEM() {
    fwc::TRVSTANDARD* tree = TVGESELLSPARTE();
    if (tree == nullptr || selectedNode_.empty()) return;
    // Item 0 means that the tree has no node of this name; the selection then stays as it is.
    if (const int item = tree->ITEMBYNAME(selectedNode_); item != 0) tree->selectItem(item);
}

void DTAPROVSCHEMA::RESIZE(const gui::ResizeEvent& event) {
    DTAPROVSCHEMA_VO::RESIZE(event);
    // When the layout reports nothing to apply, the costly rebuild of the grid is skipped.
    if (!layout_.apply(*this)) return;
    if (auto* title = control<fw::MLTITEL>("CCUEBERSCHRIFT")) title->REFRESH();
    REFRESHANZEIGE();
}

bool DTAPROVSCHEMA::changedElsewhere() {
    // While the window holds the table, its own server is read again. Only after a failed save
    // that could not reopen the table is scheme_ null here, and the code below opens it anew.
    if (scheme_) return schemeContent(*scheme_) != stored_;
    // The window gave up its hold in a save that failed: another workstation may have written
    // since. A table that cannot be read now is left to the rewrite, which says it is in use.
    const QuietTableErrors quiet;
    dbf::DbServer current;
    // Shared access is enough, because the table is only read for the comparison.
    if (!openSchemeTable(current, dataFolder_, /*exclusive=*/false)) return false;
    const bool changed = schemeContent(current) != stored_;
    current.close();
    return changed;
}

bool DTAPROVSCHEMA::SPEICHERN() {
    // Nothing was read, so nothing may be written: the empty row set would replace the stored
    // scheme. The answer is true so that "&OK" can still close the window.
    if (!loaded_ || !rows_) return true;
    // The rewrite replaces the whole table: what another workstation wrote since the window
    // read it is not overwritten without a word.
    if (changedElsewhere() &&
        gui::questionBoxNo(this, "Hinweis",
                           "Das Provisionsschema wurde inzwischen durch einen anderen Benutzer "
                           "geändert.\r\nSollen Ihre Werte dennoch gespeichert werden? Die "
                           "Änderungen des anderen\r\nBenutzers gehen dabei verloren.") !=
            gui::BoxAnswer::Yes)
        return false;
    std::string failure;
    {
        gui::ScopedWaitCursor wait;
        // The window's own hold on the table gives way to the rewrite's exclusive one.
        if (scheme_) scheme_->close();
        scheme_.reset();
        // An empty text means success; otherwise it is the reason, shown once the wait cursor is
        // gone.
        failure = saveSchemeTable(dataFolder_, *rows_);
        if (!failure.empty()) {
            // The window goes on holding the table as before the attempt, when it can.
            scheme_ = std::make_unique<dbf::DbServer>();
            // stored_ is left alone, so the next attempt again compares with what the window first
            // read. If the table cannot be reopened, scheme_ goes back to null and
            // changedElsewhere takes its other path.
            if (!openSchemeTable(*scheme_, dataFolder_, /*exclusive=*/true)) scheme_.reset();
        }
    }
    if (failure.empty()) return true;
    gui::infoBox(this, "Hinweis", failure + otherUsersNote(dataFolder_));
    return false;
}

void DTAPROVSCHEMA::PSHOK() {
    // After a failed or declined save the window stays open with the values typed.
    if (!SPEICHERN()) return;
    ENDWINDOW();
}

void DTAPROVSCHEMA::PSHDRUCKEN() {
    if (!rows_) return;
    // Printed from the rows in memory, so percentages not yet saved appear on paper too.
    RPTPROVSCHEMA printout(schemePrintRows(*rows_));
    printout.output(this, 2);
}

void DTAPROVSCHEMA::PSHABBRECHEN() {
    ENDWINDOW();
}

void DTAPROVSCHEMA::CLOSE(const gui::Event& event) {
    // The grid is detached and the table released before the base class handles the closing. The
    // destructor calls DESTRUCT once more, which then finds no table left to close.
    DESTRUCT();
    DTAPROVSCHEMA_VO::CLOSE(event);
}

void DTAPROVSCHEMA::DESTRUCT() {
    // rows_ is a member of this class and is destroyed before the base class and its controls, so
    // the grid must not point to it any longer by then.
    if (grid::Browser* browser = BBSCHEMA()) browser->Use(static_cast<grid::ArrayServer*>(nullptr));
    if (scheme_) scheme_->close();
    scheme_.reset();
}

}  // namespace prov
