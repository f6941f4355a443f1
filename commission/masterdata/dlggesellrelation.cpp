// The insurer links dialog: ticks the linked insurers and writes only the changed links.

#include "commission/masterdata/dlggesellrelation.h"

#include "commission/masterdata/checklist.h"
#include "commission/masterdata/gridsetup.h"
#include "commission/masterdata/mastertables.h"
#include "commission/shell/tablescommon.h"
#include "framework/mltitel.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/arrayserver.h"
#include "platform/grid/browser.h"
#include "platform/grid/column.h"
#include "platform/gui/form.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

using K = gui::ControlKind;

// Lets the user tick which other insurers belong to the one the agreement table stands on. The
// constructor notes that insurer, opens the link table, reads the candidates into a list and
// copies them into the grid's in-memory rows. The mark buttons change those rows alone. OK turns
// them back into a list, and each entry is checked against the link table to add or delete a link.
// The dialog closes after a complete save or on cancel, and both ways release the grid binding and
// the table first.
constexpr gui::FontSpec kInsurerlinksBold{"MS Sans Serif", 8, true};

// The names tie the form to the code: the command table finds the four buttons by them, and the
// title bar and grid are looked up by "CCUEBERSCHRIFT" and "BBRELATION". Rename them in both
// places.
constexpr gui::ControlRow kInsurerlinksRows[] = {
    {.id = 100,
     .kind = K::CustomControl,
     .name = "CCUEBERSCHRIFT",
     .x = 1,
     .y = 1,
     .width = 393,
     .height = 18,
     .className = "MLGRADIENTTITEL"},
    {.id = 101,
     .kind = K::PushButton,
     .name = "PSHABBRECHEN",
     .text = "&Abbrechen",
     .x = 286,
     .y = 218,
     .width = 53,
     .height = 12},
    {.id = 102,
     .kind = K::PushButton,
     .name = "PSHOK",
     .text = "&OK",
     .x = 342,
     .y = 218,
     .width = 53,
     .height = 12,
     .style = gui::style::DefaultButton},
    {.id = 103,
     .kind = K::GroupBox,
     .name = "GRPRELATION",
     .text = "Verknüpfung zu Gesellschaft:",
     .x = 4,
     .y = 26,
     .width = 386,
     .height = 186,
     .font = &kInsurerlinksBold},
    {.id = 104,
     .kind = K::CustomControl,
     .name = "BBRELATION",
     .x = 11,
     .y = 54,
     .width = 373,
     .height = 153,
     .className = "bBrowser"},
    {.id = 105,
     .kind = K::FixedText,
     .name = "FIXEDTEXT1",
     .text = "Bei der Auswahl der Verträge werden auch die Verträge der nachfolgenden "
             "Gesellschaften angezeigt.",
     .x = 11,
     .y = 38,
     .width = 374,
     .height = 12},
    {.id = 106,
     .kind = K::PushButton,
     .name = "PSHMARK",
     .text = "Se&tzen",
     .x = 4,
     .y = 218,
     .width = 53,
     .height = 12},
    {.id = 107,
     .kind = K::PushButton,
     .name = "PSHDEMARK",
     .text = "Aufh&eben",
     .x = 64,
     .y = 218,
     .width = 53,
     .height = 12},
};

constexpr gui::FormSpec kInsurerlinksForm{.name = "DLGGESELLRELATION_VO",
                                          .caption = "Gesellschaftsverknüpfung",
                                          .width = 396,
                                          .height = 233,
                                          .font = {"MS Sans Serif", 8},
                                          .controls = kInsurerlinksRows};

// Walks the link table from its top for the first link from `insurer` to `other` (trimmed,
// letter case included); 0 when there is none.
std::uint32_t findLink(dbf::DbServer& links, const std::string& insurer, const std::string& other) {
    const std::string from = rt::alltrim(insurer);
    const std::string to = rt::alltrim(other);
    // Every call is a full walk that moves the link table, leaving it on the link found or at its
    // end. Callers must not count on the position they had before.
    for (links.goTop(); !links.eof(); links.skip(1)) {
        if (links.fieldTrimmed("Gesell") == from && links.fieldTrimmed("Gesell2") == to)
            return links.recNo();
    }
    return 0;
}

}  // namespace

