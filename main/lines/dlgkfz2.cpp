#include "main/lines/dlgkfz2.h"

#include "framework/editclasses.h"
#include "framework/slenumeric.h"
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
const std::vector<std::string> kParking{
    "Einzel-Doppelgarage",    "Tiefgarage in MFH",       "Tiefgarage mit verschließbarer Gitterbox",
    "öffentliche Tiefgarage", "privater Innenhof",       "Carport",
    "private Einfahrt",       "öffentl.Parkplatz/Straße"};

constexpr FieldBinding kBindings[] = {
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

std::string amountText(double value) {
    return rt::str(value, 10, 2);
}

}  // namespace

TARVIK_COMMAND_TABLE(DLGKFZ2_VO, LinePage)

DLGKFZ2_VO::DLGKFZ2_VO(gui::Window* owner) : LinePage(owner, form()) {}

const gui::FormSpec& DLGKFZ2_VO::form() {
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
      accessories_(std::make_unique<dbf::DbServer>()),
      folders_(context.dialog.folders()) {
    record_ = static_cast<std::uint32_t>(GETSETGLOBAL("KFZAKTSATZ").asNumber());
    if (onRow()) contractNumber_ = motor_.fieldGet("V_NR").asNumber();
    if (accessories_->open(folders_.inProgram("VKFZSZB.dbf"))) {
        accessories_->setIndex(folders_.inProgram("VKFZSZB.ntx"));
        accessories_->setIndex(folders_.inProgram("VKFZSZB2.ntx"));
        accessories_->setOrder(1);
    }
    BUILDLISTVIEWCOLUMNS();
    control<fw::SLENUMERIC>("SLESZBSUMME")->SETLEN(10, 2);
    customers::limitInput(*control<gui::ComboBox>("CMBNUTZER"), 25);
    LinePageSettings settings;
    settings.table = "VKFZ.dbf";
    settings.line = "Kraftfahrt";
    settings.fields = kBindings;
    settings.keyBlock = false;
    settings.commitOnSave = true;
    settings.shared = &motor;
    start(context, std::move(settings));
}

DLGKFZ2::~DLGKFZ2() {
    closeAccessoryDialogs();
}

void DLGKFZ2::destroy() {
    closeAccessoryDialogs();
    DLGKFZ2_VO::destroy();
}

void DLGKFZ2::closeAccessoryDialogs() {
    // Ended here, deleted by the window layer with the page (they were handed to it).
    const std::vector<gui::Window*> children = this->children();
    for (gui::Window* child : children)
        if (auto* dialog = dynamic_cast<DLGKFZSZB*>(child); dialog && !dialog->isDestroyed())
            dialog->endDialog(0);
}

bool DLGKFZ2::onRow() {
    return record_ != 0 && motor_.goTo(record_) && !motor_.eof();
}

void DLGKFZ2::PSHEINLESEN() {
    // The row motor page I published; without one the page shows the empty row at the end.
    if (!onRow()) {
        motor_.goBottom();
        motor_.skip(1);
    }
    LinePage::PSHEINLESEN();
}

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
    BUILDLISTVIEWITEMS();
}

void DLGKFZ2::PSHSPEICHERN() {
    if (onRow()) LinePage::PSHSPEICHERN();
}

void DLGKFZ2::saveExtras() {
    motor_.fieldPut("NUTZUNG", rt::Value(pickToStore(*control<gui::ComboBox>("CMBNUTZUNG"), 25)));
    motor_.fieldPut("STELLPLATZ",
                    rt::Value(pickToStore(*control<gui::ComboBox>("CMBSTELLPLATZ"), 25)));
    // The total of the rows as they stand now.
    motor_.fieldPut("SZBSUMME",
                    rt::Value(accessoryTotal(accessoriesOf(*accessories_, contractNumber_))));
}

void DLGKFZ2::convert(bool toEuro) {
    if (readOnly()) return;
    const double total = convertAccessories(*accessories_, contractNumber_, toEuro);
    if (onRow()) {
        motor_.fieldPut("SZBSUMME", rt::Value(total));
        motor_.commit();
    }
    REFRESH();
}

void DLGKFZ2::PSHDEM2EUR() {
    convert(true);
}

void DLGKFZ2::PSHEUR2DEM() {
    convert(false);
}

void DLGKFZ2::BUILDLISTVIEWCOLUMNS() {
    auto* list = control<gui::ListView>("LVSZB");
    list->clearColumns();
    list->addColumn("Sonderzubehör Art", 125);
    list->addColumn("Wert", 50, gui::Alignment::Right);
}

void DLGKFZ2::BUILDLISTVIEWITEMS() {
    auto* list = control<gui::ListView>("LVSZB");
    const std::vector<Accessory> rows = accessoriesOf(*accessories_, contractNumber_);
    for (const Accessory& a : rows)
        list->addRow({a.kind, rt::alltrim(amountText(a.value))}, rt::Value(double(a.record)));
    total_ = accessoryTotal(rows);
    control<fw::SLENUMERIC>("SLESZBSUMME")->VALUE(total_);
}

void DLGKFZ2::DELETELISTVIEWITEMS() {
    control<gui::ListView>("LVSZB")->clear();
}

void DLGKFZ2::REFRESH() {
    DELETELISTVIEWITEMS();
    BUILDLISTVIEWITEMS();
}

bool DLGKFZ2::selected(std::string& kind, std::uint32_t& record) {
    const auto* list = control<gui::ListView>("LVSZB");
    const int row = list->selectedRow();
    if (row < 0) {
        gui::infoBox(this, "QUENDOR", "Bitte klicken Sie zuerst ein Sonderzubehör an!");
        return false;
    }
    kind = rt::trim(rt::left(list->rowText(row, 0), 50));
    record = static_cast<std::uint32_t>(list->rowValue(row).asNumber());
    return true;
}

void DLGKFZ2::openAccessory(std::uint32_t record, bool edit) {
    auto* dialog = new DLGKFZSZB(this, *accessories_, contractNumber_, record, edit, folders_);
    dialog->deleteWhenDestroyed();
    dialog->show();
}

void DLGKFZ2::PSHSZBNEU() {
    if (readOnly()) return;
    if (onRow()) contractNumber_ = motor_.fieldGet("V_NR").asNumber();
    if (contractNumber_ == 0) contractNumber_ = GETSETGLOBAL("KFZAKTVNR").asNumber();
    openAccessory(0, false);
    REFRESH();
}

void DLGKFZ2::PSHSZBBEARBEITEN() {
    if (readOnly()) return;
    std::string kind;
    std::uint32_t listed = 0;
    if (!selected(kind, listed)) return;
    openAccessory(accessoryRecord(*accessories_, contractNumber_, kind, listed), true);
    REFRESH();
}

void DLGKFZ2::PSHSZBLOESCHEN() {
    if (readOnly()) return;
    std::string kind;
    std::uint32_t listed = 0;
    if (!selected(kind, listed)) return;
    gui::MessageBoxRequest question;
    question.kind = gui::BoxKind::Question;
    question.title = "Löschen";
    question.text =
        "Möchten Sie das Sonderzubehör \r\n" + kind + "\r\nwirklich aus dem Vertrag löschen?";
    question.buttons = gui::BoxButtons::YesNo;
    question.defaultButton = gui::BoxAnswer::No;
    if (gui::modalDriver().messageBox(this, question) != gui::BoxAnswer::Yes) return;
    deleteAccessories(*accessories_, contractNumber_, kind);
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
