// Asks whether to show today's reminder data as they are or to build them anew first.
#include "main/memo/dlgmemodatenabfrage.h"

#include "framework/inifile.h"
#include "main/memo/memosettings.h"
#include "main/shell/iconclasses.h"
#include "main/shell/programvariables.h"
#include "platform/gui/radiobutton.h"
#include "platform/runtime/strings.h"

namespace {

using K = gui::ControlKind;

// Builds a small dialog with two radio buttons and turns the answer into commands for its owner.
// The base constructor makes the controls from a constant table, and the derived one then writes
// the stored date and time into the first choice and presses it. Each of the two buttons ends the
// dialog with its own result, and only the confirming one goes on to the owner. Controls are found
// by name, so the names in the table, the lookups and the command table must stay the same.
constexpr gui::FontSpec kDlgmemodatenabfrageBold{"MS Sans Serif", 8, true};

// The text of RDBDATENVOM here never stays: the DLGMEMODATENABFRAGE constructor replaces it with
// one that names the stored day and time.
constexpr gui::ControlRow kDlgmemodatenabfrageRows[] = {
    {.id = 100,
     .kind = K::GroupBox,
     .name = "GRPDATENANZEIGE",
     .text = "Datenanzeige",
     .x = 3,
     .y = 1,
     .width = 257,
     .height = 64,
     .font = &kDlgmemodatenabfrageBold},
    {.id = 101,
     .kind = K::PushButton,
     .name = "PSHABBRUCH",
     .text = "&Abbrechen",
     .x = 147,
     .y = 69,
     .width = 53,
     .height = 12},
    {.id = 102,
     .kind = K::PushButton,
     .name = "PSHOK",
     .text = "&Übernehmen",
     .x = 206,
     .y = 69,
     .width = 53,
     .height = 12},
    {.id = 103,
     .kind = K::FixedText,
     .name = "TXTSTANDARD",
     .text = "(dieses kann je nach Umfang Ihrer gespeicherten Daten einige Zeit in Anspruch "
             "nehmen)",
     .x = 23,
     .y = 43,
     .width = 228,
     .height = 17},
    {.id = 104,
     .kind = K::RadioButton,
     .name = "RDBDATENVOM",
     .text = "Memo-Daten mit Stand vom anzeigen",
     .x = 11,
     .y = 17,
     .width = 242,
     .height = 11,
     .style = gui::style::Group},
    {.id = 105,
     .kind = K::RadioButton,
     .name = "RDBDATENAKTUELL",
     .text = "Memo-Daten neu erstellen und anzeigen",
     .x = 11,
     .y = 32,
     .width = 234,
     .height = 11},
};

constexpr gui::FormSpec kDlgmemodatenabfrageForm{.name = "dlgMemoDatenAbfrage_vo",
                                                 .caption = "Memo - Datenauswahl",
                                                 .width = 264,
                                                 .height = 85,
                                                 .font = {"MS Sans Serif", 8},
                                                 .controls = kDlgmemodatenabfrageRows};

}  // namespace

// --- DLGMEMODATENABFRAGE_VO ---------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGMEMODATENABFRAGE_VO, gui::DialogWindow)

const gui::FormSpec& DLGMEMODATENABFRAGE_VO::form() {
    return kDlgmemodatenabfrageForm;
}

DLGMEMODATENABFRAGE_VO::DLGMEMODATENABFRAGE_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    // The controls exist once this base constructor has run, which is why the derived constructor
    // can look them up straight away.
    gui::buildForm(*this, kDlgmemodatenabfrageForm);
    ATARVIK().applyTo(*this);
}

// --- DLGMEMODATENABFRAGE ------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGMEMODATENABFRAGE, DLGMEMODATENABFRAGE_VO,
                     {"PSHOK", &DLGMEMODATENABFRAGE::PSHOK},
                     {"PSHABBRUCH", &DLGMEMODATENABFRAGE::PSHABBRUCH})

DLGMEMODATENABFRAGE::DLGMEMODATENABFRAGE(gui::Window* owner, int) : DLGMEMODATENABFRAGE_VO(owner) {
    const fw::INIFILE ini(shell::programFolders().inProgram(memo::kMemoIni));
    const std::string day = rt::trim(ini.GETSTRING("Daten", "StandTag"));
    const std::string time = rt::trim(ini.GETSTRING("Daten", "StandZeit"));
    // The outer trim works on the ends of the whole text only. With both values empty the choice
    // reads "Memo-Daten mit Stand vom  -  Uhr anzeigen", gaps included.
    control("RDBDATENVOM")
        ->setText(rt::trim("Memo-Daten mit Stand vom " + day + " - " + time + " Uhr anzeigen"));
    control<gui::RadioButton>("RDBDATENVOM")->setChecked(true);
    control<gui::RadioButton>("RDBDATENAKTUELL")->setChecked(false);
}

void DLGMEMODATENABFRAGE::PSHOK() {
    // The choice is copied before endDialog, so no control has to be read once the dialog has
    // ended.
    const bool rebuild = control<gui::RadioButton>("RDBDATENAKTUELL")->isChecked();
    endDialog(2);
    gui::Window* main = owner();
    // Without an owner the dialog still ends with 2, but no command is sent.
    if (main == nullptr) return;
    // The rebuild goes first so that the window opened by DATEIMEMO2 shows the new data. The first
    // choice sends DATEIMEMO2 alone.
    if (rebuild) main->runCommand("DATEIMEMONEU");
    main->runCommand("DATEIMEMO2");
}

void DLGMEMODATENABFRAGE::PSHABBRUCH() {
    endDialog(1);
}
