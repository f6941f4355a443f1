#pragma once
// PushButton: a button with a caption ("&" marks its access key) or a picture. A click by the
// user (mouse, access key, Return on the default button, Space) sends BUTTONCLICK to the
// owner, whose default runs the method named after the button.

#include "platform/gui/control.h"

class QPixmap;

namespace gui {

class PushButton : public Control {
public:
    PushButton(Window& owner, int id, std::string_view name = {});
    ControlKind kind() const override { return ControlKind::PushButton; }
    std::string text() const override;
    void setText(std::string_view text) override;
    // The picture of the named bitmap (gui::bitmap) in place of the caption.
    void setBitmap(std::string_view bitmapName);
    void setPixmap(const QPixmap& pixmap);
    // Return in the dialog clicks the default button.
    void setDefault(bool on);
    bool isDefault() const;
    // Clicks the button as the user does: nothing happens while it is disabled or hidden.
    void click();
};

}  // namespace gui
