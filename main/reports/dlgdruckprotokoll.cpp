// The protocol page's print choice: covering letter, protocol, broker mandates and the receipt.
#include "main/reports/dlgdruckprotokoll.h"

#include "framework/aatarvik.h"
#include "main/reports/choiceforms.h"
#include "platform/gui/checkbox.h"

namespace reports {

namespace {

using namespace choiceform;

// Lays out the protocol print choice and reads its check boxes into an array. The base class
// builds the controls from this table, and the derived class sets the starting state and binds the
// buttons. Each button method first calls BUILDARRAY and then ends the dialog with its own result,
// so the array shows the boxes as they stood at that press.
constexpr gui::ControlRow kDlgdruckprotokollRows[] = {
    push(100, "PSHDRUCKEN", "&Drucken", 38, 190, 53),
    push(101, "PSHPREVIEW", "&Vorschau", 105, 190, 53),
    push(102, "PSHABBRUCH", "&Abbruch", 172, 190, 53),
    check(103, "CHKPROTOKOLL", "Protokoll incl. Deckblatt", 25, 32, 131),
    check(104, "CHKANSCHREIBEN", "Anschreiben für Protokoll ", 25, 17, 131),
    group(105, "GRP1", "Protokolle", 14, 5, 235, 44),
    check(106, "CHKMAKLER1", "privat national", 25, 65, 131),
    check(107, "CHKMAKLER2", "privat international", 25, 78, 131),
    check(108, "CHKMAKLER3", "gewerblich national", 25, 90, 131),
    check(109, "CHKMAKLER4", "gewerblich international", 25, 102, 131),
    check(110, "CHKMAKLER5", "privat + gewerblich national", 25, 115, 131),
    check(111, "CHKMAKLER6", "privat + gewerblich international", 25, 127, 131),
    group(112, "GRP2", "Maklerauftrag", 14, 52, 235, 102),
    check(113, "CHKMAKLERHONORAR", "Honorarvereinbarung", 25, 139, 131),
    check(114, "CHKQUITTUNG", "Die Quittung soll mit auf den Maklerauftrag gedruckt werden", 25,
          168, 216),
    group(115, "GRPQUITTUNG", "Quittung", 14, 158, 235, 25),
};

constexpr gui::FormSpec kDlgdruckprotokollForm{
    .name = "dlgDruckProtokoll",
    .caption = "Druckauswahl Protokoll und Maklerauftrag",
    .width = 262,
    .height = 210,
    .font = {"MS Sans Serif", 8},
    .controls = kDlgdruckprotokollRows};

}  // namespace

// Left empty on purpose of the split: the three buttons are bound in the table of
// DLGDRUCKPROTOKOLL, whose methods they call.
TARVIK_COMMAND_TABLE(DLGDRUCKPROTOKOLL_VO, gui::DialogWindow)

const gui::FormSpec& DLGDRUCKPROTOKOLL_VO::form() {
    return kDlgdruckprotokollForm;
}

// Creates the controls before the derived constructor runs, which disables one of them and ticks
// another by name.
DLGDRUCKPROTOKOLL_VO::DLGDRUCKPROTOKOLL_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    gui::buildForm(*this, kDlgdruckprotokollForm);
    fw::AATARVIK().applyTo(*this);
}

TARVIK_COMMAND_TABLE(DLGDRUCKPROTOKOLL, DLGDRUCKPROTOKOLL_VO,
                     {"PSHDRUCKEN", &DLGDRUCKPROTOKOLL::PSHDRUCKEN},
                     {"PSHPREVIEW", &DLGDRUCKPROTOKOLL::PSHPREVIEW},
                     {"PSHABBRUCH", &DLGDRUCKPROTOKOLL::PSHABBRUCH})

DLGDRUCKPROTOKOLL::DLGDRUCKPROTOKOLL(gui::Window* owner) : DLGDRUCKPROTOKOLL_VO(owner) {
    // A fee agreement cannot be chosen here.
    control("CHKMAKLERHONORAR")->disable();
    // The receipt starts ticked and so is part of the choice unless the user clears it; no other
    // box is set here.
    control<gui::CheckBox>("CHKQUITTUNG")->setChecked(true);
}

// The list of names fixes the order of the result: counted from 0, the letter is 0, the protocol
// 1, the mandates CHKMAKLER1 to CHKMAKLER6 are 2 to 7 and the receipt is 8. CHKMAKLERHONORAR is
// not among them, so its state does not reach the caller. A reader of CHOICE relies on these
// positions.
void DLGDRUCKPROTOKOLL::BUILDARRAY() {
    rt::Array a;
    for (const char* name : {"CHKANSCHREIBEN", "CHKPROTOKOLL", "CHKMAKLER1", "CHKMAKLER2",
                             "CHKMAKLER3", "CHKMAKLER4", "CHKMAKLER5", "CHKMAKLER6", "CHKQUITTUNG"})
        a.push_back(rt::Value(control<gui::CheckBox>(name)->isChecked()));
    choice_ = rt::Value::array(std::move(a));
}

void DLGDRUCKPROTOKOLL::PSHDRUCKEN() {
    BUILDARRAY();
    endDialog(1);
}

void DLGDRUCKPROTOKOLL::PSHPREVIEW() {
    BUILDARRAY();
    endDialog(2);
}

// Fills the array like the other two buttons; only the result 0 tells a cancelled dialog from an
// accepted one.
void DLGDRUCKPROTOKOLL::PSHABBRUCH() {
    BUILDARRAY();
    endDialog(0);
}

}  // namespace reports
