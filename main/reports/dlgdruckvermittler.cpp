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

constexpr gui::ControlRow kRows[] = {
    check(100, "CHKNOTIZEN", "Notizen", 16, 39, 80),
    check(101, "CHKLISTE", "alle Vermittler", 16, 70, 192),
    fixed(102, "TXTRECCOUNT", "(00)", 78, 26, 22),
    check(103, "CHKVERMITTLERALLE", "alle Vermittler", 16, 25, 59),
    check(104, "CHKVERMITTLER", "Vermittler/ aktueller Datensatz", 16, 12, 171),
    group(105, "GRP3", "Stammdaten / Listen", 8, 58, 240, 48),
    group(106, "GRP2", "Stammdaten / Einzelblatt", 8, 3, 240, 52),
    push(107, "PSHDRUCKEN", "&Drucken", 37, 114, 53),
    push(108, "PSHPREVIEW", "&Vorschau", 104, 114, 53),
    push(109, "PSHABBRUCH", "&Abbruch", 172, 114, 53),
    push(110, "PSHSPALTENWAHL", "Drucklistenwahl", 88, 86, 54),
    radio(111, "RDBSPALTEN1", "1", 15, 86, 17, 12, gui::style::Group),
    radio(112, "RDBSPALTEN2", "2", 34, 86, 17, 12),
    radio(113, "RDBSPALTEN3", "3", 52, 86, 17, 12),
    radio(114, "RDBSPALTEN4", "4", 70, 86, 17, 12),
};

constexpr gui::FormSpec kForm{.name = "dlgDruckVermittler",
                              .caption = "Druckauswahl Vermittler",
                              .width = 262,
                              .height = 132,
                              .font = {"MS Sans Serif", 8},
                              .controls = kRows};

}  // namespace

TARVIK_COMMAND_TABLE(DLGDRUCKVERMITTLER_VO, gui::DialogWindow)

const gui::FormSpec& DLGDRUCKVERMITTLER_VO::form() {
    return kForm;
}

DLGDRUCKVERMITTLER_VO::DLGDRUCKVERMITTLER_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    gui::buildForm(*this, kForm);
    fw::AATARVIK().applyTo(*this);
}

TARVIK_COMMAND_TABLE(DLGDRUCKVERMITTLER, DLGDRUCKVERMITTLER_VO,
                     {"PSHDRUCKEN", &DLGDRUCKVERMITTLER::PSHDRUCKEN},
                     {"PSHPREVIEW", &DLGDRUCKVERMITTLER::PSHPREVIEW},
                     {"PSHABBRUCH", &DLGDRUCKVERMITTLER::PSHABBRUCH},
                     {"PSHSPALTENWAHL", &DLGDRUCKVERMITTLER::PSHSPALTENWAHL})

DLGDRUCKVERMITTLER::DLGDRUCKVERMITTLER(gui::Window* owner, int count)
    : DLGDRUCKVERMITTLER_VO(owner) {
    control("TXTRECCOUNT")->setText("( " + std::to_string(count) + " )");
    control<gui::RadioButton>("RDBSPALTEN1")->setChecked(true);
}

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
    choice_ = rt::Value::array({box("CHKVERMITTLER"), box("CHKVERMITTLERALLE"),
                                box("CHKNOTIZEN"), box("CHKLISTE"), rt::Value(columnSet_)});
}

void DLGDRUCKVERMITTLER::PSHDRUCKEN() {
    BUILDARRAY();
    endDialog(1);
}

void DLGDRUCKVERMITTLER::PSHPREVIEW() {
    BUILDARRAY();
    endDialog(2);
}

void DLGDRUCKVERMITTLER::PSHABBRUCH() {
    BUILDARRAY();
    endDialog(0);
}

void DLGDRUCKVERMITTLER::PSHSPALTENWAHL() {
    WELCHESPALTE();
    fw::DLGSPALTENWAHL chooser(this, std::uint32_t(columnSet_), "DLGDRUCKVERMITTLER",
                               shell::programFolders());
    chooser.show();
}

}  // namespace reports
