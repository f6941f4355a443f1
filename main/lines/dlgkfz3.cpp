#include "main/lines/dlgkfz3.h"

#include <algorithm>
#include <vector>

#include "framework/slenumeric.h"
#include "main/contracts/contractcurrency.h"
#include "main/customers/lookuplists.h"
#include "main/lines/dlgkfznamen.h"
#include "main/lines/motorcover.h"
#include "main/shell/funwaehrung.h"
#include "main/shell/globalstore.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/strings.h"

namespace lines {

namespace {

// The picks of the page and the fields they show, in the order of reading and saving.
enum class Kind { Date, Pick, Number };

struct Binding {
    const char* control;
    const char* field;
    Kind kind;
    int width;  // field width (text), places (number)
    int decimals = 0;
};

constexpr Binding kBindings[] = {
    {"SLEHSFRDAT", "HSFRDAT", Kind::Date, 8},
    {"CMBHSFRKLASSE", "HSFRKLASSE", Kind::Pick, 30},
    {"CMBHPROZENT", "HPROZENT", Kind::Pick, 4},
    {"CMBDECKSUMME", "DECKSUMME", Kind::Pick, 15},
    {"CMBKASKOTYP", "KASKOTYP", Kind::Pick, 9},
    {"CMBSBVK", "SBVK", Kind::Pick, 10},
    {"SLEFSFRDAT", "FSFRDAT", Kind::Date, 8},
    {"CMBFSFRKLASSE", "FSFRKLASSE", Kind::Pick, 30},
    {"CMBFPROZENT", "FPROZENT", Kind::Pick, 4},
    {"CMBSBTK", "SBTK", Kind::Pick, 10},
    {"CMBKASKOGRUND", "KASKOGRUND", Kind::Pick, 25},
    {"CMBSBGRUND", "SBGRUND", Kind::Pick, 10},
    {"CMBSBUNFALL", "SBUNFALL", Kind::Pick, 10},
    {"CMBSFRGRUND", "SFRGRUND", Kind::Pick, 30},
    {"CMBSFRGRUNDP", "SFRGRUNDP", Kind::Pick, 4},
    {"SLESFRGRUNDD", "SFRGRUNDD", Kind::Date, 8},
    {"CMBIUART", "IUNFART", Kind::Pick, 30},
    {"SLEIUVSTOD", "IUVSTOD", Kind::Number, 10, 2},
    {"SLEIUVSINV", "IUVSINV", Kind::Number, 10, 2},
    {"SLEIUKHTG", "IUKHTG", Kind::Number, 9, 2},
    {"SLEIUKTG", "IUKTG", Kind::Number, 9, 2},
    {"SLEIUGEN", "IUGENG", Kind::Number, 9, 2},
};

constexpr const char* kDeductibleBoxes[] = {"CMBSBVK", "CMBSBTK", "CMBSBGRUND", "CMBSBUNFALL"};
constexpr const char* kDeductibleFields[] = {"SBVK", "SBTK", "SBGRUND", "SBUNFALL"};
constexpr const char* kAmountFields[] = {"IUVSTOD", "IUVSINV", "IUKHTG", "IUKTG", "IUGENG"};
constexpr const char* kMaintenance[] = {"PSHDECK", "PSHSB1", "PSHSB2", "PSHSB3", "PSHSB4"};

constexpr const char* kPreviousBlock[] = {
    "GRPKASKOALT", "TXTKASKOALT",   "CMBKASKOTYP", "TXTSBVKTK",  "CMBSBVK", "CMBSBTK",
    "TXTSFRALT",   "CMBFSFRKLASSE", "CMBFPROZENT", "SLEFSFRDAT", "TXTAMALT"};
constexpr const char* kNewBlock[] = {"CMBKASKOGRUND", "CMBSBGRUND",   "CMBSBUNFALL", "CMBSFRGRUND",
                                     "CMBSFRGRUNDP",  "SLESFRGRUNDD", "GRPKASKONEU", "TXTKASKONEU",
                                     "TXTSBGRUND",    "TXTSFRNEU",    "TXTAMNEU"};

constexpr const char* kPresent = "vorhanden";
constexpr const char* kAbsent = "nicht vorhanden";

std::string textOf(const rt::Value& value) {
    return value.isString() ? rt::trim(value.asString()) : std::string();
}

// Fills the box, replacing its entries (a sorted box sorts them).
template <typename List>
void fill(gui::ComboBox& box, const List& entries) {
    box.clear();
    for (const auto& entry : entries) box.addItem(entry);
}

// Shows a stored text: a free-entry box takes it as it is; a list selects its entry, and a
// text it does not offer becomes one more entry, so that saving writes it back unchanged.
void showStored(gui::ComboBox& box, std::string_view stored) {
    const std::string text = rt::rtrim(stored);
    if (!box.isEditable() && !rt::isBlank(text) && box.findItem(text) < 0) box.addItem(text);
    box.setText(text);
}

// Refills a list from a lookup table and shows its text again.
void refill(gui::ComboBox& box, const std::vector<std::string>& entries) {
    const std::string shown = box.text();
    fill(box, entries);
    showStored(box, shown);
}

}  // namespace

std::uint32_t contractMotorRow(dbf::DbServer& motor, double contractNumber) {
    if (!motor.used() || contractNumber <= 0) return 0;
    const auto carries = [&] {
        return !motor.eof() && motor.fieldGet("V_NR").asNumber() == contractNumber;
    };
    if (carries()) return motor.recNo();
    const double published = GETSETGLOBAL("KFZAKTSATZ").asNumber();
    if (published >= 1 && motor.goTo(std::uint32_t(published)) && carries()) return motor.recNo();
    const int saved = motor.order();
    std::uint32_t found = 0;
    if (motor.orderCount() >= 2 && motor.setOrder(2)) {
        if (motor.seek(rt::Value(contractNumber))) found = motor.recNo();
    } else {
        motor.setOrder(0);
        for (motor.goTop(); !motor.eof() && found == 0; motor.skip(1))
            if (carries()) found = motor.recNo();
    }
    motor.setOrder(saved);
    if (found != 0) motor.goTo(found);
    return found;
}

// --- DLGKFZ3_VO -----------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGKFZ3_VO, gui::Window)

DLGKFZ3_VO::DLGKFZ3_VO(gui::Window* owner) : gui::Window(owner, gui::Placement::Embedded) {
    gui::buildForm(*this, form());
}

// --- DLGKFZ3 --------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGKFZ3, DLGKFZ3_VO, {"PSHEINLESEN", &DLGKFZ3::PSHEINLESEN},
                     {"PSHSPEICHERN", &DLGKFZ3::PSHSPEICHERN}, {"PSHOK", &DLGKFZ3::PSHOK},
                     {"PSHDEM2EUR", &DLGKFZ3::PSHDEM2EUR}, {"PSHEUR2DEM", &DLGKFZ3::PSHEUR2DEM},
                     {"PSHNAMEN", &DLGKFZ3::PSHNAMEN}, {"PSHNAMENJA", &DLGKFZ3::PSHNAMENJA},
                     {"REFRESHNAMEN", &DLGKFZ3::REFRESHNAMEN}, {"PSHDECK", &DLGKFZ3::PSHDECK},
                     {"PSHSB", &DLGKFZ3::PSHSB}, {"PSHSB1", &DLGKFZ3::PSHSB1},
                     {"PSHSB2", &DLGKFZ3::PSHSB2}, {"PSHSB3", &DLGKFZ3::PSHSB3},
                     {"PSHSB4", &DLGKFZ3::PSHSB4}, {"DECKREFRESH", &DLGKFZ3::DECKREFRESH},
                     {"SBREFRESH", &DLGKFZ3::SBREFRESH}, {"KFZREFRESH", &DLGKFZ3::KFZREFRESH})

