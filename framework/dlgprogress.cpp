// The cancellable progress dialog with bar, status line and the flying-pages animation.
#include "framework/dlgprogress.h"

#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPaintEvent>
#include <QPolygonF>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/filecopyanimation.h"
#include "framework/progressevents.h"
#include "platform/gui/bitmaps.h"
#include "platform/gui/customcontrol.h"
#include "platform/gui/fixedtext.h"
#include "platform/gui/form.h"
#include "platform/gui/progressbar.h"
#include "platform/gui/pushbutton.h"

namespace fw {

namespace {

using gui::ControlKind;

// Runs a modeless progress window whose job reports each step and polls a cancel flag. The base
// class builds the form; the derived class puts an animation in the place of the text TXT1. Each
// update sets the bar, fits the status text, growing the window if needed, and only then handles
// events, during which the cancel handler can run. The button and the close box set the same flag,
// and neither stops the job by itself.
constexpr gui::ControlRow kDlgprogressRows[] = {
    {.id = 100,
     .kind = ControlKind::ProgressBar,
     .name = "BAR1",
     .x = 1,
     .y = 59,
     .width = 198,
     .height = 12},
    {.id = 101,
     .kind = ControlKind::PushButton,
     .name = "PSHCANCEL",
     .text = "Abbruch",
     .x = 206,
     .y = 59,
     .width = 53,
     .height = 12},
    {.id = 102,
     .kind = ControlKind::FixedText,
     .name = "TXT1",
     .text = "Fixed Text",
     .x = 5,
     .y = 0,
     .width = 252,
     .height = 38},
    {.id = 103,
     .kind = ControlKind::FixedText,
     .name = "TXTDATEIEN",
     .text = "Dateien...",
     .x = 6,
     .y = 44,
     .width = 135,
     .height = 12},
};

constexpr gui::FormSpec kDlgprogressForm{.name = "dlgProgress_vo",
                                         .caption = "",
                                         .width = 262,
                                         .height = 80,
                                         .controls = kDlgprogressRows};

// Lies apart from the ids 100 to 103 used by the form table, because this control is added by hand
// after the form is built.
constexpr int kAnimationId = 5000;

}  // namespace

namespace {

// The cast is unchecked: it holds because the constructor gives this control a FileCopyAnimation
// as its widget. Putting another widget there would break every caller. A null control gives null,
// which callers test for.
detail::FileCopyAnimation* view(gui::CustomControl* control) {
    return control != nullptr ? static_cast<detail::FileCopyAnimation*>(control->widget())
                              : nullptr;
}

}  // namespace

TARVIK_COMMAND_TABLE(DLGPROGRESS_VO, gui::DialogWindow)

DLGPROGRESS_VO::DLGPROGRESS_VO(gui::Window* owner, const rt::Value&)
    : gui::DialogWindow(owner, false) {
    gui::buildForm(*this, kDlgprogressForm);
    bar_ = control<gui::ProgressBar>("BAR1");
    cancelButton_ = control<gui::PushButton>("PSHCANCEL");
    placeholder_ = control<gui::FixedText>("TXT1");
    statusLine_ = control<gui::FixedText>("TXTDATEIEN");
    setCaption("");
    const QPixmap icon = gui::bitmap("AATARVIK");
    if (!icon.isNull()) frameWidget()->setWindowIcon(QIcon(icon));
    center();
}

TARVIK_COMMAND_TABLE(DLGPROGRESS, DLGPROGRESS_VO, {"PSHCANCEL", &DLGPROGRESS::PSHCANCEL})

DLGPROGRESS::DLGPROGRESS(gui::Window* owner, int minimum, int maximum, std::string_view caption)
    : DLGPROGRESS_VO(owner) {
    // The range has to be known before the first UPDATE, whose position is shown relative to it.
    bar_->setRange(minimum, maximum);
    setCaption(caption);
    bar_->setFocus();

    auto animation =
        std::make_unique<gui::CustomControl>(*this, kAnimationId, "ANIMATION", "SysAnimate32");
    auto* player = new detail::FileCopyAnimation;
    animation->setWidget(player);
    // Takes over the placeholder's rectangle as already laid out, so moving TXT1 in the form table
    // moves the animation too.
    animation->setGeometry(placeholder_->geometry());
    // Kept hidden until the pictures are opened and playing, so no empty area shows in between.
    animation->hide();
    // The dialog takes ownership here; animation_ is only a borrowed pointer to the control for
    // later calls.
    animation_ = static_cast<gui::CustomControl*>(&addControl(std::move(animation)));
    placeholder_->hide();
    player->open();
    player->play();
    animation_->show();

    cancelButton_->setText("Abbruch");
    // Overrides the focus given to the bar above, so the cancel button is the control that ends up
    // with it.
    cancelButton_->setFocus();
    cancel_ = false;
}

DLGPROGRESS::~DLGPROGRESS() = default;

DLGPROGRESS& DLGPROGRESS::UPDATE(int position, std::string_view text) {
    bar_->setPosition(position);
    STATUS(text);
    // PSHCANCEL or QUERYCLOSE may run inside this call, so the job should read CANCEL after UPDATE
    // returns, not before.
    processProgressEvents(frameWidget());
    return *this;
}

void DLGPROGRESS::STATUS(std::string_view text) {
    statusLine_->setText(text);
    // Remembered because fitStatusLine may enlarge the client area; the comparison below tells
    // whether it did.
    const gui::Size before = clientSize();
    fitStatusLine();
    const QWidget* frame = frameWidget();
    // Centres again only while the frame is not visible; a window already on screen grows in place
    // instead of moving under the user's pointer.
    if (clientSize().height != before.height && frame != nullptr && !frame->isVisible()) center();
}

void DLGPROGRESS::fitStatusLine() {
    // A run names a table or a step in the line's room; words longer than that (a wait's
    // explanation) take the window's width and as many lines as they need, the bar and its
    // button moving down. The window only grows, so that it does not jump from step to step.
    const QWidget* label = statusLine_->widget();
    gui::Rect line = statusLine_->geometry();
    // Also returns for a label whose height does not depend on its width, since Qt then reports
    // -1.
    if (label->heightForWidth(line.width) <= line.height) return;
    const gui::Size client = clientSize();
    // Leaves the same margin right as left: with x 10 and a client width of 500 the line becomes
    // 480 wide. It never gets narrower than it was.
    line.width = std::max(line.width, client.width - 2 * line.x);
    const int needed = label->heightForWidth(line.width);
    // Measured again at the new width, so widening alone may be enough. A needed height of 50
    // against 20 gives 30; a needed 18 gives 0, and only the width changes. The enlarged height is
    // stored, so a later text of the same size adds nothing.
    const int grow = std::max(0, needed - line.height);
    line.height += grow;
    statusLine_->setGeometry(line);
    // Bar and button move by the amount the line grew, which keeps their distance to it and to the
    // bottom edge.
    for (gui::Control* below :
         {static_cast<gui::Control*>(bar_), static_cast<gui::Control*>(cancelButton_)}) {
        gui::Rect at = below->geometry();
        at.y += grow;
        below->setGeometry(at);
    }
    if (grow > 0) setClientSize({client.width, client.height + grow});
}

void DLGPROGRESS::PSHCANCEL() {
    cancel_ = true;
}

void DLGPROGRESS::ENDDIALOG() {
    // Released while the control still exists, before the dialog is ended; the null test covers a
    // dialog without an animation control.
    if (auto* player = view(animation_)) player->release();
    endDialog();
}

bool DLGPROGRESS::animationLoaded() const {
    const auto* player = view(animation_);
    return player != nullptr && player->loaded();
}

bool DLGPROGRESS::animationRunning() const {
    const auto* player = view(animation_);
    return player != nullptr && player->running();
}

bool DLGPROGRESS::QUERYCLOSE(const gui::Event&) {
    cancel_ = true;
    // Allows the close; the job learns of it only through the flag set above.
    return true;
}

}  // namespace fw
