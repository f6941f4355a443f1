// The memo settings page: whether the memo window opens at start, the way to the reminder kinds.
#include "main/shell/tabmemooption.h"

#include "framework/inifile.h"
#include "main/shell/serviceregistry.h"
#include "main/shell/settingsfiles.h"
#include "platform/gui/checkbox.h"

namespace {

// Describes the memo page as a table of control rows and ties its checkbox to the [Memo] Start
// entry of Tarvik.ini. The constructor reads the entry into the box and PSHOK writes it back; each
// opens the settings file for itself, so nothing is held between the two. The button reaches the
// choice dialog by its name alone, through the command table and PSHMEMO.
constexpr gui::FontSpec kTabmemooptionBold{"MS Sans Serif", 8, true};

constexpr gui::ControlRow kTabmemooptionRows[] = {
    {.id = 100,
     .kind = gui::ControlKind::PushButton,
     .name = "PSHMEMO",
     .text = "Anzuzeigende Memobereiche auswählen",
     .x = 10,
     .y = 49,
     .width = 140,
     .height = 12},
    {.id = 101,
     .kind = gui::ControlKind::GroupBox,
     .name = "GRPSTART",
     .text = "Starteinstellung",
     .x = 4,
     .y = 4,
     .width = 286,
     .height = 30,
     .font = &kTabmemooptionBold},
    {.id = 102,
     .kind = gui::ControlKind::CheckBox,
     .name = "CHKMEMOSTART",
     .text = "Memoansicht beim Programmstart automatisch anzeigen",
     .x = 11,
     .y = 16,
     .width = 206,
     .height = 11},
    {.id = 103,
     .kind = gui::ControlKind::GroupBox,
     .name = "GRPSTART1",
     .text = "Memobereiche ",
     .x = 4,
     .y = 38,
     .width = 286,
     .height = 30,
     .font = &kTabmemooptionBold},
};

constexpr gui::FormSpec kTabmemooptionForm{.name = "tabMemoOption_vo",
                                           .width = 296,
                                           .height = 193,
                                           .font = {"MS Sans Serif", 8},
                                           .controls = kTabmemooptionRows};

// The constructor's test and the start in PSHMEMO share this name, so the button is enabled for
// the same dialog it opens.
constexpr const char* kChoiceDialog = "DLGMEMOAUSWAHL";

}  // namespace

TARVIK_COMMAND_TABLE(TABMEMOOPTION_VO, shell::SettingsPage)
TARVIK_COMMAND_TABLE(TABMEMOOPTION, TABMEMOOPTION_VO, {"PSHMEMO", &TABMEMOOPTION::PSHMEMO})

const gui::FormSpec& TABMEMOOPTION_VO::form() {
    return kTabmemooptionForm;
}

TABMEMOOPTION_VO::TABMEMOOPTION_VO(gui::Window& owner)
    : shell::SettingsPage(owner, kTabmemooptionForm) {}

TABMEMOOPTION::TABMEMOOPTION(gui::Window& owner) : TABMEMOOPTION_VO(owner) {
    setFieldKeys(true);
    const fw::INIFILE ini(shell::programSettingsFile(shell::kTarvikIni));
    // Only the exact text "Ja" ticks the box. An empty entry or another spelling shows it clear,
    // and the next PSHOK then stores "Nein".
    control<gui::CheckBox>("CHKMEMOSTART")->setChecked(ini.GETSTRING("Memo", "Start") == "Ja");
    control("PSHMEMO")->setEnabled(shell::hasDialog(kChoiceDialog));
}

bool TABMEMOOPTION::PSHOK() {
    fw::INIFILE ini(shell::programSettingsFile(shell::kTarvikIni));
    // Both states are written out, so after a storing the entry holds "Ja" or "Nein", even if the
    // clerk changed nothing.
    ini.WRITESTRING("Memo", "Start",
                    control<gui::CheckBox>("CHKMEMOSTART")->isChecked() ? "Ja" : "Nein");
    return true;
}

void TABMEMOOPTION::PSHMEMO() {
    shell::runDialog(kChoiceDialog, this);
}
