// The glass cover line page: the contract's glass row and its panes, priced by area or by value.
#include "main/lines/dlgglas.h"

#include <string>
#include <vector>

#include "framework/changegroups.h"
#include "framework/slenumeric.h"
#include "framework/windowchange.h"
#include "main/contracts/dlgtabvertraege.h"
#include "main/customers/lookuplists.h"
#include "main/lines/dlgglaspos.h"
#include "main/lines/glasscover.h"
#include "main/shell/funwaehrung.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/listview.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/radiobutton.h"
#include "platform/gui/singlelineedit.h"
#include "platform/gui/unreadablefield.h"

#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace lines {

namespace {

// The controls and their fields, in the order of reading and saving.
constexpr FieldBinding kDlgglasBindings[] = {
    {"CMBFORM", "FORM", Bind::Choice},
    {"CMBBERECHNUNG", "BERECHNUNG", Bind::Choice},
    {"SLEAUSSCHLUSS", "AUSSCHLUSS", Bind::Text},
    {"CMBART", "ART", Bind::Choice},
    {"SLESBPROZ", "SBPROZ", Bind::Number, 5, 2},
    {"SLESBDM", "SBDM", Bind::Number, 10, 2},
    {"SLEGPWERT", "GPWERT", Bind::Number, 10, 2},
    {"SLEGPSATZ", "GPSATZ", Bind::Number, 6, 4},
    {"SLEGPNETTO", "GPNETTO", Bind::Number, 10, 2},
    {"SLEGPAPROZ", "GPAPROZ", Bind::Number, 5, 2},
    {"SLEGPADM", "GPADM", Bind::Number, 10, 2},
    {"SLEGPALETZTE", "GPALETZTE", Bind::Date},
};

// The pane list: caption, width in characters, field and decimals (-1: text).
constexpr PositionColumn kDlgglasColumns[] = {
    {"Pos.", 4, "GPOSIT", 0},  {"Art/Bezeichnung", 28, "GART", -1},
    {"Höhe", 6, "HOEHE", 2},   {"Breite", 6, "BREITE", 2},
    {"qm", 6, "FLAECHE", 2},   {"Wert", 6, "PWERT", 2},
    {"P.Satz", 6, "PSATZ", 4}, {"nto.JP", 7, "PNETTO", 2},
};

constexpr const char* kGlassAmounts[] = {"GPWERT", "GPNETTO", "SBDM", "GPADM"};
constexpr const char* kPaneAmounts[] = {"PWERT", "PNETTO"};
constexpr const char* kPaneTotal[] = {"PNETTO"};

PositionListSettings paneList() {
    return {.table = "VGlasP.dbf",
            .indexes = {"VGlasP.ntx", "VGlasP2.ntx"},
            .byContract = 1,
            .list = "LVGLASPOS",
            .columns = kDlgglasColumns,
            .padChars = 2,
            .totals = kPaneTotal,
            .amounts = kPaneAmounts,
            .pickFirst = "Bitte klicken Sie zuerst eine Position an!",
            .deleteWhat = "die Position "};
}

}  // namespace

// --- DLGGLAS_VO -----------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGGLAS_VO, LinePage)

DLGGLAS_VO::DLGGLAS_VO(gui::Window* owner)
    : LinePage(owner, form(), {"VGlas.dbf", kDlgglasBindings}) {
    control<gui::RadioButton>("RDBNEIN")->groupWith(*control<gui::RadioButton>("RDBJA"));
}

// --- DLGGLAS --------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGGLAS, DLGGLAS_VO, {"BUILDLISTVIEWCOLUMNS", &DLGGLAS::BUILDLISTVIEWCOLUMNS},
                     {"BUILDLISTVIEWITEMS", &DLGGLAS::BUILDLISTVIEWITEMS},
                     {"DELETELISTVIEWITEMS", &DLGGLAS::DELETELISTVIEWITEMS},
                     {"REFRESH", &DLGGLAS::REFRESH}, {"PSHGLASPOSNEU", &DLGGLAS::PSHGLASPOSNEU},
                     {"PSHGLASPOSBEARBEITEN", &DLGGLAS::PSHGLASPOSBEARBEITEN},
                     {"PSHGLASPOSLOESCHEN", &DLGGLAS::PSHGLASPOSLOESCHEN})

DLGGLAS::DLGGLAS(const contracts::LinePageContext& context)
    : DLGGLAS_VO(&context.dialog), panes_(*this, context.dialog.folders(), paneList()) {
    panes_.setContractNumber(context.contracts.fieldGet("V_NR").asNumber());
    customers::limitInput(*control<gui::ComboBox>("CMBFORM"), 15);
    customers::limitInput(*control<gui::ComboBox>("CMBBERECHNUNG"), 40);
    customers::limitInput(*control<gui::ComboBox>("CMBART"), 35);
    // The row is found (or appended holding only V_NR) by the contract number alone.
    start(context, {.indexes = {"VGlas.ntx"},
                    .amounts = kGlassAmounts,
                    .keyBlock = false,
                    .contractKeyed = true,
                    .commitOnSave = true});
    BUILDLISTVIEWCOLUMNS();
    BUILDLISTVIEWITEMS();
}

