// The login dialog and the new-password dialog a login may ask for.

#include "commission/shell/tablesscrambler.h"
#include "commission/shell/logindialogs.h"

#include "commission/shell/loginforms.h"
#include "commission/shell/loginrights.h"
#include "commission/shell/logintables.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/strings.h"

namespace prov {

// Runs the two password dialogs and turns their buttons into a login result. The tables here tie
// the command names of the buttons to methods. The login dialog hands both entries to ANMELDEN,
// which may call back in the middle of the login to have the second dialog ask for a new password.
// That dialog keeps its answer in a member, and the callback reads it after the dialog has closed.
// Neither dialog writes to a table itself.
TARVIK_COMMAND_TABLE(DLGPASSWORT_VO, gui::DialogWindow)
TARVIK_COMMAND_TABLE(DLGPASSWORT, DLGPASSWORT_VO, {"PSHOK", &DLGPASSWORT::PSHOK},
                     {"PSHABBRUCH", &DLGPASSWORT::PSHABBRUCH})
TARVIK_COMMAND_TABLE(DLGPASSWORT2_VO, gui::DialogWindow)
TARVIK_COMMAND_TABLE(DLGPASSWORT2, DLGPASSWORT2_VO, {"PSHOK", &DLGPASSWORT2::PSHOK},
                     {"PSHABBRUCH", &DLGPASSWORT2::PSHABBRECHEN},
                     {"PSHABBRECHEN", &DLGPASSWORT2::PSHABBRECHEN})

DLGPASSWORT_VO::DLGPASSWORT_VO(gui::Window* owner) : gui::DialogWindow(owner, true) {
    // The form must be built here, in the base constructor: the derived constructor fetches PSHOK
    // by name right afterwards.
    gui::buildForm(*this, detail::dlgPasswortForm());
    setResizable(false);
    center();
}

DLGPASSWORT::DLGPASSWORT(gui::Window* owner, std::string dataFolder)
    : DLGPASSWORT_VO(owner), dataFolder_(std::move(dataFolder)) {
    // The name edit starts empty and EDITCHANGE runs only on a change, so the starting state has
    // to be set here.
    control("PSHOK")->disable();
}

std::string DLGPASSWORT::USERNAME() const {
    return control("SLEUSERNAME")->text();
}

// A string goes in unchanged, blanks included; a value of another type is first converted to its
// display text.
void DLGPASSWORT::USERNAME(const rt::Value& value) {
    control("SLEUSERNAME")->setText(value.isString() ? value.asString() : rt::toDisplayText(value));
}

std::string DLGPASSWORT::PASSWORT() const {
    return control("SLEPASSWORT")->text();
}

// Only the name decides: three blanks keep the button disabled, while an empty password does not,
// since an administrator without a password must still get through to ANMELDEN.
void DLGPASSWORT::EDITCHANGE(const gui::ControlEvent& event) {
    DLGPASSWORT_VO::EDITCHANGE(event);
    control("PSHOK")->setEnabled(!rt::isBlank(USERNAME()));
}

void DLGPASSWORT::PSHOK() {
    const LoginResult login =
        ANMELDEN(dataFolder_, USERNAME(), PASSWORT(), [this](bool) -> std::optional<std::string> {
            // The dialog lives only inside this callback, so its answer is copied out on return.
            // The flag saying whether a password is required is ignored: ANMELDEN itself judges an
            // empty answer.
            DLGPASSWORT2 newPassword(this);
            newPassword.show();
            return newPassword.chosen();
        });
    // Success alone ends the dialog; every other outcome shows its message and leaves the window
    // open for another try.
    switch (login.outcome) {
        case LoginOutcome::LoggedIn:
            endDialog(1);
            break;
        case LoginOutcome::UnknownName:
            gui::infoBox(this, "Hinweis", "Der von Ihnen eingegebene Username ist nicht korrekt!");
            break;
        case LoginOutcome::WrongPassword:
            gui::infoBox(this, "Hinweis", "Das von Ihnen eingegebenen Passwort ist nicht korrekt!");
            break;
        // Reached when the administrator, who has no password yet, left the second dialog without
        // choosing one.
        case LoginOutcome::PasswordRequired:
            gui::infoBox(this, "Hinweis",
                         "Der Administrator muss bei der ersten Anmeldung\r\n"
                         "ein Passwort vergeben. Ohne Passwort ist\r\n"
                         "keine Anmeldung möglich.");
            break;
        case LoginOutcome::NotSaved:
            gui::infoBox(this, "Netzwerkmeldung",
                         "Ihr Anwenderdatensatz wird gerade durch einen\r\n"
                         "anderen Benutzer bearbeitet. Die Anmeldung und ein\r\n"
                         "neues Passwort konnten daher nicht gespeichert werden.\r\n"
                         "Bitte versuchen Sie es gleich noch einmal.");
            break;
        case LoginOutcome::TableUnavailable:
            gui::infoBox(this, "Hinweis",
                         "Die Anwendertabelle ProvUser.dbf kann zurzeit nicht geöffnet werden,\r\n"
                         "die Anmeldung ist daher nicht möglich.\r\n"
                         "Bitte versuchen Sie es gleich noch einmal.");
            break;
    }
}

// The 2 tells a deliberate cancel from a window closed in another way, which gives 0.
void DLGPASSWORT::PSHABBRUCH() {
    endDialog(2);
}

DLGPASSWORT2_VO::DLGPASSWORT2_VO(gui::Window* owner) : gui::DialogWindow(owner, true) {
    gui::buildForm(*this, detail::dlgPasswort2Form());
    setResizable(false);
}

DLGPASSWORT2::DLGPASSWORT2(gui::Window* owner) : DLGPASSWORT2_VO(owner) {
    control("PSHOK")->disable();
}

// Both edits must hold something, but blanks count here; whether the entries are acceptable is
// decided only in PSHOK.
void DLGPASSWORT2::EDITCHANGE(const gui::ControlEvent& event) {
    DLGPASSWORT2_VO::EDITCHANGE(event);
    control("PSHOK")->setEnabled(!control("SLEPW1")->text().empty() &&
                                 !control("SLEPW2")->text().empty());
}

void DLGPASSWORT2::PSHOK() {
    const std::string password = control("SLEPW1")->text();
    const std::string refusal = newPasswordRefusal(password, control("SLEPW2")->text());
    if (!refusal.empty()) {
        // The early return keeps the dialog open with its entries, and chosen_ stays unset.
        gui::infoBox(this, "Hinweis", refusal);
        return;
    }
    // Must be stored before the dialog ends, because the login reads chosen() as soon as show()
    // returns.
    chosen_ = detail::passwordNormalForm(password);
    endDialog(1);
}

// Serves both cancel command names of the table; the form's button uses PSHABBRUCH. The emptied
// chosen_ is what tells the login that no password was picked.
void DLGPASSWORT2::PSHABBRECHEN() {
    chosen_.reset();
    endDialog(0);
}

}  // namespace prov