DLGKFZ3::DLGKFZ3(gui::Window& owner, dbf::DbServer& motor, dbf::DbServer& contracts, bool readOnly)
    : DLGKFZ3_VO(&owner), motor_(motor), contracts_(contracts), readOnly_(readOnly) {
    contractNumber_ = contracts_.fieldGet("V_NR").asNumber();
    record_ = contractMotorRow(motor_, contractNumber_);
    for (const char* free : {"CMBSBGRUND", "CMBSBUNFALL"})
        customers::limitInput(*control<gui::ComboBox>(free), 10);
    customers::limitInput(*control<gui::ComboBox>("CMBSFRGRUND"), 30);
    customers::limitInput(*control<gui::ComboBox>("CMBSFRGRUNDP"), 4);
    PSHEINLESEN();
    if (readOnly_ || record_ == 0)
        for (gui::Control* c : controls()) c->disable();
}

DLGKFZ3::~DLGKFZ3() {
    closeOccupants();
}

void DLGKFZ3::closeOccupants() {
    // An open occupants dialog goes with its page; it never writes through a closed server.
    const std::vector<gui::Window*> open = children();
    for (gui::Window* child : open)
        if (child->isA("DLGKFZNAMEN")) delete child;
}

bool DLGKFZ3::onRow() {
    if (record_ == 0 || !motor_.used()) return false;
    if (motor_.recNo() == record_ && !motor_.eof()) return true;
    return motor_.goTo(record_);
}

