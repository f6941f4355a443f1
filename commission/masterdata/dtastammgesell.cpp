// The insurer agreements window: brings ProvSG.dbf up to date and writes each mark at once.

#include "commission/masterdata/dtastammgesell.h"

#include "commission/masterdata/dlggesellrelation.h"
#include "commission/masterdata/gridsetup.h"
#include "commission/masterdata/insureragreements.h"
#include "commission/masterdata/mastertables.h"
#include "commission/masterdata/menmarkierung.h"
#include "commission/shell/loginrights.h"
#include "commission/shell/tableerrors.h"
#include "framework/mltitel.h"
#include "framework/officefolders.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/column.h"
#include "platform/gui/cursor.h"
#include "platform/gui/form.h"
#include "platform/gui/modaldriver.h"

namespace prov {

namespace {

using K = gui::ControlKind;

constexpr gui::FontSpec kInsurerwindowBold{"MS Sans Serif", 8, true};

// The names are keys as well as labels: BBGESELL(), the layout table and the command table find
// controls by these strings, so a renamed row has to be renamed there too.
constexpr gui::ControlRow kInsurerwindowRows[] = {
    {.id = 100,
     .kind = K::CustomControl,
     .name = "CCUEBERSCHRIFT",
     .x = 6,
     .y = 5,
     .width = 453,
     .height = 18,
     .className = "MLGRADIENTTITEL"},
    {.id = 101,
     .kind = K::GroupBox,
     .name = "GRPUEBERSICHT",
     .x = 6,
     .y = 27,
     .width = 454,
     .height = 245,
     .font = &kInsurerwindowBold},
    {.id = 102,
     .kind = K::CustomControl,
     .name = "BBGESELL",
     .x = 10,
     .y = 36,
     .width = 444,
     .height = 232,
     .className = "bBrowser"},
    {.id = 103,
     .kind = K::GroupBox,
     .name = "GRPMARKIERUNG",
     .text = "Provisionsvereinbarung",
     .x = 6,
     .y = 279,
     .width = 321,
     .height = 27,
     .font = &kInsurerwindowBold},
    {.id = 104,
     .kind = K::PushButton,
     .name = "PSHMARK",
     .text = "Se&tzen",
     .x = 12,
     .y = 289,
     .width = 53,
     .height = 12},
    {.id = 105,
     .kind = K::PushButton,
     .name = "PSHDEMARK",
     .text = "Aufh&eben",
     .x = 72,
     .y = 289,
     .width = 53,
     .height = 12},
    {.id = 106,
     .kind = K::PushButton,
     .name = "PSHMARKALL",
     .text = "Alle setzen",
     .x = 132,
     .y = 289,
     .width = 53,
     .height = 12},
    {.id = 107,
     .kind = K::PushButton,
     .name = "PSHDEMARKALL",
     .text = "Alle aufheben",
     .x = 192,
     .y = 289,
     .width = 53,
     .height = 12},
    {.id = 108,
     .kind = K::PushButton,
     .name = "PSHOK",
     .text = "&Schliessen",
     .x = 406,
     .y = 289,
     .width = 53,
     .height = 12},
    {.id = 109,
     .kind = K::PushButton,
     .name = "PSHRELATION",
     .text = "&Verknüpfen",
     .x = 259,
     .y = 289,
     .width = 61,
     .height = 12},
};

constexpr gui::FormSpec kInsurerwindowForm{
    .name = "DTASTAMMGESELL_VO",
    .caption = "Gesellschaftsstammdaten Provisionsvereinbarungen",
    .width = 465,
    .height = 312,
    .font = {"MS Sans Serif", 8},
    .controls = kInsurerwindowRows};

// How each control follows a change of the window's size: moves right, keeps its distance to
// the top, grows in width, grows in height.
struct LayoutSpec {
    // Has to match a name in kInsurerwindowRows, since INIT2 looks the control up by it.
    const char* control;
    bool followsRight;
    bool followsTop;
    bool growsWidth;
    bool growsHeight;
};

// PSHOK, with only the first flag set, follows the right and bottom edges. The mark buttons and
// their group box have no flag, so they stay at the left and go down with the bottom edge.
// BBGESELL keeps its top and takes up the growth in both directions.
constexpr LayoutSpec kLayout[] = {
    {"CCUEBERSCHRIFT", false, true, true, false}, {"GRPUEBERSICHT", false, true, true, true},
    {"BBGESELL", false, true, true, true},        {"GRPMARKIERUNG", false, false, false, false},
    {"PSHMARK", false, false, false, false},      {"PSHDEMARK", false, false, false, false},
    {"PSHMARKALL", false, false, false, false},   {"PSHDEMARKALL", false, false, false, false},
    {"PSHRELATION", false, false, false, false},  {"PSHOK", true, false, false, false},
};

}  // namespace

// The first table adds no commands of its own and passes on to DTAWINDOW. REFRESHANZEIGE is listed
// although no button carries that name, so it can be called by name as a command.
TARVIK_COMMAND_TABLE(DTASTAMMGESELL_VO, fwc::DTAWINDOW)
TARVIK_COMMAND_TABLE(DTASTAMMGESELL, DTASTAMMGESELL_VO, {"PSHOK", &DTASTAMMGESELL::PSHOK},
                     {"PSHMARK", &DTASTAMMGESELL::PSHMARK},
                     {"PSHDEMARK", &DTASTAMMGESELL::PSHDEMARK},
                     {"PSHMARKALL", &DTASTAMMGESELL::PSHMARKALL},
                     {"PSHDEMARKALL", &DTASTAMMGESELL::PSHDEMARKALL},
                     {"PSHRELATION", &DTASTAMMGESELL::PSHRELATION},
                     {"REFRESHANZEIGE", &DTASTAMMGESELL::REFRESHANZEIGE})

DTASTAMMGESELL_VO::DTASTAMMGESELL_VO(gui::Window* owner) : fwc::DTAWINDOW(owner) {
    // The form rows name the custom classes MLGRADIENTTITEL and bBrowser, so both registrations
    // have to come before buildForm.
    fw::registerTitleBarClasses();
    grid::registerGridClasses();
    gui::buildForm(*this, kInsurerwindowForm);
}

// The order matters: GESELLEINLESEN brings the table up to date before INIT2 opens it for the life
// of the window, and a refusal in the first step silences the message of the second through told_.
DTASTAMMGESELL::DTASTAMMGESELL(gui::Window* owner, std::string programFolder)
    : DTASTAMMGESELL_VO(owner), programFolder_(std::move(programFolder)) {
    // "data" becomes "data/", while "data/" and an empty folder stay as they are.
    if (!programFolder_.empty() && programFolder_.back() != '/') programFolder_ += '/';
    dataFolder_ = fw::officePartPath(programFolder_, fw::OfficePart::Commission);
    GESELLEINLESEN();
    INIT2();
}

DTASTAMMGESELL::~DTASTAMMGESELL() {
    DESTRUCT();
}

grid::Browser* DTASTAMMGESELL::BBGESELL() const {
    return control<grid::Browser>("BBGESELL");
}

// Hands the work to the free function of the same name. The prov:: prefix is needed, because the
// bare name would find this method again. A refusal does not stop the opening: INIT2 still tries
// the table as it stands.
void DTASTAMMGESELL::GESELLEINLESEN() {
    std::string refusal;
    {
        // The block ends the wait cursor before the message box opens.
        const gui::ScopedWaitCursor wait;
        if (prov::GESELLEINLESEN(programFolder_, dataFolder_, &refusal)) return;
    }
    gui::infoBox(this, "Hinweis", refusal);
    told_ = true;
}

// Opens the table first and builds the grid last, because ANZEIGEGESELL does nothing without
// agreements_. Clearing the layout first keeps a second call from entering the controls twice.
void DTASTAMMGESELL::INIT2() {
    layout_.clear();
    fw::setTitleBar(*this, "CCUEBERSCHRIFT", "Gesellschaftsübersicht Provisionsvereinbarungen");
    agreements_ = std::make_unique<dbf::DbServer>();
    if (!openMasterTable(*agreements_, dataFolder_, "ProvSG.dbf")) {
        // The null pointer is the sign of failure that opened() reports and that the commands
        // check before they touch the table.
        agreements_.reset();
        // No list that looks empty: the window does not open (the caller asks opened()).
        if (!told_) tellTableUnavailable(this, masterTableRefusal("ProvSG.dbf", dataFolder_));
    }
    // Until this loop has run, RESIZE stops after the base class's part, because the layout has no
    // rows.
    for (const LayoutSpec& entry : kLayout)
        layout_.add(control(entry.control), entry.followsRight, entry.followsTop, entry.growsWidth,
                    entry.growsHeight);
    // Records the size that belongs to the positions just entered, so it has to come before the
    // window changes its size.
    layout_.recordSize(*this);
    if (grid::Browser* browser = BBGESELL())
        browser->setContextMenu(std::make_unique<MENMARKIERUNG>());
    ANZEIGEGESELL();
}

// Builds the grid from nothing each time, so REFRESHANZEIGE can call it again and a changed write
// right takes effect then.
void DTASTAMMGESELL::ANZEIGEGESELL() {
    grid::Browser* browser = BBGESELL();
    if (browser == nullptr || !agreements_) return;
    browser->SuspendNotification();
    // Without this a second call would add the two columns beside the old ones.
    for (grid::Column* column : browser->ColumnList()) browser->CloseColumn(column);
    browser->Grid(1);
    browser->ViewLogicAs(1284);
    browser->Editable(CHECKRECHTE("STAMMGESELL", "FW"));
    browser->Use(agreements_.get(), std::vector<std::string>{});
    openGridColumn(*browser, {"Provision", "Vereinbarung", 110, grid::ColumnAlignment::Auto, true});
    openGridColumn(*browser, {"Gesell", "Gesellschaft", 500, grid::ColumnAlignment::Auto});
    browser->CaptionHeight(25);
    browser->RowHeight(20);
    finishGrid(*browser, agreements_.get());
}

void DTASTAMMGESELL::REFRESHANZEIGE() {
    ANZEIGEGESELL();
}

// Tells the user about the missing right itself, so callers just return on false.
bool DTASTAMMGESELL::mayChange() {
    if (CHECKRECHTE("STAMMGESELL", "FW")) return true;
    KEINZUGRIFF(this, "Ändern von Provisionsvereinbarungen");
    return false;
}

// Works on the current row and leaves the table on that same row, also after a failure; markAll
// relies on this to go on from there.
bool DTASTAMMGESELL::putMark(bool agreed, bool& lockRefused) {
    const std::uint32_t record = agreements_->recNo();
    // Has to live until lockRefused() is read below, as it collects the errors of this one write.
    const QuietTableErrors quiet;
    // The commit is tried only when the field could be set; either failure counts as not written.
    const bool ok = agreements_->fieldPut("Provision", rt::Value(agreed)) && agreements_->commit();
    // A mark not written is not shown either: the row as the table has it.
    if (!ok) agreements_->goTo(record);
    // Adds to the caller's flag and never clears it: if the second of five rows meets a lock, the
    // flag is still true after the fifth.
    lockRefused = lockRefused || quiet.lockRefused();
    return ok;
}

// The right is asked first, so a user without it gets the message even when no row is current.
void DTASTAMMGESELL::mark(bool agreed) {
    if (!mayChange() || !agreements_ || agreements_->eof()) return;
    grid::Browser* browser = BBGESELL();
    if (browser != nullptr) browser->SuspendNotification();
    bool lockRefused = false;
    const std::string insurer = agreements_->fieldTrimmed("Gesell");
    const bool ok = putMark(agreed, lockRefused);
    if (browser != nullptr) {
        // The grid is brought up to date before the message, so the stored mark is in sight while
        // the user reads it.
        browser->ResetNotification();
        browser->Refresh();
    }
    if (!ok) tellMarksNotSaved({insurer}, lockRefused);
}

// Goes through the whole table and does not stop at a row that fails; the insurers that failed are
// gathered for one message at the end.
void DTASTAMMGESELL::markAll(bool agreed) {
    if (!mayChange() || !agreements_) return;
    grid::Browser* browser = BBGESELL();
    if (browser != nullptr) browser->SuspendNotification();
    bool lockRefused = false;
    std::vector<std::string> notSaved;
    for (agreements_->goTop(); !agreements_->eof(); agreements_->skip(1)) {
        const rt::Value mark = agreements_->fieldGet("Provision");
        // Rows that already have the mark are not written or locked. With agreed true and rows
        // holding true, false and a value that is not logical, the second and third are written.
        if (mark.isLogic() && mark.asLogic() == agreed) continue;
        // After a failure putMark has gone back to this row, so the name read here belongs to the
        // mark that failed.
        if (!putMark(agreed, lockRefused)) notSaved.push_back(agreements_->fieldTrimmed("Gesell"));
    }
    // The loop ends behind the last row, where mark() and PSHRELATION would do nothing, so the
    // first row is made current.
    agreements_->goTop();
    if (browser != nullptr) {
        browser->ResetNotification();
        browser->Refresh();
    }
    if (!notSaved.empty()) tellMarksNotSaved(notSaved, lockRefused);
}

// Joins the names with commas, as in "A, B", and adds the reason, which depends on whether a lock
// was met.
void DTASTAMMGESELL::tellMarksNotSaved(const std::vector<std::string>& insurers, bool lockRefused) {
    std::string names;
    for (const std::string& name : insurers) names += (names.empty() ? "" : ", ") + name;
    gui::infoBox(this, "Hinweis",
                 "Die Provisionsvereinbarung folgender Gesellschaften konnte nicht geändert "
                 "werden:\r\n" +
                     names + "\r\n\r\n" +
                     masterTableWriteRefusal("ProvSG.dbf", dataFolder_, lockRefused));
}

void DTASTAMMGESELL::PSHMARK() {
    mark(true);
}

void DTASTAMMGESELL::PSHDEMARK() {
    mark(false);
}

void DTASTAMMGESELL::PSHMARKALL() {
    markAll(true);
}

void DTASTAMMGESELL::PSHDEMARKALL() {
    markAll(false);
}

// A value that is not logical counts as no agreement, so the double click sets it. The write right
// is checked in mark().
void DTASTAMMGESELL::CELLDOUBLECLICK(const grid::BrowserEvent&) {
    if (!agreements_ || agreements_->eof()) return;
    const rt::Value agreed = agreements_->fieldGet("Provision");
    if (agreed.isLogic() && agreed.asLogic())
        PSHDEMARK();
    else
        PSHMARK();
}

// The dialog works on this window's own table object and may move its position. The row is
// therefore noted before, the grid is kept from following, and the row is restored once the dialog
// is gone.
void DTASTAMMGESELL::PSHRELATION() {
    if (!agreements_ || agreements_->eof()) return;
    const std::uint32_t record = agreements_->recNo();
    grid::Browser* browser = BBGESELL();
    if (browser != nullptr) browser->SuspendNotification();
    {
        DLGGESELLRELATION dialog(this, *agreements_, dataFolder_);
        if (dialog.opened())
            dialog.show();
        else
            tellTableUnavailable(this, masterTableRefusal("TabGRel.dbf", dataFolder_));
    }
    agreements_->goTo(record);
    if (browser != nullptr) {
        browser->ResetNotification();
        browser->Refresh();
    }
}

// Nothing to save here, since each mark was written when it was set.
void DTASTAMMGESELL::PSHOK() {
    close();
}

void DTASTAMMGESELL::RESIZE(const gui::ResizeEvent& event) {
    DTASTAMMGESELL_VO::RESIZE(event);
    // Stops when there is no layout yet or apply() reports false, which spares the redraw of title
    // and grid.
    if (layout_.rows().empty() || !layout_.apply(*this)) return;
    if (auto* title = control<fw::MLTITEL>("CCUEBERSCHRIFT")) title->REFRESH();
    if (grid::Browser* browser = BBGESELL()) {
        browser->Recalculate();
        browser->Refresh();
    }
}

// The table is released before the base class closes the window, while the grid can still be
// detached.
void DTASTAMMGESELL::CLOSE(const gui::Event& event) {
    DESTRUCT();
    DTASTAMMGESELL_VO::CLOSE(event);
}

// Runs from CLOSE and again from the destructor; the second run finds agreements_ null. The grid
// has to let go first, or it would hold a pointer to a destroyed table. Afterwards opened() is
// false.
void DTASTAMMGESELL::DESTRUCT() {
    if (grid::Browser* browser = BBGESELL()) browser->Use(static_cast<dbf::DbServer*>(nullptr));
    if (agreements_) agreements_->close();
    agreements_.reset();
}

}  // namespace prov
