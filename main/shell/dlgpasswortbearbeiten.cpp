#include "main/shell/dlgpasswortbearbeiten.h"

#include <optional>
#include <string>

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
     .font = &kBold},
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
    {.id = 104, .kind = gui::ControlKind::GroupBox, .x = 64, .y = 51, .width = 190, .height = 40},
    {.id = 105,
     .kind = gui::ControlKind::FixedBitmap,
     .x = 1,
     .y = 1,
     .width = 60,
     .height = 150,
     .bitmap = "bmpTresor"},
    {.id = 106,
     .kind = gui::ControlKind::FixedText,
     .text = "Passwort-Wiederholung:",
     .x = 71,
     .y = 76,
     .width = 92,
     .height = 12,
     .font = &kBold},
    {.id = 107,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "SLEPASSWORT1",
     .x = 164,
     .y = 59,
     .width = 86,
     .height = 12,
     .style = gui::style::Password,
     .maxLength = 20,
     .className = "SLESELECTION0"},
    {.id = 108,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "SLEPASSWORT2",
     .x = 164,
     .y = 74,
     .width = 86,
     .height = 12,
     .style = gui::style::Password,
     .maxLength = 20,
     .className = "SLESELECTION0"},
    {.id = 109,
     .kind = gui::ControlKind::FixedText,
     .text = "Bitte merken Sie sich Ihr Passwort genau oder notieren Sie sich Ihr Passwort "
             "und bewahren Sie es an einem sicheren Ort auf!",
     .x = 64,
     .y = 94,
     .width = 190,
     .height = 27},
    {.id = 110,
     .kind = gui::ControlKind::PushButton,
     .name = "PSHABBRECHEN",
     .text = "&Abbrechen",
     .x = 142,
     .y = 138,
     .width = 53,
     .height = 12},
    {.id = 111,
     .kind = gui::ControlKind::PushButton,
     .name = "PSHOK",
     .text = "&OK",
     .x = 202,
     .y = 138,
     .width = 53,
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

constexpr gui::FormSpec kForm{.name = "DLGPASSWORTBEARBEITEN_VO",
                              .caption = "Master-Passwort ändern",
                              .width = 257,
                              .height = 157,
                              .font = {"MS Sans Serif", 8},
                              .controls = kRows};

// The stored master password in normal form; nothing when the table could not be read.
std::optional<std::string> storedMaster() {
    const std::optional<std::string> raw = shell::readMasterPassword();
    if (!raw) return std::nullopt;
    return shell::unscramblePassword(*raw);
}

}  // namespace

TARVIK_COMMAND_TABLE(DLGPASSWORTBEARBEITEN_VO, gui::DialogWindow)
TARVIK_COMMAND_TABLE(DLGPASSWORTBEARBEITEN, DLGPASSWORTBEARBEITEN_VO,
                     {"PSHOK", &DLGPASSWORTBEARBEITEN::PSHOK},
                     {"PSHABBRECHEN", &DLGPASSWORTBEARBEITEN::PSHABBRECHEN},
                     {"PSHLOESCHEN", &DLGPASSWORTBEARBEITEN::PSHLOESCHEN})

const gui::FormSpec& DLGPASSWORTBEARBEITEN_VO::form() {
    return kForm;
}

DLGPASSWORTBEARBEITEN_VO::DLGPASSWORTBEARBEITEN_VO(gui::Window* owner)
    : gui::DialogWindow(owner, true) {
    shell::registerShellPictures();
    gui::buildForm(*this, kForm);
    ATARVIK().applyTo(*this);
    setResizable(false);
}

DLGPASSWORTBEARBEITEN::DLGPASSWORTBEARBEITEN(gui::Window* owner) : DLGPASSWORTBEARBEITEN_VO(owner) {
    control("PSHOK")->disable();
    control("PSHLOESCHEN")->disable();
}

void DLGPASSWORTBEARBEITEN::EDITCHANGE(const gui::ControlEvent& event) {
    DLGPASSWORTBEARBEITEN_VO::EDITCHANGE(event);
    const std::string name = event.name();
    if (name != "SLEPASSWORTALT" && name != "SLEPASSWORT1" && name != "SLEPASSWORT2") return;
    const bool old = !rt::isBlank(control("SLEPASSWORTALT")->text());
    // Once the old password is typed, deleting is offered; emptying the field again does not
    // take the offer back.
    if (old) control("PSHLOESCHEN")->enable();
    const bool all = old && !rt::isBlank(control("SLEPASSWORT1")->text()) &&
                     !rt::isBlank(control("SLEPASSWORT2")->text());
    control("PSHOK")->setEnabled(all);
}

void DLGPASSWORTBEARBEITEN::PSHOK() {
    const std::string old = shell::passwordNormalForm(control("SLEPASSWORTALT")->text());
    const std::string first = shell::passwordNormalForm(control("SLEPASSWORT1")->text());
    const std::string second = shell::passwordNormalForm(control("SLEPASSWORT2")->text());
    const std::optional<std::string> stored = storedMaster();
    if (!stored) return;
    if (stored->empty() || *stored != old) {
        gui::infoBox(this, "Hinweis",
                     "Ihr Masterpasswort konnte nicht gesichert werden, da\r\n"
                     "Ihr altes Masterpasswort nicht korrekt eingegeben wurde.\r\n"
                     "Bitte versuchen Sie es erneut!");
        control("SLEPASSWORTALT")->setText("");
        control("SLEPASSWORTALT")->setFocus();
        return;
    }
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
    gui::infoBox(this, "Hinweis",
                 "Ihr geändertes Masterpasswort wurde gesichert und somit aktiviert!");
    endDialog(0);
}

void DLGPASSWORTBEARBEITEN::PSHLOESCHEN() {
    const std::string old = shell::passwordNormalForm(control("SLEPASSWORTALT")->text());
    const std::optional<std::string> stored = storedMaster();
    if (!stored) return;
    if (stored->empty() || *stored != old) {
        gui::infoBox(this, "Hinweis",
                     "Ihr Masterpasswort konnte nicht gelöscht werden, da\r\n"
                     "Ihr Masterpasswort nicht korrekt eingegeben wurde.\r\n"
                     "Bitte versuchen Sie es erneut!");
        control("SLEPASSWORTALT")->setText("");
        control("SLEPASSWORTALT")->setFocus();
        control("PSHLOESCHEN")->disable();
        return;
    }
    if (!shell::storeMasterPassword("")) return;
    MASTERPWAKTIV = 0;
    gui::infoBox(this, "Hinweis", "Ihr Masterpasswort wurde gelöscht und somit deaktiviert!");
    endDialog(0);
}

void DLGPASSWORTBEARBEITEN::PSHABBRECHEN() {
    endDialog(0);
}
