#include "main/shell/dlgpassworteingabe.h"

#include "main/shell/iconclasses.h"
#include "main/shell/passwordstore.h"
#include "main/shell/programvariables.h"
#include "main/shell/scrambler.h"
#include "main/shell/shellpictures.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/strings.h"

namespace {

constexpr gui::FontSpec kBold{"MS Sans Serif", 8, true};

constexpr gui::ControlRow kRows[] = {
    {.id = 100,
     .kind = gui::ControlKind::PushButton,
     .name = "PSHOK",
     .text = "&OK",
     .x = 202,
     .y = 138,
     .width = 53,
     .height = 12},
    {.id = 101,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "SLEPASSWORT1",
     .x = 164,
     .y = 59,
     .width = 86,
     .height = 12,
     .style = gui::style::Password,
     .maxLength = 20,
     .className = "SLESELECTION0"},
    {.id = 102,
     .kind = gui::ControlKind::FixedText,
     .text = "Masterpasswort:",
     .x = 71,
     .y = 60,
     .width = 90,
     .height = 12,
     .font = &kBold},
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
    {.id = 107, .kind = gui::ControlKind::GroupBox, .x = 64, .y = 51, .width = 190, .height = 40},
    {.id = 108,
     .kind = gui::ControlKind::FixedBitmap,
     .x = 1,
     .y = 1,
     .width = 60,
     .height = 150,
     .bitmap = "bmpTresor"},
    {.id = 109,
     .kind = gui::ControlKind::FixedText,
     .text = "Passwort-Wiederholung:",
     .x = 71,
     .y = 76,
     .width = 92,
     .height = 12,
     .font = &kBold},
    {.id = 110,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "SLEPASSWORT2",
     .x = 164,
     .y = 74,
     .width = 86,
     .height = 12,
     .style = gui::style::Password,
     .maxLength = 20,
     .className = "SLESELECTION0"},
    {.id = 111,
     .kind = gui::ControlKind::FixedText,
     .text = "Bitte merken Sie sich Ihr Passwort genau oder notieren Sie sich Ihr Passwort "
             "und bewahren Sie es an einem sicheren Ort auf!",
     .x = 64,
     .y = 94,
     .width = 190,
     .height = 27},
    {.id = 112,
     .kind = gui::ControlKind::PushButton,
     .name = "PSHABBRECHEN",
     .text = "&Abbrechen",
     .x = 142,
     .y = 138,
     .width = 53,
     .height = 12},
};

constexpr gui::FormSpec kForm{.name = "DLGPASSWORTEINGABE_VO",
                              .caption = "Master-Passwort vergeben",
                              .width = 257,
                              .height = 157,
                              .font = {"MS Sans Serif", 8},
                              .controls = kRows};

}  // namespace

TARVIK_COMMAND_TABLE(DLGPASSWORTEINGABE_VO, gui::DialogWindow)
TARVIK_COMMAND_TABLE(DLGPASSWORTEINGABE, DLGPASSWORTEINGABE_VO,
                     {"PSHOK", &DLGPASSWORTEINGABE::PSHOK},
                     {"PSHABBRECHEN", &DLGPASSWORTEINGABE::PSHABBRECHEN})

const gui::FormSpec& DLGPASSWORTEINGABE_VO::form() {
    return kForm;
}

DLGPASSWORTEINGABE_VO::DLGPASSWORTEINGABE_VO(gui::Window* owner) : gui::DialogWindow(owner, true) {
    shell::registerShellPictures();
    gui::buildForm(*this, kForm);
    ATARVIK().applyTo(*this);
    setResizable(false);
}

DLGPASSWORTEINGABE::DLGPASSWORTEINGABE(gui::Window* owner) : DLGPASSWORTEINGABE_VO(owner) {
    control("PSHOK")->disable();
}

void DLGPASSWORTEINGABE::EDITCHANGE(const gui::ControlEvent& event) {
    DLGPASSWORTEINGABE_VO::EDITCHANGE(event);
    const bool filled = !rt::isBlank(control("SLEPASSWORT1")->text()) &&
                        !rt::isBlank(control("SLEPASSWORT2")->text());
    control("PSHOK")->setEnabled(filled);
}

void DLGPASSWORTEINGABE::PSHOK() {
    const std::string first = shell::passwordNormalForm(control("SLEPASSWORT1")->text());
    const std::string second = shell::passwordNormalForm(control("SLEPASSWORT2")->text());
    if (first != second) {
        gui::infoBox(this, "Hinweis",
                     "Ihr Masterpasswort konnte nicht gesichert werden, da\r\n"
                     "Passwort und Passwort-Wiederholung unterschiedlich waren.\r\n"
                     "Bitte versuchen Sie es erneut!");
        control("SLEPASSWORT1")->setText("");
        control("SLEPASSWORT2")->setText("");
        control("SLEPASSWORT1")->setFocus();
        return;
    }
    if (!shell::storeMasterPassword(first)) return;
    MASTERPWAKTIV = 1;
    gui::infoBox(this, "Hinweis", "Ihr Masterpasswort wurde gesichert und somit aktiviert!");
    endDialog(0);
}

void DLGPASSWORTEINGABE::PSHABBRECHEN() {
    endDialog(0);
}
