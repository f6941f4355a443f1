// The machinery line page: the contract's machines with three totals, and its deductible.
#include "main/lines/dlgtmv.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cmath>
#include <functional>
#include <iterator>

#include "framework/changegroups.h"
#include "framework/slenumeric.h"
#include "framework/windowchange.h"
#include "main/contracts/dlgtabvertraege.h"
#include "main/lines/dlgtvmasch.h"
#include "main/lines/formrows.h"
#include "main/lines/machinery.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/fixedtext.h"
#include "platform/gui/listview.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/unreadablefield.h"
#include "platform/runtime/number.h"
#include "platform/runtime/picture.h"
#include "platform/runtime/strings.h"

namespace lines {

namespace {

using namespace formrows;
using K = gui::ControlKind;

// Shows a contract's machines from VTMV.dbf in a list with three totals, and keeps the deductible
// and the summed net premium in the contract's own row. The list object positions_ does the table
// work: it fills the list, adds up the totals, tracks the open editors, and deletes and converts
// machines. The buttons act through it and then rebuild the list with REFRESH, which also runs
// each time the page comes into view. readyToSave tests whether the premium total fits the
// contract's field, and PSHOK writes it. A read-only dialog blocks all changes.
constexpr gui::ControlRow total(int id, const char* name, int x, int y) {
    return {.id = id,
            .kind = K::SingleLineEdit,
            .name = name,
            .x = x,
            .y = y,
            .width = 58,
            .height = 12,
            .style = gui::style::ReadOnly,
            .className = "SLENUMERIC"};
}

// The list, the three totals and SLESBTMV are fetched by name and used without a null check, so
// renaming one here without its users would crash the page.
constexpr gui::ControlRow kDlgtmvRows[] = {
    {.id = 100,
     .kind = K::ListView,
     .name = "LVTMV",
     .x = 10,
     .y = 16,
     .width = 390,
     .height = 168},
    group(101, "GRPMASCHINENVERZEICHNIS", "Maschinenverzeichnis", 4, 4, 402, 226),
    button(102, "PSHTMVBEARBEITEN", "&Bearbeiten", 72, 188),
    button(103, "PSHTMVLOESCHEN", "&Löschen", 134, 188),
    button(104, "PSHTMVNEU", "&Neu", 10, 188),
    label(105, "TXTGESAMTSUMME", "Gesamtsummen:", 10, 210, 56),
    total(106, "SLETMVSUMMEVSUNEU", 106, 210),
    total(107, "SLETMVSUMMEVSU371", 208, 210),
    total(108, "SLETMVSUMMENTOJP", 342, 210),
    label(109, "TXTSUMMENEU", "VSU Neu:", 68, 210, 36),
    label(110, "TXTSUMME371", "VSU 3/71:", 168, 210, 38),
    label(111, "TXTSUMMENJP", "Netto Jahresprämie:", 270, 210, 70),
    group(112, "GRPSB", "Selbstbeteiligung", 4, 234, 180, 32),
    label(113, "TXTSBTMV", "Selbstbeteiligung:", 12, 248, 64),
    number(114, "SLESBTMV", 80, 248, 56),
};

constexpr gui::FormSpec kDlgtmvForm{.name = "DLGTMV_VO",
                                    .caption = "",
                                    .width = 410,
                                    .height = 272,
                                    .font = {"MS Sans Serif", 8},
                                    .controls = kDlgtmvRows};

constexpr auto kDlgtmvLeft = gui::Alignment::Left;
constexpr auto kDlgtmvRight = gui::Alignment::Right;
constexpr PositionColumn kDlgtmvColumns[] = {
    {"Pos.", 4, "MPOSIT", 0, kDlgtmvRight},
    {"Maschinen-Art/Bezeichnung", 12, "MART", -1, kDlgtmvLeft},
    {"Hersteller", 10, "MHERST", -1, kDlgtmvLeft},
    {"Typ", 5, "MTYP", -1, kDlgtmvLeft},
    {"Maschinen-Nr.", 8, "MNR", -1, kDlgtmvLeft},
    {"BJ", 3, "MBJ", -1, kDlgtmvLeft},
    {"SF", 3, "MSF", 4, kDlgtmvLeft},
    {"LP", 7, "MVSUNEU", 2, kDlgtmvRight},
    {"VSU 3/71", 7, "MVSU371", 2, kDlgtmvRight},
    {"PS", 5, "MPS", 4, kDlgtmvRight},
    {"PF", 5, "MPF", 4, kDlgtmvRight},
    {"JPrämie", 7, "MNTOJP", 2, kDlgtmvRight},
    {"", 0, "MSATZ", 0, kDlgtmvLeft},
};
// Places in kDlgtmvColumns counted from 0. Inserting or moving a column shifts them: the texts
// would then come from the wrong column.
constexpr int kArt = 1;
// The last column has no heading and width 0. It carries MSATZ, the number by which a selected
// line is traced back to its machine.
constexpr int kSatz = 12;

// List price, 3/71 sum and premium: summed under the list and converted with the currency.
constexpr const char* kDlgtmvAmounts[] = {"MVSUNEU", "MVSU371", "MNTOJP"};
// Parallel to kDlgtmvAmounts: total i of the list goes into edit i here, so both arrays must keep
// the same order and length.
constexpr const char* kTotalEdits[] = {"SLETMVSUMMEVSUNEU", "SLETMVSUMMEVSU371",
                                       "SLETMVSUMMENTOJP"};

PositionListSettings machineList() {
    return {.table = "VTMV.dbf",
            .indexes = {"VTMV.ntx", "VTMV2.ntx"},
            .byContract = 2,
            .list = "LVTMV",
            .columns = kDlgtmvColumns,
            .totals = kDlgtmvAmounts,
            .amounts = kDlgtmvAmounts,
            .pickFirst = "Bitte klicken Sie zuerst eine Maschine an!",
            .deleteWhat = "die Maschine "};
}

gui::ListView& listOf(const gui::Window& page) {
    return *page.control<gui::ListView>("LVTMV");
}

fw::SLENUMERIC& numberOf(const gui::Window& page, const char* name) {
    return *page.control<fw::SLENUMERIC>(name);
}

}  // namespace

TARVIK_COMMAND_TABLE(DLGTMV_VO, gui::Window)

const gui::FormSpec& DLGTMV_VO::form() {
    return kDlgtmvForm;
}

// Builds the controls at once, so that the constructor of DLGTMV can already use them. This page
// derives from gui::Window and not from LinePage, which is why it brings its own saving and
// currency switch.
DLGTMV_VO::DLGTMV_VO(gui::Window* owner) : gui::Window(owner, gui::Placement::Embedded) {
    gui::buildForm(*this, kDlgtmvForm);
}

// PSHOK, PSHDEM2EUR, PSHEUR2DEM and REFRESH have no button on this form; the table makes them
// reachable by name from outside.
TARVIK_COMMAND_TABLE(DLGTMV, DLGTMV_VO, {"REFRESH", &DLGTMV::REFRESH},
                     {"PSHTMVNEU", &DLGTMV::PSHTMVNEU},
                     {"PSHTMVBEARBEITEN", &DLGTMV::PSHTMVBEARBEITEN},
                     {"PSHTMVLOESCHEN", &DLGTMV::PSHTMVLOESCHEN}, {"PSHOK", &DLGTMV::PSHOK},
                     {"PSHDEM2EUR", &DLGTMV::PSHDEM2EUR}, {"PSHEUR2DEM", &DLGTMV::PSHEUR2DEM})

// Tells the page each time its widget is shown (its tab selected), after Qt has shown it.
class MachineryShowWatch : public QObject {
public:
    explicit MachineryShowWatch(std::function<void()> shown) : shown_(std::move(shown)) {}
    // Only looks on: the base filter returns false, so the widget still handles the event itself.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) shown_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> shown_;
};

DLGTMV::DLGTMV(const contracts::LinePageContext& context)
    : DLGTMV_VO(&context.dialog),
      dialog_(&context.dialog),
      contracts_(&context.contracts),
      positions_(*this, context.dialog.folders(), machineList()) {
    // Set before the list is filled below, because the list shows the machines of this contract
    // number.
    positions_.setContractNumber(contracts_->fieldGet("V_NR").asNumber());
    for (const char* name : kTotalEdits) {
        numberOf(*this, name).SETLEN(12, 2);
        numberOf(*this, name).VALUE(0);
    }
    numberOf(*this, "SLESBTMV").SETLEN(10, 2);
    showDeductible();
    // Disabling the controls is not the only guard: the methods that change data test READONLY
    // themselves, since they can also be called as commands.
    if (dialog_->READONLY())
        for (gui::Control* c : controls()) c->setEnabled(false);
    BUILDLISTVIEWCOLUMNS();
    BUILDLISTVIEWITEMS();
    // Machines written meanwhile (another workstation, a position dialog) are listed, and the
    // totals follow them, whenever the page comes into view.
    showWatch_ = std::make_unique<MachineryShowWatch>([this] { SHOW(); });
    // Installed last, when columns and lines exist, so that no show event can refresh a half-built
    // page.
    frameWidget()->installEventFilter(showWatch_.get());
}

// The watch holds a function that calls back into this page. Taking it off before the members are
// destroyed keeps a late show event from reaching a page that is going away.
DLGTMV::~DLGTMV() {
    if (QWidget* frame = frameWidget(); frame != nullptr && showWatch_)
        frame->removeEventFilter(showWatch_.get());
}

void DLGTMV::SHOW() {
    REFRESH();
}

namespace {

// An amount as the user reads it: "1.782.000,00".
std::string amountText(double amount) {
    // The picture is written with comma for thousands and point for decimals; "@E" swaps the two,
    // and alltrim removes the blanks that pad the result to the picture's width.
    return rt::alltrim(rt::transform(rt::Value(amount), "@E 999,999,999,999.99"));
}

}  // namespace

// True lets saving go on. A read-only contract passes at once because PSHOK writes nothing for it,
// and a contract table without a NETTO field sets no limit.
bool DLGTMV::readyToSave() {
    if (dialog_->READONLY()) return true;
    const int pos = contracts_->fieldPos("NETTO");
    const std::optional<dbf::FieldSpec> field =
        pos != 0 ? contracts_->fieldInfo(pos) : std::nullopt;
    if (!field) return true;
    // The largest amount the field holds: its places less the decimals and their point.
    const int whole = field->length - (field->decimals > 0 ? field->decimals + 1 : 0);
    // A field of length 12 with 2 decimals has 12 - 3 = 9 whole places, so the largest amount is
    // 1,000,000,000 - 0.01 = 999,999,999.99. Without decimals no place is lost to the point:
    // length 8 gives 99,999,999.
    const double largest = std::pow(10.0, whole) - std::pow(10.0, -int(field->decimals));
    const double premium = numberOf(*this, "SLETMVSUMMENTOJP").VALUE();
    if (premium <= largest) return true;
    gui::errorBox(this, "Hinweis",
                  "Die Netto-Jahresprämie der Maschinen (" + amountText(premium) +
                      ") ist zu groß für die Nettoprämie des Vertrags in „Vertrag.dbf“ "
                      "(höchstens " +
                      amountText(largest) +
                      ").\r\nBitte prüfen Sie die Prämien der Maschinen; der Vertrag wird erst "
                      "gespeichert, wenn die Summe in das Feld passt.");
    return false;
}

dbf::DbServer* DLGTMV::positions() const {
    return positions_.table();
}

// Picks the machine dialogs out of the list's open editors; a window of another type is left out.
std::vector<DLGTVMASCH*> DLGTMV::editors() const {
    std::vector<DLGTVMASCH*> open;
    for (gui::DialogWindow* editor : positions_.editors())
        if (auto* machine = dynamic_cast<DLGTVMASCH*>(editor)) open.push_back(machine);
    return open;
}

void DLGTMV::BUILDLISTVIEWCOLUMNS() {
    positions_.buildColumns();
}

void DLGTMV::DELETELISTVIEWITEMS() {
    positions_.clear();
}

void DLGTMV::BUILDLISTVIEWITEMS() {
    positions_.fill();
    for (std::size_t i = 0; i < std::size(kTotalEdits); ++i) {
        // A machine's figure that could not be read gives no sum: the total shows so too.
        if (positions_.totalReadable(i))
            numberOf(*this, kTotalEdits[i]).VALUE(positions_.total(i));
        else
            gui::showUnreadable(*control(kTotalEdits[i]));
    }
}

void DLGTMV::REFRESH() {
    DELETELISTVIEWITEMS();
    BUILDLISTVIEWITEMS();
}

// Reads the hidden last column of the selected line. 0 stands for no selection, and the callers
// stop on it.
double DLGTMV::selectedId() {
    const int line = positions_.selectedLine();
    return line < 0 ? 0 : rt::val(positions_.lineText(line, kSatz));
}

// The read-only test sits here, so it covers the new and edit buttons and the double click alike.
// Record 0 goes with mode "NEU", where no row exists yet.
void DLGTMV::openEditor(std::uint32_t record, const char* mode) {
    dbf::DbServer* table = positions();
    if (table == nullptr || dialog_->READONLY()) return;
    positions_.open(new DLGTVMASCH(*this, *table, positions_.contractNumber(), record, mode));
}

void DLGTMV::PSHTMVNEU() {
    openEditor(0, "NEU");
    REFRESH();
}

void DLGTMV::PSHTMVBEARBEITEN() {
    const double id = selectedId();
    if (id == 0) return;
    dbf::DbServer* table = positions();
    std::uint32_t record = 0;
    // The list line holds only the machine's number, so the row is searched by contract and
    // number; on success the table stands on it and recNo() gives its record.
    if (table != nullptr && findMachine(*table, positions_.contractNumber(), id))
        record = table->recNo();
    openEditor(record, "AEND");
    REFRESH();
}

void DLGTMV::PSHTMVLOESCHEN() {
    const double id = selectedId();
    if (id == 0) return;
    // The question names the machine by at most 35 characters of its description, without trailing
    // blanks.
    const std::string name =
        rt::trim(rt::left(positions_.lineText(listOf(*this).selectedRow(), kArt), 35));
    // Asked before the row is searched, so the record number is fetched only after the answer and
    // is not held while the box is open.
    if (!positions_.confirmDelete(name)) return;
    dbf::DbServer* table = positions();
    if (table != nullptr && !dialog_->READONLY() &&
        findMachine(*table, positions_.contractNumber(), id))
        positions_.remove({table->recNo()});
    REFRESH();
}

// Editors are closed first, in a read-only dialog too; only the writing after that depends on the
// right to change.
void DLGTMV::PSHOK() {
    positions_.closeEditors();
    if (dialog_->READONLY()) return;
    // What shows as unreadable stays as stored: a deductible that could not be read, and a net
    // premium that could not be summed.
    if (!gui::showsUnreadable(*control("SLESBTMV")))
        contracts_->fieldPut("SBTMV", rt::Value(numberOf(*this, "SLESBTMV").VALUE()));
    if (!gui::showsUnreadable(*control("SLETMVSUMMENTOJP")))
        contracts_->fieldPut("NETTO", rt::Value(numberOf(*this, "SLETMVSUMMENTOJP").VALUE()));
}

// The value is set first and the unreadable mark after it. PSHOK looks for this mark and then
// leaves SBTMV as stored, so the number put into the edit here does not overwrite it.
void DLGTMV::showDeductible() {
    numberOf(*this, "SLESBTMV").VALUE(contracts_->fieldGet("SBTMV").asNumber());
    if (contracts_->fieldReadable("SBTMV")) return;
    gui::showUnreadable(*control("SLESBTMV"));
    unreadableTold_.tell(*this, *contracts_, {{"SBTMV", control("SLESBTMV")}});
}

// Converts the three amounts of the machines only. The deductible belongs to the contract's row
// and is read again afterwards, not calculated here.
void DLGTMV::convert(bool toEuro) {
    if (positions() == nullptr || dialog_->READONLY()) return;
    // The machines change their currency as one change (within the contract's own switch when
    // that runs).
    fw::WindowChange change(this, fw::contractChanges(dialog_->folders().program),
                            "Die Währung der Maschinen wurde nicht umgestellt.");
    // If the change cannot be started, no machine is touched.
    if (!change.ready()) return;
    positions_.convert(toEuro);
    change.commit();
    // Both displays are renewed after the commit, so they show the figures as stored.
    showDeductible();
    REFRESH();
}

void DLGTMV::PSHDEM2EUR() {
    convert(true);
}

void DLGTMV::PSHEUR2DEM() {
    convert(false);
}

// Does the same as the edit button, then passes the event to the base. With no line selected
// nothing is opened.
void DLGTMV::LISTVIEWMOUSEBUTTONDOUBLECLICK(const gui::ListViewEvent& event) {
    PSHTMVBEARBEITEN();
    DLGTMV_VO::LISTVIEWMOUSEBUTTONDOUBLECLICK(event);
}

}  // namespace lines
