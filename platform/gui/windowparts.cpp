// The Qt widgets behind a window and the event bridge that turns Qt events into window events.
#include "platform/gui/windowparts.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>

#include "platform/gui/control.h"
#include "platform/gui/menu.h"
#include "platform/gui/qtconvert.h"
#include "platform/runtime/error.h"

namespace gui::detail {

Host::Host(QWidget* parent) : QWidget(parent), pages_(new QStackedLayout(this)) {
    pages_->setContentsMargins(0, 0, 0, 0);
}

QSize Host::sizeHint() const {
    return preferred_.isValid() ? preferred_ : QWidget::sizeHint();
}

void Host::setPreferredSize(QSize size) {
    preferred_ = size;
    updateGeometry();
}

DialogFrame::DialogFrame(Window* window, QWidget* parent) : QDialog(parent), window_(window) {}

void DialogFrame::reject() {
    // Escape: the same road as the close box.
    if (window_ != nullptr) {
        QCloseEvent close;
        QCoreApplication::sendEvent(this, &close);
    } else {
        QDialog::reject();
    }
}

EventBridge::EventBridge(Window* window) : window_(window) {}

namespace {

// The viewport of the control's widget when the widget scrolls, else nullptr.
QWidget* viewportOf(const Control& control) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(control.widget());
    return area != nullptr ? area->viewport() : nullptr;
}

}  // namespace

void EventBridge::watchControl(QObject* object, Control* control) {
    controls_[object] = control;
    object->installEventFilter(this);
    if (object == control->widget())
        if (QWidget* viewport = viewportOf(*control)) {
            controls_[viewport] = control;
            viewport->installEventFilter(this);
        }
}

void EventBridge::unwatchControl(Control* control) {
    for (auto it = controls_.begin(); it != controls_.end();) {
        if (it->second == control) {
            it->first->removeEventFilter(this);
            it = controls_.erase(it);
        } else {
            ++it;
        }
    }
}

bool EventBridge::eventFilter(QObject* watched, QEvent* event) {
    if (window_ == nullptr) return false;
    bool consumed = false;
    // An event whose work was aborted counts as handled: Qt does nothing more with it.
    if (!rt::runFromLoop([&] { consumed = routeEvent(watched, event); })) return true;
    return consumed;
}

bool EventBridge::routeEvent(QObject* watched, QEvent* event) {
    const WindowParts& parts = window_->parts();
    if (watched == parts.frame.data() && frameEvent(event)) return true;
    if (watched == parts.surface.data()) return surfaceEvent(event);
    const auto it = controls_.find(watched);
    if (it != controls_.end()) {
        // Keys and mouse presses count on the control's own widget only: a key that a part
        // (the edit inside a combo box) leaves alone travels on to the widget and would be
        // reported twice.
        const bool ownWidget = watched == it->second->widget();
        const QEvent::Type t = event->type();
        if (t == QEvent::MouseButtonPress && !ownWidget && watched == viewportOf(*it->second))
            return viewportPress(*it->second, watched, event);
        if (!ownWidget && t != QEvent::FocusIn && t != QEvent::FocusOut) return false;
        return controlEvent(*it->second, event);
    }
    return false;
}

bool EventBridge::frameEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::Close:
            event->ignore();
            window_->frameCloseRequested();
            return true;
        case QEvent::Move:
            window_->MOVE(Event{});
            return false;
        case QEvent::WindowActivate:
            if (window_->parts().kind != FrameKind::MdiChild) window_->ACTIVATE(Event{});
            return false;
        case QEvent::WindowDeactivate:
            if (window_->parts().kind != FrameKind::MdiChild) window_->DEACTIVATE(Event{});
            return false;
        default:
            return false;
    }
}

bool EventBridge::surfaceEvent(QEvent* event) {
    QWidget* surface = window_->parts().surface;
    switch (event->type()) {
        case QEvent::Resize:
            window_->RESIZE(ResizeEvent{fromQSize(static_cast<QResizeEvent*>(event)->size())});
            return false;
        case QEvent::MouseButtonPress:
            window_->MOUSEBUTTONDOWN(toMouseEvent(*static_cast<QMouseEvent*>(event), *surface));
            return false;
        case QEvent::MouseButtonRelease:
            window_->MOUSEBUTTONUP(toMouseEvent(*static_cast<QMouseEvent*>(event), *surface));
            return false;
        case QEvent::MouseButtonDblClick:
            window_->MOUSEBUTTONDOUBLECLICK(
                toMouseEvent(*static_cast<QMouseEvent*>(event), *surface));
            return false;
        case QEvent::MouseMove:
            window_->MOUSEMOVE(toMouseEvent(*static_cast<QMouseEvent*>(event), *surface));
            return false;
        case QEvent::KeyPress: {
            KeyEvent k = toKeyEvent(*static_cast<QKeyEvent*>(event));
            window_->KEYDOWN(k);
            return k.consumed;
        }
        case QEvent::KeyRelease: {
            KeyEvent k = toKeyEvent(*static_cast<QKeyEvent*>(event));
            window_->KEYUP(k);
            return k.consumed;
        }
        case QEvent::FocusIn:
            window_->FOCUSCHANGE(FocusChangeEvent{nullptr, true});
            return false;
        case QEvent::FocusOut:
            window_->FOCUSCHANGE(FocusChangeEvent{nullptr, false});
            return false;
        default:
            return false;
    }
}

