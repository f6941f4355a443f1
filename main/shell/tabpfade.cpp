// The paths settings page: address data in the program folder or shared with the Orvath folder.
#include "main/shell/tabpfade.h"

#include "framework/changegroups.h"
#include "framework/confirmedoffice.h"
#include "framework/inifile.h"
#include "framework/officefolders.h"
#include "main/shell/datafolder.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "main/shell/settingsfiles.h"
#include "platform/dbf/dbsettings.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/multilineedit.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"

// Lets the clerk choose between the program folder and another folder holding Adressen.dbf, and
// carries the choice into the settings file, the running program and the held office. TABPFADE
// remembers what it showed; PSHOK compares the page with that, tests a ticked folder, writes the
// file and only then moves DATENPFAD. settleAddressChoice makes the same choice without a page as
// long as the file has none. Wherever DATENPFAD is set here, PATHORVATH follows at once, so that
// the two stay equal.
const char* const shell::kOrvathHint =
    "Damit Sie Ihre Daten (Kunden/Interessenten, Terminkalender / Wiedervorlagen / Todo's, Ihre "
    "persönlichen 'Lizenznehmer'-Daten) auch im Tarvik-Verwaltungsprogramm verwenden können, "
    "sollten Sie obige Checkbox anklicken! Und die Pfadangabe vom Orvath-Vergleichsprogramm genau "
    "angeben:  z.B: C:\\orvath\\  .  Achtung! Kunden bei denen Sie Verträge angelegt haben dürfen "
    "Sie im Orvath-Vergleichsprogramm nicht löschen. Ebenso dürfen Sie die 'Adressen.dbf' in Ihrem "
    "Orvath-Pfad nie löschen.";

namespace {

constexpr gui::FontSpec kWarning{"MS Sans Serif", 12, true};

constexpr gui::ControlRow kTabpfadeRows[] = {
    {.id = 100,
     .kind = gui::ControlKind::CheckBox,
     .name = "CHKANDERERPFAD",
     .text = "Die Adreßdaten vom Vergleichsprogramm Orvath verwenden ?",
     .x = 6,
     .y = 9,
     .width = 221,
     .height = 11},
    {.id = 101,
     .kind = gui::ControlKind::FixedText,
     .text = "In welchem Pfad läuft das Programm Orvath.Exe, bzw. wo liegt die Adressen.dbf (ev. "
             "Netzwerkpfad).",
     .x = 6,
     .y = 24,
     .width = 164,
     .height = 19},
    {.id = 102,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "SLEPFADORVATH",
     .x = 172,
     .y = 27,
     .width = 92,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 103,
     .kind = gui::ControlKind::FixedText,
     .name = "TXTACHTUNG",
     .text = "ACHTUNG! Hinweis für Orvath Anwender.",
     .x = 6,
     .y = 61,
     .width = 229,
     .height = 12,
     .font = &kWarning},
    {.id = 104,
     .kind = gui::ControlKind::MultiLineEdit,
     .name = "MLE1",
     .x = 6,
     .y = 75,
     .width = 222,
     .height = 72},
    {.id = 105,
     .kind = gui::ControlKind::PushButton,
     .name = "PSHWORKDIR",
     .text = "Arbeitspfad",
     .x = 6,
     .y = 44,
     .width = 53,
     .height = 12},
};

constexpr gui::FormSpec kTabpfadeForm{.name = "tabPfade_vo",
                                      .width = 296,
                                      .height = 193,
                                      .font = {"MS Sans Serif", 8},
                                      .controls = kTabpfadeRows};

}  // namespace

TARVIK_COMMAND_TABLE(TABPFADE_VO, shell::SettingsPage)
TARVIK_COMMAND_TABLE(TABPFADE, TABPFADE_VO, {"PSHWORKDIR", &TABPFADE::PSHWORKDIR})

const gui::FormSpec& TABPFADE_VO::form() {
    return kTabpfadeForm;
}

TABPFADE_VO::TABPFADE_VO(gui::Window& owner) : shell::SettingsPage(owner, kTabpfadeForm) {
    setFieldKeys(true);
    // The warning line in a signal colour.
    control("TXTACHTUNG")->setTextColor(gui::colors::red);
    auto* hint = control<gui::MultiLineEdit>("MLE1");
    // The hint is one long text without line breaks, so it needs wrapping to be readable within
    // the field's width.
    hint->setWordWrap(true);
}

namespace shell {

bool holdsOtherAddressData(const std::string& folder) {
    return !folder.empty() && !isProgramFolder(folder) &&
           os::fileExists(os::joinPath(folder, "Adressen.dbf"));
}

void settleAddressChoice(fw::INIFILE& tarvikIni) {
    // A stored "Nein" counts as a choice just as "Ja" does. Both ways through the rest write the
    // entry, so a second call ends here.
    if (!tarvikIni.GETSTRING("Start", "AndererPfad").empty()) return;
    const std::string named = tarvikIni.GETSTRING("Verzeichnisse", "Orvath");
    if (!named.empty() && holdsOtherAddressData(fw::addressFolderEntry(named, PROGRAMMPFAD))) {
        // Only the choice is written in this case: the folder entry stays as it was found, and
        // DATENPFAD and PATHORVATH are not set here, unlike in the "Nein" case below.
        tarvikIni.WRITESTRING("Start", "AndererPfad", "Ja");
        return;
    }
    tarvikIni.WRITESTRING("Start", "AndererPfad", "Nein");
    // This also replaces a named folder that failed the test above, for example one without an
    // Adressen.dbf, so that the entry agrees with the "Nein" beside it.
    tarvikIni.WRITESTRING("Verzeichnisse", "Orvath",
                          shell::storedDataFolder(PROGRAMMPFAD, PROGRAMMPFAD));
    DATENPFAD = PROGRAMMPFAD;
    GETSETGLOBAL("PATHORVATH", DATENPFAD);
}

}  // namespace shell

