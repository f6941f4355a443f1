// Letting a long job's progress dialog handle events while input to other windows is dropped.
#include "framework/progressevents.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <QWindow>

namespace fw {

namespace {

bool isUserInput(const QEvent& event) {
    switch (event.type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return true;
        case QEvent::Close:
            // A close box clicked by the user; the program's own closes are not spontaneous.
            return event.spontaneous();
        default:
            return false;
    }
}

class OtherWindowsInput final : public QObject {
public:
    explicit OtherWindowsInput(const QWidget* dialog)
        : frame_(dialog != nullptr ? dialog->window() : nullptr) {}

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (!isUserInput(*event)) return false;
        return !meantForDialog(target);
    }

private:
    bool meantForDialog(QObject* target) const {
        if (frame_ == nullptr) return false;
        if (auto* widget = qobject_cast<QWidget*>(target))
            return widget->window() == frame_ || frame_->isAncestorOf(widget);
        if (auto* window = qobject_cast<QWindow*>(target)) return window == frame_->windowHandle();
        return false;
    }

    const QWidget* frame_;
};

}  // namespace

void processProgressEvents(const QWidget* dialog) {
    OtherWindowsInput filter(dialog);
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) return;
    app->installEventFilter(&filter);
    QCoreApplication::processEvents();
    app->removeEventFilter(&filter);
}

}  // namespace fw
