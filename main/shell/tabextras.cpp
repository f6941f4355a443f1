// The Extras settings page: web start page, word processor, master password, table colour and more.
#include "main/shell/tabextras.h"

#include "framework/inifile.h"
#include "main/shell/brush.h"
#include "main/shell/dlgpasswortbearbeiten.h"
#include "main/shell/dlgpassworteingabe.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "main/shell/scrambler.h"
#include "main/shell/settingsfiles.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/radiobutton.h"
#include "platform/gui/singlelineedit.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace {

// Builds the extras page and moves its settings between the controls, Tarvik.ini, the value store
// and Steuer.DBF. The constructor fills the controls from the settings file and opens the table,
// which it needs before it can choose the caption of the password button. PSHOK writes the plain
// settings back and does not refuse. The two push buttons work outside that path through the
// command table: one opens a password dialog, the other writes a chosen colour to the file, the
// store and the sample field together.
constexpr gui::FontSpec kGroup{"MS Sans Serif", 8, true};
constexpr gui::FontSpec kLastGroup{"Microsoft Sans Serif", 8, true};

// The names are the keys by which control() finds the boxes in the code below, so a renamed row
// needs the same change there. PSHMASTERPW and PSHFARBE must also match the command table.
// SLEFARBE is a read-only edit that holds no text: its background serves as the colour sample.
constexpr gui::ControlRow kTabextrasRows[] = {
    {.id = 100,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "SLEURL",
     .x = 108,
     .y = 16,
     .width = 178,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 101,
     .kind = gui::ControlKind::GroupBox,
     .name = "GRPINTERNET",
     .text = "Internet",
     .x = 4,
     .y = 4,
     .width = 286,
     .height = 30,
     .font = &kGroup},
    {.id = 102,
     .kind = gui::ControlKind::FixedText,
     .text = "Startseite bei Internetaufruf",
     .x = 11,
     .y = 17,
     .width = 90,
     .height = 12},
    {.id = 103,
     .kind = gui::ControlKind::GroupBox,
     .name = "GRPTEXTVERARBEITUNG",
     .text = "Textverarbeitung für Serienbriefe",
     .x = 4,
     .y = 35,
     .width = 286,
     .height = 29,
     .font = &kGroup},
    {.id = 104,
     .kind = gui::ControlKind::RadioButton,
     .name = "RDBWORD95",
     .text = "Word 6.0/95",
     .x = 108,
     .y = 48,
     .width = 58,
     .height = 11},
    {.id = 105,
     .kind = gui::ControlKind::RadioButton,
     .name = "RDBWORD97",
     .text = "Word 97/2000",
     .x = 204,
     .y = 48,
     .width = 64,
     .height = 11},
    {.id = 106,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTAKTTEXTVERARBEITUNG",
     .text = "Aktuelle Textverarbeitung:",
     .x = 11,
     .y = 48,
     .width = 90,
     .height = 12},
    {.id = 107,
     .kind = gui::ControlKind::GroupBox,
     .text = "Zugriffsberechtigung",
     .x = 4,
     .y = 67,
     .width = 286,
     .height = 29,
     .font = &kGroup},
    {.id = 108,
     .kind = gui::ControlKind::PushButton,
     .name = "PSHMASTERPW",
     .text = "Master-Passwort vergeben",
     .x = 11,
     .y = 78,
     .width = 108,
     .height = 12},
    {.id = 109,
     .kind = gui::ControlKind::GroupBox,
     .name = "GRPBILDSCHIRM",
     .text = "Grafischer Startbildschirm",
     .x = 4,
     .y = 98,
     .width = 286,
     .height = 29,
     .font = &kGroup},
    {.id = 110,
     .kind = gui::ControlKind::CheckBox,
     .name = "CHKSTARTBS",
     .text = "Der Startbildschirm soll in hochauflösender Grafik dargestellt werden",
     .x = 11,
     .y = 110,
     .width = 274,
     .height = 11},
    {.id = 111,
     .kind = gui::ControlKind::GroupBox,
     .name = "GRPFARBE",
     .text = "Farbeinstellung Tabellen",
     .x = 4,
     .y = 131,
     .width = 286,
     .height = 29,
     .font = &kGroup},
    {.id = 112,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "SLEFARBE",
     .x = 96,
     .y = 142,
     .width = 13,
     .height = 12,
     .style = gui::style::ReadOnly,
     .className = "SLESELECTION0"},
    {.id = 113,
     .kind = gui::ControlKind::FixedText,
     .text = "aktuell eingestellte Farbe",
     .x = 11,
     .y = 144,
     .width = 83,
     .height = 12},
    {.id = 114,
     .kind = gui::ControlKind::PushButton,
     .name = "PSHFARBE",
     .text = "Ändern",
     .x = 114,
     .y = 143,
     .width = 53,
     .height = 12},
    {.id = 115,
     .kind = gui::ControlKind::GroupBox,
     .text = "Werbemail",
     .x = 4,
     .y = 164,
     .width = 286,
     .height = 26,
     .font = &kLastGroup},
    {.id = 116,
     .kind = gui::ControlKind::CheckBox,
     .name = "CHKWERBEMAIL",
     .text = "Bei Neuanlage eines Kunden Werbemail-Feld automatisch aktivieren",
     .x = 11,
     .y = 175,
     .width = 270,
     .height = 11},
};

constexpr gui::FormSpec kTabextrasForm{.name = "tabExtras_vo",
                                       .width = 296,
                                       .height = 209,
                                       .font = {"MS Shell Dlg", 8},
                                       .controls = kTabextrasRows};

// The colour the program's tables are drawn with while the store holds no brush.
constexpr gui::Color kDefaultGrid{210, 210, 210};

}  // namespace

