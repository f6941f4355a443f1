// A long job's turns of the message loop: its progress window handles its events, every other
// window's wait or are dropped.
#include "framework/progressevents.h"

#include <QApplication>
#include <QBackingStore>
#include <QEvent>
#include <QFocusEvent>
#include <QObject>
#include <QPaintEvent>
#include <QPointer>
#include <QThread>
#include <QTimerEvent>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/dbf/changeset.h"
#include "platform/gui/later.h"

namespace fw {

namespace {

// The application's property that counts the updates handling their events at the moment.
constexpr const char* kProgressTurns = "tarvikProgressTurns";

bool progressUserInput(const QEvent& event) {
    switch (event.type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::InputMethodQuery:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::NativeGesture:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::DragLeave:
        case QEvent::Drop:
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
        case QEvent::HoverLeave:
        case QEvent::ToolTip:
        case QEvent::WhatsThis:
        case QEvent::StatusTip:
            return true;
        case QEvent::Close:
            // A close box clicked by the user; the program's own closes are not spontaneous.
            return event.spontaneous();
        default:
            return false;
    }
}

// A request that carries nothing but its kind: held back, the same kind is posted again.
bool progressPlainRequest(int type) {
    switch (type) {
        case QEvent::LayoutRequest:
        case QEvent::UpdateRequest:
        case QEvent::PolishRequest:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::ActivationChange:
            return true;
        default:
            return type == gui::laterEventType();
    }
}

bool progressFocusChange(int type) {
    return type == QEvent::FocusIn || type == QEvent::FocusOut ||
           type == QEvent::FocusAboutToChange;
}

// The top-level widget an object belongs to: a widget's window, a native window's widget, or
// the window of the nearest widget it hangs from; nullptr for the application's own objects.
QWidget* progressWindowOf(QObject* target) {
    for (QObject* o = target; o != nullptr; o = o->parent()) {
        if (o->isWidgetType()) return static_cast<QWidget*>(o)->window();
        if (o->isWindowType()) {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->windowHandle() == o) return top;
            return nullptr;
        }
    }
    return nullptr;
}

// An event held back: to whom, of which kind, for a focus change its reason, for a timer's
// tick the timer.
struct HeldEvent {
    QPointer<QObject> target;
    int type = 0;
    Qt::FocusReason reason = Qt::OtherFocusReason;
    int timerId = 0;
};

// Part of a held window the window system shows again (a menu or box closed over it, the progress
// window moved away): the window's last painted image is put there at once, so that nothing
// stays drawn over it, and nothing of the window is painted in the middle of the job.
void showLastImage(QWidget& window, const QRegion& exposed) {
    QBackingStore* store = window.backingStore();
    QWindow* handle = window.windowHandle();
    if (store == nullptr || handle == nullptr || !handle->isExposed() || exposed.isEmpty()) return;
    store->flush(exposed, handle);
}

// The hold of one progress window, its frame's child: armed by its updates, let go when the
// frame hides or goes.
class OtherWindowsHold final : public QObject {
public:
    explicit OtherWindowsHold(QWidget* frame) : QObject(frame), frame_(frame) {
        frame->installEventFilter(this);
    }
    ~OtherWindowsHold() override { release(); }
    OtherWindowsHold(const OtherWindowsHold&) = delete;
    OtherWindowsHold& operator=(const OtherWindowsHold&) = delete;

    static OtherWindowsHold& of(QWidget* frame) {
        for (QObject* child : frame->children())
            if (auto* hold = dynamic_cast<OtherWindowsHold*>(child)) return *hold;
        return *new OtherWindowsHold(frame);
    }

    void turn(ProgressInput input) {
        arm();
        input_ = input;
        turning_ = true;
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
        turning_ = false;
        // A window not shown (hidden by the user, or never shown) is no reason to hold the
        // others between the job's turns.
        if (hidden_ || !frame_ || !frame_->isVisible()) release();
    }

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (target == frame_ && !isArmed()) return false;
        if (target == frame_ && event->type() == QEvent::Hide) {
            // The job is done with its window (or the user closed it): what was held comes.
            if (turning_)
                hidden_ = true;
            else
                release();
            return false;
        }
        if (!turning_ && QThread::currentThread()->loopLevel() <= baseLevel_) return false;
        return held(target, *event);
    }

private:
    bool isArmed() const { return armed_; }

