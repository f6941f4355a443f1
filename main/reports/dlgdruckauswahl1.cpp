// The customer window's print choice: record sheets, the customer list, change notices to insurers.
#include "main/reports/dlgdruckauswahl1.h"

#include "framework/aatarvik.h"
#include "framework/dlgspaltenwahl.h"
#include "main/reports/choiceforms.h"
#include "main/shell/programvariables.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/radiobutton.h"
#include "platform/gui/radiobuttongroup.h"
#include "platform/runtime/strings.h"

namespace reports {

namespace {

using namespace choiceform;

// Lays out the print choice as a table of control rows and turns the state of the controls into
// one array value. The base class creates the controls from the table; the derived class finds
// them by name, sets the defaults and reads them back. The three closing buttons run BUILDARRAY
// before endDialog, so the choice is complete when the dialog ends, while PSHSPALTENWAHL opens a
// further dialog on top. Names in the control table, the command tables and the lookups have to
// agree.
constexpr gui::ControlRow kDlgdruckauswahl1Rows[] = {
    group(106, "GRP2", "Stammdaten / Einzelblatt", 8, 3, 246, 56),
    check(104, "CHKPERSON", "Interessenten und Kunden / aktueller Datensatz", 16, 13, 200),
    check(103, "CHKPERSONALLE", "alle momentan selektierten Datensätze", 16, 27, 150),
    fixed(102, "TXTFILTERS", "(00)", 170, 28, 40),
    check(100, "CHKNOTIZEN", "Notizen", 16, 41, 120),
    group(105, "GRP3", "Stammdaten / Listen", 8, 62, 246, 44),
    check(101, "CHKLISTE", "Interessenten und Kunden / aktuelle Selektion", 16, 73, 200),
    radio(111, "RDBSPALTEN1", "1", 15, 88, 23, 12, gui::style::Group),
    radio(112, "RDBSPALTEN2", "2", 40, 88, 23, 12),
    radio(113, "RDBSPALTEN3", "3", 65, 88, 23, 12),
    radio(114, "RDBSPALTEN4", "4", 90, 88, 23, 12),
    push(110, "PSHSPALTENWAHL", "Drucklistenwahl", 118, 88, 60),
    group(115, "GRPAENDERUNGSMITTEILUNG", "Änderungs-Mitteilungen an VR", 8, 109, 246, 112),
    {.id = 122,
     .kind = gui::ControlKind::RadioButtonGroup,
     .name = "RBGMITTEILUNG",
     .text = "Mitteilung an",
     .x = 124,
     .y = 117,
     .width = 124,
     .height = 22},
    radio(123, "RDBVERWSTELLE", "verw. Stelle", 132, 126, 58, 11, gui::style::Group),
    radio(124, "RDBHV", "HV", 200, 126, 40),
    check(116, "CHKADRESSE", "Adresse", 16, 128, 100),
    check(117, "CHKBANKVERBINDUNG", "Bankverbindung und abweichender Kontoinhaber", 16, 141, 200),
    check(118, "CHKFAMILIENSTAND", "Familienstand oder Rechtsform Firma", 16, 154, 200),
    check(119, "CHKINHABER", "Geschäftsführer und Inhaber", 16, 167, 200),
    check(120, "CHKNAMEN", "Namen oder Firmenname", 16, 180, 200),
    check(121, "CHKBERUF", "Beruf, Berufsbezeichnung oder Branche", 16, 193, 200),
    push(107, "PSHDRUCKEN", "&Drucken", 38, 228, 53),
    push(108, "PSHPREVIEW", "&Vorschau", 105, 228, 53),
    push(109, "PSHABBRUCH", "&Abbruch", 172, 228, 53),
};

constexpr gui::FormSpec kDlgdruckauswahl1Form{.name = "dlgDruckAuswahl1",
                                              .caption = "Druckauswahl Interessenten und Kunden",
                                              .width = 262,
                                              .height = 246,
                                              .font = {"MS Sans Serif", 8},
                                              .controls = kDlgdruckauswahl1Rows};

}  // namespace

// The base class binds no commands; the buttons get their methods from the table of the derived
// class.
TARVIK_COMMAND_TABLE(DLGDRUCKAUSWAHL1_VO, gui::DialogWindow)

const gui::FormSpec& DLGDRUCKAUSWAHL1_VO::form() {
    return kDlgdruckauswahl1Form;
}

// The controls have to exist when this constructor ends, because the derived constructor looks
// them up by name straight away.
DLGDRUCKAUSWAHL1_VO::DLGDRUCKAUSWAHL1_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    gui::buildForm(*this, kDlgdruckauswahl1Form);
    fw::AATARVIK().applyTo(*this);
}