// The second table ties the two button names to their methods; a further button of this page that
// runs a method needs an entry there.
TARVIK_COMMAND_TABLE(TABEXTRAS_VO, shell::SettingsPage)
TARVIK_COMMAND_TABLE(TABEXTRAS, TABEXTRAS_VO, {"PSHMASTERPW", &TABEXTRAS::PSHMASTERPW},
                     {"PSHFARBE", &TABEXTRAS::PSHFARBE})

const gui::FormSpec& TABEXTRAS_VO::form() {
    return kTabextrasForm;
}

// The base class gets the form here, so the controls exist before the body of the TABEXTRAS
// constructor looks them up.
TABEXTRAS_VO::TABEXTRAS_VO(gui::Window& owner) : shell::SettingsPage(owner, kTabextrasForm) {}

TABEXTRAS::TABEXTRAS(gui::Window& owner) : TABEXTRAS_VO(owner) {
    const fw::INIFILE ini(shell::programSettingsFile(shell::kTarvikIni));
    control("SLEURL")->setText(rt::trim(ini.GETSTRING("Internet", "URL")));
    // Just the value 95 selects Word 6.0/95; a missing or other entry falls to Word 97/2000, so
    // one of the two buttons is chosen whatever the file holds.
    const bool word95 = rt::trim(ini.GETSTRING("Textverarbeitung", "Office")) == "95";
    control<gui::RadioButton>(word95 ? "RDBWORD95" : "RDBWORD97")->setChecked(true);
    // Must come before masterPasswordStored, which reads through OSTEUER. The result is not
    // needed: without a table that method answers false and the button offers to set a password.
    openTable();
    control("PSHMASTERPW")
        ->setText(masterPasswordStored() ? "Master-Passwort ändern" : "Master-Passwort vergeben");
    // The comparison is exact and untrimmed: "Ja" checks the box, while "Nein", "ja" or a missing
    // entry leaves it clear.
    control<gui::CheckBox>("CHKSTARTBS")->setChecked(ini.GETSTRING("Grafik", "Hoch") == "Ja");
    // The sample takes its colour from the brush in the value store, not from [BBCOLOR], so it
    // shows the colour in use now.
    control("SLEFARBE")->setBackground(shell::colorOf(GETGLOBAL("BRUSHBB"), kDefaultGrid));
    control<gui::CheckBox>("CHKWERBEMAIL")
        ->setChecked(ini.GETSTRING("Werbemail", "Sperre") == "Ja");
}

bool TABEXTRAS::openTable() {
    // This is the table of the program folder; the letterhead page opens the one in DATENPFAD,
    // which may be a different file.
    return openTableAt(os::joinPath(PROGRAMMPFAD, "Steuer.DBF"));
}

bool TABEXTRAS::masterPasswordStored() {
    dbf::DbServer* steuer = OSTEUER();
    if (steuer == nullptr) return false;
    // Read the record anew: a dialog of this page may have written it through its own server.
    steuer->goTop();
    // After goTop, eof means that the table has no record. A field position of 0 means that the
    // table has no MPW field, which has to be known before the field is read.
    if (steuer->eof() || steuer->fieldPos("MPW") == 0) return false;
    // The raw field content goes to unscramblePassword, and only whether the result is empty
    // leaves this method.
    return !shell::unscramblePassword(steuer->fieldGetRaw("MPW")).empty();
}

bool TABEXTRAS::PSHOK() {
    fw::INIFILE ini(shell::programSettingsFile(shell::kTarvikIni));
    ini.WRITESTRING("Internet", "URL", control("SLEURL")->text());
    // One button decides for both: if RDBWORD95 is not chosen, 97 is stored, which matches the way
    // the constructor reads the entry.
    ini.WRITESTRING("Textverarbeitung", "Office",
                    control<gui::RadioButton>("RDBWORD95")->isChecked() ? "95" : "97");
    ini.WRITESTRING("Grafik", "Hoch",
                    control<gui::CheckBox>("CHKSTARTBS")->isChecked() ? "Ja" : "Nein");
    ini.WRITESTRING("Werbemail", "Sperre",
                    control<gui::CheckBox>("CHKWERBEMAIL")->isChecked() ? "Ja" : "Nein");
    return true;
}

void TABEXTRAS::PSHMASTERPW() {
    // The table is asked again at the click instead of going by the caption, so a password set
    // since the page opened leads to the dialog that changes it.
    if (masterPasswordStored()) {
        DLGPASSWORTBEARBEITEN dialog(this);
        dialog.show();
    } else {
        DLGPASSWORTEINGABE dialog(this);
        dialog.show();
    }
}

void TABEXTRAS::PSHFARBE() {
    // Uses the same fallback as the constructor, so the dialog starts from the colour that the
    // sample shows: 210, 210, 210 while the store holds no brush.
    const gui::Color current = shell::colorOf(GETGLOBAL("BRUSHBB"), kDefaultGrid);
    const std::optional<gui::Color> chosen = gui::modalDriver().chooseColor(this, current);
    // Black cannot be chosen: it is what the dialog answers when nothing was chosen.
    if (!chosen || *chosen == gui::colors::black) return;
    // Reached only with a usable colour; a cancelled choice leaves the file, the store and the
    // sample as they were.
    fw::INIFILE ini(shell::programSettingsFile(shell::kTarvikIni));
    ini.WRITEINT("BBCOLOR", "R", chosen->red);
    ini.WRITEINT("BBCOLOR", "G", chosen->green);
    ini.WRITEINT("BBCOLOR", "B", chosen->blue);
    // The store must follow the file, because the next click on PSHFARBE and the next opening of
    // the page read the colour from BRUSHBB.
    SETGLOBAL("BRUSHBB", BRUSH::make(*chosen));
    control("SLEFARBE")->setBackground(*chosen);
}
