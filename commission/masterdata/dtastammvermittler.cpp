// The broker agreements window: edits the merged rows in memory and rewrites ProvSV.dbf on OK.

#include "commission/masterdata/dtastammvermittler.h"

#include <QTableView>

#include "commission/masterdata/brokerrules.h"
#include "commission/masterdata/gridsetup.h"
#include "commission/masterdata/mastertables.h"
#include "commission/masterdata/schemecelleditor.h"
#include "commission/masterdata/schemeforms.h"
#include "commission/masterdata/schemeprogress.h"
#include "commission/shell/loginrights.h"
#include "commission/shell/tableerrors.h"
#include "framework/mltitel.h"
#include "framework/officefolders.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/browser.h"
#include "platform/grid/column.h"
#include "platform/gui/cursor.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/pushbutton.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

// The status column shows Provision as the check mark of the status icons; it is ticked by a
// click, the space bar or a double click, or by choosing a scheme. The name comes from the main
// program's broker table. The reserve account is the administrator's alone to change. The scheme
// and reserve columns take what their captions and amounts need (the grid widens them to that),
// so that the last is in sight beside a name at the window's own size.
constexpr GridColumnEntry kBrokerwindowColumns[] = {
    {"Provision", "Status:", 40, grid::ColumnAlignment::Left, true},
    {"Vermittler", "Vermittler:", 90, grid::ColumnAlignment::Left, false},
    {"Name", "Name:", 160, grid::ColumnAlignment::Left, false},
    {"Schema", "Provisions-\r\nschema:", 80, grid::ColumnAlignment::Left, true},
    {"StornoRes", "Storno-\r\nreserve %", 80, grid::ColumnAlignment::Right, true},
    {"StornoMax", "Storno-\r\nreserve max.", 80, grid::ColumnAlignment::Right, true},
    {"StornoKto", "Storno-\r\nreserve Konto", 80, grid::ColumnAlignment::Right, true},
};

}  // namespace

// Only the two buttons are commands; the other methods are called directly or through events.
TARVIK_COMMAND_TABLE(DTASTAMMVERMITTLER_VO, fwc::DTAWINDOW)
TARVIK_COMMAND_TABLE(DTASTAMMVERMITTLER, DTASTAMMVERMITTLER_VO,
                     {"PSHOK", &DTASTAMMVERMITTLER::PSHOK},
                     {"PSHABBRECHEN", &DTASTAMMVERMITTLER::PSHABBRECHEN})

DTASTAMMVERMITTLER_VO::DTASTAMMVERMITTLER_VO(gui::Window* owner) : fwc::DTAWINDOW(owner) {
    // Both registrations come before buildForm, which has to know the title bar and grid classes
    // to create them.
    fw::registerTitleBarClasses();
    grid::registerGridClasses();
    gui::buildForm(*this, detail::dtaStammVermittlerForm());
}

// dataFolder_ is worked out from the member and not from the parameter, which has been moved from
// by then. This needs programFolder_ to be declared before dataFolder_.
DTASTAMMVERMITTLER::DTASTAMMVERMITTLER(gui::Window* owner, std::string programFolder)
    : DTASTAMMVERMITTLER_VO(owner),
      programFolder_(std::move(programFolder)),
      dataFolder_(fw::officePartPath(programFolder_, fw::OfficePart::Commission)) {
    fw::setTitleBar(*this, "CCUEBERSCHRIFT", "Stammdaten [Vermittler]");
    agreements_ = std::make_unique<dbf::DbServer>();
    if (!openBrokerAgreements(*agreements_, dataFolder_)) {
        // A null agreements_ makes EINLESENVERMITTLER leave loaded_ false, and SPEICHERN then
        // writes nothing.
        agreements_.reset();
        tellTableUnavailable(this, masterTableRefusal("ProvSV.dbf", dataFolder_));
    }

    // The flags mean: follows the right edge, keeps the top, grows in width, grows in height. The
    // title only widens, the grid grows both ways, and the buttons follow the right and bottom
    // edges.
    layout_.add(control<gui::Control>("CCUEBERSCHRIFT"), false, true, true, false);
    layout_.add(BBVERMITTLER(), false, true, true, true);
    layout_.add(control<gui::Control>("PSHOK"), true, false, false, false);
    layout_.add(control<gui::Control>("PSHABBRECHEN"), true, false, false, false);
    layout_.recordSize(*this);

    // The rows have to exist before the display is built, because AUSGABEVERMITTLER returns
    // without them.
    EINLESENVERMITTLER();
    AUSGABEVERMITTLER();
}

DTASTAMMVERMITTLER::~DTASTAMMVERMITTLER() {
    DESTRUCT();
}

grid::Browser* DTASTAMMVERMITTLER::BBVERMITTLER() const {
    return control<grid::Browser>("BBVERMITTLER");
}

const std::vector<std::string>& DTASTAMMVERMITTLER::TYPELIST() const {
    return brokerSchemeChoices();
}

