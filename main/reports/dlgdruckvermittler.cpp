// The broker window's print choice: record sheets of one or all brokers, notes, the broker list.
#include "main/reports/dlgdruckvermittler.h"

#include "framework/aatarvik.h"
#include "framework/dlgspaltenwahl.h"
#include "main/reports/choiceforms.h"
#include "main/shell/programvariables.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/radiobutton.h"

namespace reports {

namespace {

using namespace choiceform;

// The names are the keys that control() and the command table use below, so renaming a row means
// changing those strings too. Two boxes share the caption "alle Vermittler": CHKVERMITTLERALLE in
// the upper group box asks for single sheets, CHKLISTE in the lower one for the list. The Group
// style on RDBSPALTEN1 starts the set in which only one of the four column buttons can be on.
constexpr gui::ControlRow kDlgdruckvermittlerRows[] = {
    check(100, "CHKNOTIZEN", "Notizen", 20, 39, 100),
    check(101, "CHKLISTE", "alle Vermittler", 20, 70, 240),
    fixed(102, "TXTRECCOUNT", "(00)", 97, 26, 27),
    check(103, "CHKVERMITTLERALLE", "alle Vermittler", 20, 25, 73),
    check(104, "CHKVERMITTLER", "Vermittler/ aktueller Datensatz", 20, 12, 213),
    group(105, "GRP3", "Stammdaten / Listen", 10, 58, 300, 48),
    group(106, "GRP2", "Stammdaten / Einzelblatt", 10, 3, 300, 52),
    push(107, "PSHDRUCKEN", "&Drucken", 46, 114, 66),
    push(108, "PSHPREVIEW", "&Vorschau", 130, 114, 66),
    push(109, "PSHABBRUCH", "&Abbruch", 215, 114, 66),
    push(110, "PSHSPALTENWAHL", "Drucklistenwahl", 115, 86, 67),
    radio(111, "RDBSPALTEN1", "1", 18, 86, 21, 12, gui::style::Group),
    radio(112, "RDBSPALTEN2", "2", 42, 86, 21, 12),
    radio(113, "RDBSPALTEN3", "3", 66, 86, 21, 12),
    radio(114, "RDBSPALTEN4", "4", 90, 86, 21, 12),
};

constexpr gui::FormSpec kDlgdruckvermittlerForm{.name = "dlgDruckVermittler",
                                                .caption = "Druckauswahl Vermittler",
                                                .width = 327,
                                                .height = 132,
                                                .font = {"MS Sans Serif", 8},
                                                .controls = kDlgdruckvermittlerRows};

}  // namespace

TARVIK_COMMAND_TABLE(DLGDRUCKVERMITTLER_VO, gui::DialogWindow)

const gui::FormSpec& DLGDRUCKVERMITTLER_VO::form() {
    return kDlgdruckvermittlerForm;
}

DLGDRUCKVERMITTLER_VO::DLGDRUCKVERMITTLER_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    gui::buildForm(*this, kDlgdruckvermittlerForm);
    fw::AATARVIK().applyTo(*this);
}

TARVIK_COMMAND_TABLE(DLGDRUCKVERMITTLER, DLGDRUCKVERMITTLER_VO,
                     {"PSHDRUCKEN", &DLGDRUCKVERMITTLER::PSHDRUCKEN},
                     {"PSHPREVIEW", &DLGDRUCKVERMITTLER::PSHPREVIEW},
                     {"PSHABBRUCH", &DLGDRUCKVERMITTLER::PSHABBRUCH},
                     {"PSHSPALTENWAHL", &DLGDRUCKVERMITTLER::PSHSPALTENWAHL})

DLGDRUCKVERMITTLER::DLGDRUCKVERMITTLER(gui::Window* owner, int count)
    : DLGDRUCKVERMITTLER_VO(owner) {
    // The base constructor has already built the controls, so the lookup finds them here. A count
    // of 12 replaces the placeholder with "( 12 )".
    control("TXTRECCOUNT")->setText("( " + std::to_string(count) + " )");
    // One column button has to be on from the start: WELCHESPALTE changes columnSet_ only for a
    // checked button, and the field starts at 0.
    control<gui::RadioButton>("RDBSPALTEN1")->setChecked(true);
}

// Takes the number of the checked button RDBSPALTEN1 to RDBSPALTEN4; if none is checked, the
// former value stays.
void DLGDRUCKVERMITTLER::WELCHESPALTE() {
    for (int i = 1; i <= 4; ++i)
        if (control<gui::RadioButton>("RDBSPALTEN" + std::to_string(i))->isChecked())
            columnSet_ = i;
}

void DLGDRUCKVERMITTLER::BUILDARRAY() {
    WELCHESPALTE();
    auto box = [this](const char* name) {
        return rt::Value(control<gui::CheckBox>(name)->isChecked());
    };
    // Readers of CHOICE go by position, so the order must stay. Only the sheet of the shown broker
    // with column set 3 gives {true, false, false, false, 3}.
    choice_ = rt::Value::array({box("CHKVERMITTLER"), box("CHKVERMITTLERALLE"), box("CHKNOTIZEN"),
                                box("CHKLISTE"), rt::Value(columnSet_)});
}

void DLGDRUCKVERMITTLER::PSHDRUCKEN() {
    BUILDARRAY();
    endDialog(1);
}

void DLGDRUCKVERMITTLER::PSHPREVIEW() {
    BUILDARRAY();
    endDialog(2);
}

// Cancelling fills the choice as well, so an owner must go by the result 0 and not by whether
// CHOICE holds something.
void DLGDRUCKVERMITTLER::PSHABBRUCH() {
    BUILDARRAY();
    endDialog(0);
}

void DLGDRUCKVERMITTLER::PSHSPALTENWAHL() {
    // The button may have changed since the last call, so the set is read again before the chooser
    // opens for it. The print choice itself stays open afterwards.
    WELCHESPALTE();
    fw::DLGSPALTENWAHL chooser(this, std::uint32_t(columnSet_), "DLGDRUCKVERMITTLER",
                               shell::programFolders());
    chooser.show();
}

}  // namespace reports
