// The progress bar of long jobs and the cancellable feedback dialog, both letting events run.

#include "framework/commission/fwwinprogress.h"

#include <QIcon>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>

#include "framework/filecopyanimation.h"
#include "framework/progressevents.h"
#include "platform/gui/customcontrol.h"
#include "platform/gui/fixedtext.h"
#include "platform/gui/form.h"
#include "platform/gui/progressbar.h"
#include "platform/gui/pushbutton.h"

namespace fwc {

// --- DLGPROGRESS2 -------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGPROGRESS2, fw::DLGPROGRESS2_VO)

DLGPROGRESS2::DLGPROGRESS2(gui::Window* owner, int minimum, int maximum, const rt::Symbol& mode,
                           std::string_view text)
    : fw::DLGPROGRESS2_VO(owner), mode_(mode) {
    frameWidget()->setWindowIcon(QIcon());
    // Only one place takes the opening text. In mode CHANGE it becomes the caption, so the line
    // keeps what the layout gave it until the first UPDATEBAR.
    if (mode_ == rt::Symbol("NOCHANGE"))
        statusLine_->setText(text);
    else
        setCaption(text);
    bar_->setRange(minimum, maximum);
    bar_->setFocus();
}

// Bar and text are set before the events run, so a repaint handled there already shows them. In
// any mode but CHANGE the text argument is ignored.
DLGPROGRESS2& DLGPROGRESS2::UPDATEBAR(int position, std::string_view text) {
    bar_->setPosition(position);
    if (mode_ == rt::Symbol("CHANGE")) statusLine_->setText(text);
    fw::processProgressEvents(frameWidget());
    return *this;
}

DLGPROGRESS2& DLGPROGRESS2::ENDDIALOG() {
    endDialog();
    return *this;
}

// --- DLGPROGRESS --------------------------------------------------------------------------------

namespace {

using gui::ControlKind;

// The constructor of DLGPROGRESS_VO finds each control by the name given here, so a name must
// change in both places. TXTAVI has no text because it only lends its rectangle to the animation.
constexpr gui::ControlRow kFwwinprogressRows[] = {
    {.id = 100,
     .kind = ControlKind::FixedText,
     .name = "TXTAVI",
     .x = 4,
     .y = 3,
     .width = 195,
     .height = 32},
    {.id = 101,
     .kind = ControlKind::FixedText,
     .name = "TXTFEEDBACK",
     .text = "...",
     .x = 6,
     .y = 39,
     .width = 150,
     .height = 9},
    {.id = 102,
     .kind = ControlKind::FixedText,
     .name = "TXTPERCENT",
     .text = "99 %",
     .x = 160,
     .y = 39,
     .width = 37,
     .height = 9,
     .style = gui::style::AlignRight},
    {.id = 103,
     .kind = ControlKind::ProgressBar,
     .name = "BARFEEDBACK",
     .x = 6,
     .y = 54,
     .width = 138,
     .height = 12,
     .tooltip = "Laufbalken 1-100%"},
    {.id = 104,
     .kind = ControlKind::PushButton,
     .name = "PSHCANCEL",
     .text = "&Abbruch",
     .x = 150,
     .y = 53,
     .width = 47,
     .height = 14,
     .tooltip = "Abbruch des Prozesses [Esc]"},
};

constexpr gui::FormSpec kFwwinprogressForm{.name = "dlgProgress_vo",
                                           .caption = "Feedback",
                                           .width = 203,
                                           .height = 74,
                                           .controls = kFwwinprogressRows};

// The animation control takes the id of the place it covers.
constexpr int kAnimationId = 100;

// The cast is unchecked; it holds because the DLGPROGRESS constructor puts a FileCopyAnimation
// into the control. A null control gives null, which the callers test.
fw::detail::FileCopyAnimation* player(gui::CustomControl* control) {
    return control != nullptr ? static_cast<fw::detail::FileCopyAnimation*>(control->widget())
                              : nullptr;
}

}  // namespace

TARVIK_COMMAND_TABLE(DLGPROGRESS_VO, DLGWINDOW)

DLGPROGRESS_VO::DLGPROGRESS_VO(gui::Window* owner) : DLGWINDOW(owner, false) {
    // The form must be built first, since the lookups below need its controls.
    gui::buildForm(*this, kFwwinprogressForm);
    placeholder_ = control<gui::FixedText>("TXTAVI");
    feedback_ = control<gui::FixedText>("TXTFEEDBACK");
    percent_ = control<gui::FixedText>("TXTPERCENT");
    bar_ = control<gui::ProgressBar>("BARFEEDBACK");
    cancelButton_ = control<gui::PushButton>("PSHCANCEL");
    setCaption("Feedback");
}

TARVIK_COMMAND_TABLE(DLGPROGRESS, DLGPROGRESS_VO, {"PSHCANCEL", &DLGPROGRESS::PSHCANCEL})

DLGPROGRESS::DLGPROGRESS(gui::Window* owner) : DLGPROGRESS_VO(owner) {
    // lastPercent_ starts at 0, below this range, so the first position from 1 up counts as a
    // change and replaces the form's "99 %".
    bar_->setRange(1, 100);
    // The animation lies over the hidden place holder. Controls are found by name; the
    // place holder keeps its id for the form.
    auto animation =
        std::make_unique<gui::CustomControl>(*this, kAnimationId, "ANIMATION", "SysAnimate32");
    // A plain pointer stays at hand because the control is moved into the dialog before the
    // pictures are opened and played.
    auto* pictures = new fw::detail::FileCopyAnimation;
    animation->setWidget(pictures);
    animation->setGeometry(placeholder_->geometry());
    animation_ = static_cast<gui::CustomControl*>(&addControl(std::move(animation)));
    placeholder_->hide();
    pictures->open();
    pictures->play();
    animation_->show();
}

DLGPROGRESS::~DLGPROGRESS() = default;

DLGPROGRESS& DLGPROGRESS::CANCEL(bool allowed) {
    cancelAllowed_ = allowed;
    if (!allowed) cancelButton_->disable();
    return *this;
}

// The position is cut to a whole number and read back from the bar, so the percentage follows what
// the bar took. Example: UPDATE(4.57) gives 45.7, the bar 45 and the text "45 %"; a following
// UPDATE(4.59) gives 45 again, so neither percentage nor text line is written.
bool DLGPROGRESS::moveBar(double position, const std::optional<std::string>& text) {
    bar_->setPosition(int(std::trunc(position)));
    const int shown = bar_->position();
    if (shown != int(lastPercent_)) {
        // The clamp keeps the value within 0 to 100 before it becomes unsigned. It is stored first
        // because the percentage text is made from it.
        lastPercent_ = std::uint32_t(std::clamp(shown, 0, 100));
        if (text) feedback_->setText(*text);
        if (percentOn_) percent_->setText(std::to_string(lastPercent_) + " %");
    }
    return !cancelRequested_;
}

// Events run first, so a cancel click waiting at the call is already in the answer. Example: COUNT
// 250 and value 50 give 5000 / 250 = 20.
bool DLGPROGRESS::UPDATEBAR(double value) {
    fw::processProgressEvents(frameWidget());
    // Without a total there is nothing to divide by, yet the events have run and the answer is
    // current.
    if (count_ == 0) return !cancelRequested_;
    return moveBar(value * 100.0 / double(count_), std::nullopt);
}

// The value counts on a scale to 10: 3.5 puts the bar at 35. COUNT plays no part.
bool DLGPROGRESS::UPDATE(double value, const std::optional<std::string>& text) {
    fw::processProgressEvents(frameWidget());
    return moveBar(value * 100.0 / 10.0, text);
}

bool DLGPROGRESS::UPDATETEXT(std::string_view text) {
    fw::processProgressEvents(frameWidget());
    feedback_->setText(text);
    return !cancelRequested_;
}

void DLGPROGRESS::PSHCANCEL() {
    cancelRequested_ = true;
}

// The flag is set before the base class handles the event, and the event is still passed on.
long DLGPROGRESS::DISPATCH(fw::WinEvent& event) {
    if (event.message == fw::wm::COMMAND && event.wParam == IDCANCEL) cancelRequested_ = true;
    return DLGWINDOW::DISPATCH(event);
}

DLGPROGRESS& DLGPROGRESS::ENDDIALOG() {
    // A repeated call stops here once the dialog has ended with kEndResult; an end with another
    // result does not count.
    if (isEnded() && result() == kEndResult) return *this;
    // The pictures go once, even when an invalid dialog refuses to end and the job calls again.
    if (auto* pictures = player(animation_); pictures != nullptr && pictures->loaded())
        pictures->release();
    DLGWINDOW::ENDDIALOG(kEndResult);
    return *this;
}

bool DLGPROGRESS::animationLoaded() const {
    const auto* pictures = player(animation_);
    return pictures != nullptr && pictures->loaded();
}

bool DLGPROGRESS::animationRunning() const {
    const auto* pictures = player(animation_);
    return pictures != nullptr && pictures->running();
}

}  // namespace fwc