    void arm() {
        hidden_ = false;
        if (armed_) return;
        armed_ = true;
        baseLevel_ = QThread::currentThread()->loopLevel();
        modalAtStart_ = QApplication::activeModalWidget();
        popupAtStart_ = QApplication::activePopupWidget();
        QCoreApplication::instance()->installEventFilter(this);
    }

    // Whether the event waits (or is dropped) instead of reaching its target now.
    bool held(QObject* target, QEvent& event) {
        QWidget* window = progressWindowOf(target);
        if (window != nullptr && ownWindow(window))
            return input_ == ProgressInput::Dropped && window == frame_ && progressUserInput(event);
        if (progressUserInput(event)) return true;
        const int type = event.type();
        if (type == QEvent::Timer) {
            // Its tick comes once the job is done (the status bar's clock is right at once).
            keep({target, type, Qt::OtherFocusReason, static_cast<QTimerEvent&>(event).timerId()});
            return true;
        }
        if (type == QEvent::Paint && !target->isWidgetType() && window != nullptr) {
            // The window system's request to show a part of the window again.
            showLastImage(*window, static_cast<QPaintEvent&>(event).region());
            return true;
        }
        if (type == QEvent::Paint || type == QEvent::UpdateLater) {
            // Painted once the job is done, as a whole.
            QWidget* widget = target->isWidgetType() ? static_cast<QWidget*>(target) : window;
            if (widget != nullptr &&
                std::find(unpainted_.begin(), unpainted_.end(), widget) == unpainted_.end())
                unpainted_.emplace_back(widget);
            return true;
        }
        if (progressPlainRequest(type)) {
            keep({target, type, Qt::OtherFocusReason});
            return true;
        }
        if (progressFocusChange(type)) {
            keep({target, type, static_cast<QFocusEvent&>(event).reason()});
            return true;
        }
        return false;
    }

    // The progress window, and a box or pop-up the job itself opened meanwhile.
    bool ownWindow(const QWidget* window) const {
        if (window == frame_) return true;
        if (window == QApplication::activeModalWidget() && window != modalAtStart_) return true;
        return window == QApplication::activePopupWidget() && window != popupAtStart_;
    }

    void keep(HeldEvent event) {
        for (const HeldEvent& h : held_)
            if (h.target == event.target && h.type == event.type && h.timerId == event.timerId)
                return;
        held_.push_back(std::move(event));
    }

    void release() {
        if (!armed_) return;
        armed_ = false;
        hidden_ = false;
        if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
        std::vector<HeldEvent> held;
        held.swap(held_);
        for (const HeldEvent& h : held) {
            if (!h.target) continue;
            QEvent* again = progressFocusChange(h.type)
                                ? new QFocusEvent(QEvent::Type(h.type), h.reason)
                            : h.type == QEvent::Timer ? new QTimerEvent(h.timerId)
                                                      : new QEvent(QEvent::Type(h.type));
            QCoreApplication::postEvent(h.target.data(), again);
        }
        std::vector<QPointer<QWidget>> unpainted;
        unpainted.swap(unpainted_);
        for (const QPointer<QWidget>& w : unpainted)
            if (w) w->update();
    }

    QPointer<QWidget> frame_;
    ProgressInput input_ = ProgressInput::Taken;
    bool armed_ = false;
    bool turning_ = false;
    bool hidden_ = false;
    int baseLevel_ = 0;
    QPointer<QWidget> modalAtStart_;
    QPointer<QWidget> popupAtStart_;
    std::vector<HeldEvent> held_;
    std::vector<QPointer<QWidget>> unpainted_;
};

}  // namespace

// How long a run's reads hold the gates of their groups before its next step gives them back.
constexpr std::chrono::milliseconds kLongestReadHold{250};

void processProgressEvents(QWidget* dialog, ProgressInput input) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || dialog == nullptr) return;
    // An update from inside another update's events would run the loop within the loop.
    const int turns = app->property(kProgressTurns).toInt();
    if (turns > 0) return;
    // A long run's reads give their gates back at its steps once they held them a moment, so
    // that another workstation's save is not kept waiting for the whole run.
    dbf::releaseReadGatesHeldFor(kLongestReadHold);
    app->setProperty(kProgressTurns, turns + 1);
    OtherWindowsHold::of(dialog->window()).turn(input);
    app->setProperty(kProgressTurns, turns);
}

}  // namespace fw
