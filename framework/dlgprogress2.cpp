// The progress dialog with bar and status line for jobs that cannot be cancelled.
#include "framework/dlgprogress2.h"

#include <QCoreApplication>
#include <QIcon>
#include <QWidget>

#include "framework/progressevents.h"
#include "platform/gui/bitmaps.h"
#include "platform/gui/fixedtext.h"
#include "platform/gui/form.h"
#include "platform/gui/progressbar.h"

namespace fw {

namespace {

using gui::ControlKind;

// Shows a bar and a status line for a job that offers no way to cancel. The base class builds and
// centres the form with an empty caption, then the derived class sets range and title. Each update
// writes both controls before handling events, and the job ends the dialog when it is done.
constexpr gui::ControlRow kDlgprogress2Rows[] = {
    {.id = 100,
     .kind = ControlKind::ProgressBar,
     .name = "BAR1",
     .x = 3,
     .y = 19,
     .width = 256,
     .height = 14},
    {.id = 101,
     .kind = ControlKind::FixedText,
     .name = "TXTDATEIEN",
     .text = "Dateien...",
     .x = 6,
     .y = 4,
     .width = 251,
     .height = 12},
};

constexpr gui::FormSpec kDlgprogress2Form{.name = "dlgProgress2_vo",
                                          .caption = "",
                                          .width = 262,
                                          .height = 36,
                                          .controls = kDlgprogress2Rows};

}  // namespace

TARVIK_COMMAND_TABLE(DLGPROGRESS2_VO, gui::DialogWindow)

DLGPROGRESS2_VO::DLGPROGRESS2_VO(gui::Window* owner, const rt::Value&)
    : gui::DialogWindow(owner, false) {
    // Must precede the lookups below, which find the controls by the names in the form table.
    gui::buildForm(*this, kDlgprogress2Form);
    bar_ = control<gui::ProgressBar>("BAR1");
    statusLine_ = control<gui::FixedText>("TXTDATEIEN");
    setCaption("");
    const QPixmap icon = gui::bitmap("AATARVIK");
    // Without a registered picture the frame simply keeps its default icon.
    if (!icon.isNull()) frameWidget()->setWindowIcon(QIcon(icon));
    center();
}

TARVIK_COMMAND_TABLE(DLGPROGRESS2, DLGPROGRESS2_VO)

DLGPROGRESS2::DLGPROGRESS2(gui::Window* owner, int minimum, int maximum, std::string_view caption)
    : DLGPROGRESS2_VO(owner) {
    // Set before the first UPDATE, because positions are shown relative to this range.
    bar_->setRange(minimum, maximum);
    setCaption(caption);
    bar_->setFocus();
}

DLGPROGRESS2& DLGPROGRESS2::UPDATE(int position, std::string_view text) {
    bar_->setPosition(position);
    statusLine_->setText(text);
    // Runs last so that a repaint handled here shows the new bar and text together. Without this
    // call the window would not react while the job is busy.
    processProgressEvents(frameWidget());
    return *this;
}

void DLGPROGRESS2::ENDDIALOG() {
    endDialog();
}

}  // namespace fw
