// The named picture on a form, as a label that lets mouse input through to the window.
#include "platform/gui/fixedimage.h"

#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>

#include "platform/gui/bitmaps.h"

namespace gui {

namespace {

// Shows its picture whole inside its box: a picture larger than the box is drawn smaller, in
// its own proportions, so that it lies under no neighbour (the program's pictures are drawn at
// a size of their own, the boxes measured in dialog units); a smaller one keeps its size.
class PictureLabel : public QLabel {
public:
    void setPicture(const QPixmap& pixmap) {
        picture_ = pixmap;
        fit();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        fit();
    }

private:
    void fit() {
        const QSize box = contentsRect().size();
        const QSize size = picture_.deviceIndependentSize().toSize();
        if (picture_.isNull() || box.isEmpty() ||
            (size.width() <= box.width() && size.height() <= box.height())) {
            setPixmap(picture_);
            return;
        }
        QPixmap smaller = picture_.scaled(box * picture_.devicePixelRatio(), Qt::KeepAspectRatio,
                                          Qt::SmoothTransformation);
        smaller.setDevicePixelRatio(picture_.devicePixelRatio());
        setPixmap(smaller);
    }

    QPixmap picture_;
};

PictureLabel& label(QWidget* w) {
    return *static_cast<PictureLabel*>(w);
}

}  // namespace

FixedImage::FixedImage(Window& owner, int id, std::string_view name)
    : Control(owner, id, name, new PictureLabel) {
    widget()->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FixedImage::setPicture(std::string_view name) {
    pictureName_ = std::string(name);
    label(widget()).setPicture(bitmap(name));
}

void FixedImage::setPixmap(const QPixmap& pixmap) {
    label(widget()).setPicture(pixmap);
}

bool FixedImage::hasPicture() const {
    return !static_cast<QLabel*>(widget())->pixmap().isNull();
}

}  // namespace gui