bool DLGKFZ3::euroLists() const {
    return contracts::currencyOf(textOf(contracts_.fieldGet("WAEHRUNG"))) !=
           contracts::Currency::DEM;
}

void DLGKFZ3::fillAmountLists() {
    if (euroLists()) {
        DECKREFRESH();
        SBREFRESH();
    } else {
        fill(*control<gui::ComboBox>("CMBDECKSUMME"), dmCoverSums());
        for (const char* box : kDeductibleBoxes)
            fill(*control<gui::ComboBox>(box), dmDeductibles());
    }
    for (const char* button : kMaintenance) control(button)->setVisible(euroLists());
}

void DLGKFZ3::PSHEINLESEN() {
    fillAmountLists();
    fill(*control<gui::ComboBox>("CMBKASKOTYP"), previousCoverTypes());
    fill(*control<gui::ComboBox>("CMBHSFRKLASSE"), liabilityClasses());
    fill(*control<gui::ComboBox>("CMBHPROZENT"), liabilityPercentages());
    fill(*control<gui::ComboBox>("CMBFSFRKLASSE"), ownDamageClasses());
    fill(*control<gui::ComboBox>("CMBFPROZENT"), ownDamagePercentages());
    fill(*control<gui::ComboBox>("CMBIUART"), occupantKinds());
    fill(*control<gui::ComboBox>("CMBKASKOGRUND"), newCoverTypes());

    // Without a row the controls show the blank values of the end of the table.
    if (!onRow()) {
        motor_.goBottom();
        motor_.skip(1);
    }
    for (const Binding& b : kBindings) {
        gui::Control* c = control(b.control);
        const rt::Value value = motor_.fieldGet(b.field);
        switch (b.kind) {
            case Kind::Date:
                c->setValue(value.isDate() ? value : rt::Value(rt::Date()));
                break;
            case Kind::Pick:
                showStored(*static_cast<gui::ComboBox*>(c), textOf(value));
                break;
            case Kind::Number: {
                auto* edit = static_cast<fw::SLENUMERIC*>(c);
                edit->SETLEN(unsigned(b.width), unsigned(b.decimals));
                edit->VALUE(value.asNumber());
                break;
            }
        }
    }
    control("SLEIUNAMEN")
        ->setText(rt::isBlank(textOf(motor_.fieldGet("IUNAME01"))) ? kAbsent : kPresent);
    if (record_ != 0) onRow();
    occupantRule();
    ownDamageOnReading();
}

void DLGKFZ3::PSHSPEICHERN() {
    if (readOnly_ || !onRow()) return;
    for (const Binding& b : kBindings) {
        gui::Control* c = control(b.control);
        switch (b.kind) {
            case Kind::Date:
                motor_.fieldPut(b.field, rt::Value(rt::ctod(rt::trim(c->text()))));
                break;
            case Kind::Pick:
                motor_.fieldPut(b.field, rt::Value(rt::left(c->text(), b.width)));
                break;
            case Kind::Number:
                motor_.fieldPut(b.field, rt::Value(static_cast<fw::SLENUMERIC*>(c)->VALUE()));
                break;
        }
    }
    motor_.commit();
}

void DLGKFZ3::PSHOK() {
    PSHSPEICHERN();
}

bool DLGKFZ3::chosen(const char* box) const {
    return !rt::isBlank(control(box)->text());
}

void DLGKFZ3::enablePrevious(bool on) {
    for (const char* name : kPreviousBlock) control(name)->setEnabled(on);
}

