// The up/down arrows for term and notice period: a custom control over a QSpinBox.
#include "main/contracts/verticalspinner.h"

#include <QObject>
#include <QSpinBox>

#include <algorithm>
#include <string>

#include "platform/gui/form.h"
#include "platform/gui/window.h"
#include "platform/runtime/error.h"
#include "platform/runtime/number.h"

namespace contracts {

namespace {

// Puts a QSpinBox behind a form control and keeps the user's steps apart from values the program
// sets. setRange and setPosition raise settingByProgram_ around their calls, and the valueChanged
// handler of the constructor drops changes while it is up. Other changes go through stepped to the
// owner window. The text and value overrides work through position and setPosition, so they stay
// silent too.
QSpinBox& box(QWidget* w) {
    return *static_cast<QSpinBox*>(w);
}

}  // namespace

void registerSpinnerClass() {
    gui::registerControlClass("VERTICALSPINNER",
                              [](gui::Window& window, const gui::ControlRow& row) {
                                  return std::make_unique<VerticalSpinner>(
                                      window, row.id, row.name != nullptr ? row.name : "");
                              });
}

VerticalSpinner::VerticalSpinner(gui::Window& owner, int id, std::string_view name)
    : gui::CustomControl(owner, id, name, "VERTICALSPINNER") {
    auto* s = new QSpinBox;
    // Only the arrows: the number stands in the edit beside the spinner.
    s->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    s->setStyleSheet("QSpinBox { color: transparent; selection-color: transparent; }");
    // With both ends at 0 the arrows cannot move the number until setRange gives a real range.
    s->setRange(0, 0);
    setWidget(s);
    QObject::connect(s, &QSpinBox::valueChanged, context(), [this](int value) {
        if (!settingByProgram_) rt::runFromLoop([&] { stepped(value); });
    });
}

VerticalSpinner::~VerticalSpinner() = default;

void VerticalSpinner::stepped(int value) {
    if (owner().eventsQuiet()) return;
    if (auto* o = dynamic_cast<SpinnerOwner*>(&owner())) o->VERTICALSPIN({this, value});
}

void VerticalSpinner::setRange(int minimum, int maximum, int step) {
    settingByProgram_ = true;
    // A maximum below the minimum is lifted to it, so 5 and 3 give the range 5 to 5. QSpinBox
    // pulls a value outside the new range to the nearer end and signals that change, which is why
    // the flag must be up here.
    box(widget()).setRange(minimum, std::max(minimum, maximum));
    box(widget()).setSingleStep(std::max(1, step));
    settingByProgram_ = false;
}

int VerticalSpinner::minimum() const {
    return box(widget()).minimum();
}

int VerticalSpinner::maximum() const {
    return box(widget()).maximum();
}

int VerticalSpinner::position() const {
    return box(widget()).value();
}

void VerticalSpinner::setPosition(int position) {
    settingByProgram_ = true;
    // QSpinBox clamps the number: with a range of 1 to 10, a 12 is stored as 10.
    box(widget()).setValue(position);
    settingByProgram_ = false;
}

void VerticalSpinner::spin(int steps) {
    QSpinBox& s = box(widget());
    // stepBy does not look at the enabled state itself, so a disabled spinner has to be turned
    // away here.
    if (!s.isEnabled()) return;
    // The flag stays down, so the change reaches the owner through valueChanged. At the end of the
    // range the value stays the same and nothing is reported.
    s.stepBy(steps);
}

std::string VerticalSpinner::text() const {
    return std::to_string(position());
}

void VerticalSpinner::setText(std::string_view text) {
    setPosition(static_cast<int>(rt::val(text)));
}

rt::Value VerticalSpinner::value() const {
    return rt::Value(position());
}

void VerticalSpinner::setValue(const rt::Value& value) {
    setPosition(static_cast<int>(value.isNumber() ? value.asNumber() : rt::val(value.asString())));
}

}  // namespace contracts
