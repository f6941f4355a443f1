// The pointing-hand mouse pointer over links, drawn in code and set on a window.
#include "framework/curhand.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include "platform/gui/bitmaps.h"
#include "platform/gui/window.h"

namespace fw {

namespace {

// The hand, fingertip of the raised index finger at (12, 1): black outline, white fill, on a
// transparent ground; drawn without smoothing so that it keeps to a few colours.
QPixmap drawHand() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    QPainterPath hand;
    hand.moveTo(10, 4);
    hand.lineTo(10, 3);  // the fingertip, topmost at (12, 1)
    hand.lineTo(11, 2);
    hand.lineTo(13, 2);
    hand.lineTo(14, 3);
    hand.lineTo(14, 13);
    hand.lineTo(18, 12);  // knuckles of the folded fingers
    hand.lineTo(21, 13);
    hand.lineTo(24, 14);
    hand.lineTo(26, 16);
    hand.lineTo(26, 24);
    hand.lineTo(23, 30);
    hand.lineTo(12, 30);
    hand.lineTo(6, 21);  // the thumb side
    hand.lineTo(5, 16);
    hand.lineTo(7, 15);
    hand.lineTo(10, 18);
    hand.closeSubpath();
    p.drawPath(hand);
    p.drawLine(18, 13, 18, 18);  // creases between the folded fingers
    p.drawLine(21, 14, 21, 18);
    p.drawLine(24, 15, 24, 19);
    p.end();
    // The tip itself, so that the hot spot lies on the picture and not beside it.
    image.setPixel(12, 1, qRgba(0, 0, 0, 255));
    return QPixmap::fromImage(image);
}

const QPixmap& handPicture() {
    static const QPixmap picture = [] {
        QPixmap p = drawHand();
        gui::registerBitmap("CURHAND", p);
        return p;
    }();
    return picture;
}

}  // namespace

CURHAND::CURHAND() : cursor_(handPicture(), kHotSpot.x, kHotSpot.y) {}

void CURHAND::applyTo(gui::Window& window) const {
    if (QWidget* s = window.surface()) s->setCursor(cursor_);
}

}  // namespace fw
