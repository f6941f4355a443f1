#pragma once
// RadioButton: one choice of a group. Buttons joined with groupWith exclude each other; a
// button in no group stands alone (the form builder joins consecutive radio buttons). A click
// by the user sends BUTTONCLICK; setChecked from the program sends nothing.

#include "platform/gui/control.h"

class QButtonGroup;

namespace gui {

class RadioButton : public Control {
public:
    RadioButton(Window& owner, int id, std::string_view name = {});
    ControlKind kind() const override { return ControlKind::RadioButton; }
    std::string text() const override;
    void setText(std::string_view text) override;
    rt::Value value() const override { return rt::Value(isChecked()); }
    void setValue(const rt::Value& value) override;
    bool isChecked() const;
    // Checking a button of a group unchecks the others.
    void setChecked(bool checked);
    // Puts this button into the group of `other` (making one when `other` has none).
    void groupWith(RadioButton& other);
    QButtonGroup* group() const;
    void click();
};

}  // namespace gui
