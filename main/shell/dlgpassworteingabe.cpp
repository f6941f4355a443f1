// The dialog that sets the master password: typed twice, then stored scrambled in Steuer.DBF.
#include "main/shell/dlgpassworteingabe.h"

#include <array>

#include "main/shell/passwordforms.h"

namespace {

using shell::detail::kPasswordBold;

// Assembles the form for a first master password and leaves the checking and storing to helpers
// shared with the dialog that changes it. EDITCHANGE enables OK according to newPasswordsTyped;
// PSHOK then has the two entries compared and, if they agree, stored. No old password is asked for
// here, so opening the dialog only while none is set is up to the caller.
constexpr gui::ControlRow kDlgpassworteingabeOwnRows[] = {
    {.id = 102,
     .kind = gui::ControlKind::FixedText,
     .text = "Masterpasswort:",
     .x = 71,
     .y = 60,
     .width = 90,
     .height = 12,
     .font = &kPasswordBold},
    {.id = 103,
     .kind = gui::ControlKind::FixedText,
     .text = "Die Vergabe eines Masterpasswortes (max. 20 Zeichen)",
     .x = 66,
     .y = 3,
     .width = 191,
     .height = 12},
    {.id = 104,
     .kind = gui::ControlKind::FixedText,
     .text = "ermöglicht Ihnen den uneingeschränkten Zugriff auf ...",
     .x = 66,
     .y = 15,
     .width = 191,
     .height = 12},
    {.id = 105,
     .kind = gui::ControlKind::FixedText,
     .text = "... Vermittlerdaten",
     .x = 126,
     .y = 27,
     .width = 127,
     .height = 12},
    {.id = 106,
     .kind = gui::ControlKind::FixedText,
     .text = "... Auswertungen",
     .x = 126,
     .y = 40,
     .width = 127,
     .height = 12},
};

// The rows the master-password dialogs share, numbered as this form numbers them.
constexpr shell::detail::NewPasswordIds kDlgpassworteingabeSharedIds{.ok = 100,
                                                                     .cancel = 112,
                                                                     .picture = 108,
                                                                     .box = 107,
                                                                     .repeatLabel = 109,
                                                                     .first = 101,
                                                                     .second = 110,
                                                                     .advice = 111};
// The own rows take ids 102 to 106; the shared ones take 100, 101 and 107 to 112. Together they
// fill 100 to 112 without a duplicate. The shared rows carry other numbers here than in the
// changing dialog, which is why the ids are passed in.
constexpr auto kDlgpassworteingabeRows =
    shell::detail::joinRows(std::to_array(kDlgpassworteingabeOwnRows),
                            shell::detail::newPasswordRows(kDlgpassworteingabeSharedIds));

constexpr gui::FormSpec kDlgpassworteingabeForm{.name = "DLGPASSWORTEINGABE_VO",
                                                .caption = "Master-Passwort vergeben",
                                                .width = 257,
                                                .height = 157,
                                                .font = {"MS Sans Serif", 8},
                                                .controls = kDlgpassworteingabeRows};

}  // namespace

// Both keys name buttons that come with the shared rows, not with the rows listed above.
TARVIK_COMMAND_TABLE(DLGPASSWORTEINGABE_VO, gui::DialogWindow)
TARVIK_COMMAND_TABLE(DLGPASSWORTEINGABE, DLGPASSWORTEINGABE_VO,
                     {"PSHOK", &DLGPASSWORTEINGABE::PSHOK},
                     {"PSHABBRECHEN", &DLGPASSWORTEINGABE::PSHABBRECHEN})

const gui::FormSpec& DLGPASSWORTEINGABE_VO::form() {
    // Refers to a constant with static storage, so the reference stays valid for the whole run.
    return kDlgpassworteingabeForm;
}

DLGPASSWORTEINGABE_VO::DLGPASSWORTEINGABE_VO(gui::Window* owner) : gui::DialogWindow(owner, true) {
    setFieldKeys(true);
    shell::detail::buildPasswordForm(*this, kDlgpassworteingabeForm);
}

DLGPASSWORTEINGABE::DLGPASSWORTEINGABE(gui::Window* owner) : DLGPASSWORTEINGABE_VO(owner) {
    // Both fields are empty at the start, and only EDITCHANGE enables the button.
    control("PSHOK")->disable();
}

// Does not look at which control changed: the state is worked out afresh from the form each time,
// so no flags have to be kept in step.
void DLGPASSWORTEINGABE::EDITCHANGE(const gui::ControlEvent& event) {
    DLGPASSWORTEINGABE_VO::EDITCHANGE(event);
    control("PSHOK")->setEnabled(shell::detail::newPasswordsTyped(*this));
}

void DLGPASSWORTEINGABE::PSHOK() {
    // Enabling OK only required text in the fields; whether the two entries are equal is decided
    // here, before anything is stored.
    if (!shell::detail::newPasswordsAgree(*this)) return;
    // The success text is passed along because the helper does the storing and the reporting;
    // nothing after this call depends on its outcome.
    shell::detail::storeNewMasterPassword(
        *this, "Ihr Masterpasswort wurde gesichert und somit aktiviert!");
}

// Ends the dialog without reading the fields or touching the stored password.
void DLGPASSWORTEINGABE::PSHABBRECHEN() {
    endDialog(0);
}
