#pragma once
// GroupBox: a frame with a title around related controls. It takes no mouse input.

#include "platform/gui/control.h"

namespace gui {

class GroupBox : public Control {
public:
    GroupBox(Window& owner, int id, std::string_view name = {});
    ControlKind kind() const override { return ControlKind::GroupBox; }
    std::string text() const override { return text_; }
    void setText(std::string_view text) override;

private:
    std::string text_;
};

}  // namespace gui