// Merges the stored agreements with the main program's brokers into rows held in memory. The grid
// and all edits work on these rows, and the table is not written before SPEICHERN. Without the
// agreement table the row set is created empty, so later code still has one.
void DTASTAMMVERMITTLER::EINLESENVERMITTLER() {
    BrokerMerge merge;
    loaded_ = agreements_ != nullptr;
    if (agreements_) {
        dbf::DbServer brokers;
        const bool haveBrokers = openBrokerTable(brokers, programFolder_);
        // The bar's full length is the rows of both tables: 40 agreements and 55 brokers give 95,
        // or 40 when the broker table could not be opened.
        const std::uint32_t total = agreements_->lastRec() + (haveBrokers ? brokers.lastRec() : 0);
        {
            // The block takes the bar away before the message about missing brokers can appear.
            SchemeProgressBar bar(this, total, "Vermittlerstammdaten werden aufbereitet...");
            // Without the main program's brokers the stored agreements are still listed.
            merge = mergeBrokerRows(*agreements_, haveBrokers ? &brokers : nullptr,
                                    [&bar](std::uint32_t counter) { bar.update(counter); });
        }
        if (haveBrokers)
            brokers.close();
        else
            tellTableUnavailable(this, brokerTableMissingText());
    }
    // Kept beside the rows because SPEICHERN hands both to saveBrokerAgreements; they have to come
    // from the same merge.
    records_ = std::move(merge.records);
    rows_ = std::make_unique<grid::ArrayServer>(brokerFields(), std::move(merge.rows));
    rows_->goTop();
    SORTIERUNG("Server:Vermittler");
}

void DTASTAMMVERMITTLER::SORTIERUNG(std::string_view expression) {
    if (rows_) orderRows(*rows_, expression);
}

// Gives the icon for the current row. No row, or a value that is not logical, gives the icon for
// no agreement.
std::string DTASTAMMVERMITTLER::SHOWICON() const {
    if (!rows_ || rows_->eof()) return brokerStatusIcon(false);
    const rt::Value provision = rows_->fieldGet("Provision");
    return brokerStatusIcon(provision.isLogic() && provision.asLogic());
}

// Binds the rows to the grid, opens the columns with the rights of this user, and then puts cell
// editors on the view. The editors come last because they are set by column number.
void DTASTAMMVERMITTLER::AUSGABEVERMITTLER() {
    grid::Browser* browser = BBVERMITTLER();
    if (browser == nullptr || !rows_) return;
    browser->SuspendNotification();
    // The grid lets go of its rows before it is set up and bound again.
    browser->Use(static_cast<grid::ArrayServer*>(nullptr));
    browser->Grid(1);
    browser->EnableCaptionClick(false);
    browser->ViewLogicAs(1284);
    browser->Editable(CHECKRECHTE("STAMMVERMITT", "FW"));
    browser->Use(rows_.get(), std::vector<std::string>{});
    // Each entry is copied, since the table is constant and two columns get their edit flag only
    // here, from the user's rights.
    for (GridColumnEntry entry : kBrokerwindowColumns) {
        if (std::string_view(entry.field) == "StornoKto") entry.editable = ISTADMINISTRATOR;
        if (std::string_view(entry.field) == "Provision") entry.editable = mayChange();
        openGridColumn(*browser, entry, grid::ColumnAlignment::Center);
    }
    browser->CaptionHeight(35);
    browser->CurrentMode(49);
    browser->RowHeight(20);
    browser->FooterHeight(0);
    SORTIERUNG("Server:Vermittler");
    if (QTableView* view = browser->view()) {
        const std::vector<grid::ArrayField>& fields = brokerFields();
        // The index n serves as the view's column number as well, so the columns have to be opened
        // in the order of kBrokerwindowColumns, with none left out.
        for (int n = 0; n < int(std::size(kBrokerwindowColumns)); ++n) {
            const std::string field = kBrokerwindowColumns[n].field;
            SchemeCellEditor* editor = nullptr;
            if (field == "Schema") {
                // Choosing a scheme calls CELLEDIT, which keeps the status in step with the
                // choice. The editor holds this window's pointer, so it must not be used after the
                // window is gone.
                editor = SchemeCellEditor::choices(
                    TYPELIST(), [this](const std::string& text) { CELLEDIT(text); }, view);
            }
            // The field's type decides, not its name: a column whose field is declared 'N' in
            // brokerFields() gets the number editor.
            for (const grid::ArrayField& f : fields) {
                if (f.type == 'N' && f.name == field) {
                    editor = SchemeCellEditor::number(view);
                }
            }
            // Columns without an editor of their own keep the view's delegate.
            if (editor == nullptr) continue;
            // Qt views do not own their delegates, so the replaced one is released here, or each
            // rebuild would leave one behind. deleteLater waits for the event loop, in case the
            // old one is still in use.
            if (QAbstractItemDelegate* old = view->itemDelegateForColumn(n)) old->deleteLater();
            view->setItemDelegateForColumn(n, editor);
        }
        // Typing, a double click or the edit key opens an editor; a single click just selects.
        view->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                              QAbstractItemView::EditKeyPressed);
    }
    finishGrid(*browser, rows_.get());
    browser->Redraw();
}

