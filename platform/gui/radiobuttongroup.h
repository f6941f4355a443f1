#pragma once
// RadioButtonGroup: a framed group of radio buttons, each standing for a value. value() is the
// value of the checked button (nil when none is checked); setValue checks the button of that
// value (none when no button has it) without sending an event.

#include <utility>
#include <vector>

#include "platform/gui/control.h"

namespace gui {

class RadioButton;

class RadioButtonGroup : public Control {
public:
    RadioButtonGroup(Window& owner, int id, std::string_view name = {});
    ControlKind kind() const override { return ControlKind::RadioButtonGroup; }
    std::string text() const override;
    void setText(std::string_view text) override;
    rt::Value value() const override;
    void setValue(const rt::Value& value) override;

    // The button becomes one of the group, standing for value.
    void addButton(RadioButton& button, const rt::Value& value);
    const std::vector<std::pair<RadioButton*, rt::Value>>& buttons() const { return buttons_; }
    RadioButton* checkedButton() const;

private:
    std::vector<std::pair<RadioButton*, rt::Value>> buttons_;
};

}  // namespace gui