DLGGLAS::~DLGGLAS() = default;

bool DLGGLAS::onRow() {
    dbf::DbServer* glass = detail();
    if (glass == nullptr) return false;
    if (record_ == 0) {
        // The base found or appended the row by the contract number when the page started.
        if (glass->eof() || glass->fieldGet("V_NR").asNumber() != panes_.contractNumber())
            return false;
        record_ = glass->recNo();
        return true;
    }
    if (glass->recNo() == record_ && !glass->eof()) return true;
    return glass->goTo(record_);
}

bool DLGGLAS::paneMode() const {
    return isPaneBasis(control("CMBBERECHNUNG")->text());
}

void DLGGLAS::showPremium(double premium) {
    netPremium_ = premium;
    control<fw::SLENUMERIC>("SLEGPNETTO")->VALUE(premium);
}

void DLGGLAS::fillLists() {
    const std::pair<const char*, std::span<const char* const>> lists[] = {
        {"CMBFORM", glassForms()}, {"CMBBERECHNUNG", glassBases()}, {"CMBART", glassKinds()}};
    for (const auto& [name, entries] : lists) {
        auto* box = control<gui::ComboBox>(name);
        box->clear();
        for (const char* entry : entries) box->addItem(entry);
    }
    control<gui::SingleLineEdit>("SLEAUSSCHLUSS")->setPicture(std::string(60, 'X'));
}

void DLGGLAS::PSHEINLESEN() {
    // Without a row the controls show the blank values of the end of the table.
    if (!onRow())
        if (dbf::DbServer* glass = detail()) {
            glass->goBottom();
            glass->skip(1);
        }
    LinePage::PSHEINLESEN();
}

void DLGGLAS::afterRead() {
    dbf::DbServer* glass = detail();
    const bool row = glass != nullptr && !glass->eof();
    netPremium_ = row ? glass->fieldGet("GPNETTO").asNumber() : 0.0;
    const bool adjusted = row && glass->fieldGet("GPAJANEIN").asLogic();
    control<gui::RadioButton>(adjusted ? "RDBJA" : "RDBNEIN")->setChecked(true);
    modeRule();
    taken_.take(premiumOfValue());
    if (readOnly() || record_ == 0)
        for (gui::Control* c : controls()) c->disable();
}

void DLGGLAS::modeRule() {
    if (readOnly() || record_ == 0) return;
    const bool panes = paneMode();
    for (const char* name :
         {"LVGLASPOS", "PSHGLASPOSBEARBEITEN", "PSHGLASPOSNEU", "PSHGLASPOSLOESCHEN"})
        control(name)->setEnabled(panes);
    for (const char* name : {"SLEGPWERT", "SLEGPSATZ", "TXTPSATZ", "TXTGLASWERT"})
        control(name)->setEnabled(!panes);
}

void DLGGLAS::PSHSPEICHERN() {
    if (!readOnly() && onRow()) LinePage::PSHSPEICHERN();
}

void DLGGLAS::saveExtras() {
    dbf::DbServer& glass = *detail();
    glass.fieldPut("V_NR", rt::Value(panes_.contractNumber()));
    glass.fieldPut("GPAJANEIN", rt::Value(control<gui::RadioButton>("RDBJA")->isChecked()));
}

// --- the pane list ----------------------------------------------------------------------------

void DLGGLAS::BUILDLISTVIEWCOLUMNS() {
    panes_.buildColumns();
}

void DLGGLAS::BUILDLISTVIEWITEMS() {
    panes_.fill();
    // Pane mode prices by the panes alone, with no pane left at 0.00; value mode keeps its own.
    if (!paneMode()) return;
    // A pane whose premium could not be read gives no sum: the glass premium shows so too.
    if (panes_.totalReadable())
        showPremium(panes_.total());
    else
        gui::showUnreadable(*control("SLEGPNETTO"));
}

void DLGGLAS::DELETELISTVIEWITEMS() {
    panes_.clear();
}

void DLGGLAS::REFRESH() {
    DELETELISTVIEWITEMS();
    BUILDLISTVIEWITEMS();
}

bool DLGGLAS::selectedPane(double& position, std::string& kind) {
    const int line = panes_.selectedLine();
    if (line < 0) return false;
    position = rt::val(panes_.lineText(line, 0));
    kind = rt::rtrim(rt::padR(panes_.lineText(line, 1), 35));
    return true;
}

std::vector<std::uint32_t> DLGGLAS::paneRecords(double position) {
    std::vector<std::uint32_t> records;
    dbf::DbServer* panes = panes_.table();
    if (panes == nullptr) return records;
    forEachPosition(panes_.rows(), panes_.contractNumber(), [&] {
        if (panes->fieldGet("GPOSIT").asNumber() == position) records.push_back(panes->recNo());
    });
    return records;
}