// Takes the chosen scheme text and derives Provision from it, on the current row and in memory
// only.
void DTASTAMMVERMITTLER::CELLEDIT(std::string_view text) {
    if (!rows_ || rows_->eof()) return;
    rows_->fieldPut("Provision", rt::Value(brokerHasAgreement(text)));
    // A choice that means no agreement also clears Schema, so a row without the status mark does
    // not keep a scheme from this choice.
    if (brokerHasAgreement(text) == false) rows_->fieldPut("Schema", rt::Value(""));
    if (grid::Browser* browser = BBVERMITTLER()) browser->Refresh();
}

void DTASTAMMVERMITTLER::RESIZE(const gui::ResizeEvent& event) {
    DTASTAMMVERMITTLER_VO::RESIZE(event);
    if (!layout_.apply(*this)) return;
    if (auto* title = control<fw::MLTITEL>("CCUEBERSCHRIFT")) title->REFRESH();
    if (grid::Browser* browser = BBVERMITTLER()) {
        browser->Recalculate();
        browser->Refresh();
    }
}

bool DTASTAMMVERMITTLER::mayChange() const {
    return CHECKRECHTE("STAMMVERMITT", "FW");
}

// A value that is not logical counts as unset, so the first toggle sets it. Schema is left alone
// here, unlike in CELLEDIT.
void DTASTAMMVERMITTLER::toggleStatus() {
    if (!rows_ || rows_->eof() || !mayChange()) return;
    const rt::Value provision = rows_->fieldGet("Provision");
    rows_->fieldPut("Provision", rt::Value(!(provision.isLogic() && provision.asLogic())));
    if (grid::Browser* browser = BBVERMITTLER()) browser->Refresh();
}

void DTASTAMMVERMITTLER::CELLDOUBLECLICK(const grid::BrowserEvent& event) {
    const grid::Column* column = event.col();
    // Double clicks in other columns are left to the cell editors; the column can be null, so it
    // is checked first.
    if (column != nullptr && column->source() == "Provision") toggleStatus();
}

// Returns true also when there is nothing that may be written, so that PSHOK can still close the
// window. False means that at least one row was not saved.
bool DTASTAMMVERMITTLER::SPEICHERN() {
    if (!rows_ || !loaded_ || !agreements_) return true;
    grid::Browser* browser = BBVERMITTLER();
    if (browser != nullptr) browser->SuspendNotification();
    BrokerSaveOutcome outcome;
    bool hiddenRecords = false;
    {
        gui::ScopedWaitCursor wait;
        // A row or the table held by another workstation makes that row's write fail, and the
        // window says which rows were not saved.
        const QuietTableErrors quiet;
        outcome = saveBrokerAgreements(*agreements_, *rows_, records_);
        // Has to be read inside the block, while the object that collected the errors still
        // exists.
        hiddenRecords = quiet.hiddenRecords();
    }
    if (browser != nullptr) {
        browser->ResetNotification();
        browser->Refresh();
    }
    // Rows changed elsewhere are only reported. They do not make the result false, so the window
    // closes if nothing else failed.
    if (const std::string kept = brokerChangedElsewhereText(outcome); !kept.empty())
        gui::infoBox(this, "Hinweis", kept);
    if (const std::string failure = brokerNotSavedText(outcome); !failure.empty()) {
        // New brokers wait for the reorganisation to take in the records the table hides.
        const std::string hidden = hiddenRecords ? hiddenRecordsRefusal(agreements_->path()) : "";
        // Hidden records are the more exact reason, so their text replaces the general one about
        // other users.
        if (!hidden.empty())
            gui::infoBox(this, "Hinweis", hidden);
        else
            gui::infoBox(this, "Netzwerkmeldung", failure + otherUsersNote(dataFolder_));
        // Keeps the window open with the edits still in rows_, so the user can try "OK" again.
        return false;
    }
    return true;
}

void DTASTAMMVERMITTLER::PSHOK() {
    if (!SPEICHERN()) return;
    ENDWINDOW();
}

// Dropping the edits needs no undo, because they exist only in rows_ and the table was not
// touched.
void DTASTAMMVERMITTLER::PSHABBRECHEN() {
    ENDWINDOW();
}

void DTASTAMMVERMITTLER::CLOSE(const gui::Event& event) {
    DESTRUCT();
    DTASTAMMVERMITTLER_VO::CLOSE(event);
}

// Called from CLOSE and from the destructor, and harmless the second time. The grid is detached
// first, since it points into rows_, which goes away with the window. Once agreements_ is null,
// SPEICHERN writes nothing.
void DTASTAMMVERMITTLER::DESTRUCT() {
    if (grid::Browser* browser = BBVERMITTLER())
        browser->Use(static_cast<grid::ArrayServer*>(nullptr));
    if (agreements_) agreements_->close();
    agreements_.reset();
}

}  // namespace prov
