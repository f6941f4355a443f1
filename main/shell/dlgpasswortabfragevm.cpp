// The login to the protected broker area: as master with the master password, or as a broker.
#include "main/shell/dlgpasswortabfragevm.h"

#include <QWidget>

#include <string>

#include "main/shell/globalstore.h"
#include "main/shell/passwordforms.h"
#include "main/shell/passwordstore.h"
#include "main/shell/scrambler.h"
#include "platform/gui/combobox.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/strings.h"

namespace {

// Builds the login form from a constant row table and decides, from the chosen status, which
// fields count and how the entry is checked. The base class constructor creates the controls; the
// derived one fills the status list and starts with OK disabled. From then on events drive the
// state: LISTBOXSELECT sets accessKind_ and adapts the texts and the number field, while
// EDITCHANGE keeps the two "given" flags and passes them to updateOk. PSHOK branches on
// accessKind_ and publishes the login through globals before it ends the dialog. Controls are
// found by the name strings in these rows, so a renamed row must be renamed in the handlers too.
constexpr gui::ControlRow kDlgpasswortabfragevmRows[] = {
    shell::detail::keyPictureRow(100),
    {.id = 101,
     .kind = gui::ControlKind::FixedText,
     .text = "Bitte wählen Sie Ihren Status aus ...",
     .x = 31,
     .y = 4,
     .width = 122,
     .height = 9},
    {.id = 102,
     .kind = gui::ControlKind::ComboBox,
     .name = "CMBSTATUS",
     .x = 31,
     .y = 17,
     .width = 126,
     .height = 56,
     .style = gui::style::Sorted},
    {.id = 103,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTMELDUNGVERMITTLER1",
     .text = "Bitte geben Sie Ihre Vermittler-Nr. und",
     .x = 31,
     .y = 33,
     .width = 124,
     .height = 12},
    {.id = 104,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTMELDUNGVERMITTLER2",
     .text = "das Ihnen zugeteilte Passwort ein:",
     .x = 31,
     .y = 46,
     .width = 128,
     .height = 12},
    {.id = 105,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTVERMITTNR",
     .text = "Vermittler-Nr.:",
     .x = 31,
     .y = 60,
     .width = 46,
     .height = 12},
    {.id = 106,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "SLEVERMITTNR",
     .x = 79,
     .y = 59,
     .width = 79,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 107,
     .kind = gui::ControlKind::FixedText,
     .text = "Passwort:",
     .x = 31,
     .y = 76,
     .width = 34,
     .height = 12},
    {.id = 108,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "SLEPASSWORT1",
     .x = 79,
     .y = 74,
     .width = 79,
     .height = 12,
     .style = gui::style::Password,
     .className = "SLESELECTION0"},
    {.id = 109,
     .kind = gui::ControlKind::PushButton,
     .name = "PSHOK",
     .text = "&OK",
     .x = 104,
     .y = 93,
     .width = 53,
     .height = 12,
     .style = gui::style::DefaultButton},
    {.id = 110,
     .kind = gui::ControlKind::PushButton,
     .name = "PSHABBRECHEN",
     .text = "&Abbrechen",
     .x = 45,
     .y = 93,
     .width = 53,
     .height = 12},
};

constexpr gui::FormSpec kDlgpasswortabfragevmForm{.name = "DLGPASSWORTABFRAGEVM_VO",
                                                  .caption = "Passwortgeschützter Bereich",
                                                  .width = 159,
                                                  .height = 108,
                                                  .font = {"MS Sans Serif", 8},
                                                  .controls = kDlgpasswortabfragevmRows};

// This text is both what the user sees and what LISTBOXSELECT compares with, so the constant must
// serve both places; a differently worded list entry would be taken as broker.
constexpr const char* kMaster = "Zugang mit Masterberechtigung";
// Not compared anywhere: a choice other than kMaster falls into the broker branch.
constexpr const char* kBroker = "Zugang als Vermittler";

}  // namespace

// The keys of the second table are the names of the two push buttons in the form rows; renaming a
// button means renaming its key here.
TARVIK_COMMAND_TABLE(DLGPASSWORTABFRAGEVM_VO, gui::DialogWindow)
TARVIK_COMMAND_TABLE(DLGPASSWORTABFRAGEVM, DLGPASSWORTABFRAGEVM_VO,
                     {"PSHOK", &DLGPASSWORTABFRAGEVM::PSHOK},
                     {"PSHABBRECHEN", &DLGPASSWORTABFRAGEVM::PSHABBRECHEN})

const gui::FormSpec& DLGPASSWORTABFRAGEVM_VO::form() {
    return kDlgpasswortabfragevmForm;
}

