#include "main/lines/dlgkfz2.h"

#include "framework/editclasses.h"
#include "framework/slenumeric.h"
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

constexpr const char* kChecks[][2] = {{"CHKWEGFAHR", "WEGFAHR"},
                                      {"CHKKAT", "KAT"},
                                      {"CHKERSTBESITZ", "ERSTBESITZ"},
                                      {"CHKJAHRESWAG", "JAHRESWAG"},
                                      {"CHKHALTER", "HALTER"}};

struct Edit {
    const char* control;
    const char* field;
    int width;
};
constexpr Edit kEdits[] = {{"SLEVORGES", "VORGES", 15},
                           {"SLEVORVERSNR", "VORVERSNR", 25},
                           {"SLEVORSCHAD", "VORSCHAD", 30}};

std::string textOf(const rt::Value& value) {
    return value.isString() ? rt::trim(value.asString()) : std::string();
}

bool isYes(const rt::Value& value) {
    return value.isLogic() && value.asLogic();
}

std::string amountText(double value) {
    return rt::str(value, 10, 2);
}

}  // namespace

TARVIK_COMMAND_TABLE(DLGKFZ2_VO, gui::Window)

DLGKFZ2_VO::DLGKFZ2_VO(gui::Window* owner) : gui::Window(owner, gui::Placement::Embedded) {
    fw::registerEditClasses();
    gui::buildForm(*this, form());
}

const gui::FormSpec& DLGKFZ2_VO::form() {
    return motorPageTwoForm();
}

TARVIK_COMMAND_TABLE(DLGKFZ2, DLGKFZ2_VO, {"PSHEINLESEN", &DLGKFZ2::PSHEINLESEN},
                     {"PSHSPEICHERN", &DLGKFZ2::PSHSPEICHERN}, {"PSHOK", &DLGKFZ2::PSHOK},
                     {"PSHDEM2EUR", &DLGKFZ2::PSHDEM2EUR}, {"PSHEUR2DEM", &DLGKFZ2::PSHEUR2DEM},
                     {"REFRESH", &DLGKFZ2::REFRESH}, {"PSHSZBNEU", &DLGKFZ2::PSHSZBNEU},
                     {"PSHSZBBEARBEITEN", &DLGKFZ2::PSHSZBBEARBEITEN},
                     {"PSHSZBLOESCHEN", &DLGKFZ2::PSHSZBLOESCHEN})

DLGKFZ2::DLGKFZ2(gui::Window& owner, dbf::DbServer& motor, const fw::TableFolders& folders,
                 bool readOnly)
    : DLGKFZ2_VO(&owner),
      motor_(motor),
      accessories_(std::make_unique<dbf::DbServer>()),
      folders_(folders),
      readOnly_(readOnly) {
    record_ = static_cast<std::uint32_t>(GETSETGLOBAL("KFZAKTSATZ").asNumber());
    if (onRow()) contractNumber_ = motor_.fieldGet("V_NR").asNumber();
    if (accessories_->open(folders_.inProgram("VKFZSZB.dbf"))) {
        accessories_->setIndex(folders_.inProgram("VKFZSZB.ntx"));
        accessories_->setIndex(folders_.inProgram("VKFZSZB2.ntx"));
        accessories_->setOrder(1);
    }
    PSHEINLESEN();
    BUILDLISTVIEWCOLUMNS();
    BUILDLISTVIEWITEMS();
    if (readOnly_)
        for (gui::Control* c : controls()) c->disable();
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
    const bool row = onRow();
    auto text = [&](const char* field) {
        return row ? textOf(motor_.fieldGet(field)) : std::string();
    };
    showPick(*control<gui::ComboBox>("CMBNUTZUNG"), kUses, text("NUTZUNG"), 25);
    showPick(*control<gui::ComboBox>("CMBSTELLPLATZ"), kParking, text("STELLPLATZ"), 25);
    auto* drivers = control<gui::ComboBox>("CMBNUTZER");
    drivers->clear();
    for (const std::string& d : kDrivers) drivers->addItem(d);
    drivers->setText(text("NUTZER"));
    for (const auto& [box, field] : kChecks)
        control<gui::CheckBox>(box)->setChecked(row && isYes(motor_.fieldGet(field)));
    for (const Edit& e : kEdits) {
        auto* edit = control<gui::SingleLineEdit>(e.control);
        edit->setPicture(std::string(std::size_t(e.width), 'X'));
        edit->setText(text(e.field));
    }
    auto* sum = control<fw::SLENUMERIC>("SLESZBSUMME");
    sum->SETLEN(10, 2);
    sum->VALUE(0);
}

void DLGKFZ2::PSHSPEICHERN() {
    if (readOnly_ || !onRow()) return;
    motor_.fieldPut("NUTZUNG", rt::Value(pickToStore(*control<gui::ComboBox>("CMBNUTZUNG"), 25)));
    motor_.fieldPut("NUTZER", rt::Value(rt::left(control("CMBNUTZER")->text(), 25)));
    motor_.fieldPut("STELLPLATZ",
                    rt::Value(pickToStore(*control<gui::ComboBox>("CMBSTELLPLATZ"), 25)));
    for (const auto& [box, field] : kChecks)
        motor_.fieldPut(field, rt::Value(control<gui::CheckBox>(box)->isChecked()));
    for (const Edit& e : kEdits)
        motor_.fieldPut(e.field, rt::Value(rt::left(control(e.control)->text(), e.width)));
    // The total of the rows as they stand now, not what the field showed.
    motor_.fieldPut("SZBSUMME",
                    rt::Value(accessoryTotal(accessoriesOf(*accessories_, contractNumber_))));
    motor_.commit();
}

void DLGKFZ2::PSHOK() {
    PSHSPEICHERN();
}

void DLGKFZ2::convert(bool toEuro) {
    if (readOnly_) return;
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
    if (readOnly_) return;
    if (onRow()) contractNumber_ = motor_.fieldGet("V_NR").asNumber();
    if (contractNumber_ == 0) contractNumber_ = GETSETGLOBAL("KFZAKTVNR").asNumber();
    openAccessory(0, false);
    REFRESH();
}

void DLGKFZ2::PSHSZBBEARBEITEN() {
    if (readOnly_) return;
    std::string kind;
    std::uint32_t listed = 0;
    if (!selected(kind, listed)) return;
    openAccessory(accessoryRecord(*accessories_, contractNumber_, kind, listed), true);
    REFRESH();
}

void DLGKFZ2::PSHSZBLOESCHEN() {
    if (readOnly_) return;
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
