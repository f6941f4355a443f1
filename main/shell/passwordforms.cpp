// The password dialogs' shared steps: form set-up, checks of the new password, storing, granting.
#include "main/shell/passwordforms.h"

#include <optional>
#include <string>

#include "main/shell/iconclasses.h"
#include "main/shell/passwordstore.h"
#include "main/shell/programvariables.h"
#include "main/shell/scrambler.h"
#include "main/shell/shellpictures.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/strings.h"

namespace shell::detail {

// Builds the password dialogs and carries out the steps behind their buttons, reading the fields
// by control name. A new password passes through newPasswordsTyped and newPasswordsAgree before
// storeNewMasterPassword writes it; masterPasswordGranted checks an existing one. Dialogs end with
// 0 after storing and with 2 after a refusal.
void buildPasswordForm(gui::DialogWindow& dialog, const gui::FormSpec& form) {
    // Comes before the build because form rows refer to their pictures by name, such as
    // "bmpTresor".
    registerShellPictures();
    gui::buildForm(dialog, form);
    ATARVIK().applyTo(dialog);
    dialog.setResizable(false);
}

bool newPasswordsTyped(gui::DialogWindow& dialog) {
    return !rt::isBlank(dialog.control("SLEPASSWORT1")->text()) &&
           !rt::isBlank(dialog.control("SLEPASSWORT2")->text());
}

// Two empty fields count as agreeing, so newPasswordsTyped has to be asked as well; an empty
// password would blank the stored one.
bool newPasswordsAgree(gui::DialogWindow& dialog) {
    gui::Control* first = dialog.control("SLEPASSWORT1");
    gui::Control* second = dialog.control("SLEPASSWORT2");
    if (passwordNormalForm(first->text()) == passwordNormalForm(second->text())) return true;
    gui::infoBox(&dialog, "Hinweis",
                 "Ihr Masterpasswort konnte nicht gesichert werden, da\r\n"
                 "Passwort und Passwort-Wiederholung unterschiedlich waren.\r\n"
                 "Bitte versuchen Sie es erneut!");
    first->setText("");
    second->setText("");
    first->setFocus();
    return false;
}

void storeNewMasterPassword(gui::DialogWindow& dialog, const char* confirmation) {
    if (!storeMasterPassword(passwordNormalForm(dialog.control("SLEPASSWORT1")->text()))) return;
    // Set only after a successful write, so the flag never announces a password that was not
    // saved.
    MASTERPWAKTIV = 1;
    gui::infoBox(&dialog, "Hinweis", confirmation);
    dialog.endDialog(0);
}

bool masterPasswordGranted(gui::DialogWindow& dialog, std::string_view typed, const char* wrong) {
    const std::optional<std::string> stored = readMasterPassword();
    // No value means the table was unreadable, which is not the same as an empty stored password;
    // access is refused without the `wrong` box.
    if (!stored) {
        dialog.endDialog(2);
        return false;
    }
    if (passwordMatches(*stored, typed)) return true;
    gui::infoBox(&dialog, "Hinweis", wrong);
    dialog.endDialog(2);
    return false;
}

}  // namespace shell::detail