DLGPASSWORTABFRAGEVM_VO::DLGPASSWORTABFRAGEVM_VO(gui::Window* owner)
    : gui::DialogWindow(owner, true) {
    setFieldKeys(true);
    shell::detail::buildPasswordForm(*this, kDlgpasswortabfragevmForm);
    // The form's height of the drop-down box is that of its open list; closed, it is one line.
    gui::Control* status = control("CMBSTATUS");
    gui::Rect place = status->geometry();
    // Replaces only the row's height of 56; position and width stay as the form placed them. The
    // size hint comes from the live widget, so the form must be built first.
    place.height = status->widget()->sizeHint().height();
    status->setGeometry(place);
}

DLGPASSWORTABFRAGEVM::DLGPASSWORTABFRAGEVM(gui::Window* owner) : DLGPASSWORTABFRAGEVM_VO(owner) {
    auto* status = control<gui::ComboBox>("CMBSTATUS");
    status->addItem(kMaster);
    status->addItem(kBroker);
    // Nothing is preselected. accessKind_ is still 0 here, matching the broker texts and the
    // enabled number field that the form rows start with.
    status->setCurrentItem(-1);
    control("PSHOK")->disable();
}

// Switches the form between its two modes. Each branch sets the same controls in opposite
// directions, so the user can change the status back and forth; a control altered in one branch
// needs its counterpart in the other.
void DLGPASSWORTABFRAGEVM::LISTBOXSELECT(const gui::ControlEvent& event) {
    DLGPASSWORTABFRAGEVM_VO::LISTBOXSELECT(event);
    if (event.name() != "CMBSTATUS") return;
    const std::string chosen = rt::trim(control("CMBSTATUS")->text());
    if (chosen == kMaster) {
        control("TXTMELDUNGVERMITTLER1")->hide();
        control("TXTMELDUNGVERMITTLER2")->setText("Bitte geben Sie Ihr Masterpasswort ein:");
        control("TXTVERMITTNR")->disable();
        // Disabled but not emptied: a number already typed is still there when the user returns to
        // broker mode.
        control("SLEVERMITTNR")->disable();
        control("SLEPASSWORT1")->setFocus();
        accessKind_ = 1;
    } else {
        control("TXTMELDUNGVERMITTLER1")->show();
        // Same wording as row 104 of the form, restoring the text the master branch replaced.
        control("TXTMELDUNGVERMITTLER2")->setText("das Ihnen zugeteilte Passwort ein:");
        control("TXTVERMITTNR")->enable();
        control("SLEVERMITTNR")->enable();
        control("SLEVERMITTNR")->setFocus();
        accessKind_ = 0;
    }
}

// Refreshes only the flag of the field that changed; events from other controls return before
// updateOk. Blank text counts as not given, so spaces alone do not enable OK.
void DLGPASSWORTABFRAGEVM::EDITCHANGE(const gui::ControlEvent& event) {
    DLGPASSWORTABFRAGEVM_VO::EDITCHANGE(event);
    const std::string name = event.name();
    if (name == "SLEPASSWORT1")
        passwordGiven_ = !rt::isBlank(control("SLEPASSWORT1")->text());
    else if (name == "SLEVERMITTNR")
        numberGiven_ = !rt::isBlank(control("SLEVERMITTNR")->text());
    else
        return;
    updateOk();
}

void DLGPASSWORTABFRAGEVM::updateOk() {
    // With a password typed and no number, accessKind_ 1 gives true and accessKind_ 0 gives false.
    const bool ready = accessKind_ == 1 ? passwordGiven_ : passwordGiven_ && numberGiven_;
    control("PSHOK")->setEnabled(ready);
}

void DLGPASSWORTABFRAGEVM::PSHOK() {
    const std::string password = control("SLEPASSWORT1")->text();
    if (accessKind_ == 1) {
        // The helper receives the dialog and the refusal text; when it returns false, this branch
        // does nothing further itself.
        if (shell::detail::masterPasswordGranted(
                *this, password, "Das von Ihnen eingegebene Masterpasswort ist nicht korrekt!")) {
            ZUGANGSSTATUS = "Master";
            endDialog(1);
        }
        return;
    }
    // The normal form is used for the comparison and is also what VERMITTLERADRESSE receives
    // below, whereas the password is handed on as typed.
    const std::string number = shell::passwordNormalForm(control("SLEVERMITTNR")->text());
    if (shell::brokerLoginMatches(number, password)) {
        // Both globals are set only after a match and before endDialog, so they are in place when
        // the caller sees RESULT 1. A master login leaves VERMITTLERADRESSE untouched.
        ZUGANGSSTATUS = "Vermittler";
        GETSETGLOBAL("VERMITTLERADRESSE", number);
        endDialog(1);
        return;
    }
    // One message covers both fields and does not tell which of them was wrong.
    gui::infoBox(this, "Hinweis",
                 "Die von Ihnen eingegebene Vermittler-Nr. \r\n"
                 "und/oder das Passwort sind nicht korrekt!");
    endDialog(2);
}

void DLGPASSWORTABFRAGEVM::PSHABBRECHEN() {
    endDialog(2);
}
