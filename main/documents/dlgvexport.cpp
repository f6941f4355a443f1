// The dialog that picks an account manager and a folder and runs his data export with progress.
#include "main/documents/dlgvexport.h"

#include "framework/dateiordner.h"
#include "framework/mltitel.h"
#include "framework/progressevents.h"
#include "main/documents/betreuerexport.h"
#include "main/shell/globalstore.h"
#include "main/shell/iconclasses.h"
#include "platform/gui/combobox.h"
#include "platform/gui/cursor.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/progressbar.h"
#include "platform/runtime/strings.h"

namespace documents {

namespace {

using gui::ControlKind;
namespace st = gui::style;
// The group box row stores the address of this font, so it has to be a constant that outlives the
// row table.
constexpr gui::FontSpec kDlgvexportBold{"MS Sans Serif", 8, true};

// The handlers compare event names with CMBBETREUER and SLEORDNER and look controls up by these
// names, so a row cannot be renamed on its own.
constexpr gui::ControlRow kDlgvexportRows[] = {
    {.id = 100,
     .kind = ControlKind::CustomControl,
     .name = "CCUEBERSCHRIFT",
     .x = 1,
     .y = 4,
     .width = 416,
     .height = 24,
     .className = "MLGRADIENTTITEL"},
    {.id = 101,
     .kind = ControlKind::GroupBox,
     .name = "GRPEXPORT",
     .x = 1,
     .y = 35,
     .width = 416,
     .height = 76,
     .font = &kDlgvexportBold},
    {.id = 102,
     .kind = ControlKind::FixedText,
     .name = "TXTBETREUER",
     .text = "Betreuer:",
     .x = 8,
     .y = 48,
     .width = 56,
     .height = 12},
    {.id = 103,
     .kind = ControlKind::FixedText,
     .name = "TXTSTRASSE",
     .text = "Export Verzeichnis:",
     .x = 8,
     .y = 66,
     .width = 81,
     .height = 12},
    {.id = 104,
     .kind = ControlKind::ComboBox,
     .name = "CMBBETREUER",
     .x = 91,
     .y = 48,
     .width = 107,
     .height = 12,
     .style = st::Editable | st::Sorted},
    {.id = 105,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLEORDNER",
     .x = 91,
     .y = 65,
     .width = 261,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 106,
     .kind = ControlKind::PushButton,
     .name = "PSHDURCHSUCHEN",
     .text = "Durch&suchen",
     .x = 354,
     .y = 65,
     .width = 60,
     .height = 12},
    {.id = 107,
     .kind = ControlKind::PushButton,
     .name = "PSHEXPORT",
     .text = "E&xport",
     .x = 91,
     .y = 84,
     .width = 60,
     .height = 12},
    {.id = 108,
     .kind = ControlKind::PushButton,
     .name = "PSHOK",
     .text = "&Schliessen",
     .x = 358,
     .y = 116,
     .width = 60,
     .height = 12},
    {.id = 109,
     .kind = ControlKind::FixedText,
     .name = "TXTHINWEIS",
     .text = "",
     .x = 2,
     .y = 117,
     .width = 338,
     .height = 12},
    {.id = 110,
     .kind = ControlKind::ProgressBar,
     .name = "PBEXPORT",
     .x = 160,
     .y = 86,
     .width = 254,
     .height = 9},
};

constexpr gui::FormSpec kDlgvexportForm{.name = "DLGVEXPORT_VO",
                                        .caption = "Datenexport nach Betreuer",
                                        .width = 419,
                                        .height = 134,
                                        .controls = kDlgvexportRows};

}  // namespace

TARVIK_COMMAND_TABLE(DLGVEXPORT_VO, gui::DialogWindow)

const gui::FormSpec& DLGVEXPORT_VO::form() {
    return kDlgvexportForm;
}

// Builds the controls first, because the derived constructor fills the combo box and sets up the
// progress bar right after this one returns.
DLGVEXPORT_VO::DLGVEXPORT_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    gui::buildForm(*this, kDlgvexportForm);
    ATARVIK().applyTo(*this);
}

TARVIK_COMMAND_TABLE(DLGVEXPORT, DLGVEXPORT_VO, {"PSHDURCHSUCHEN", &DLGVEXPORT::PSHDURCHSUCHEN},
                     {"PSHEXPORT", &DLGVEXPORT::PSHEXPORT}, {"PSHOK", &DLGVEXPORT::PSHOK})

