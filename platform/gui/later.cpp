// Deferred calls as events of their own type, each to a small object that the context owns.
#include "platform/gui/later.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <utility>

#include "platform/runtime/error.h"

namespace gui {

namespace {

// The call's place: a child of the context, gone with it and with its pending event.
class LaterCall final : public QObject {
public:
    LaterCall(QObject* context, std::function<void()> call)
        : QObject(context), call_(std::move(call)) {}

protected:
    bool event(QEvent* event) override {
        if (event->type() != laterEventType()) return QObject::event(event);
        if (!call_) return true;
        const std::function<void()> call = std::move(call_);
        call_ = nullptr;
        deleteLater();
        rt::runFromLoop(call);
        return true;
    }

private:
    std::function<void()> call_;
};

}  // namespace

int laterEventType() {
    static const int type = QEvent::registerEventType();
    return type;
}

void later(QObject* context, std::function<void()> call) {
    if (context == nullptr || !call) return;
    auto* place = new LaterCall(context, std::move(call));
    QCoreApplication::postEvent(place, new QEvent(QEvent::Type(laterEventType())));
}

}  // namespace gui
