// Motor page III: liability, own-damage cover in the old or new tariff, and occupant accident.
#include "main/lines/dlgkfz3.h"

#include <algorithm>
#include <vector>

#include "main/contracts/contractcurrency.h"
#include "main/contracts/dlgtabvertraege.h"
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

// The controls and their fields, in the order of reading and saving.
constexpr FieldBinding kDlgkfz3Bindings[] = {
    {"SLEHSFRDAT", "HSFRDAT", Bind::Date},          {"CMBHSFRKLASSE", "HSFRKLASSE", Bind::Choice},
    {"CMBHPROZENT", "HPROZENT", Bind::Choice},      {"CMBDECKSUMME", "DECKSUMME", Bind::Choice},
    {"CMBKASKOTYP", "KASKOTYP", Bind::Choice},      {"CMBSBVK", "SBVK", Bind::Choice},
    {"SLEFSFRDAT", "FSFRDAT", Bind::Date},          {"CMBFSFRKLASSE", "FSFRKLASSE", Bind::Choice},
    {"CMBFPROZENT", "FPROZENT", Bind::Choice},      {"CMBSBTK", "SBTK", Bind::Choice},
    {"CMBKASKOGRUND", "KASKOGRUND", Bind::Choice},  {"CMBSBGRUND", "SBGRUND", Bind::Choice},
    {"CMBSBUNFALL", "SBUNFALL", Bind::Choice},      {"CMBSFRGRUND", "SFRGRUND", Bind::Choice},
    {"CMBSFRGRUNDP", "SFRGRUNDP", Bind::Choice},    {"SLESFRGRUNDD", "SFRGRUNDD", Bind::Date},
    {"CMBIUART", "IUNFART", Bind::Choice},          {"SLEIUVSTOD", "IUVSTOD", Bind::Number, 10, 2},
    {"SLEIUVSINV", "IUVSINV", Bind::Number, 10, 2}, {"SLEIUKHTG", "IUKHTG", Bind::Number, 9, 2},
    {"SLEIUKTG", "IUKTG", Bind::Number, 9, 2},      {"SLEIUGEN", "IUGENG", Bind::Number, 9, 2},
};

// Boxes and fields are named separately because the lists are filled by control, while
// convertExtras works on the row's fields.
constexpr const char* kDeductibleBoxes[] = {"CMBSBVK", "CMBSBTK", "CMBSBGRUND", "CMBSBUNFALL"};
constexpr const char* kDeductibleFields[] = {"SBVK", "SBTK", "SBGRUND", "SBUNFALL"};
// Field names again, not control names: IUGENG is the field behind the control SLEIUGEN.
constexpr const char* kAmountFields[] = {"IUVSTOD", "IUVSINV", "IUKHTG", "IUKTG", "IUGENG"};
constexpr const char* kMaintenance[] = {"PSHDECK", "PSHSB1", "PSHSB2", "PSHSB3", "PSHSB4"};

constexpr const char* kPreviousBlock[] = {
    "GRPKASKOALT", "TXTKASKOALT",   "CMBKASKOTYP", "TXTSBVKTK",  "CMBSBVK", "CMBSBTK",
    "TXTSFRALT",   "CMBFSFRKLASSE", "CMBFPROZENT", "SLEFSFRDAT", "TXTAMALT"};
constexpr const char* kNewBlock[] = {"CMBKASKOGRUND", "CMBSBGRUND",   "CMBSBUNFALL", "CMBSFRGRUND",
                                     "CMBSFRGRUNDP",  "SLESFRGRUNDD", "GRPKASKONEU", "TXTKASKONEU",
                                     "TXTSBGRUND",    "TXTSFRNEU",    "TXTAMNEU"};

// These texts are also state: occupantRule compares the control's text with kPresent to choose the
// button. Writers have to use the constants, not their own wording.
constexpr const char* kPresent = "vorhanden";
constexpr const char* kAbsent = "nicht vorhanden";

std::string valueText(const rt::Value& value) {
    return value.isString() ? rt::trim(value.asString()) : std::string();
}

// Fills the box, replacing its entries (a sorted box sorts them).
template <typename List>
void fill(gui::ComboBox& box, const List& entries) {
    box.clear();
    for (const auto& entry : entries) box.addItem(entry);
}

// Refills a list from a lookup table and shows its text again.
void refill(gui::ComboBox& box, const std::vector<std::string>& entries) {
    // The text is saved before fill() clears the box, then looked for among the new entries.
    const std::string shown = box.text();
    fill(box, entries);
    showChoice(box, shown);
}

}  // namespace

