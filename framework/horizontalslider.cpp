// The slider with tick marks over QSlider, as a form control that reports the user's moves.
#include "framework/horizontalslider.h"

#include <QObject>
#include <QSlider>

#include <algorithm>
#include <string>

#include "platform/gui/form.h"
#include "platform/gui/window.h"
#include "platform/runtime/error.h"
#include "platform/runtime/number.h"

namespace fw {

namespace {

// The cast is unchecked. It holds because the constructor gives the control a QSlider as its
// widget, and the methods here pass nothing but widget().
QSlider& slider(QWidget* w) {
    return *static_cast<QSlider*>(w);
}

}  // namespace

void registerSliderClass() {
    gui::registerControlClass("HORIZONTALSLIDER",
                              [](gui::Window& window, const gui::ControlRow& row) {
                                  // A row may carry no name; the null pointer is replaced by an
                                  // empty string because a string_view must not be built from
                                  // null.
                                  return std::make_unique<HorizontalSlider>(
                                      window, row.id, row.name != nullptr ? row.name : "");
                              });
}

HorizontalSlider::HorizontalSlider(gui::Window& owner, int id, std::string_view name)
    : gui::CustomControl(owner, id, name, "HORIZONTALSLIDER") {
    auto* s = new QSlider(Qt::Horizontal);
    s->setTickPosition(QSlider::TicksBelow);
    s->setTickInterval(1);
    // Until setRange is called the slider can stand only at 0. This and the other setup come
    // before the connection, so they report nothing.
    s->setRange(0, 0);
    setWidget(s);
    // Qt emits valueChanged for the user's moves and for the program's alike; the flag tells them
    // apart. With context() as receiver, Qt drops the connection when that object goes.
    QObject::connect(s, &QSlider::valueChanged, context(), [this](int position) {
        if (!slidingByProgram_) rt::runFromLoop([&] { moved(position); });
    });
}

HorizontalSlider::~HorizontalSlider() = default;

void HorizontalSlider::moved(int position) {
    // A quiet owner is told nothing, and neither is one that does not derive from SliderOwner; the
    // slider itself has moved all the same.
    if (owner().eventsQuiet()) return;
    if (auto* o = dynamic_cast<SliderOwner*>(&owner())) o->HORIZONTALSLIDE({this, position});
}

void HorizontalSlider::setRange(int minimum, int maximum) {
    // Narrowing the range can push the position and so emit valueChanged within the call: at
    // position 12, a range of 0 to 10 moves it to 10. The flag keeps that from reaching the owner.
    slidingByProgram_ = true;
    slider(widget()).setRange(minimum, std::max(minimum, maximum));
    slidingByProgram_ = false;
}

int HorizontalSlider::minimum() const {
    return slider(widget()).minimum();
}

int HorizontalSlider::maximum() const {
    return slider(widget()).maximum();
}

int HorizontalSlider::position() const {
    return slider(widget()).value();
}

// The signal comes while setValue runs, so the flag needs to be up just for that call. QSlider
// pulls a value outside the range to the nearer end.
void HorizontalSlider::setPosition(int position) {
    slidingByProgram_ = true;
    slider(widget()).setValue(position);
    slidingByProgram_ = false;
}

// Leaves slidingByProgram_ down, so the change goes through moved() like a drag. A disabled slider
// stays put, and setting the present position emits no signal.
void HorizontalSlider::slideTo(int position) {
    QSlider& s = slider(widget());
    if (!s.isEnabled()) return;
    s.setValue(position);
}

std::string HorizontalSlider::text() const {
    return std::to_string(position());
}

void HorizontalSlider::setText(std::string_view text) {
    setPosition(static_cast<int>(rt::val(text)));
}

rt::Value HorizontalSlider::value() const {
    return rt::Value(position());
}

// A numeric value is used directly, anything else is read as text in the way of setText. Both end
// in setPosition, so the range applies and the owner hears nothing.
void HorizontalSlider::setValue(const rt::Value& value) {
    setPosition(static_cast<int>(value.isNumber() ? value.asNumber() : rt::val(value.asString())));
}

}  // namespace fw