// Leaves both tables moved, with the agreements at their end. Each candidate costs one walk
// through the links.
std::vector<InsurerLink> readInsurerLinks(dbf::DbServer& agreements, dbf::DbServer& links,
                                          const std::string& insurer) {
    std::vector<InsurerLink> list;
    const std::string self = rt::alltrim(insurer);
    for (agreements.goTop(); !agreements.eof(); agreements.skip(1)) {
        const rt::Value agreed = agreements.fieldGet("Provision");
        // Insurers without an agreed commission are left out; a value that is not logical counts
        // as not agreed.
        if (!agreed.isLogic() || !agreed.asLogic()) continue;
        // An insurer is not offered as a link to itself.
        if (agreements.fieldTrimmed("Gesell") == self) continue;
        const rt::Value name = agreements.fieldGet("Gesell");
        const std::string stored = name.isString() ? name.asString() : std::string();
        list.push_back({stored, findLink(links, insurer, stored) != 0});
    }
    return list;
}

// A failed entry does not stop the loop, and links already written stay. Repeating the save is
// harmless, because each entry is looked up again and those already in the wanted state are passed
// over.
bool saveInsurerLinks(dbf::DbServer& links, const std::string& insurer,
                      const std::vector<InsurerLink>& list, bool* lockRefused) {
    // Has to live until the end of the function, where it is asked whether a lock was refused.
    const QuietTableErrors quiet;
    bool ok = true;
    bool deleted = false;
    for (const InsurerLink& row : list) {
        // The table decides, not the state read when the dialog opened. A link another user has
        // added meanwhile is found here and not added twice.
        const std::uint32_t found = findLink(links, insurer, row.insurer);
        if (row.linked && found == 0) {
            if (!links.append()) {
                ok = false;
                continue;
            }
            // Remembered so that the clean-up after a failed write can return to exactly this
            // record.
            const std::uint32_t appended = links.recNo();
            bool written = links.fieldPut("Gesell", rt::Value(insurer)) &&
                           links.fieldPut("Gesell2", rt::Value(row.insurer));
            if (written) ANWENDERINFO(links, "NEU");
            written = written && links.commit();
            if (!written) {
                // No link without its names stays behind.
                if (links.goTo(appended) && links.deleteRecord()) links.commit();
                ok = false;
            }
        } else if (!row.linked && found != 0) {
            links.goTo(found);
            if (links.deleteRecord() && links.commit()) {
                deleted = true;
            } else {
                links.goTo(found);
                ok = false;
            }
        }
    }
    // Deleting marks a record, and packing removes it. This waits until after the loop because
    // packing can renumber records. If the table is open elsewhere the pack is refused, which does
    // not make the save fail.
    if (deleted) packWhenAlone(links);
    if (lockRefused != nullptr) *lockRefused = quiet.lockRefused();
    return ok;
}

// The form class has no commands of its own. The dialog's table names it as parent and maps button
// names to methods.
TARVIK_COMMAND_TABLE(DLGGESELLRELATION_VO, gui::DialogWindow)
TARVIK_COMMAND_TABLE(DLGGESELLRELATION, DLGGESELLRELATION_VO, {"PSHOK", &DLGGESELLRELATION::PSHOK},
                     {"PSHABBRECHEN", &DLGGESELLRELATION::PSHABBRECHEN},
                     {"PSHMARK", &DLGGESELLRELATION::PSHMARK},
                     {"PSHDEMARK", &DLGGESELLRELATION::PSHDEMARK})

DLGGESELLRELATION_VO::DLGGESELLRELATION_VO(gui::Window* owner) : gui::DialogWindow(owner, true) {
    // Both class registrations come before buildForm, which creates the title bar and the grid by
    // their class names.
    fw::registerTitleBarClasses();
    grid::registerGridClasses();
    gui::buildForm(*this, kInsurerlinksForm);
    setResizable(false);
}

DLGGESELLRELATION::DLGGESELLRELATION(gui::Window* owner, dbf::DbServer& agreements,
                                     const std::string& dataFolder)
    : DLGGESELLRELATION_VO(owner), agreements_(&agreements), dataFolder_(dataFolder) {
    // Must be read before EINLESEN, which walks the same agreement table and moves it off the
    // chosen insurer.
    const rt::Value name = agreements.fieldGet("Gesell");
    insurer_ = name.isString() ? name.asString() : std::string();
    fw::setTitleBar(*this, "CCUEBERSCHRIFT", "Verknüpfung zu " + rt::alltrim(insurer_));
    links_ = std::make_unique<dbf::DbServer>();
    // A null links_ stands for a table that could not be opened: the list stays empty and
    // SPEICHERN answers false.
    if (!openMasterTable(*links_, dataFolder, "TabGRel.dbf")) links_.reset();
    EINLESEN();
    ANZEIGEN();
}