TARVIK_COMMAND_TABLE(DLGDRUCKAUSWAHL1, DLGDRUCKAUSWAHL1_VO,
                     {"PSHDRUCKEN", &DLGDRUCKAUSWAHL1::PSHDRUCKEN},
                     {"PSHPREVIEW", &DLGDRUCKAUSWAHL1::PSHPREVIEW},
                     {"PSHABBRUCH", &DLGDRUCKAUSWAHL1::PSHABBRUCH},
                     {"PSHSPALTENWAHL", &DLGDRUCKAUSWAHL1::PSHSPALTENWAHL})

DLGDRUCKAUSWAHL1::DLGDRUCKAUSWAHL1(gui::Window* owner, int count) : DLGDRUCKAUSWAHL1_VO(owner) {
    // Replaces the "(00)" from the control table; a count of 12 shows as "( 12 )".
    control("TXTFILTERS")->setText("( " + std::to_string(count) + " )");
    auto* notice = control<gui::RadioButtonGroup>("RBGMITTEILUNG");
    // Gives the group its two buttons and a value for each. BUILDARRAY does not ask the group but
    // reads RDBVERWSTELLE directly.
    notice->addButton(*control<gui::RadioButton>("RDBVERWSTELLE"), rt::Value("rdbVerwStelle"));
    notice->addButton(*control<gui::RadioButton>("RDBHV"), rt::Value("rdbHV"));
    // Agrees with the initial value 1 of list_, so WELCHESPALTE answers 1 until another button is
    // pressed.
    control<gui::RadioButton>("RDBSPALTEN1")->setChecked(true);
    control<gui::RadioButton>("RDBVERWSTELLE")->setChecked(true);
}

// The base handler runs first. Only ticking CHKPERSON touches the notes: clearing it leaves
// CHKNOTIZEN as it is, and CHKPERSONALLE has no such effect.
void DLGDRUCKAUSWAHL1::BUTTONCLICK(const gui::ControlEvent& event) {
    DLGDRUCKAUSWAHL1_VO::BUTTONCLICK(event);
    // A record sheet of the current customer comes with its notes unless they are taken off.
    if (rt::upper(event.name()) == "CHKPERSON" && control<gui::CheckBox>("CHKPERSON")->isChecked())
        control<gui::CheckBox>("CHKNOTIZEN")->setChecked(true);
}

// Takes the first pressed button and remembers its number in list_, which starts at 1, so the
// result stays within 1 to 4.
int DLGDRUCKAUSWAHL1::WELCHESPALTE() {
    for (int i = 1; i <= 4; ++i) {
        if (control<gui::RadioButton>("RDBSPALTEN" + std::to_string(i))->isChecked()) {
            list_ = i;
            break;
        }
    }
    return list_;
}

// The order of the elements is what a reader of CHOICE depends on, so new entries must not shift
// the old ones. Counted from 0, elements 0 to 9 are the check boxes, 10 is true for "verw. Stelle"
// and false when that button is not pressed, and 11 is the list number. Each call replaces the
// whole array.
void DLGDRUCKAUSWAHL1::BUILDARRAY() {
    auto box = [this](const char* name) {
        return rt::Value(control<gui::CheckBox>(name)->isChecked());
    };
    const int list = WELCHESPALTE();
    choice_ = rt::Value::array(
        {box("CHKPERSON"), box("CHKPERSONALLE"), box("CHKNOTIZEN"), box("CHKLISTE"),
         box("CHKADRESSE"), box("CHKBANKVERBINDUNG"), box("CHKFAMILIENSTAND"), box("CHKINHABER"),
         box("CHKNAMEN"), box("CHKBERUF"),
         rt::Value(control<gui::RadioButton>("RDBVERWSTELLE")->isChecked()), rt::Value(list)});
}

void DLGDRUCKAUSWAHL1::PSHDRUCKEN() {
    BUILDARRAY();
    endDialog(1);
}

void DLGDRUCKAUSWAHL1::PSHPREVIEW() {
    BUILDARRAY();
    endDialog(2);
}

// The choice is filled on cancelling too, so a caller has to go by the result 0 and not by whether
// CHOICE holds something.
void DLGDRUCKAUSWAHL1::PSHABBRUCH() {
    BUILDARRAY();
    endDialog(0);
}

// Opens the column chooser for the list selected at this moment. The result of show is not used,
// and this dialog stays open with its settings.
void DLGDRUCKAUSWAHL1::PSHSPALTENWAHL() {
    fw::DLGSPALTENWAHL chooser(this, std::uint32_t(WELCHESPALTE()), "DLGDRUCKAUSWAHL1",
                               shell::programFolders());
    chooser.show();
}

}  // namespace reports
