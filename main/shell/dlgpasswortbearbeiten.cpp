// The dialog that changes or deletes the master password, checking the old one first.
#include "main/shell/dlgpasswortbearbeiten.h"

#include <array>
#include <optional>
#include <string>

#include "main/shell/passwordforms.h"
#include "main/shell/passwordstore.h"
#include "main/shell/programvariables.h"
#include "main/shell/scrambler.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/strings.h"

namespace {

using shell::detail::kPasswordBold;

// Lets the user replace or delete the master password, with both actions passing through
// oldPasswordRight first. The form joins its own rows with the rows shared by the master-password
// dialogs, which supply OK, cancel and the two fields for the new password. EDITCHANGE decides
// which buttons are offered, and PSHOK and PSHLOESCHEN then run their checks in order, returning
// at the first one that fails. Nothing is written until the old password has been confirmed.
constexpr gui::ControlRow kDlgpasswortbearbeitenOwnRows[] = {
    {.id = 100,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "SLEPASSWORTALT",
     .x = 164,
     .y = 14,
     .width = 86,
     .height = 12,
     .style = gui::style::Password,
     .className = "SLESELECTION0"},
    {.id = 101,
     .kind = gui::ControlKind::FixedText,
     .text = "neues Masterpasswort:",
     .x = 71,
     .y = 60,
     .width = 89,
     .height = 12,
     .font = &kPasswordBold},
    {.id = 102,
     .kind = gui::ControlKind::FixedText,
     .text = "Zum ändern des Masterpasswortes geben Sie bitte zuerst",
     .x = 66,
     .y = 3,
     .width = 191,
     .height = 9},
    {.id = 103,
     .kind = gui::ControlKind::FixedText,
     .text = "das bisherige Passwort ein",
     .x = 66,
     .y = 15,
     .width = 90,
     .height = 12},
    {.id = 112,
     .kind = gui::ControlKind::PushButton,
     .name = "PSHLOESCHEN",
     .text = "Passwort &löschen",
     .x = 166,
     .y = 40,
     .width = 88,
     .height = 12},
};

// The rows the master-password dialogs share, numbered as this form numbers them.
constexpr shell::detail::NewPasswordIds kDlgpasswortbearbeitenSharedIds{.ok = 111,
                                                                        .cancel = 110,
                                                                        .picture = 105,
                                                                        .box = 104,
                                                                        .repeatLabel = 106,
                                                                        .first = 107,
                                                                        .second = 108,
                                                                        .advice = 109};
// Joined at compile time; std::to_array is needed because a built-in array cannot be passed by
// value. The own rows use ids 100 to 103 and 112, the shared ones 104 to 111, so no id occurs
// twice. A new row needs an id outside that range.
constexpr auto kDlgpasswortbearbeitenRows =
    shell::detail::joinRows(std::to_array(kDlgpasswortbearbeitenOwnRows),
                            shell::detail::newPasswordRows(kDlgpasswortbearbeitenSharedIds));

constexpr gui::FormSpec kDlgpasswortbearbeitenForm{.name = "DLGPASSWORTBEARBEITEN_VO",
                                                   .caption = "Master-Passwort ändern",
                                                   .width = 257,
                                                   .height = 157,
                                                   .font = {"MS Sans Serif", 8},
                                                   .controls = kDlgpasswortbearbeitenRows};

// Whether the old-password field holds the stored master password; nothing when the table
// could not be read (its error went to the error handler). A wrong entry is answered with
// `wrong`, and the field is emptied for the next try.
std::optional<bool> oldPasswordRight(gui::DialogWindow& dialog, const char* wrong) {
    const std::optional<std::string> raw = shell::readMasterPassword();
    if (!raw) return std::nullopt;
    // The stored value is unscrambled and the entry is brought to normal form; the two are equal
    // only if the stored password was itself saved in that form.
    const std::string stored = shell::unscramblePassword(*raw);
    gui::Control* old = dialog.control("SLEPASSWORTALT");
    // The check for empty matters: with no password stored, an empty field would otherwise equal
    // the empty stored value and count as right.
    if (!stored.empty() && stored == shell::passwordNormalForm(old->text())) return true;
    gui::infoBox(&dialog, "Hinweis", wrong);
    old->setText("");
    // Comes after the message box, so the cursor is in the emptied field when the user returns to
    // the dialog.
    old->setFocus();
    return false;
}

}  // namespace