TABPFADE::TABPFADE(gui::Window& owner) : TABPFADE_VO(owner) {
    const fw::INIFILE ini(shell::programSettingsFile(shell::kTarvikIni));
    // The test is against "Nein", not for "Ja": with an empty entry the box is still ticked if
    // DATENPFAD is another folder holding an Adressen.dbf.
    control<gui::CheckBox>("CHKANDERERPFAD")
        ->setChecked(ini.GETSTRING("Start", "AndererPfad") != "Nein" &&
                     shell::holdsOtherAddressData(DATENPFAD));
    // The field shows the folder the run works in, which need not be the text of the Orvath entry
    // in the file.
    control("SLEPFADORVATH")->setText(DATENPFAD);
    control("MLE1")->setText(shell::kOrvathHint);
    // Both are read back from the controls, not taken from the values put in, so that a control
    // which alters its text does not make PSHOK see an edit by the clerk.
    shownChecked_ = control<gui::CheckBox>("CHKANDERERPFAD")->isChecked();
    shownFolder_ = control("SLEPFADORVATH")->text();
}

void TABPFADE::BUTTONCLICK(const gui::ControlEvent& event) {
    TABPFADE_VO::BUTTONCLICK(event);
}

bool TABPFADE::PSHOK() {
    const bool checked = control<gui::CheckBox>("CHKANDERERPFAD")->isChecked();
    // Either difference is enough to go on: clearing the box beside an unchanged folder is stored
    // too. An untouched page counts as success, hence true.
    if (checked == shownChecked_ && control("SLEPFADORVATH")->text() == shownFolder_) return true;
    fw::INIFILE ini(shell::programSettingsFile(shell::kTarvikIni));
    // Both entries are read before the first write, because the comparison after the writes needs
    // the old texts.
    const std::string choiceBefore = ini.GETSTRING("Start", "AndererPfad");
    const std::string folderBefore = ini.GETSTRING("Verzeichnisse", "Orvath");
    std::string stored;
    std::string folder;
    if (checked) {
        // Two forms of the folder are kept apart: stored is the text as typed and goes into the
        // file, folder is the path made from it and is what gets tested and used. For an empty
        // field the file receives the empty text while the run uses PROGRAMMPFAD.
        stored = control("SLEPFADORVATH")->text();
        // An empty entry names the program folder, the folder the program runs in.
        folder = stored.empty() ? PROGRAMMPFAD : fw::addressFolderEntry(stored, PROGRAMMPFAD);
        // On refusal the remembered values stay as they were too, so storing the same wrong folder
        // again is tested and refused again instead of passing as unchanged.
        if (!os::fileExists(os::joinPath(folder, "Adressen.dbf"))) {
            gui::messageBox(nullptr, gui::BoxKind::Information, "QUENDOR",
                            "Die Pfadangabe ist falsch!");
            return false;
        }
        ini.WRITESTRING("Start", "AndererPfad", "Ja");
        // Typed here by the clerk: the folder is the office's at this workstation from now on.
        fw::confirmAddressFolder(PROGRAMMPFAD, folder);
    } else {
        // With the box clear, whatever stands in the folder field is ignored; file and run both
        // get the program folder.
        stored = shell::storedDataFolder(PROGRAMMPFAD, PROGRAMMPFAD);
        folder = PROGRAMMPFAD;
        ini.WRITESTRING("Start", "AndererPfad", "Nein");
    }
    ini.WRITESTRING("Verzeichnisse", "Orvath", stored);
    // The entries are read back and compared with the earlier texts, so a storing that leaves the
    // same texts raises no flag. The flag is only ever set: going from "Nein" to "Ja" and back to
    // "Nein" on the same page still leaves it true.
    if (ini.GETSTRING("Start", "AndererPfad") != choiceBefore ||
        ini.GETSTRING("Verzeichnisse", "Orvath") != folderBefore)
        choiceChanged_ = true;
    DATENPFAD = folder;
    GETSETGLOBAL("PATHORVATH", DATENPFAD);
    // The run works in the folder the clerk chose here from now on: the office is held anew
    // with it, and a contract's save names it among the tables it changes together.
    if (fw::heldOffice()) {
        const fw::OfficeFolders office = fw::officeFoldersWith(PROGRAMMPFAD, folder);
        fw::holdOffice(office);
        // The change groups are built from the same office value that was just held, so both name
        // the same address folder.
        dbf::dbSettings().changeGroups = fw::officeChangeGroups(office);
    }
    // What was stored becomes the new basis, and a second PSHOK without an edit returns early. The
    // field's text is kept rather than folder, since the two differ when the box is clear or the
    // typed text was completed; comparing with folder would then look like an edit.
    shownChecked_ = checked;
    shownFolder_ = control("SLEPFADORVATH")->text();
    return true;
}

void TABPFADE::PSHWORKDIR() {
    gui::messageBox(nullptr, gui::BoxKind::Information, "QUENDOR", "Arbeitspfad:  " + PROGRAMMPFAD);
}
