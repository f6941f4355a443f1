// Fitting a dialog larger than the screen into it, its form in a scroll area.
#include "platform/gui/dialogfit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

#include "platform/gui/dialogwindow.h"
#include "platform/gui/qtconvert.h"
#include "platform/gui/screen.h"
#include "platform/gui/windowparts.h"

namespace gui {

namespace {

// The scroll area around a dialog's form: as large as the form asks for (a plain scroll area
// caps its wish at a few dozen lines), no frame, no focus of its own, and the keys it would
// use for scrolling stay with the dialog (the arrow keys move between fields there). The
// control that gets the focus, by the keyboard or from the program, is scrolled into sight.
class FormScroll : public QScrollArea {
public:
    explicit FormScroll(QWidget* parent) : QScrollArea(parent) {
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(true);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now != nullptr && widget() != nullptr && widget()->isAncestorOf(now))
                ensureWidgetVisible(now);
        });
    }
    QSize sizeHint() const override {
        return widget() != nullptr ? widget()->sizeHint() : QScrollArea::sizeHint();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override { event->ignore(); }
};

QSize decorationOf(const QWidget* frame) {
    const QSize measured = frame->frameGeometry().size() - frame->size();
    if (frame->isVisible() && !measured.isEmpty()) return measured;
    const QStyle* style = frame->style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, frame);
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
    const QSize room = screen.size() - decoration;
    const QSize form = host->preferredSize().isValid() ? host->preferredSize() : host->sizeHint();
    if (form.width() <= room.width() && form.height() <= room.height()) return;

    // The form keeps its size inside the scroll area: its controls stay where the form puts
    // them, and what the dialog cannot show is reached by scrolling.
    auto* scroll = qobject_cast<QScrollArea*>(
        host->parentWidget() != nullptr ? host->parentWidget()->parentWidget() : nullptr);
    if (scroll == nullptr) {
        scroll = new FormScroll(frame);
        frame->layout()->removeWidget(host);
        scroll->setWidget(host);
        frame->layout()->addWidget(scroll);
    }
    host->setMinimumSize(form);
    const int bar = frame->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, frame);
    bool across = form.width() > room.width();
    const bool down = form.height() + (across ? bar : 0) > room.height();
    across = form.width() + (down ? bar : 0) > room.width();
    const QSize size(std::min(form.width() + (down ? bar : 0), room.width()),
                     std::min(form.height() + (across ? bar : 0), room.height()));
    if (dialog.isResizable()) {
        frame->setMinimumSize(0, 0);
        frame->resize(size);
    } else {
        frame->setFixedSize(size);
    }
    const Point at =
        centredOrigin(detail::fromQSize(screen.size()), detail::fromQSize(size + decoration));
    frame->move(screen.topLeft() + detail::toQPoint(at));
}

}  // namespace gui
