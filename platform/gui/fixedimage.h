#pragma once
// FixedIcon and FixedBitmap: pictures on a form, by the names of the program's pictures
// (gui::bitmap). They take no mouse input: clicks and moves over them reach the window, which
// may treat a rectangle over a picture as a link.

#include <string>
#include <string_view>

#include "platform/gui/control.h"

class QPixmap;

namespace gui {

class FixedImage : public Control {
public:
    std::string text() const override { return pictureName_; }
    // The name of the picture to show.
    void setText(std::string_view name) override { setPicture(name); }
    void setPicture(std::string_view name);
    void setPixmap(const QPixmap& pixmap);
    const std::string& pictureName() const { return pictureName_; }
    bool hasPicture() const;

protected:
    FixedImage(Window& owner, int id, std::string_view name);

private:
    std::string pictureName_;
};

class FixedIcon : public FixedImage {
public:
    FixedIcon(Window& owner, int id, std::string_view name = {}) : FixedImage(owner, id, name) {}
    ControlKind kind() const override { return ControlKind::FixedIcon; }
};

class FixedBitmap : public FixedImage {
public:
    FixedBitmap(Window& owner, int id, std::string_view name = {}) : FixedImage(owner, id, name) {}
    ControlKind kind() const override { return ControlKind::FixedBitmap; }
};

}  // namespace gui
