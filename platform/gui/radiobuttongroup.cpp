// The framed group whose value is the value of its checked radio button.
#include "platform/gui/radiobuttongroup.h"

#include <QGroupBox>

#include "platform/gui/fixedtext.h"
#include "platform/gui/groupbox.h"
#include "platform/gui/qtconvert.h"
#include "platform/gui/radiobutton.h"

namespace gui {

// Shows a titled frame and keeps, in the order of adding, each radio button with the value it
// stands for. The checked state lives in the buttons, so reading the group's value searches them
// and setting it checks or unchecks them. The list holds plain pointers, so the buttons must exist
// as long as the group uses them.
RadioButtonGroup::RadioButtonGroup(Window& owner, int id, std::string_view name)
    : Control(owner, id, name, detail::newGroupBoxWidget()) {
    // Clicks inside the frame pass through to the widgets it would otherwise cover.
    widget()->setAttribute(Qt::WA_TransparentForMouseEvents);
}

std::string RadioButtonGroup::text() const {
    return detail::str(static_cast<QGroupBox*>(widget())->title());
}

void RadioButtonGroup::setText(std::string_view text) {
    static_cast<QGroupBox*>(widget())->setTitle(detail::qs(withoutAccessMarks(text)));
}

void RadioButtonGroup::addButton(RadioButton& button, const rt::Value& value) {
    // The first button is the anchor that later ones join.
    if (!buttons_.empty()) button.groupWith(*buttons_.front().first);
    buttons_.emplace_back(&button, value);
}

RadioButton* RadioButtonGroup::checkedButton() const {
    for (const auto& [button, value] : buttons_)
        if (button->isChecked()) return button;
    return nullptr;
}

rt::Value RadioButtonGroup::value() const {
    for (const auto& [button, value] : buttons_)
        if (button->isChecked()) return value;
    return rt::Value();
}

void RadioButtonGroup::setValue(const rt::Value& value) {
    RadioButton* match = nullptr;
    // With duplicate values the first button added wins.
    for (const auto& [button, v] : buttons_)
        if (match == nullptr && rt::exactEquals(v, value)) match = button;
    // Without a match each button is unchecked.
    for (const auto& [button, v] : buttons_) button->setChecked(button == match);
    setValueChanged(false);
}

}  // namespace gui