void DLGKFZ3::enableNew(bool on) {
    for (const char* name : kNewBlock) control(name)->setEnabled(on);
}

void DLGKFZ3::ownDamageOnReading() {
    const bool previous = chosen("CMBKASKOTYP");
    const bool current = chosen("CMBKASKOGRUND");
    if (previous && current) return;
    enablePrevious(!current);
    enableNew(!previous);
}

void DLGKFZ3::occupantRule() {
    const bool named = rt::trim(control("CMBIUART")->text()) == kNamedOccupants;
    const bool present = named && control("SLEIUNAMEN")->text() == kPresent;
    control("TXTNAMEN")->setEnabled(named);
    control("SLEIUNAMEN")->setEnabled(named);
    control("PSHNAMENJA")->setVisible(present);
    control("PSHNAMENJA")->setEnabled(present);
    control("PSHNAMEN")->setVisible(!present);
    control("PSHNAMEN")->setEnabled(named && !present);
}

void DLGKFZ3::LISTBOXSELECT(const gui::ControlEvent& event) {
    DLGKFZ3_VO::LISTBOXSELECT(event);
    const std::string name = event.name();
    if (name == "CMBIUART") {
        occupantRule();
    } else if (name == "CMBKASKOTYP" || name == "CMBKASKOGRUND") {
        const bool previous = chosen("CMBKASKOTYP");
        const bool current = chosen("CMBKASKOGRUND");
        if (!previous && !current) {
            enablePrevious(true);
            enableNew(true);
        }
        if (name == "CMBKASKOTYP")
            enableNew(!previous);
        else
            enablePrevious(!current);
    }
}

void DLGKFZ3::REFRESHNAMEN() {
    if (rt::trim(control("CMBIUART")->text()) == kNamedOccupants && onRow())
        control("SLEIUNAMEN")
            ->setText(rt::isBlank(textOf(motor_.fieldGet("IUNAME01"))) ? kAbsent : kPresent);
    occupantRule();
}

void DLGKFZ3::PSHNAMEN() {
    if (readOnly_) return;
    record_ = record_ != 0 ? record_ : contractMotorRow(motor_, contractNumber_);
    if (record_ == 0) return;
    auto* dialog = new DLGKFZNAMEN(this, motor_, record_);
    dialog->deleteWhenDestroyed();
    dialog->show();
    REFRESHNAMEN();
}

void DLGKFZ3::PSHDECK() {
    customers::openLookupMaintenance(*this, "DECK", customers::programFolders());
}

void DLGKFZ3::PSHSB() {
    customers::openLookupMaintenance(*this, "SB", customers::programFolders());
}

void DLGKFZ3::DECKREFRESH() {
    refill(*control<gui::ComboBox>("CMBDECKSUMME"),
           customers::lookupEntries(customers::programFolders(), "TabDeck"));
}

void DLGKFZ3::SBREFRESH() {
    const std::vector<std::string> entries =
        customers::lookupEntries(customers::programFolders(), "TabSB");
    for (const char* box : kDeductibleBoxes) refill(*control<gui::ComboBox>(box), entries);
}

void DLGKFZ3::convert(bool toEuro) {
    if (readOnly_ || !onRow()) return;
    motor_.fieldPut("DECKSUMME",
                    rt::Value(coverSumIn(textOf(motor_.fieldGet("DECKSUMME")), toEuro)));
    for (const char* field : kDeductibleFields)
        motor_.fieldPut(field, rt::Value(deductibleIn(textOf(motor_.fieldGet(field)), toEuro)));
    for (const char* field : kAmountFields) {
        const double amount = motor_.fieldGet(field).asNumber();
        motor_.fieldPut(field, rt::Value(toEuro ? DEM2EURO(amount) : EURO2DEM(amount)));
    }
    // The contract row is stored in its new currency already: the motor row follows at once.
    motor_.commit();
    PSHEINLESEN();
    gui::infoBox(this, "Hinweis",
                 "Bitte überprüfen Sie Selbstbeteiligung und Deckungssummen,\r\nda einzelne "
                 "Werte nicht umgestellt werden konnten!");
}

void DLGKFZ3::PSHDEM2EUR() {
    convert(true);
}

void DLGKFZ3::PSHEUR2DEM() {
    convert(false);
}

}  // namespace lines
