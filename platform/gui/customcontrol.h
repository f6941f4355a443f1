#pragma once
// CustomControl: the place a form keeps for a control of a kind the layer does not know (a
// calendar, a title bar). It carries the kind's name; the level that knows the kind puts its
// own widget in the place with setWidget.

#include <string>
#include <string_view>

#include "platform/gui/control.h"

namespace gui {

class CustomControl : public Control {
public:
    CustomControl(Window& owner, int id, std::string_view name = {},
                  std::string_view kindName = {});
    ControlKind kind() const override { return ControlKind::CustomControl; }
    const std::string& kindName() const { return kindName_; }
    // The widget (made without parent) takes the placeholder's place, size, visibility and
    // state; the placeholder is deleted. The control keeps its id and name.
    void setWidget(QWidget* widget);
    bool isPlaceholder() const { return placeholder_; }

private:
    std::string kindName_;
    bool placeholder_ = true;
};

}  // namespace gui
