#pragma once
// CheckBox: a box the user ticks, or a button that stays pressed (toggle button). A click by
// the user sends BUTTONCLICK after the state changed; setChecked from the program sends
// nothing. value() is the state as a logical.

#include "platform/gui/control.h"

namespace gui {

class CheckBox : public Control {
public:
    // toggleButton: shown as a push button that stays pressed while checked.
    CheckBox(Window& owner, int id, std::string_view name = {}, bool toggleButton = false);
    ControlKind kind() const override { return ControlKind::CheckBox; }
    std::string text() const override;
    void setText(std::string_view text) override;
    rt::Value value() const override { return rt::Value(isChecked()); }
    void setValue(const rt::Value& value) override;
    bool isChecked() const;
    void setChecked(bool checked);
    // The text stands left of the box (the box at the right edge) instead of right of it.
    void setTextLeft(bool left);
    bool textLeft() const;
    // Clicks the box as the user does.
    void click();
};

}  // namespace gui
