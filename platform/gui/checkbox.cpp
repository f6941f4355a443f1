// The check box and toggle button over a QCheckBox or a checkable QPushButton.
#include "platform/gui/checkbox.h"

#include <QCheckBox>
#include <QPushButton>

#include "platform/gui/qtconvert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/value.h"

namespace gui {

namespace {

// Drives a check box and a toggle button through their common base QAbstractButton, so the methods
// need not know which was made. A click marks the value changed and then notifies; setValue goes
// through setChecked and clears that mark again.
QAbstractButton* makeButton(bool toggleButton) {
    if (!toggleButton) return new QCheckBox;
    auto* b = new QPushButton;
    b->setCheckable(true);
    b->setAutoDefault(false);
    return b;
}

QAbstractButton& button(QWidget* w) {
    // The cast holds because the constructor passes on only what makeButton returns.
    return *static_cast<QAbstractButton*>(w);
}

}  // namespace

CheckBox::CheckBox(Window& owner, int id, std::string_view name, bool toggleButton)
    : Control(owner, id, name, makeButton(toggleButton)) {
    // Qt emits clicked for the user and for click(), but not for setChecked, so a program change
    // sends no BUTTONCLICK.
    QObject::connect(&button(widget()), &QAbstractButton::clicked, context(), [this] {
        setValueChanged(true);
        rt::runFromLoop([this] { notifyButtonClick(); });
    });
}

std::string CheckBox::text() const {
    return detail::str(button(widget()).text());
}
void CheckBox::setText(std::string_view text) {
    button(widget()).setText(detail::qs(text));
}

void CheckBox::setValue(const rt::Value& value) {
    // A value that is not a logical checks the box when it is not empty.
    setChecked(value.isLogic() ? value.asLogic() : !rt::isEmpty(value));
    setValueChanged(false);
}

bool CheckBox::isChecked() const {
    return button(widget()).isChecked();
}

void CheckBox::setChecked(bool checked) {
    ProgramSet program(*this);
    button(widget()).setChecked(checked);
}

void CheckBox::setTextLeft(bool left) {
    // Mirrored, a box draws its text first and the box at the far end.
    widget()->setLayoutDirection(left ? Qt::RightToLeft : Qt::LeftToRight);
}

bool CheckBox::textLeft() const {
    return widget()->layoutDirection() == Qt::RightToLeft;
}

void CheckBox::click() {
    button(widget()).click();
}

}  // namespace gui
