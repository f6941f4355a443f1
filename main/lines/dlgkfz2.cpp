// Motor page II: the vehicle's use, drivers, parking, previous insurance and special accessories.
#include "main/lines/dlgkfz2.h"

#include "framework/editclasses.h"
#include "framework/changegroups.h"
#include "framework/slenumeric.h"
#include "framework/windowchange.h"
#include "main/contracts/dlgtabvertraege.h"
#include "main/customers/lookuplists.h"
#include "main/lines/dlgkfzszb.h"
#include "main/lines/motoraccessories.h"
#include "main/lines/motorforms.h"
#include "main/lines/motorpicks.h"
#include "main/shell/globalstore.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/control.h"
#include "platform/gui/listview.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/unreadablefield.h"
#include "platform/gui/singlelineedit.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"
#include "platform/runtime/value.h"

namespace lines {

namespace {

const std::vector<std::string> kUses{"ausschließlich Privat", "überwiegend privat",
                                     "überwiegend gewerblich", "ausschließlich gewerblich"};
const std::vector<std::string> kDrivers{"nur der VN", "VN+Partner", "VN+Partner+Kinder",
                                        "gelegentlich auch andere"};
// The stored field takes 25 characters, and "Tiefgarage mit verschließbarer Gitterbox" has 40.
// Entries must therefore differ within their first 25 characters, or a stored text could not be
// matched to one pick.
const std::vector<std::string> kParking{
    "Einzel-Doppelgarage",    "Tiefgarage in MFH",       "Tiefgarage mit verschließbarer Gitterbox",
    "öffentliche Tiefgarage", "privater Innenhof",       "Carport",
    "private Einfahrt",       "öffentl.Parkplatz/Straße"};

// NUTZUNG and STELLPLATZ are left out on purpose: afterRead and saveExtras handle them through
// picks_. SZBSUMME is missing too, as it is calculated and not typed.
constexpr FieldBinding kDlgkfz2Bindings[] = {
    {"CMBNUTZER", "NUTZER", Bind::Choice},
    {"CHKWEGFAHR", "WEGFAHR", Bind::Check},
    {"CHKKAT", "KAT", Bind::Check},
    {"CHKERSTBESITZ", "ERSTBESITZ", Bind::Check},
    {"CHKJAHRESWAG", "JAHRESWAG", Bind::Check},
    {"CHKHALTER", "HALTER", Bind::Check},
    {"SLEVORGES", "VORGES"},
    {"SLEVORVERSNR", "VORVERSNR"},
    {"SLEVORSCHAD", "VORSCHAD"},
};

std::string textOf(const rt::Value& value) {
    return value.isString() ? rt::trim(value.asString()) : std::string();
}

// The kind has to stay the first column, because selected() reads it from column 0.
constexpr PositionColumn kDlgkfz2Columns[] = {
    {"Sonderzubehör Art", 25, "SZBART", -1},
    {"Wert", 7, "SZBWERT", 2, gui::Alignment::Right},
};
constexpr const char* kDlgkfz2Value[] = {"SZBWERT"};

PositionListSettings accessoryList() {
    return {.table = "VKFZSZB.dbf",
            .indexes = {"VKFZSZB.ntx", "VKFZSZB2.ntx"},
            .byContract = 1,
            .list = "LVSZB",
            .columns = kDlgkfz2Columns,
            .totals = kDlgkfz2Value,
            .amounts = kDlgkfz2Value,
            .pickFirst = "Bitte klicken Sie zuerst ein Sonderzubehör an!",
            .deleteWhat = "das Sonderzubehör "};
}

}  // namespace

TARVIK_COMMAND_TABLE(DLGKFZ2_VO, LinePage)

DLGKFZ2_VO::DLGKFZ2_VO(gui::Window* owner)
    : LinePage(owner, form(), {"VKFZ.dbf", kDlgkfz2Bindings}) {}

const gui::FormSpec& DLGKFZ2_VO::form() {
    // The constructor of DLGKFZ2 fetches SLESZBSUMME as an SLENUMERIC, so the edit classes must be
    // registered before the form is built.
    fw::registerEditClasses();
    return motorPageTwoForm();
}

TARVIK_COMMAND_TABLE(DLGKFZ2, DLGKFZ2_VO, {"REFRESH", &DLGKFZ2::REFRESH},
                     {"PSHSZBNEU", &DLGKFZ2::PSHSZBNEU},
                     {"PSHSZBBEARBEITEN", &DLGKFZ2::PSHSZBBEARBEITEN},
                     {"PSHSZBLOESCHEN", &DLGKFZ2::PSHSZBLOESCHEN})

DLGKFZ2::DLGKFZ2(const contracts::LinePageContext& context, dbf::DbServer& motor)
    : DLGKFZ2_VO(&context.dialog),
      motor_(motor),
      accessories_(*this, context.dialog.folders(), accessoryList()),
      folders_(context.dialog.folders()) {
    record_ = static_cast<std::uint32_t>(GETSETGLOBAL("KFZAKTSATZ").asNumber());
    if (onRow()) accessories_.setContractNumber(motor_.fieldGet("V_NR").asNumber());
    // The columns and the format of the total are set up before start, so they exist when
    // afterRead fills the list.
    BUILDLISTVIEWCOLUMNS();
    control<fw::SLENUMERIC>("SLESZBSUMME")->SETLEN(10, 2);
    customers::limitInput(*control<gui::ComboBox>("CMBNUTZER"), 25);
    LinePageSettings settings;
    settings.line = "Kraftfahrt";
    settings.keyBlock = false;
    settings.commitOnSave = true;
    settings.shared = &motor;
    start(context, std::move(settings));
}

DLGKFZ2::~DLGKFZ2() = default;

void DLGKFZ2::destroy() {
    // Open accessory dialogs write through this page's accessory server, so they are closed before
    // the base class takes the page down.
    accessories_.closeEditors();
    DLGKFZ2_VO::destroy();
}

// More than a question: it also moves the shared server to this page's row, which the other motor
// pages may have left. Call it before touching motor_ fields. With record_ 0 the server is not
// moved at all.
bool DLGKFZ2::onRow() {
    return record_ != 0 && motor_.goTo(record_) && !motor_.eof();
}

void DLGKFZ2::PSHEINLESEN() {
    // The row motor page I published; without one the page shows the empty row at the end.
    if (!onRow()) {
        // One step past the last record reaches the end of the table, where the fields read as
        // blank.
        motor_.goBottom();
        motor_.skip(1);
    }
    LinePage::PSHEINLESEN();
}

// Only the drivers' box is filled here. The lists for use and parking place come with showPick in
// afterRead, as they have to be matched against the stored text.
void DLGKFZ2::fillLists() {
    fillList("CMBNUTZER",
             {"nur der VN", "VN+Partner", "VN+Partner+Kinder", "gelegentlich auch andere"});
}

void DLGKFZ2::afterRead() {
    const bool row = !motor_.eof();
    auto text = [&](const char* field) {
        return row ? textOf(motor_.fieldGet(field)) : std::string();
    };
    // Long parking texts are stored cut to the field; they are shown as their pick again.
    showPick(*control<gui::ComboBox>("CMBNUTZUNG"), kUses, text("NUTZUNG"), 25);
    showPick(*control<gui::ComboBox>("CMBSTELLPLATZ"), kParking, text("STELLPLATZ"), 25);
    // Has to follow both showPick calls: shown must hold the long text the box now displays, or
    // saveExtras would take an untouched box for a changed one. The field's value as read is kept
    // beside it.
    for (Pick& pick : picks_) {
        pick.shown = control(pick.box)->text();
        pick.read = row ? motor_.fieldGet(pick.field) : rt::Value();
    }
    BUILDLISTVIEWITEMS();
}

void DLGKFZ2::PSHSPEICHERN() {
    // onRow() also puts the server back on the row, so the save cannot land on a record another
    // page has moved to.
    if (onRow()) LinePage::PSHSPEICHERN();
}

void DLGKFZ2::saveExtras() {
    // A pick left as shown keeps what the row holds now.
    for (const Pick& pick : picks_) {
        // If the box showed "Carport" and now shows "private Einfahrt", the new text goes to
        // putChange together with the value read earlier. An untouched box writes nothing, so a
        // long parking text is not stored again.
        auto* box = control<gui::ComboBox>(pick.box);
        if (box->text() != pick.shown)
            putChange(pick.box, pick.field, pick.read, rt::Value(pickToStore(*box, 25)));
    }
    // The total of the rows as they stand now; none while a value could not be read.
    dbf::DbServer* table = accessories_.table();
    // Calculated from the table and not from the list, because the modeless accessory dialogs may
    // have written since the list was last filled.
    const std::optional<double> total =
        table ? accessoryTotal(accessoriesOf(*table, accessories_.contractNumber())) : 0.0;
    if (total) motor_.fieldPut("SZBSUMME", rt::Value(*total));
}

void DLGKFZ2::convert(bool toEuro) {
    if (readOnly()) return;
    // The accessories and the motor row's total change their currency as one change (within
    // the contract's own switch when that runs).
    fw::WindowChange change(this, fw::contractChanges(dialog()->folders().program),
                            "Die Währung des Sonderzubehörs wurde nicht umgestellt.");
    if (!change.ready()) return;
    // The order matters: the values are converted, REFRESH reads them again, and only then is
    // total() the sum in the new currency that goes into the motor row.
    accessories_.convert(toEuro);
    REFRESH();
    if (onRow() && accessories_.totalReadable()) {
        motor_.fieldPut("SZBSUMME", rt::Value(accessories_.total()));
        motor_.commit();
    }
    // After a failed commit the list is read again, so it shows what the table holds.
    if (!change.commit()) REFRESH();
}

void DLGKFZ2::PSHDEM2EUR() {
    convert(true);
}

void DLGKFZ2::PSHEUR2DEM() {
    convert(false);
}

void DLGKFZ2::BUILDLISTVIEWCOLUMNS() {
    accessories_.buildColumns();
}

void DLGKFZ2::BUILDLISTVIEWITEMS() {
    // The filling comes first, since totalReadable() and total() speak for the rows just read.
    accessories_.fill();
    // An accessory's value that could not be read gives no sum: the total shows so too.
    if (accessories_.totalReadable())
        control<fw::SLENUMERIC>("SLESZBSUMME")->VALUE(accessories_.total());
    else
        gui::showUnreadable(*control("SLESZBSUMME"));
}

void DLGKFZ2::DELETELISTVIEWITEMS() {
    accessories_.clear();
}

void DLGKFZ2::REFRESH() {
    DELETELISTVIEWITEMS();
    BUILDLISTVIEWITEMS();
}

// The outputs are set only when a line is selected; on false they keep their values. The kind is
// cut to 50 characters and trimmed.
bool DLGKFZ2::selected(std::string& kind, std::uint32_t& record) {
    const int line = accessories_.selectedLine();
    if (line < 0) return false;
    kind = rt::trim(rt::left(accessories_.lineText(line, 0), 50));
    record = accessories_.lineRecord(line);
    return true;
}

void DLGKFZ2::openAccessory(std::uint32_t record, bool edit) {
    if (dbf::DbServer* table = accessories_.table())
        accessories_.open(
            new DLGKFZSZB(this, *table, accessories_.contractNumber(), record, edit, folders_));
}

void DLGKFZ2::PSHSZBNEU() {
    if (readOnly()) return;
    if (onRow()) accessories_.setContractNumber(motor_.fieldGet("V_NR").asNumber());
    if (accessories_.contractNumber() == 0)
        accessories_.setContractNumber(GETSETGLOBAL("KFZAKTVNR").asNumber());
    openAccessory(0, false);
    // The dialog is modeless, so it may still be open here; what it writes later appears with a
    // later REFRESH, such as the one after a button click.
    REFRESH();
}

void DLGKFZ2::PSHSZBBEARBEITEN() {
    if (readOnly()) return;
    std::string kind;
    std::uint32_t listed = 0;
    if (!selected(kind, listed) || accessories_.table() == nullptr) return;
    openAccessory(
        accessoryRecord(*accessories_.table(), accessories_.contractNumber(), kind, listed), true);
    REFRESH();
}

void DLGKFZ2::PSHSZBLOESCHEN() {
    if (readOnly()) return;
    std::string kind;
    std::uint32_t listed = 0;
    if (!selected(kind, listed) || accessories_.table() == nullptr) return;
    if (!accessories_.confirmDelete(kind)) return;
    // Deletes by contract number and kind; the listed record number plays no part.
    deleteAccessories(*accessories_.table(), accessories_.contractNumber(), kind);
    REFRESH();
}

void DLGKFZ2::BUTTONCLICK(const gui::ControlEvent& event) {
    DLGKFZ2_VO::BUTTONCLICK(event);
    REFRESH();
}

void DLGKFZ2::LISTBOXSELECT(const gui::ControlEvent& event) {
    DLGKFZ2_VO::LISTBOXSELECT(event);
    REFRESH();
}

void DLGKFZ2::LISTVIEWMOUSEBUTTONDOUBLECLICK(const gui::ListViewEvent& event) {
    PSHSZBBEARBEITEN();
    DLGKFZ2_VO::LISTVIEWMOUSEBUTTONDOUBLECLICK(event);
}

}  // namespace lines
