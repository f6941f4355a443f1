// The small application icon of three dialogs, drawn in code and set as their window icon.
#include "framework/aatarvik.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "platform/gui/bitmaps.h"
#include "platform/gui/window.h"

namespace fw {

namespace {

// A blue folder-like tile with a white "T" and a yellow corner, edged in black.
QPixmap drawIcon() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0, 0, 128));
    p.drawRect(2, 2, 27, 27);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 0));
    const QPoint corner[] = {{22, 3}, {29, 3}, {29, 10}};
    p.drawPolygon(corner, 3);
    p.setBrush(Qt::white);
    p.drawRect(8, 8, 16, 4);    // the bar of the T
    p.drawRect(14, 12, 4, 13);  // its stem
    p.end();
    return QPixmap::fromImage(image);
}

const QPixmap& iconPicture() {
    static const QPixmap picture = [] {
        QPixmap p = drawIcon();
        gui::registerBitmap("AATARVIK", p);
        return p;
    }();
    return picture;
}

}  // namespace

AATARVIK::AATARVIK() : icon_(iconPicture()) {}

QPixmap AATARVIK::pixmap() const {
    return iconPicture();
}

void AATARVIK::applyTo(gui::Window& window) const {
    if (QWidget* f = window.frameWidget()) f->setWindowIcon(icon_);
}

}  // namespace fw