// Usually a second call, since both closing buttons run DESTRUCT already; the pointers it cleared
// make the repeat harmless.
DLGGESELLRELATION::~DLGGESELLRELATION() {
    DESTRUCT();
}

grid::Browser* DLGGESELLRELATION::BBRELATION() const {
    return control<grid::Browser>("BBRELATION");
}

void DLGGESELLRELATION::EINLESEN() {
    list_.clear();
    if (links_ && agreements_ != nullptr) list_ = readInsurerLinks(*agreements_, *links_, insurer_);
}

void DLGGESELLRELATION::ANZEIGEN() {
    grid::Browser* browser = BBRELATION();
    if (browser == nullptr) return;
    browser->SuspendNotification();
    // Columns from an earlier call are closed first, otherwise showing the list again would add
    // them a second time.
    for (grid::Column* column : browser->ColumnList()) browser->CloseColumn(column);
    std::vector<std::vector<rt::Value>> values;
    // Provision is true throughout because readInsurerLinks kept only such insurers. It gets no
    // grid column, but it takes position 2 and so puts the link mark at 3, where SPEICHERN reads
    // it.
    for (const InsurerLink& row : list_)
        values.push_back({rt::Value(row.insurer), rt::Value(true), rt::Value(row.linked)});
    rows_ = std::make_unique<grid::ArrayServer>(
        std::vector<grid::ArrayField>{
            {"Gesell", 'C', 15, 0}, {"Provision", 'L', 1, 0}, {"Verknuepf", 'L', 1, 0}},
        std::move(values));
    rows_->goTop();
    browser->Grid(1);
    browser->EnableCaptionClick(false);
    browser->ViewLogicAs(1284);
    browser->Editable(true);
    // The grid gets a plain pointer while rows_ keeps ownership, so DESTRUCT has to unbind it
    // before freeing the rows.
    browser->Use(rows_.get(), std::vector<std::string>{});
    openGridColumn(*browser,
                   {"Verknuepf", "Verknüpfung", 100, grid::ColumnAlignment::Center, true});
    openGridColumn(*browser, {"Gesell", "Gesellschaft", 100});
    browser->CaptionHeight(35);
    browser->RowHeight(20);
    browser->FooterHeight(0);
    finishGrid(*browser, rows_.get());
}

void DLGGESELLRELATION::markCurrent(bool linked) {
    if (!rows_) return;
    setCurrentRow(*rows_, "Verknuepf", rt::Value(linked));
    if (grid::Browser* browser = BBRELATION()) browser->Refresh();
}

void DLGGESELLRELATION::PSHMARK() {
    markCurrent(true);
}

void DLGGESELLRELATION::PSHDEMARK() {
    markCurrent(false);
}

// Answers true only if every entry was saved. After a failure it tells the user the reason and
// leaves the dialog open with the ticks as they were, so OK can be pressed again.
bool DLGGESELLRELATION::SPEICHERN() {
    if (!links_ || !rows_) return false;
    std::vector<InsurerLink> list;
    for (const std::uint32_t recno : rows_->visibleRecNos()) {
        const rt::Value name = rows_->valueAt(recno, 1);
        const rt::Value linked = rows_->valueAt(recno, 3);
        list.push_back({name.isString() ? name.asString() : std::string(),
                        linked.isLogic() && linked.asLogic()});
    }
    bool lockRefused = false;
    if (saveInsurerLinks(*links_, insurer_, list, &lockRefused)) return true;
    gui::infoBox(this, "Hinweis", masterTableWriteRefusal("TabGRel.dbf", dataFolder_, lockRefused));
    return false;
}

// The dialog ends with 1 after a save and with 2 from PSHABBRECHEN, which writes nothing.
void DLGGESELLRELATION::PSHOK() {
    if (!SPEICHERN()) return;
    DESTRUCT();
    endDialog(1);
}

void DLGGESELLRELATION::PSHABBRECHEN() {
    DESTRUCT();
    endDialog(2);
}

// The order matters: the grid lets go of the rows before they are freed, and the link table is
// closed before its object goes. The agreement table belongs to the caller, so its pointer is
// cleared without closing it.
void DLGGESELLRELATION::DESTRUCT() {
    if (grid::Browser* browser = BBRELATION())
        browser->Use(static_cast<grid::ArrayServer*>(nullptr));
    if (links_) links_->close();
    links_.reset();
    rows_.reset();
    agreements_ = nullptr;
}

}  // namespace prov
