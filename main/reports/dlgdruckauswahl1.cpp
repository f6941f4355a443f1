#include "main/reports/dlgdruckauswahl1.h"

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
    group(100, "GRP1", "Interessenten und Kunden", 8, 3, 246, 56),
    check(101, "CHKAKTUELL", "aktueller Datensatz", 16, 13, 120),
    check(102, "CHKALLE", "alle momentan selektierten Datensätze", 16, 27, 150),
    fixed(103, "TXTRECCOUNT", "(00)", 170, 28, 40),
    check(104, "CHKNOTIZEN", "Notizen", 16, 41, 120),
    group(105, "GRP2", "Interessenten und Kunden / Listen", 8, 62, 246, 44),
    check(106, "CHKLISTE", "aktuelle Selektion", 16, 73, 150),
    radio(107, "RDBSPALTEN1", "1", 15, 88, 23, 12, gui::style::Group),
    radio(108, "RDBSPALTEN2", "2", 40, 88, 23, 12),
    radio(109, "RDBSPALTEN3", "3", 65, 88, 23, 12),
    radio(110, "RDBSPALTEN4", "4", 90, 88, 23, 12),
    push(111, "PSHSPALTENWAHL", "Drucklistenwahl", 118, 88, 60),
    group(112, "GRP3", "Änderungsmitteilung an VR", 8, 109, 246, 100),
    check(113, "CHKADRESSE", "Adresse", 16, 120, 100),
    check(114, "CHKBANK", "Bankverbindung und abweichender Kontoinhaber", 16, 133, 200),
    check(115, "CHKFAMILIENSTAND", "Familienstand oder Rechtsform Firma", 16, 146, 200),
    check(116, "CHKGESCHAEFTSFUEHRER", "Geschäftsführer und Inhaber", 16, 159, 200),
    check(117, "CHKNAMEN", "Namen oder Firmenname", 16, 172, 200),
    check(118, "CHKBERUF", "Beruf, Berufsbezeichnung oder Branche", 16, 185, 200),
    radio(119, "RDBVERWSTELLE", "verw. Stelle", 130, 120, 58, 11, gui::style::Group),
    radio(120, "RDBHV", "HV", 200, 120, 40),
    push(121, "PSHDRUCKEN", "&Drucken", 38, 216, 53),
    push(122, "PSHPREVIEW", "&Vorschau", 105, 216, 53),
    push(123, "PSHABBRUCH", "&Abbruch", 172, 216, 53),
};

constexpr gui::FormSpec kForm{.name = "dlgDruckAuswahl1",
                              .caption = "Druckauswahl Interessenten und Kunden",
                              .width = 262,
                              .height = 234,
                              .font = {"MS Sans Serif", 8},
                              .controls = kRows};

}  // namespace

TARVIK_COMMAND_TABLE(DLGDRUCKAUSWAHL1_VO, gui::DialogWindow)

const gui::FormSpec& DLGDRUCKAUSWAHL1_VO::form() {
    return kForm;
}

DLGDRUCKAUSWAHL1_VO::DLGDRUCKAUSWAHL1_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    gui::buildForm(*this, kForm);
    fw::AATARVIK().applyTo(*this);
}

TARVIK_COMMAND_TABLE(DLGDRUCKAUSWAHL1, DLGDRUCKAUSWAHL1_VO,
                     {"PSHDRUCKEN", &DLGDRUCKAUSWAHL1::PSHDRUCKEN},
                     {"PSHPREVIEW", &DLGDRUCKAUSWAHL1::PSHPREVIEW},
                     {"PSHABBRUCH", &DLGDRUCKAUSWAHL1::PSHABBRUCH},
                     {"PSHSPALTENWAHL", &DLGDRUCKAUSWAHL1::PSHSPALTENWAHL})

DLGDRUCKAUSWAHL1::DLGDRUCKAUSWAHL1(gui::Window* owner, int count) : DLGDRUCKAUSWAHL1_VO(owner) {
    control("TXTRECCOUNT")->setText("( " + std::to_string(count) + " )");
    control<gui::RadioButton>("RDBSPALTEN1")->setChecked(true);
    control<gui::RadioButton>("RDBVERWSTELLE")->setChecked(true);
}

int DLGDRUCKAUSWAHL1::WELCHESPALTE() const {
    for (int i = 1; i <= 4; ++i)
        if (control<gui::RadioButton>("RDBSPALTEN" + std::to_string(i))->isChecked()) return i;
    return 1;
}

void DLGDRUCKAUSWAHL1::BUILDARRAY() {
    auto box = [this](const char* name) {
        return rt::Value(control<gui::CheckBox>(name)->isChecked());
    };
    choice_ = rt::Value::array(
        {box("CHKAKTUELL"), box("CHKALLE"), box("CHKNOTIZEN"), box("CHKLISTE"), box("CHKADRESSE"),
         box("CHKBANK"), box("CHKFAMILIENSTAND"), box("CHKGESCHAEFTSFUEHRER"), box("CHKNAMEN"),
         box("CHKBERUF"), rt::Value(control<gui::RadioButton>("RDBVERWSTELLE")->isChecked()),
         rt::Value(WELCHESPALTE())});
}

void DLGDRUCKAUSWAHL1::PSHDRUCKEN() {
    BUILDARRAY();
    endDialog(1);
}

void DLGDRUCKAUSWAHL1::PSHPREVIEW() {
    BUILDARRAY();
    endDialog(2);
}

void DLGDRUCKAUSWAHL1::PSHABBRUCH() {
    BUILDARRAY();
    endDialog(0);
}

void DLGDRUCKAUSWAHL1::PSHSPALTENWAHL() {
    fw::DLGSPALTENWAHL chooser(this, std::uint32_t(WELCHESPALTE()), "DLGDRUCKAUSWAHL1",
                               shell::programFolders());
    chooser.show();
}

}  // namespace reports
