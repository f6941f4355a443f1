// The master-password question before a protected action (evaluations, a contract's broker).
#include "main/shell/dlgpasswortabfrage.h"

#include "main/shell/passwordforms.h"
#include "platform/runtime/strings.h"

namespace {

// The password style hides the typed characters. PSHOK, SLEPASSWORT1 and PSHABBRECHEN are looked
// up or bound by name below, so they must keep these names. The last row comes from a helper
// shared with the other password forms and takes its id as an argument, which must stay unique
// within this form.
constexpr gui::ControlRow kDlgpasswortabfrageRows[] = {
    {.id = 100,
     .kind = gui::ControlKind::PushButton,
     .name = "PSHOK",
     .text = "&OK",
     .x = 98,
     .y = 38,
     .width = 53,
     .height = 12},
    {.id = 101,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "SLEPASSWORT1",
     .x = 71,
     .y = 20,
     .width = 80,
     .height = 12,
     .style = gui::style::Password,
     .className = "SLESELECTION0"},
    {.id = 102,
     .kind = gui::ControlKind::FixedText,
     .text = "Passwort:",
     .x = 31,
     .y = 22,
     .width = 34,
     .height = 12},
    {.id = 103,
     .kind = gui::ControlKind::PushButton,
     .name = "PSHABBRECHEN",
     .text = "&Abbrechen",
     .x = 38,
     .y = 38,
     .width = 53,
     .height = 12},
    {.id = 104,
     .kind = gui::ControlKind::FixedText,
     .text = "Bitte geben Sie Ihr Passwort ein!",
     .x = 31,
     .y = 4,
     .width = 119,
     .height = 12},
    shell::detail::keyPictureRow(105),
};

constexpr gui::FormSpec kDlgpasswortabfrageForm{.name = "DLGPASSWORTABFRAGE_VO",
                                                .caption = "Passwort",
                                                .width = 159,
                                                .height = 57,
                                                .font = {"MS Sans Serif", 8},
                                                .controls = kDlgpasswortabfrageRows};

}  // namespace

// The layout class binds nothing; both buttons are bound in the derived dialog.
TARVIK_COMMAND_TABLE(DLGPASSWORTABFRAGE_VO, gui::DialogWindow)
TARVIK_COMMAND_TABLE(DLGPASSWORTABFRAGE, DLGPASSWORTABFRAGE_VO,
                     {"PSHOK", &DLGPASSWORTABFRAGE::PSHOK},
                     {"PSHABBRECHEN", &DLGPASSWORTABFRAGE::PSHABBRECHEN})

const gui::FormSpec& DLGPASSWORTABFRAGE_VO::form() {
    // Static, so the layout can be read without opening a window; the reference stays valid for
    // the whole run.
    return kDlgpasswortabfrageForm;
}

DLGPASSWORTABFRAGE_VO::DLGPASSWORTABFRAGE_VO(gui::Window* owner) : gui::DialogWindow(owner, true) {
    setFieldKeys(true);
    shell::detail::buildPasswordForm(*this, kDlgpasswortabfrageForm);
}

DLGPASSWORTABFRAGE::DLGPASSWORTABFRAGE(gui::Window* owner) : DLGPASSWORTABFRAGE_VO(owner) {
    // The field starts out empty, so OK is off until EDITCHANGE sees some input.
    control("PSHOK")->disable();
}

// Runs on changes in the edit and passes the event to the base class first. Input of blanks alone
// keeps OK disabled; deleting the text disables it again.
void DLGPASSWORTABFRAGE::EDITCHANGE(const gui::ControlEvent& event) {
    DLGPASSWORTABFRAGE_VO::EDITCHANGE(event);
    if (event.name() == "SLEPASSWORT1")
        control("PSHOK")->setEnabled(!rt::isBlank(control("SLEPASSWORT1")->text()));
}

// A refused password leaves the dialog open, so the user can correct the entry or cancel. The
// dialog itself is handed over along with the message for a wrong password.
void DLGPASSWORTABFRAGE::PSHOK() {
    if (shell::detail::masterPasswordGranted(
            *this, control("SLEPASSWORT1")->text(),
            "Das von Ihnen eingegebene Passwort ist nicht korrekt!"))
        endDialog(1);
}

void DLGPASSWORTABFRAGE::PSHABBRECHEN() {
    // Cancelling gives 2, which is not zero, so a caller has to compare the result with 1 and must
    // not just test it for being set.
    endDialog(2);
}
