// Lists the comparison programs named in Vergleich.ini and starts one for the customer.
#include "main/documents/dlgvergleich.h"

#include <QTreeWidget>

#include "framework/mltitel.h"
#include "framework/aatarvik.h"
#include "framework/namedplaces.h"
#include "framework/namedprogram.h"
#include "platform/gui/listview.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/profile.h"
#include "platform/runtime/strings.h"

namespace documents {

namespace {

using gui::ControlKind;
constexpr gui::FontSpec kDlgvergleichBold{"MS Sans Serif", 8, true};

// The handlers find the list by the name BBPROGRAMME and the command table finds the buttons by
// theirs, so a renamed row has to be renamed there too.
constexpr gui::ControlRow kDlgvergleichRows[] = {
    {.id = 100,
     .kind = ControlKind::CustomControl,
     .name = "CCUEBERSCHRIFT",
     .x = 4,
     .y = 4,
     .width = 280,
     .height = 24,
     .className = "MLGRADIENTTITEL"},
    {.id = 101,
     .kind = ControlKind::GroupBox,
     .name = "GRPPROGRAMME",
     .text = "Installierte Vergleichsprogramme",
     .x = 4,
     .y = 32,
     .width = 280,
     .height = 188,
     .font = &kDlgvergleichBold},
    {.id = 102,
     .kind = ControlKind::ListView,
     .name = "BBPROGRAMME",
     .x = 11,
     .y = 44,
     .width = 266,
     .height = 168},
    {.id = 103,
     .kind = ControlKind::PushButton,
     .name = "PSHOK",
     .text = "&OK",
     .x = 231,
     .y = 225,
     .width = 53,
     .height = 12},
    {.id = 104,
     .kind = ControlKind::PushButton,
     .name = "PSHABBRECHEN",
     .text = "&Abbrechen",
     .x = 171,
     .y = 225,
     .width = 53,
     .height = 12},
};

constexpr gui::FormSpec kDlgvergleichForm{.name = "DLGVERGLEICH_VO",
                                          .caption = "Tarvik-Vergleichssoftware: Auswahl",
                                          .width = 289,
                                          .height = 243,
                                          .controls = kDlgvergleichRows};

// The key is looked up in the settings file; the description is the text the user sees in the
// list.
struct KnownProgram {
    const char* key;
    const char* description;
};
// The order here is the order of the rows, and the first entry that has a value becomes the
// preselected one.
constexpr KnownProgram kPrograms[] = {
    {"VglKV", "Tarvik-KV - Vergleich Private Krankenversicherung"},
    {"VglLV", "Tarvik-LV - Vergleich Kapital-/Risikolebensversicherung"},
    {"VglBU", "Tarvik-BU - Prüfung der Berufsunfähigkeitsversicherung"},
    {"VglSV", "Tarvik-Sach - Vergleich PHV, Hausrat, Rechtsschutz, Unfall"},
};

}  // namespace

// Entries whose value is blank are dropped, the others keep the table's order. With values for
// VglLV and VglSV alone the result has two entries, VglLV first. The value is kept as read, blanks
// included; PSHOK trims it before use.
std::vector<ComparisonProgram> comparisonPrograms(const std::string& iniFile) {
    std::vector<ComparisonProgram> programs;
    for (const KnownProgram& p : kPrograms) {
        const std::string call = os::getProfileString(iniFile, "Vergleiche", p.key);
        if (!rt::alltrim(call).empty()) programs.push_back({p.key, p.description, call});
    }
    return programs;
}

TARVIK_COMMAND_TABLE(DLGVERGLEICH_VO, gui::DialogWindow)

const gui::FormSpec& DLGVERGLEICH_VO::form() {
    return kDlgvergleichForm;
}

DLGVERGLEICH_VO::DLGVERGLEICH_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    gui::buildForm(*this, kDlgvergleichForm);
    fw::AATARVIK().applyTo(*this);
}

TARVIK_COMMAND_TABLE(DLGVERGLEICH, DLGVERGLEICH_VO, {"PSHOK", &DLGVERGLEICH::PSHOK},
                     {"PSHABBRECHEN", &DLGVERGLEICH::PSHABBRECHEN})