DLGVEXPORT::DLGVEXPORT(gui::Window* owner, const fw::TableFolders& folders)
    : DLGVEXPORT_VO(owner), folders_(folders) {
    fw::setTitleBar(*this, "CCUEBERSCHRIFT", "Datenexport nach Betreuer");
    auto* box = control<gui::ComboBox>("CMBBETREUER");
    // The names come from the global store. A value that is not an array leaves the box empty, and
    // array elements that are not strings are skipped.
    const rt::Value list = GETSETGLOBAL("BETREUER");
    if (list.isArray())
        for (const rt::Value& v : *list.asArray())
            if (v.isString()) box->addItem(v.asString());
    box->setCurrentItem(-1);  // no account manager chosen yet
    // The range matches the percentages the export reports, so they go to the bar unscaled.
    control<gui::ProgressBar>("PBEXPORT")->setRange(0, 100);
    // Both values are still empty at this point, so the export button starts disabled.
    CHECKINPUT();
}

// Judges the stored members, not the controls. Each handler therefore has to store its value
// before calling this. Blanks count as nothing: a chosen account manager with a folder of two
// blanks keeps the button disabled.
void DLGVEXPORT::CHECKINPUT() {
    control("PSHEXPORT")
        ->setEnabled(!rt::alltrim(betreuer_).empty() && !rt::alltrim(folder_).empty());
}

void DLGVEXPORT::LISTBOXSELECT(const gui::ControlEvent& event) {
    DLGVEXPORT_VO::LISTBOXSELECT(event);
    // Selections in any other list are left to the base class and change nothing here.
    if (event.name() != "CMBBETREUER") return;
    betreuer_ = event.control->text();
    CHECKINPUT();
}

// Keeps folder_ in step with typing, so the button reacts to each change of the folder field.
void DLGVEXPORT::EDITCHANGE(const gui::ControlEvent& event) {
    DLGVEXPORT_VO::EDITCHANGE(event);
    if (event.name() != "SLEORDNER") return;
    folder_ = event.control->text();
    CHECKINPUT();
}

void DLGVEXPORT::PSHDURCHSUCHEN() {
    fw::DATEIORDNER chooser(this);
    chooser.WANTFOLDERS(true);
    chooser.SHOW();
    // Closing the chooser without a folder keeps the previous one, both in the field and in
    // folder_.
    if (chooser.FOLDER().empty()) return;
    // The path is stored directly as well as shown, so the check below does not depend on the
    // field reporting its new text through EDITCHANGE.
    folder_ = rt::trim(chooser.PATH());
    control("SLEORDNER")->setText(folder_);
    CHECKINPUT();
}

// Runs the export inside this call and returns when it is over. CHECKINPUT keeps the button
// disabled until both values are there, so they are not tested again here.
void DLGVEXPORT::PSHEXPORT() {
    gui::infoBox(this, "Hinweis",
                 "Die Dauer des Datenexports ist abhängig von der Größe des\r\nDatenbestands und "
                 "kann daher einige Zeit in Anspruch nehmen.\r\nDer Export ist beendet, sobald "
                 "die Meldung\r\n'Export wurde durchgeführt' erscheint.");
    auto* bar = control<gui::ProgressBar>("PBEXPORT");
    gui::Control* hint = control("TXTHINWEIS");
    // Declared outside the block because it is needed after the wait cursor is gone. The block
    // ends before the result boxes open, so they appear with the normal cursor.
    ExportOutcome outcome;
    {
        gui::ScopedWaitCursor wait;
        // -1 is no percentage, so the first report always differs and gets the window redrawn,
        // even at 0.
        int shown = -1;
        outcome =
            exportBetreuer(folders_, betreuer_, folder_, [&](const std::string& text, int percent) {
                hint->setText(text);
                bar->setPosition(percent);
                // Text and bar are set on every report, but events are processed only when the
                // percentage changes. Reports of 10, 10 and 11 set the text three times and
                // process events twice, which keeps many small steps from slowing the export.
                if (percent != shown) {
                    shown = percent;
                    // The export blocks the normal event loop, so the window repaints only through
                    // this call. Input is dropped meanwhile, so that a click cannot start a second
                    // export or close the dialog in the middle of this one.
                    fw::processProgressEvents(frameWidget(), fw::ProgressInput::Dropped);
                }
            });
    }
    // On failure the bar goes back to 0, the export's own message is shown and exported_ keeps its
    // earlier value. The dialog stays open for another try.
    if (!outcome.done) {
        bar->setPosition(0);
        gui::infoBox(this, "Hinweis", outcome.message);
        return;
    }
    exported_ = outcome.folder;
    // Fills the bar even if the last report was below 100.
    bar->setPosition(100);
    gui::infoBox(this, "Hinweis", "Export wurde durchgeführt\r\n" + outcome.folder);
}

// Ends with 1 whether or not an export ran, so the result says nothing about success.
void DLGVEXPORT::PSHOK() {
    endDialog(1);
}

}  // namespace documents