namespace {

// The field keys of a window whose keyboard mode moves between fields: the key goes on as the
// Tab key would, so that the move follows the window's tab order. Returns whether it moved.
bool moveByFieldKey(Control& control, const QKeyEvent& key) {
    QWidget* widget = control.widget();
    if (widget == nullptr || !control.owner().fieldKeysInEffect()) return false;
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier) return false;
    const bool edit = control.kind() == ControlKind::SingleLineEdit;
    const bool list = control.kind() == ControlKind::ComboBox;
    bool forward = true;
    switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!edit && !list) return false;
            if (auto* combo = qobject_cast<QComboBox*>(widget);
                combo != nullptr && combo->view() != nullptr && combo->view()->isVisible())
                return false;  // an open list takes its choice with Return
            break;
        case Qt::Key_Down:
            if (!edit) return false;
            break;
        case Qt::Key_Up:
            if (!edit) return false;
            forward = false;
            break;
        default:
            return false;
    }
    QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                  forward ? Qt::NoModifier : Qt::ShiftModifier);
    QCoreApplication::sendEvent(widget, &tab);
    return true;
}

}  // namespace

bool EventBridge::controlEvent(Control& control, QEvent* event) {
    switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            // A drop-down list opening takes the focus for a moment; the control keeps it.
            const auto* f = static_cast<QFocusEvent*>(event);
            if (f->reason() == Qt::PopupFocusReason) return false;
            control.focusChanged(event->type() == QEvent::FocusIn);
            return false;
        }
        case QEvent::KeyPress: {
            KeyEvent k = toKeyEvent(*static_cast<QKeyEvent*>(event));
            control.KEYDOWN(k);
            if (k.consumed) return true;
            return moveByFieldKey(control, *static_cast<QKeyEvent*>(event));
        }
        case QEvent::KeyRelease: {
            KeyEvent k = toKeyEvent(*static_cast<QKeyEvent*>(event));
            control.KEYUP(k);
            return k.consumed;
        }
        case QEvent::MouseButtonPress: {
            const auto* press = static_cast<QMouseEvent*>(event);
            const Press seen{press->timestamp(), press->globalPosition().toPoint(),
                             int(press->button())};
            if (seen == lastViewportPress_) {  // reported from the viewport already
                lastViewportPress_ = {};
                return false;
            }
            if (QWidget* w = control.widget()) control.MOUSEBUTTONDOWN(toMouseEvent(*press, *w));
            return false;
        }
        case QEvent::ContextMenu:
            if (Menu* menu = control.contextMenu()) {
                menu->showPopup(control.owner(),
                                fromQPoint(static_cast<QContextMenuEvent*>(event)->globalPos()), -1,
                                false);
                return true;
            }
            return false;
        default:
            return false;
    }
}

bool EventBridge::viewportPress(Control& control, QObject* viewport, QEvent* event) {
    QWidget* w = control.widget();
    if (w == nullptr) return false;
    const auto* press = static_cast<QMouseEvent*>(event);
    lastViewportPress_ = {press->timestamp(), press->globalPosition().toPoint(),
                          int(press->button())};
    // In the widget's own coordinates, as a press on its frame reports them.
    const QPoint at = static_cast<QWidget*>(viewport)->mapTo(w, press->position().toPoint());
    MouseEvent m = toMouseEvent(*press, *w);
    m.position = {at.x(), at.y()};
    m.yUp = w->height() - 1 - at.y();
    // A list box's right button chooses no line, as a list box's never does: what the control
    // made of the press (a line it chose itself) stands. Decided before the control's handling,
    // which may take the control away.
    const bool keep = control.kind() == ControlKind::ListBox && m.button == MouseButton::Right;
    control.MOUSEBUTTONDOWN(m);
    return keep;
}

}  // namespace gui::detail
