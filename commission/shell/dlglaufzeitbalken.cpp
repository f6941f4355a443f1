// The modeless progress window of long jobs, and LAUFZEIT, which opens it on the first update.

#include "commission/shell/dlglaufzeitbalken.h"

#include "framework/aatarvik.h"
#include "framework/progressevents.h"
#include "platform/gui/fixedtext.h"
#include "platform/gui/form.h"
#include "platform/gui/progressbar.h"

namespace prov {

namespace {

using gui::ControlKind;

// Shows how far a long job has got, in a small window the job itself keeps up to date. The job
// calls LAUFZEIT::UPDATE at each step; the first call creates and shows the window, and each call
// sets bar and percent text and then lets events run. LAUFZEIT owns the window, and its destructor
// ends it if the job did not.
constexpr gui::ControlRow kTablesprogressRows[] = {
    {.id = 100,
     .kind = ControlKind::FixedText,
     .name = "TXTANZEIGE",
     .text = "text",
     .x = 4,
     .y = 4,
     .width = 244,
     .height = 12},
    {.id = 101,
     .kind = ControlKind::ProgressBar,
     .name = "PRGLAUFZEIT",
     .x = 4,
     .y = 19,
     .width = 284,
     .height = 6},
    {.id = 102,
     .kind = ControlKind::FixedText,
     .name = "TXTPROZENT",
     .text = "100%",
     .x = 266,
     .y = 4,
     .width = 23,
     .height = 12,
     .style = gui::style::AlignRight},
};

constexpr gui::FormSpec kTablesprogressForm{.name = "dlgLaufzeitbalken_vo",
                                            .caption = "Status...",
                                            .width = 296,
                                            .height = 30,
                                            .controls = kTablesprogressRows};

}  // namespace

TARVIK_COMMAND_TABLE(DLGLAUFZEITBALKEN_VO, gui::DialogWindow)

DLGLAUFZEITBALKEN_VO::DLGLAUFZEITBALKEN_VO(gui::Window* owner) : gui::DialogWindow(owner, false) {
    gui::buildForm(*this, kTablesprogressForm);
    fw::AATARVIK().applyTo(*this);
    // Looked up once the form is built and used later without a null check, so the names here must
    // match those in the rows.
    txtAnzeige_ = control<gui::FixedText>("TXTANZEIGE");
    prgLaufzeit_ = control<gui::ProgressBar>("PRGLAUFZEIT");
    txtProzent_ = control<gui::FixedText>("TXTPROZENT");
}

TARVIK_COMMAND_TABLE(DLGLAUFZEITBALKEN, DLGLAUFZEITBALKEN_VO)

DLGLAUFZEITBALKEN::DLGLAUFZEITBALKEN(gui::Window* owner, int lowest, int highest,
                                     std::string_view text)
    : DLGLAUFZEITBALKEN_VO(owner) {
    prgLaufzeit_->setRange(lowest, highest);
    txtAnzeige_->setText(text);
    // Replaces the form's initial "100%" before the window is first shown.
    txtProzent_->setText("0%");
}

void DLGLAUFZEITBALKEN::UPDATE(int position, std::string_view percentText) {
    prgLaufzeit_->setPosition(position);
    txtProzent_->setText(percentText);
    // Comes last so that the new values are already in place when pending events, such as
    // repaints, are handled.
    fw::processProgressEvents(frameWidget());
}

void DLGLAUFZEITBALKEN::ENDDIALOG() {
    // The guard makes a second call harmless, for example ENDE by the job followed by ENDE from
    // the destructor.
    if (!isEnded()) endDialog();
}

LAUFZEIT::LAUFZEIT() = default;

LAUFZEIT::~LAUFZEIT() {
    ENDE();
}

void LAUFZEIT::UPDATE(gui::Window* owner, int lowest, int highest, std::string_view text,
                      int position, std::string_view percentText) {
    // The flag is never set back, so one LAUFZEIT opens one window at most; a further job needs
    // its own object.
    if (first_) {
        dialog_ = std::make_unique<DLGLAUFZEITBALKEN>(owner, lowest, highest, text);
        dialog_->show();
        first_ = false;
    }
    dialog_->UPDATE(position, percentText);
}

void LAUFZEIT::ENDE() {
    // Ends the window but keeps the object, so ODLGLAUFZEITBALKEN still returns it afterwards.
    if (dialog_) dialog_->ENDDIALOG();
}

}  // namespace prov
