// Fitting a dialog larger than the screen into it, its form in a scroll area.
#include "platform/gui/dialogfit.h"

#include <QLayout>
#include <QScrollArea>
#include <QStyle>

#include "platform/gui/dialogwindow.h"
#include "platform/gui/formscroll.h"
#include "platform/gui/qtconvert.h"
#include "platform/gui/screen.h"
#include "platform/gui/windowparts.h"

namespace gui {

namespace {

QSize decorationOf(const QWidget* frame) {
    const QSize measured = frame->frameGeometry().size() - frame->size();
    // isEmpty() holds when either side is zero, so a visible frame with a title bar but no side
    // borders gets the style's estimate too.
    if (frame->isVisible() && !measured.isEmpty()) return measured;
    const QStyle* style = frame->style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, frame);
    // The border counts on both sides: a border of 4 and a title bar of 30 give 8 by 38.
    return {2 * border, style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame) + 2 * border};
}

}  // namespace

Size sizeOnScreen(const DialogWindow& dialog) {
    const QWidget* frame = dialog.frameWidget();
    if (frame == nullptr) return {};
    return detail::fromQSize(frame->size() + decorationOf(frame));
}

void fitToScreen(DialogWindow& dialog) {
    QWidget* frame = dialog.frameWidget();
    auto* host = dynamic_cast<detail::Host*>(dialog.clientWidget());
    if (frame == nullptr || host == nullptr || frame->layout() == nullptr) return;
    const QRect screen = detail::toQRect(availableScreen());
    if (screen.isEmpty()) return;
    const QSize decoration = decorationOf(frame);
    // The form may take the screen less the decoration; the callback puts the scroll area into the
    // frame's layout in the host's place.
    const QSize size =
        detail::fitForm(*host, screen.size() - decoration, [frame, host](QScrollArea* scroll) {
            frame->layout()->removeWidget(host);
            frame->layout()->addWidget(scroll);
        });
    if (!size.isValid()) return;
    if (dialog.isResizable()) {
        // Qt holds resize() to the minimum size, so an old minimum above the fitted size would
        // undo the fit.
        frame->setMinimumSize(0, 0);
        frame->resize(size);
    } else {
        frame->setFixedSize(size);
    }
    // The origin is reckoned from the size alone, decoration included as move() places the outer
    // frame; the screen's top left corner is added after.
    const Point at =
        centredOrigin(detail::fromQSize(screen.size()), detail::fromQSize(size + decoration));
    frame->move(screen.topLeft() + detail::toQPoint(at));
}

}  // namespace gui
