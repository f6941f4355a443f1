#pragma once
// GroupBox: a frame with a title around related controls. It takes no mouse input.
//
// The frame's line runs through the middle of the title's line, the title sits on it with the
// line left open behind it: the forms place the controls of a group in dialog units below
// that line, so a box that put its title above the frame would run its line under their first
// row.

#include <QRect>

#include "platform/gui/control.h"

class QGroupBox;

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

// Where a group box draws, in its own pixels.
struct GroupFrame {
    QRect line;   // the rectangle its line runs along
    QRect title;  // the title with the gap left open around it; empty without a title
};
GroupFrame groupFrameOf(const QGroupBox& box);

namespace detail {
// The widget of a group box and of a radio button group.
QGroupBox* newGroupBoxWidget();
}  // namespace detail

}  // namespace gui