DLGVERGLEICH::DLGVERGLEICH(gui::Window* owner, const std::string& customerNumber,
                           const fw::TableFolders& folders)
    : DLGVERGLEICH_VO(owner), customerNumber_(rt::alltrim(customerNumber)), folders_(folders) {
    fw::setTitleBar(*this, "CCUEBERSCHRIFT", "Auswahl Vergleichsprogramm");
    PROGRAMMEAUFNEHMEN();
}

// Reads the settings file afresh on each call and replaces the whole program list before showing
// it, so calling it again refreshes the dialog.
void DLGVERGLEICH::PROGRAMMEAUFNEHMEN() {
    programs_ = comparisonPrograms(folders_.inProgram("Vergleich.ini"));
    PROGRAMMEANZEIGEN();
}

void DLGVERGLEICH::PROGRAMMEANZEIGEN() {
    auto* list = control<gui::ListView>("BBPROGRAMME");
    list->clear();
    // The columns are added on the first call only; without this test a second call would append
    // them again.
    if (list->columnCount() == 0) {
        list->addColumn("Vergleichsprogramm", 400);
        list->addColumn("Aufruf", 0);
        // The call column is kept at width 0 so that the user does not see it. It carries the
        // command of each row, which PSHOK reads back from column 1, so no index into programs_ is
        // needed there.
        list->setColumnWidth(1, 0);
    }
    // Every second row on the grids' background, as the program's other lists.
    if (auto* tree = qobject_cast<QTreeWidget*>(list->widget()))
        tree->setAlternatingRowColors(true);
    // The values follow the order of the columns: description in 0, call in 1. Swapping them would
    // make PSHOK start the description.
    for (const ComparisonProgram& p : programs_) list->addRow({p.description, p.call});
    // With the first row selected, OK works without a click. An empty list stays without a
    // selection, which PSHOK handles.
    if (list->rowCount() > 0) list->selectRow(0);
}

// Three ways out: a program not found or refused gives a message and leaves the dialog open for
// another choice; everything else ends it with 1. That includes an empty list, so result 1 does
// not prove that a program was started.
void DLGVERGLEICH::PSHOK() {
    auto* list = control<gui::ListView>("BBPROGRAMME");
    const int row = list->selectedRow();
    // Without a selected row the call is empty, the start is skipped and the dialog simply ends.
    const std::string call = row >= 0 ? rt::alltrim(list->rowText(row, 1)) : std::string();
    if (!call.empty()) {
        // The program a settings file of the office names starts only as the clerk of this
        // workstation confirmed it, its place and its content (asked, naming the whole command).
        fw::ProgramRequest request;
        request.stored = call;
        request.source = "Die Datei Vergleich.ini";
        // The number was trimmed in the constructor, so the program gets it without padding
        // blanks.
        request.arguments = {customerNumber_};
        request.owner = this;
        const fw::ProgramStart start = fw::startNamedProgram(fw::officeOf(folders_), request);
        if (start.outcome == fw::ProgramStart::Outcome::NotFound) {
            gui::infoBox(this, "Hinweis",
                         "Das Vergleichsprogramm wurde nicht gefunden:\r\n" + call);
            return;
        }
        // The reason shown comes from the start routine itself, not from this dialog.
        if (start.outcome == fw::ProgramStart::Outcome::Refused) {
            gui::infoBox(this, "Hinweis", start.refusal);
            return;
        }
        // A program the system did not start is not reported: the dialog ends as after a start.
    }
    endDialog(1);
}

void DLGVERGLEICH::PSHABBRECHEN() {
    endDialog(0);
}

// The event is not examined: PSHOK takes the selected row, whatever was clicked. It comes after
// the base handler because it may end the dialog.
void DLGVERGLEICH::LISTVIEWMOUSEBUTTONDOUBLECLICK(const gui::ListViewEvent& event) {
    DLGVERGLEICH_VO::LISTVIEWMOUSEBUTTONDOUBLECLICK(event);
    PSHOK();
}

}  // namespace documents
