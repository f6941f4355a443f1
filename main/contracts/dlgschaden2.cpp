// The claims dialog's page with the course of events and the notes, with a date stamp button.
#include "main/contracts/dlgschaden2.h"

#include <utility>

#include "framework/notestamp.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/fieldput.h"
#include "platform/gui/multilineedit.h"
#include "platform/runtime/strings.h"

namespace contracts {

namespace {

using gui::ControlKind;

// The two MultiLineEdit names are repeated in the ties, in isBlank and in the calls for focus and
// stamp; a renamed box must be changed in all of them.
constexpr gui::ControlRow kDlgschaden2Rows[] = {
    {.id = 100,
     .kind = ControlKind::FixedText,
     .name = "TXT1",
     .text = "Hergang:",
     .x = 6,
     .y = 6,
     .width = 60,
     .height = 8},
    {.id = 101,
     .kind = ControlKind::MultiLineEdit,
     .name = "MLEHERGANG",
     .x = 6,
     .y = 16,
     .width = 408,
     .height = 80},
    {.id = 102,
     .kind = ControlKind::FixedText,
     .name = "TXT2",
     .text = "Notizen:",
     .x = 6,
     .y = 102,
     .width = 60,
     .height = 8},
    {.id = 103,
     .kind = ControlKind::MultiLineEdit,
     .name = "MLENOTIZEN",
     .x = 6,
     .y = 112,
     .width = 384,
     .height = 86},
    {.id = 104,
     .kind = ControlKind::PushButton,
     .name = "PSHDATUM",
     .x = 394,
     .y = 112,
     .width = 20,
     .height = 20,
     .bitmap = "DATTIME",
     .tooltip = "fügt in die Notizen das aktuelle Datum ein"},
};

// What the page stores into the claim as the clerk typed it.
constexpr gui::FieldTie kDlgschaden2Ties[] = {
    {"MLEHERGANG", "Schaden.dbf", "HERGANG"},
    {"MLENOTIZEN", "Schaden.dbf", "NOTIZEN"},
};

// Width and height equal those of the claim page's form, so both fill the same area of the dialog.
constexpr gui::FormSpec kDlgschaden2Form{.name = "dlgSchaden2_vo",
                                         .caption = "Hergang Notizen",
                                         .width = 420,
                                         .height = 204,
                                         .font = {"MS Sans Serif", 8},
                                         .controls = kDlgschaden2Rows,
                                         .fields = kDlgschaden2Ties};

}  // namespace

TARVIK_COMMAND_TABLE(DLGSCHADEN2_VO, gui::Window)

const gui::FormSpec& DLGSCHADEN2_VO::form() {
    return kDlgschaden2Form;
}

DLGSCHADEN2_VO::DLGSCHADEN2_VO(gui::Window* owner) : gui::Window(owner, gui::Placement::Embedded) {
    gui::buildForm(*this, kDlgschaden2Form);
}

TARVIK_COMMAND_TABLE(DLGSCHADEN2, DLGSCHADEN2_VO, {"PSHEINLESEN", &DLGSCHADEN2::PSHEINLESEN},
                     {"PSHSPEICHERN", &DLGSCHADEN2::PSHSPEICHERN},
                     {"PSHDATUM", &DLGSCHADEN2::PSHDATUM})

DLGSCHADEN2::DLGSCHADEN2(gui::Window* owner, dbf::DbServer& claims)
    : DLGSCHADEN2_VO(owner), claims_(claims) {
    // The ties must exist before the first reading, which goes through them to find the boxes.
    gui::tieToFields(*this, claims_);
    PSHEINLESEN();
}

// Reads the row on which the server stands and does not move it; DLGSCHADEN1 places the server
// first when another claim is chosen. The texts go in untrimmed, unlike those on the claim page.
void DLGSCHADEN2::PSHEINLESEN() {
    const QuietEvents quiet(*this);
    for (const gui::FieldTie& tie : gui::tiesTo(*this, claims_))
        control(tie.control)->setText(claims_.fieldText(tie.field));
    control("MLEHERGANG")->setFocus();
    // Comes last, so the texts just read are the state against which later changes are measured.
    noteShown();
}

void DLGSCHADEN2::noteShown() {
    shown_.noteTied(*this, claims_);
}

void DLGSCHADEN2::PSHSPEICHERN() {
    putEntries(false);
}

// Shares its selection with putEntries: with `all` set it covers both texts, else those that
// differ from the noted ones.
gui::Control* DLGSCHADEN2::refusedEntry(bool all) {
    return gui::refusedTiedText(*this, claims_, shown_.toStore(*this, all));
}

bool DLGSCHADEN2::putEntries(bool all) {
    return gui::putTiedTexts(*this, claims_, shown_.toStore(*this, all));
}

// Compares in capitals, so "Hergang" and "HERGANG" both give the label; a field of another page
// gives an empty text.
std::string DLGSCHADEN2::boxLabel(std::string_view field) {
    const std::string name = rt::upper(field);
    return name == "HERGANG" ? "Hergang" : name == "NOTIZEN" ? "Notizen" : "";
}

// Changes the box and not the row. The new text is not noted as shown, so it counts as a change
// and is stored with the next putEntries.
void DLGSCHADEN2::PSHDATUM() {
    fw::stampNotes(*control("MLENOTIZEN"));
}

// Text made of blanks alone counts as nothing entered. Notes holding just a stamp are input.
bool DLGSCHADEN2::isBlank() const {
    return rt::trim(control("MLEHERGANG")->text()).empty() &&
           rt::trim(control("MLENOTIZEN")->text()).empty();
}

}  // namespace contracts
