// The scroll area of a form larger than its frame's room, and the frame's size around it.
#include "platform/gui/formscroll.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <QStyle>

#include <algorithm>

#include "platform/gui/windowparts.h"

namespace gui::detail {

namespace {

// The scroll area around a form: as large as the form asks for (a plain scroll area caps its
// wish at a few dozen lines), no frame, no focus of its own, and the keys it would use for
// scrolling stay with the window (the arrow keys move between fields there). The control that
// gets the focus is brought into sight.
class FormScroll : public QScrollArea {
public:
    explicit FormScroll(QWidget* parent) : QScrollArea(parent) {
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(true);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now != nullptr && widget() != nullptr && widget()->isAncestorOf(now))
                bringIntoSight(*now);
        });
    }
    QSize sizeHint() const override {
        return widget() != nullptr ? widget()->sizeHint() : QScrollArea::sizeHint();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override { event->ignore(); }

private:
    // The whole control with a few pixels around it where the room allows (the scroll area's
    // own way shows only an edit's caret, which leaves the edit half hidden), and its caret in
    // any case.
    void bringIntoSight(QWidget& control) {
        constexpr int kMargin = 6;
        const QRect r(control.mapTo(widget(), QPoint(0, 0)), control.size());
        ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + kMargin,
                      r.height() / 2 + kMargin);
        ensureWidgetVisible(&control, kMargin, kMargin);
    }
};

}  // namespace

QSize formSize(const Host& host) {
    return host.preferredSize().isValid() ? host.preferredSize() : host.sizeHint();
}

QScrollArea* formScrollOf(const Host& host) {
    const QWidget* viewport = host.parentWidget();
    return viewport != nullptr ? dynamic_cast<FormScroll*>(viewport->parentWidget()) : nullptr;
}

QSize fitForm(Host& host, QSize room, const std::function<void(QScrollArea*)>& putIntoFrame) {
    const QSize form = formSize(host);
    QScrollArea* scroll = formScrollOf(host);
    if (scroll == nullptr && form.width() <= room.width() && form.height() <= room.height())
        return {};
    if (scroll == nullptr) {
        scroll = new FormScroll(host.parentWidget());
        putIntoFrame(scroll);
        scroll->setWidget(&host);
        scroll->show();
    }
    host.setMinimumSize(form);
    // A scroll bar across takes height from the room, and one down width: each may bring the
    // other.
    const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    bool across = form.width() > room.width();
    const bool down = form.height() + (across ? bar : 0) > room.height();
    across = form.width() + (down ? bar : 0) > room.width();
    return {std::min(form.width() + (down ? bar : 0), room.width()),
            std::min(form.height() + (across ? bar : 0), room.height())};
}

}  // namespace gui::detail