void DLGGLAS::openPane(std::uint32_t record, const char* mode) {
    dbf::DbServer* panes = panes_.table();
    if (panes == nullptr || readOnly()) return;
    panes_.open(new DLGGLASPOS(this, *panes, std::uint32_t(panes_.contractNumber()), record, mode));
    REFRESH();
}

void DLGGLAS::PSHGLASPOSNEU() {
    if (onRow()) panes_.setContractNumber(detail()->fieldGet("V_NR").asNumber());
    openPane(0, "NEU");
}

void DLGGLAS::PSHGLASPOSBEARBEITEN() {
    double position = 0;
    std::string kind;
    if (!selectedPane(position, kind)) return;
    // The last of the contract's panes with that number.
    const std::vector<std::uint32_t> records = paneRecords(position);
    openPane(records.empty() ? 0 : records.back(), "AEND");
}

void DLGGLAS::PSHGLASPOSLOESCHEN() {
    double position = 0;
    std::string kind;
    if (!selectedPane(position, kind) || panes_.table() == nullptr || readOnly()) return;
    if (!panes_.confirmDelete(kind)) return;
    panes_.remove(paneRecords(position));
    REFRESH();
}

// --- events -----------------------------------------------------------------------------------

void DLGGLAS::show(gui::ShowState state) {
    DLGGLAS_VO::show(state);
    REFRESH();
}

void DLGGLAS::BUTTONCLICK(const gui::ControlEvent& event) {
    DLGGLAS_VO::BUTTONCLICK(event);
    REFRESH();
}

void DLGGLAS::LISTBOXSELECT(const gui::ControlEvent& event) {
    DLGGLAS_VO::LISTBOXSELECT(event);
    if (event.name() == "CMBBERECHNUNG") {
        const bool wasPanes = !control("SLEGPWERT")->isEnabled();
        modeRule();
        // Back in value mode the premium is the value's again, not the panes' total.
        if (wasPanes && !paneMode()) premiumByValue();
    }
    REFRESH();
}

void DLGGLAS::LISTVIEWMOUSEBUTTONDOUBLECLICK(const gui::ListViewEvent& event) {
    PSHGLASPOSBEARBEITEN();
    DLGGLAS_VO::LISTVIEWMOUSEBUTTONDOUBLECLICK(event);
}

void DLGGLAS::EDITFOCUSCHANGE(const gui::FocusChangeEvent& event) {
    DLGGLAS_VO::EDITFOCUSCHANGE(event);
    if (event.gotFocus || event.control == nullptr) return;
    // A value or rate changed while the other cannot be read would be stored beside the
    // contract's premium of the old ones: refused when the clerk leaves it, and put back.
    const std::string& name = event.control->name();
    if ((name == "SLEGPWERT" || name == "SLEGPSATZ") &&
        !taken_.accept(*this, premiumOfValue(), *event.control,
                       [](const gui::Control& c) { return gui::showsUnreadable(c); }))
        return;
    if (name == "SLEGPSATZ") premiumByValue();
}

gui::DerivedValue DLGGLAS::premiumOfValue() const {
    return {"Der Glasbeitrag", {control("SLEGPWERT"), control("SLEGPSATZ")}};
}

void DLGGLAS::premiumByValue() {
    // A glass value or rate that could not be read gives no premium: the contract keeps its own.
    if (unreadableShown(*this, {"SLEGPWERT", "SLEGPSATZ"})) return;
    const double premium = glassPremium(control<fw::SLENUMERIC>("SLEGPWERT")->VALUE(),
                                        control<fw::SLENUMERIC>("SLEGPSATZ")->VALUE());
    showPremium(premium);
    if (!readOnly()) contracts().fieldPut("NETTO", rt::Value(premium));
}

// --- currency ---------------------------------------------------------------------------------

void DLGGLAS::convert(bool toEuro) {
    if (readOnly() || !onRow()) return;
    // The glass row and its panes change their currency as one change (within the contract's
    // own switch when that runs).
    fw::WindowChange change(this, fw::contractChanges(dialog()->folders().program),
                            "Die Währung der Glasversicherung wurde nicht umgestellt.");
    if (!change.ready()) return;
    panes_.setContractNumber(detail()->fieldGet("V_NR").asNumber());
    // The row's amounts, shown again.
    if (toEuro)
        LinePage::PSHDEM2EUR();
    else
        LinePage::PSHEUR2DEM();
    // The contract row is stored in its new currency already: the glass row and its panes
    // follow in the same step, so that no way of closing leaves them in different currencies.
    if (onRow()) detail()->commit();
    panes_.convert(toEuro);
    change.commit();
    REFRESH();
}

void DLGGLAS::PSHDEM2EUR() {
    convert(true);
}

void DLGGLAS::PSHEUR2DEM() {
    convert(false);
}

}  // namespace lines
