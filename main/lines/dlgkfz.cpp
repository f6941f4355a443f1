#include "main/lines/dlgkfz.h"

#include "framework/editclasses.h"
#include "framework/slenumeric.h"
#include "main/customers/lookuplists.h"
#include "main/lines/motorforms.h"
#include "main/lines/motorpicks.h"
#include "main/shell/funwaehrung.h"
#include "main/shell/globalstore.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/control.h"
#include "platform/gui/singlelineedit.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strings.h"
#include "platform/runtime/value.h"

namespace lines {

namespace {

enum class Kind { Text, Date, Number, Pick, Maker };

struct Binding {
    const char* control;
    const char* field;
    Kind kind;
    int width;  // characters of a text, places of a number
    int decimals = 0;
};

// In the order the page saves them.
constexpr Binding kBindings[] = {
    {"CMBKFZART", "KFZART", Kind::Pick, 60},
    {"SLEDECKKARTE", "DECKKARTE", Kind::Text, 20},
    {"SLEAUSGEDAT", "AUSGEDAT", Kind::Date, 8},
    {"CMBAN", "AN", Kind::Pick, 16},
    {"SLESCHEINDAT", "SCHEINDAT", Kind::Date, 8},
    {"SLEERSTZULASS", "ERSTZULASS", Kind::Date, 8},
    {"SLEHERSTNR", "HERSTNR", Kind::Text, 20},
    {"SLETYPSCHL", "TYPSCHL", Kind::Text, 20},
    {"SLENEUWERT", "NEUWERT", Kind::Number, 9, 2},
    {"CMBHERSTELLER", "HERSTELLER", Kind::Maker, 25},
    {"SLETYPREIHE", "TYPREIHE", Kind::Text, 20},
    {"SLEBEZEICH", "BEZEICH", Kind::Text, 20},
    {"SLEFAHRGESTEL", "FAHRGESTEL", Kind::Text, 25},
    {"SLEKHKLASSE", "KHKLASSE", Kind::Text, 20},
    {"SLETKKLASSE", "TKKLASSE", Kind::Text, 20},
    {"SLEVKKLASSE", "VKKLASSE", Kind::Text, 20},
    {"SLEKW", "KW", Kind::Number, 3},
    {"SLEPS", "PS", Kind::Number, 3},
    {"SLEHUBRAUM", "HUBRAUM", Kind::Number, 5},
    {"CMBTARIFGRUPP", "TARIFGRUPP", Kind::Pick, 15},
    {"SLEKMPROJAHR", "KMPROJAHR", Kind::Number, 6},
    {"SLEERSATZKNR", "ERSATZKNR", Kind::Text, 20},
    {"SLEEAUSGEDAT", "EAUSGEDAT", Kind::Date, 8},
    {"CMBEAN", "EAN", Kind::Pick, 16},
    {"SLEBEHOERDE", "BEHOERDE", Kind::Text, 40},
    {"SLEINTVERSBNR", "INTVERSBNR", Kind::Text, 25},
    {"SLEIVAUSGEDAT", "IVAUSGEDAT", Kind::Date, 8},
    {"SLEIVGUELTIG", "IVGUELTIG", Kind::Date, 8},
    {"SLEABWSTO", "ABWSTO", Kind::Text, 80},
    {"SLEGEWICHT", "GEWICHT", Kind::Number, 5},
    {"SLENUTZLAST", "NUTZLAST", Kind::Number, 5},
};

const std::vector<std::string> kRecipients{"VN", "Zulassungsstelle"};
const std::vector<std::string> kTariffs{"Normal", "öffentl.Dienst", "Landwirt"};

std::string textOf(const rt::Value& value) {
    return value.isString() ? rt::trim(value.asString()) : std::string();
}

// The vehicle kinds of TabWKZ.dbf as the 60 characters of KFZART hold them.
std::vector<std::string> vehicleKinds(const fw::TableFolders& folders) {
    std::vector<std::string> kinds = customers::lookupEntries(folders, "TabWKZ");
    for (std::string& kind : kinds)
        if (kind != " ") kind = rt::trim(rt::left(kind, 60));
    return kinds;
}

}  // namespace

TARVIK_COMMAND_TABLE(DLGKFZ_VO, gui::Window)

DLGKFZ_VO::DLGKFZ_VO(gui::Window* owner) : gui::Window(owner, gui::Placement::Embedded) {
    fw::registerEditClasses();
    gui::buildForm(*this, form());
}

const gui::FormSpec& DLGKFZ_VO::form() {
    return motorPageOneForm();
}

TARVIK_COMMAND_TABLE(DLGKFZ, DLGKFZ_VO, {"PSHANLEGEN", &DLGKFZ::PSHANLEGEN},
                     {"PSHEINLESEN", &DLGKFZ::PSHEINLESEN}, {"PSHSPEICHERN", &DLGKFZ::PSHSPEICHERN},
                     {"PSHOK", &DLGKFZ::PSHOK}, {"PSHDEM2EUR", &DLGKFZ::PSHDEM2EUR},
                     {"PSHEUR2DEM", &DLGKFZ::PSHEUR2DEM},
                     {"HERSTELLERREFRESH", &DLGKFZ::HERSTELLERREFRESH},
                     {"WKZREFRESH", &DLGKFZ::WKZREFRESH}, {"PSHHERSTELLER", &DLGKFZ::PSHHERSTELLER},
                     {"PSHWKZ", &DLGKFZ::PSHWKZ})

DLGKFZ::DLGKFZ(gui::Window& owner, dbf::DbServer& contracts, dbf::DbServer& motor,
               const fw::TableFolders& folders, bool readOnly)
    : DLGKFZ_VO(&owner),
      contracts_(contracts),
      motor_(motor),
      folders_(folders),
      readOnly_(readOnly) {
    for (const char* name : {"CMBHERSTELLER"})
        customers::limitInput(*control<gui::ComboBox>(name), 25);
    PSHANLEGEN();
    HERSTELLERREFRESH();
    if (readOnly_)
        for (gui::Control* c : controls()) c->disable();
}

std::uint32_t findMotorRow(dbf::DbServer& motor, double contractNumber) {
    const int saved = motor.order();
    // The second index is "V_NR"; without it (an old folder) the rows are walked.
    std::uint32_t found = 0;
    if (motor.orderCount() >= 2 && motor.setOrder(2)) {
        if (motor.seek(rt::Value(contractNumber))) found = motor.recNo();
    } else {
        motor.setOrder(0);
        for (motor.goTop(); !motor.eof(); motor.skip(1))
            if (motor.fieldGet("V_NR").asNumber() == contractNumber) {
                found = motor.recNo();
                break;
            }
    }
    motor.setOrder(saved);
    if (found != 0) motor.goTo(found);
    return found;
}

std::string motorPlate(std::string_view place) {
    return rt::left(place, 11);
}

void DLGKFZ::PSHANLEGEN() {
    const std::string addressNumber = textOf(contracts_.fieldGet("ADRESSNR"));
    const double number = contracts_.fieldGet("V_NR").asNumber();
    GETSETGLOBAL("KFZAKTVNR", rt::Value(number));
    std::uint32_t record = findMotorRow(motor_, number);
    if (record == 0 && !readOnly_ && motor_.append()) {
        record = motor_.recNo();
        GETSETGLOBAL("KFZAKTSATZ", rt::Value(double(record)));
    }
    record_ = record;
    hasRow_ = record != 0;
    if (hasRow_ && !readOnly_) {
        motor_.fieldPut("ADRESSNR", rt::Value(addressNumber));
        for (const char* field : {"NNAME", "GEBDAT"})
            motor_.fieldPut(field, contracts_.fieldGet(field));
        motor_.fieldPut("VERSSPARTE", rt::Value("Kraftfahrt"));
        motor_.fieldPut("V_NR", rt::Value(number));
        for (const char* field : {"GESELL", "VERSNR"})
            motor_.fieldPut(field, contracts_.fieldGet(field));
        motor_.fieldPut("KFZKZ", rt::Value(motorPlate(textOf(contracts_.fieldGet("ORT_S_FZKZ")))));
        motor_.fieldPut("PERSON", contracts_.fieldGet("PERSON"));
    }
    GETSETGLOBAL("KFZAKTSATZ", rt::Value(double(record)));
    PSHEINLESEN();
}

void DLGKFZ::PSHEINLESEN() {
    WKZREFRESH();
    // Without a row (read-only and none stored) the controls show the empty row at the end.
    if (!onRow()) {
        motor_.goBottom();
        motor_.skip(1);
    }
    for (const Binding& b : kBindings) {
        gui::Control* c = control(b.control);
        const rt::Value value = motor_.fieldGet(b.field);
        switch (b.kind) {
            case Kind::Text:
                static_cast<gui::SingleLineEdit*>(c)->setPicture(
                    std::string(std::size_t(b.width), 'X'));
                c->setText(textOf(value));
                break;
            case Kind::Date:
                c->setValue(value.isDate() ? value : rt::Value(rt::Date()));
                break;
            case Kind::Number: {
                auto* edit = static_cast<fw::SLENUMERIC*>(c);
                edit->SETLEN(unsigned(b.width), unsigned(b.decimals));
                edit->VALUE(value.asNumber());
                break;
            }
            case Kind::Pick: {
                auto* box = static_cast<gui::ComboBox*>(c);
                if (std::string_view(b.field) == "KFZART")
                    showPick(*box, vehicleKinds(folders_), textOf(value), b.width);
                else
                    showPick(*box,
                             std::string_view(b.field) == "TARIFGRUPP" ? kTariffs : kRecipients,
                             textOf(value), b.width);
                break;
            }
            case Kind::Maker:
                c->setText(textOf(value));
                break;
        }
    }
    control("SLEKFZKZ")->setText(textOf(motor_.fieldGet("KFZKZ")));
}

bool DLGKFZ::onRow() {
    return hasRow_ && motor_.goTo(record_);
}

void DLGKFZ::PSHSPEICHERN() {
    if (readOnly_ || !onRow()) return;
    for (const Binding& b : kBindings) {
        gui::Control* c = control(b.control);
        switch (b.kind) {
            case Kind::Text:
            case Kind::Maker:
                motor_.fieldPut(b.field, rt::Value(rt::left(c->text(), b.width)));
                break;
            case Kind::Date:
                motor_.fieldPut(b.field, rt::Value(rt::ctod(rt::trim(c->text()))));
                break;
            case Kind::Number:
                motor_.fieldPut(b.field, rt::Value(static_cast<fw::SLENUMERIC*>(c)->VALUE()));
                break;
            case Kind::Pick:
                motor_.fieldPut(b.field,
                                rt::Value(pickToStore(*static_cast<gui::ComboBox*>(c), b.width)));
                break;
        }
    }
}

void DLGKFZ::PSHOK() {
    // The page stays until the contract dialog goes; the dialog closes the motor server.
    PSHSPEICHERN();
}

void DLGKFZ::convert(bool toEuro) {
    if (readOnly_ || !onRow()) return;
    const double value = motor_.fieldGet("NEUWERT").asNumber();
    motor_.fieldPut("NEUWERT", rt::Value(toEuro ? DEM2EURO(value) : EURO2DEM(value)));
    PSHEINLESEN();
}

void DLGKFZ::PSHDEM2EUR() {
    convert(true);
}

void DLGKFZ::PSHEUR2DEM() {
    convert(false);
}

void DLGKFZ::HERSTELLERREFRESH() {
    customers::refillLookup(*control<gui::ComboBox>("CMBHERSTELLER"), folders_, "TabHerst");
}

void DLGKFZ::WKZREFRESH() {
    auto* box = control<gui::ComboBox>("CMBKFZART");
    showPick(*box, vehicleKinds(folders_), box->text(), 60);
}

void DLGKFZ::PSHHERSTELLER() {
    customers::openLookupMaintenance(*this, "KFZMARKE", folders_);
}

void DLGKFZ::PSHWKZ() {
    customers::openLookupMaintenance(*this, "WKZ", folders_);
}

void DLGKFZ::forward(const char* field, const std::string& text) {
    if (readOnly_ || !onRow()) return;
    motor_.fieldPut(field, rt::Value(text));
}

void DLGKFZ::ZWISCHENSPEICHERNGES(const std::string& insurer) {
    forward("GESELL", insurer);
}

void DLGKFZ::ZWISCHENSPEICHERNNR(const std::string& policyNumber) {
    forward("VERSNR", policyNumber);
}

void DLGKFZ::ZWISCHENSPEICHERNPERSON(const std::string& person) {
    forward("PERSON", person);
}

}  // namespace lines
