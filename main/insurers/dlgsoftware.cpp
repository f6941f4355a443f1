// Where the insurer's own software is installed, and its start as a process of its own.
#include "main/insurers/dlgsoftware.h"

#include "framework/aatarvik.h"
#include "framework/changedelsewhere.h"
#include "framework/namedplaces.h"
#include "framework/namedprogram.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/fieldput.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/strings.h"

namespace insurers {

namespace {

using gui::ControlKind;

// Shows and stores the program path of one insurer's agency record and starts that program on
// request. Both buttons go through store, which puts the box into DOSPFAD, and they stop when the
// text is refused. PSHSTART then hands the text of the box to SOFTWARESTART, a free function that
// needs no dialog and turns the outcome of the start into a message and a bool. The agency table
// belongs to the caller and must stand on the wanted record when the dialog is built.
constexpr gui::ControlRow kDlgsoftwareRows[] = {
    {.id = 100,
     .kind = ControlKind::FixedText,
     .text = "Eingabe incl. Laufwerk, Pfad und EXE-Datei, ",
     .x = 8,
     .y = 8,
     .width = 180,
     .height = 8},
    {.id = 101,
     .kind = ControlKind::FixedText,
     .name = "TXT2",
     .x = 8,
     .y = 18,
     .width = 220,
     .height = 8},
    {.id = 102,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLEDOSPFAD",
     .x = 8,
     .y = 30,
     .width = 240,
     .height = 12,
     .maxLength = 40,
     .className = "SLESELECTION0"},
    {.id = 103,
     .kind = ControlKind::PushButton,
     .name = "PSHSTART",
     .text = "Starten",
     .x = 136,
     .y = 50,
     .width = 54,
     .height = 14},
    {.id = 104,
     .kind = ControlKind::PushButton,
     .name = "PSHOK",
     .text = "&Schließen",
     .x = 194,
     .y = 50,
     .width = 54,
     .height = 14},
};

// What the dialog stores into the insurer's agency record as the clerk typed it.
constexpr gui::FieldTie kDlgsoftwareTies[] = {
    {"SLEDOSPFAD", "GesellA.dbf", "DOSPFAD"},
};

// No caption is given here, because the constructor builds it from the insurer's name and
// category.
constexpr gui::FormSpec kDlgsoftwareForm{.name = "dlgSoftware_vo",
                                         .width = 256,
                                         .height = 70,
                                         .font = {"MS Sans Serif", 8},
                                         .controls = kDlgsoftwareRows,
                                         .fields = kDlgsoftwareTies};

}  // namespace

// Passes the path on together with the words that name its origin, then sorts the outcome. Only
// Started gives true; each other outcome shows one message and gives false.
bool SOFTWARESTART(gui::Window* owner, const std::string& path) {
    // The path the insurer's row holds starts only as the clerk of this workstation confirmed
    // it, its place and its content (asked, naming it; framework/namedprogram.h).
    fw::ProgramRequest request;
    request.stored = path;
    request.source = "Die Gesellschaftsdaten (GesellA.dbf, Anwendungs-Pfad)";
    request.owner = owner;
    // The folders of this installation go along with the request; the decision whether to start is
    // made in startNamedProgram, not here.
    const fw::ProgramStart start =
        fw::startNamedProgram(fw::officeOf(shell::programFolders()), request);
    // A refusal brings its own wording, while a failed start is worded here. None and NotFound
    // leave the switch and share the message below it.
    switch (start.outcome) {
        case fw::ProgramStart::Outcome::Started:
            return true;
        case fw::ProgramStart::Outcome::Refused:
            gui::infoBox(owner, "QUENDOR", start.refusal);
            return false;
        case fw::ProgramStart::Outcome::Failed:
            gui::infoBox(owner, "QUENDOR", rt::trim(path) + " konnte nicht gestartet werden.");
            return false;
        case fw::ProgramStart::Outcome::None:
        case fw::ProgramStart::Outcome::NotFound:
            break;
    }
    gui::infoBox(owner, "QUENDOR", rt::trim(path) + " nicht gefunden !");
    return false;
}

TARVIK_COMMAND_TABLE(DLGSOFTWARE_VO, gui::DialogWindow)

const gui::FormSpec& DLGSOFTWARE_VO::form() {
    return kDlgsoftwareForm;
}

DLGSOFTWARE_VO::DLGSOFTWARE_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    gui::buildForm(*this, kDlgsoftwareForm);
    fw::AATARVIK().applyTo(*this);
}

TARVIK_COMMAND_TABLE(DLGSOFTWARE, DLGSOFTWARE_VO, {"PSHOK", &DLGSOFTWARE::PSHOK},
                     {"PSHSTART", &DLGSOFTWARE::PSHSTART})

DLGSOFTWARE::DLGSOFTWARE(gui::Window* owner, dbf::DbServer& agencies)
    : DLGSOFTWARE_VO(owner), agencies_(agencies) {
    // Ties the box to the table, which store relies on when it writes by the box name.
    gui::tieToFields(*this, agencies_);
    // The padding blanks of the field are cut off; otherwise they would count towards the 40
    // characters the box takes.
    control("SLEDOSPFAD")->setText(rt::rtrim(agencies_.fieldGet("DOSPFAD").asString()));
    control("TXT2")->setText("z.B.: C:\\Programme\\Tarif\\TARIF.EXE");
    setCaption("Anwendungs-Pfad der Gesellschaftssoftware für " +
               rt::trim(agencies_.fieldGet("GESELL").asString()) + " " +
               agencies_.fieldGet("SPARTE").asString());
    control("PSHOK")->setFocus();
}

// Writes the path into the agency record. False means only that the text was refused; with no
// current record there is nothing to write, and the caller goes on.
bool DLGSOFTWARE::store() {
    if (agencies_.eof()) return true;
    if (!gui::putTiedText(*this, agencies_, "SLEDOSPFAD")) return false;
    // Conflicts are looked at only after a successful commit. The box is not read again
    // afterwards, so it keeps the clerk's text.
    if (!agencies_.commit()) return true;
    static constexpr fw::FieldLabel kDlgsoftwareLabels[] = {{"DOSPFAD", "Anwendungs-Pfad"}};
    fw::reportWriteConflicts(this, agencies_, "Gesellschaftssoftware", "Der Versicherer",
                             kDlgsoftwareLabels);
    return true;
}

void DLGSOFTWARE::PSHOK() {
    // A refused path keeps the dialog open, so that the clerk can correct it.
    if (!store()) return;
    endDialog(1);
}

// Starts what the box shows and not a value read back from the record. The result is not needed,
// as SOFTWARESTART has already told the user about a failure.
void DLGSOFTWARE::PSHSTART() {
    if (!store()) return;
    SOFTWARESTART(this, control("SLEDOSPFAD")->text());
}

}  // namespace insurers