// The keys of the second table are button names; PSHLOESCHEN is in this form's own rows, the other
// two come with the shared rows.
TARVIK_COMMAND_TABLE(DLGPASSWORTBEARBEITEN_VO, gui::DialogWindow)
TARVIK_COMMAND_TABLE(DLGPASSWORTBEARBEITEN, DLGPASSWORTBEARBEITEN_VO,
                     {"PSHOK", &DLGPASSWORTBEARBEITEN::PSHOK},
                     {"PSHABBRECHEN", &DLGPASSWORTBEARBEITEN::PSHABBRECHEN},
                     {"PSHLOESCHEN", &DLGPASSWORTBEARBEITEN::PSHLOESCHEN})

const gui::FormSpec& DLGPASSWORTBEARBEITEN_VO::form() {
    return kDlgpasswortbearbeitenForm;
}

DLGPASSWORTBEARBEITEN_VO::DLGPASSWORTBEARBEITEN_VO(gui::Window* owner)
    : gui::DialogWindow(owner, true) {
    setFieldKeys(true);
    shell::detail::buildPasswordForm(*this, kDlgpasswortbearbeitenForm);
}

// The fields start empty, so neither action is offered until EDITCHANGE sees text.
DLGPASSWORTBEARBEITEN::DLGPASSWORTBEARBEITEN(gui::Window* owner) : DLGPASSWORTBEARBEITEN_VO(owner) {
    control("PSHOK")->disable();
    control("PSHLOESCHEN")->disable();
}

void DLGPASSWORTBEARBEITEN::EDITCHANGE(const gui::ControlEvent& event) {
    DLGPASSWORTBEARBEITEN_VO::EDITCHANGE(event);
    const std::string name = event.name();
    // Only the three password fields influence the buttons.
    if (name != "SLEPASSWORTALT" && name != "SLEPASSWORT1" && name != "SLEPASSWORT2") return;
    const bool old = !rt::isBlank(control("SLEPASSWORTALT")->text());
    // Once the old password is typed, deleting is offered; emptying the field again does not
    // take the offer back.
    if (old) control("PSHLOESCHEN")->enable();
    // Unlike the delete button, OK follows the fields both ways. With all three filled it is
    // enabled; emptying the old password disables it again while deleting stays on offer.
    control("PSHOK")->setEnabled(old && shell::detail::newPasswordsTyped(*this));
}

// Checks the old password before comparing the two new entries, so a wrong old password is
// reported first and the new entries are not examined.
void DLGPASSWORTBEARBEITEN::PSHOK() {
    const std::optional<bool> right =
        oldPasswordRight(*this,
                         "Ihr Masterpasswort konnte nicht gesichert werden, da\r\n"
                         "Ihr altes Masterpasswort nicht korrekt eingegeben wurde.\r\n"
                         "Bitte versuchen Sie es erneut!");
    // An unreadable table and a wrong entry are treated alike here: nothing is stored and the
    // dialog stays open.
    if (!right.value_or(false)) return;
    if (!shell::detail::newPasswordsAgree(*this)) return;
    shell::detail::storeNewMasterPassword(
        *this, "Ihr geändertes Masterpasswort wurde gesichert und somit aktiviert!");
}

// Tells the three outcomes of the check apart: an unreadable table leaves the button as it is, a
// wrong password disables it, and a right one goes on to delete.
void DLGPASSWORTBEARBEITEN::PSHLOESCHEN() {
    const std::optional<bool> right =
        oldPasswordRight(*this,
                         "Ihr Masterpasswort konnte nicht gelöscht werden, da\r\n"
                         "Ihr Masterpasswort nicht korrekt eingegeben wurde.\r\n"
                         "Bitte versuchen Sie es erneut!");
    if (!right) return;
    if (!*right) {
        // The old-password field has just been emptied, so the button goes back to its initial
        // state; EDITCHANGE enables it again as soon as non-blank text is typed there.
        control("PSHLOESCHEN")->disable();
        return;
    }
    // Deleting means storing an empty password. If that fails, the return keeps MASTERPWAKTIV
    // unchanged, so the flag does not claim a deletion that was not written.
    if (!shell::storeMasterPassword("")) return;
    MASTERPWAKTIV = 0;
    gui::infoBox(this, "Hinweis", "Ihr Masterpasswort wurde gelöscht und somit deaktiviert!");
    endDialog(0);
}

void DLGPASSWORTBEARBEITEN::PSHABBRECHEN() {
    // The same value as after a deletion, so the result does not tell the two apart.
    endDialog(0);
}