// Finds the motor row of a contract, trying the cheapest way first: the current row, the published
// record, then a search. Returns 0 for a closed server, a contract number not above 0 or no match.
// On success the server stands on the row found.
std::uint32_t contractMotorRow(dbf::DbServer& motor, double contractNumber) {
    if (!motor.used() || contractNumber <= 0) return 0;
    const auto carries = [&] {
        // At the end of the table the fields are blank, so the end test has to come before the
        // comparison.
        return !motor.eof() && motor.fieldGet("V_NR").asNumber() == contractNumber;
    };
    if (carries()) return motor.recNo();
    const double published = GETSETGLOBAL("KFZAKTSATZ").asNumber();
    // The published number is only a hint. It lives in a store for the whole program and may
    // belong to another contract, so the row has to prove its contract number.
    if (published >= 1 && motor.goTo(std::uint32_t(published)) && carries()) return motor.recNo();
    // The server is shared, so the order in force is remembered and put back after the search.
    const int saved = motor.order();
    std::uint32_t found = 0;
    if (motor.orderCount() >= 2 && motor.setOrder(2)) {
        if (motor.seek(rt::Value(contractNumber))) found = motor.recNo();
    } else {
        motor.setOrder(0);
        // The loop's skip runs once more after a match: with a match on record 7 the server stands
        // one row further when the loop ends. The goTo below brings it back.
        for (motor.goTop(); !motor.eof() && found == 0; motor.skip(1))
            if (carries()) found = motor.recNo();
    }
    motor.setOrder(saved);
    if (found != 0) motor.goTo(found);
    return found;
}

// --- DLGKFZ3_VO -----------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGKFZ3_VO, LinePage)

DLGKFZ3_VO::DLGKFZ3_VO(gui::Window* owner)
    : LinePage(owner, form(), {"VKFZ.dbf", kDlgkfz3Bindings}) {}

// --- DLGKFZ3 --------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGKFZ3, DLGKFZ3_VO, {"PSHNAMEN", &DLGKFZ3::PSHNAMEN},
                     {"PSHNAMENJA", &DLGKFZ3::PSHNAMENJA}, {"REFRESHNAMEN", &DLGKFZ3::REFRESHNAMEN},
                     {"PSHDECK", &DLGKFZ3::PSHDECK}, {"PSHSB", &DLGKFZ3::PSHSB},
                     {"PSHSB1", &DLGKFZ3::PSHSB1}, {"PSHSB2", &DLGKFZ3::PSHSB2},
                     {"PSHSB3", &DLGKFZ3::PSHSB3}, {"PSHSB4", &DLGKFZ3::PSHSB4},
                     {"DECKREFRESH", &DLGKFZ3::DECKREFRESH}, {"SBREFRESH", &DLGKFZ3::SBREFRESH},
                     {"KFZREFRESH", &DLGKFZ3::KFZREFRESH})

DLGKFZ3::DLGKFZ3(const contracts::LinePageContext& context)
    : DLGKFZ3_VO(&context.dialog), motor_(context.motor) {
    contractNumber_ = context.contracts.fieldGet("V_NR").asNumber();
    // The row is found before start, so the first reading already has it.
    record_ = contractMotorRow(*motor_, contractNumber_);
    for (const char* free : {"CMBSBGRUND", "CMBSBUNFALL"})
        customers::limitInput(*control<gui::ComboBox>(free), 10);
    customers::limitInput(*control<gui::ComboBox>("CMBSFRGRUND"), 30);
    customers::limitInput(*control<gui::ComboBox>("CMBSFRGRUNDP"), 4);
    start(context,
          {.amounts = kAmountFields, .keyBlock = false, .commitOnSave = true, .shared = motor_});
}

DLGKFZ3::~DLGKFZ3() {
    // An open occupants dialog goes with its page; it never writes through a closed server.
    const std::vector<gui::Window*> open = children();
    // The loop runs over a copy of the child list, because deleting a window changes its parent's
    // own list.
    for (gui::Window* child : open)
        if (child->isA("DLGKFZNAMEN")) delete child;
}

// Leaves a server that already stands on the row where it is and moves it otherwise. A server
// closed in the meantime counts as no row.
bool DLGKFZ3::onRow() {
    if (record_ == 0 || !motor_->used()) return false;
    if (motor_->recNo() == record_ && !motor_->eof()) return true;
    return motor_->goTo(record_);
}

// Whatever is not recognised as DEM gets the euro lists.
bool DLGKFZ3::euroLists() const {
    return contracts::currencyOf(valueText(contracts().fieldGet("WAEHRUNG"))) !=
           contracts::Currency::DEM;
}

void DLGKFZ3::fillLists() {
    // The euro lists come from lookup tables the user can maintain, the DM lists are fixed in the
    // program. That is why the maintenance buttons below show only with the euro lists.
    if (euroLists()) {
        DECKREFRESH();
        SBREFRESH();
    } else {
        fill(*control<gui::ComboBox>("CMBDECKSUMME"), dmCoverSums());
        for (const char* box : kDeductibleBoxes)
            fill(*control<gui::ComboBox>(box), dmDeductibles());
    }
    for (const char* button : kMaintenance) control(button)->setVisible(euroLists());
    fill(*control<gui::ComboBox>("CMBKASKOTYP"), previousCoverTypes());
    fill(*control<gui::ComboBox>("CMBHSFRKLASSE"), liabilityClasses());
    fill(*control<gui::ComboBox>("CMBHPROZENT"), liabilityPercentages());
    fill(*control<gui::ComboBox>("CMBFSFRKLASSE"), ownDamageClasses());
    fill(*control<gui::ComboBox>("CMBFPROZENT"), ownDamagePercentages());
    fill(*control<gui::ComboBox>("CMBIUART"), occupantKinds());
    fill(*control<gui::ComboBox>("CMBKASKOGRUND"), newCoverTypes());
}

