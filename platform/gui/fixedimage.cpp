// The named picture on a form, as a QLabel that lets mouse input through to the window.
#include "platform/gui/fixedimage.h"

#include <QLabel>
#include <QPixmap>

#include "platform/gui/bitmaps.h"

namespace gui {

FixedImage::FixedImage(Window& owner, int id, std::string_view name)
    : Control(owner, id, name, new QLabel) {
    widget()->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FixedImage::setPicture(std::string_view name) {
    pictureName_ = std::string(name);
    static_cast<QLabel*>(widget())->setPixmap(bitmap(name));
}

void FixedImage::setPixmap(const QPixmap& pixmap) {
    static_cast<QLabel*>(widget())->setPixmap(pixmap);
}

bool FixedImage::hasPicture() const {
    return !static_cast<QLabel*>(widget())->pixmap().isNull();
}

}  // namespace gui
