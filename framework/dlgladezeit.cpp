// The wait box with message and bar that a window shows while it builds itself in slow steps.
#include "framework/dlgladezeit.h"

#include <QIcon>
#include <QWidget>

#include "framework/progressevents.h"
#include "platform/gui/bitmaps.h"
#include "platform/gui/fixedtext.h"
#include "platform/gui/form.h"
#include "platform/gui/progressbar.h"
#include "platform/runtime/strings.h"

namespace fw {

namespace {

using gui::ControlKind;

// Shows a captioned box with one bold message and a bar while the opener works. The base class
// builds the form, disables closing and places the box relative to the opener; the derived class
// sets the bar's range and picks the message. After that the opener drives everything: each step
// moves the bar and lets pending events run, and the opener ends the box itself.
constexpr gui::FontSpec kDlgladezeitBold{.bold = true};

constexpr gui::ControlRow kDlgladezeitRows[] = {
    {.id = 100,
     .kind = ControlKind::FixedText,
     .name = "TXTMELDUNG",
     .text = "Einen Augenblick bitte -  die Gesellschaftsdaten werden vorbereitet und geladen...",
     .x = 12,
     .y = 7,
     .width = 318,
     .height = 12,
     .font = &kDlgladezeitBold},
    {.id = 101,
     .kind = ControlKind::ProgressBar,
     .name = "BALKEN",
     .x = 10,
     .y = 20,
     .width = 324,
     .height = 7},
};

constexpr gui::FormSpec kDlgladezeitForm{.name = "dlgLadezeit_vo",
                                         .caption = "Information",
                                         .width = 344,
                                         .height = 33,
                                         .controls = kDlgladezeitRows};

// An offset, not a screen position: the constructor converts both values to pixels and adds them
// to the corner of the owner's client area.
constexpr int kOriginX = 78;  // dialog units
constexpr int kOriginY = 52;

}  // namespace

TARVIK_COMMAND_TABLE(DLGLADEZEIT_VO, gui::DialogWindow)

DLGLADEZEIT_VO::DLGLADEZEIT_VO(gui::Window* owner) : gui::DialogWindow(owner, false) {
    // Comes first because the lookups by name need the built controls, and the returned units are
    // needed for the placement below.
    const gui::DialogUnits units = gui::buildForm(*this, kDlgladezeitForm);
    message_ = control<gui::FixedText>("TXTMELDUNG");
    bar_ = control<gui::ProgressBar>("BALKEN");

    // A title bar without system menu: nothing for the user to close it with.
    setCloseEnabled(false);
    QWidget* frame = frameWidget();
    // Replaces the whole set of window flags. In Qt this also hides a visible widget, so it
    // belongs here, before the box is shown.
    frame->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    const QPixmap icon = gui::bitmap("ATARVIK");
    if (!icon.isNull()) frame->setWindowIcon(QIcon(icon));

    // Stays at 0,0 when there is no owner or the owner has no client widget.
    QPoint base(0, 0);
    if (owner != nullptr && owner->clientWidget() != nullptr)
        base = owner->clientWidget()->mapToGlobal(QPoint(0, 0));
    setOrigin({base.x() + units.x(kOriginX), base.y() + units.y(kOriginY)});
}

TARVIK_COMMAND_TABLE(DLGLADEZEIT, DLGLADEZEIT_VO)

DLGLADEZEIT::DLGLADEZEIT(gui::Window* owner, int minimum, int maximum, std::string_view kind)
    : DLGLADEZEIT_VO(owner) {
    bar_->setRange(minimum, maximum);
    bar_->setFocus();
    // Upper-casing makes "memo" match "MEMO". Each branch sets a text, so the wording in the form
    // table never remains.
    const std::string k = rt::upper(kind);
    if (k == "GESELL")
        message_->setText(
            "Einen Augenblick bitte - die Gesellschaftsdaten werden vorbereitet und geladen...");
    else if (k == "MEMO")
        message_->setText("Einen Augenblick bitte - die Memoübersicht wird aufbereitet...");
    else
        message_->setText("Einen Augenblick bitte - ...");
}

void DLGLADEZEIT::UPDATE(int position) {
    // Set before events are handled, so that a repaint in the next call already shows the new
    // position.
    bar_->setPosition(position);
    processProgressEvents(frameWidget());
}

void DLGLADEZEIT::ENDDIALOG() {
    endDialog();
}

}  // namespace fw