void DLGKFZ3::PSHEINLESEN() {
    // Without a row the controls show the blank values of the end of the table.
    if (!onRow() && motor_->used()) {
        // The same step past the last record as on page II; a closed server is left alone.
        motor_->goBottom();
        motor_->skip(1);
    }
    LinePage::PSHEINLESEN();
}

void DLGKFZ3::afterRead() {
    // The first name field decides for all: a blank IUNAME01 counts as no named occupants.
    const bool named = !motor_->eof() && !rt::isBlank(valueText(motor_->fieldGet("IUNAME01")));
    control("SLEIUNAMEN")->setText(named ? kPresent : kAbsent);
    // Needs the text set just above, as it reads SLEIUNAMEN to choose the button.
    occupantRule();
    ownDamageOnReading();
    // Must come last, because the two rules above enable controls and would undo the locking.
    if (readOnly() || record_ == 0)
        for (gui::Control* c : controls()) c->disable();
}

void DLGKFZ3::PSHSPEICHERN() {
    if (onRow()) LinePage::PSHSPEICHERN();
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

// Only the old tariff chosen turns the new block off, only the new one turns the old block off,
// and with neither both are on. A row that carries both is left as it is, so neither set of values
// is locked.
void DLGKFZ3::ownDamageOnReading() {
    const bool previous = chosen("CMBKASKOTYP");
    const bool current = chosen("CMBKASKOGRUND");
    if (previous && current) return;
    enablePrevious(!current);
    enableNew(!previous);
}

// Named and present shows PSHNAMENJA; named but absent shows PSHNAMEN, enabled; another kind of
// cover shows PSHNAMEN disabled and the text greyed. Exactly one of the two buttons is visible.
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
        // With both boxes blank, a block turned off by an earlier choice has to come back, so both
        // are enabled first.
        if (!previous && !current) {
            enablePrevious(true);
            enableNew(true);
        }
        // Only the other block is switched, so the box the user has just changed stays usable.
        // Picking an old cover type turns the new block off; clearing it turns that block on
        // again.
        if (name == "CMBKASKOTYP")
            enableNew(!previous);
        else
            enablePrevious(!current);
    }
}

void DLGKFZ3::REFRESHNAMEN() {
    // Reads the row and not the control, since the occupants dialog writes to the row. The buttons
    // are set again in any case.
    if (rt::trim(control("CMBIUART")->text()) == kNamedOccupants && onRow())
        control("SLEIUNAMEN")
            ->setText(rt::isBlank(valueText(motor_->fieldGet("IUNAME01"))) ? kAbsent : kPresent);
    occupantRule();
}

void DLGKFZ3::PSHNAMEN() {
    // Without a row there is nothing the names could be written to. The dialog is given the record
    // number, as the shared server may move while it is open.
    if (readOnly() || record_ == 0 || !motor_->used()) return;
    auto* dialog = new DLGKFZNAMEN(this, *motor_, record_);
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
    // The table is read once and serves all four deductible boxes.
    const std::vector<std::string> entries =
        customers::lookupEntries(customers::programFolders(), "TabSB");
    for (const char* box : kDeductibleBoxes) refill(*control<gui::ComboBox>(box), entries);
}

// Cover sum and deductibles are stored as texts, so they cannot go through kAmountFields and are
// translated text by text.
void DLGKFZ3::convertExtras(bool toEuro) {
    motor_->fieldPut("DECKSUMME",
                     rt::Value(coverSumIn(valueText(motor_->fieldGet("DECKSUMME")), toEuro)));
    for (const char* field : kDeductibleFields)
        motor_->fieldPut(field,
                         rt::Value(deductibleIn(valueText(motor_->fieldGet(field)), toEuro)));
}

void DLGKFZ3::convert(bool toEuro) {
    // onRow() also positions the server, so the conversion works on this contract's row.
    if (readOnly() || !onRow()) return;
    // The amounts and the pick texts, then the row shown with the lists of the new currency.
    if (toEuro)
        LinePage::PSHDEM2EUR();
    else
        LinePage::PSHEUR2DEM();
    // The contract row is stored in its new currency already: the motor row follows at once.
    if (onRow()) motor_->commit();
    // Shown after each conversion, whether or not a text was left unconverted.
    gui::infoBox(this, "Hinweis",
                 "Bitte überprüfen Sie Selbstbeteiligung und Deckungssummen,\r\nda einzelne "
                 "Werte nicht umgestellt werden konnten!");
}

// convert() calls LinePage's version by its qualified name; an unqualified call there would come
// back here and recurse without end.
void DLGKFZ3::PSHDEM2EUR() {
    convert(true);
}

void DLGKFZ3::PSHEUR2DEM() {
    convert(false);
}

}  // namespace lines
