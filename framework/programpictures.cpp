// Drawing the toolbar strip, move buttons and master-data pictures and registering them by name.
#include "framework/programpictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include "framework/picturedrawing.h"
#include "platform/gui/bitmaps.h"
#include "platform/gui/font.h"

namespace fw {

// Registers the two families of named pictures with the window layer once per process, and
// provides the canvas, the grey variant and the motifs for painting such pictures. Each motif
// places its parts as fractions of the box it is given, or between two points for the arrow, while
// pen widths and a few gaps stay fixed in pixels. Each also brackets its work with save and
// restore, so motifs can be nested, as the printer does with the page, without pens or brushes
// leaking into the caller's painting.
void registerFrameworkPictures() {
    static bool done = false;
    if (done) return;
    // Set before any picture is drawn, so a call arriving during the loop returns instead of
    // starting a second round.
    done = true;
    for (auto* family : {&detail::toolbarPictures, &detail::masterDataPictures})
        for (const detail::NamedPicture& p : family())
            gui::registerBitmap(p.name, QPixmap::fromImage(p.image));
}

QImage blankPicture(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels; without the fill, whatever the motifs leave uncovered
    // would show as noise.
    image.fill(Qt::transparent);
    return image;
}

QImage greyed(const QImage& image) {
    // The conversion gives a 32-bit format, which the QRgb cast below relies on, and leaves the
    // caller's picture untouched. Colours are no longer multiplied by alpha here: a
    // half-transparent white reads as 255, not 128.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // qGray weights the channels, green most, so pure red (255, 0, 0) becomes 87 rather
            // than a third of 255.
            const int g = qGray(line[x]);
            line[x] = qRgba(g, g, g, qAlpha(line[x]));
        }
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void drawPerson(QPainter& p, const QRectF& box, const QColor& color) {
    p.save();
    p.setPen(QPen(color.darker(160), 1));
    p.setBrush(color);
    const qreal w = box.width();
    const qreal h = box.height();
    // Bounded by both sides, so a wide box does not get a head that squeezes out the body: 20 x 20
    // gives 8.4, and the torso starts at 8.82.
    const qreal head = qMin(w * 0.5, h * 0.42);
    p.drawEllipse(QRectF(box.center().x() - head / 2, box.top(), head, head));
    QPainterPath body;
    const QRectF torso(box.left(), box.top() + head * 1.05, w, h - head * 1.05);
    body.moveTo(torso.bottomLeft());
    // The sides rise straight to 45 % below the torso's top; the two curves, pulled towards its
    // upper corners, form the shoulders.
    body.lineTo(torso.left(), torso.top() + torso.height() * 0.45);
    body.quadTo(torso.left(), torso.top(), torso.center().x(), torso.top());
    body.quadTo(torso.right(), torso.top(), torso.right(), torso.top() + torso.height() * 0.45);
    body.lineTo(torso.bottomRight());
    body.closeSubpath();
    p.drawPath(body);
    p.restore();
}

void drawPage(QPainter& p, const QRectF& box, bool lines) {
    p.save();
    const qreal fold = qMin(box.width(), box.height()) * 0.3;
    QPolygonF sheet;
    sheet << box.topLeft() << QPointF(box.right() - fold, box.top())
          << QPointF(box.right(), box.top() + fold) << box.bottomRight() << box.bottomLeft();
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawPolygon(sheet);
    p.setBrush(QColor(200, 200, 200));
    // The flap's long side lies on the cut edge of the sheet, so it has to be drawn after the
    // sheet, whose white fill would cover it.
    p.drawPolygon(QPolygonF() << QPointF(box.right() - fold, box.top())
                              << QPointF(box.right() - fold, box.top() + fold)
                              << QPointF(box.right(), box.top() + fold));
    if (lines) {
        p.setPen(QPen(QColor(140, 140, 140), 1));
        // Starting below the fold lets the lines run the full width without crossing the flap. A
        // sheet 14 high with a fold of 3 gets lines at 5, 7.5, 10 and 12.5.
        for (qreal y = box.top() + fold + 2; y < box.bottom() - 1; y += 2.5)
            p.drawLine(QPointF(box.left() + 2, y), QPointF(box.right() - 2, y));
    }
    p.restore();
}

void drawArrow(QPainter& p, QPointF from, QPointF to, const QColor& color, qreal width) {
    p.save();
    const QLineF shaft(from, to);
    const qreal head = qMax(3.0, width * 2.2);
    // Runs from the tip backwards, so its length is measured from the tip, and turning it 35
    // degrees either way gives the head's two rear corners.
    QLineF back(to, from);
    back.setLength(head);
    QLineF side1 = back;
    side1.setAngle(back.angle() + 35);
    QLineF side2 = back;
    side2.setAngle(back.angle() - 35);
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
    // The shaft stops one head length before the tip with a flat end; drawn through to the tip, a
    // thick line would blunt the point.
    p.drawLine(QLineF(from, back.p2()));
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(QPolygonF() << to << side1.p2() << side2.p2());
    p.restore();
}

void drawHandset(QPainter& p, const QRectF& box, const QColor& color) {
    p.save();
    const qreal w = box.width();
    const qreal h = box.height();
    // Receiver: a bar with earpiece and mouthpiece, over a body with a dial.
    p.setPen(QPen(color.darker(170), 1));
    p.setBrush(color);
    p.drawRoundedRect(QRectF(box.left(), box.top(), w, h * 0.3), h * 0.12, h * 0.12);
    p.drawRoundedRect(QRectF(box.left() + w * 0.12, box.top() + h * 0.42, w * 0.76, h * 0.58),
                      h * 0.1, h * 0.1);
    p.setBrush(Qt::white);
    // At most 36 % of the height and starting at 52 %, the dial ends by 88 %, inside the body.
    const qreal dial = qMin(w * 0.36, h * 0.36);
    p.drawEllipse(QRectF(box.center().x() - dial / 2, box.top() + h * 0.52, dial, dial));
    p.restore();
}

void drawEnvelope(QPainter& p, const QRectF& box, const QColor& color) {
    p.save();
    p.setPen(QPen(color.darker(170), 1));
    p.setBrush(color);
    p.drawRect(box);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF() << box.topLeft()
                               << QPointF(box.center().x(), box.top() + box.height() * 0.6)
                               << box.topRight());
    p.restore();
}

void drawCheck(QPainter& p, const QRectF& box, const QColor& color, qreal width) {
    p.save();
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The stroke's centre line touches the box edges, so the round caps reach half the pen width
    // beyond it.
    p.drawPolyline(QPolygonF() << QPointF(box.left(), box.top() + box.height() * 0.55)
                               << QPointF(box.left() + box.width() * 0.38, box.bottom())
                               << QPointF(box.right(), box.top()));
    p.restore();
}

void drawGlobe(QPainter& p, const QRectF& box, const QColor& color) {
    p.save();
    p.setPen(QPen(color.darker(170), 1));
    p.setBrush(color);
    p.drawEllipse(box);
    p.setBrush(Qt::NoBrush);
    // Slightly transparent white lets the ball's colour show through the grid lines.
    p.setPen(QPen(QColor(255, 255, 255, 200), 1));
    p.drawEllipse(
        QRectF(box.center().x() - box.width() * 0.22, box.top(), box.width() * 0.44, box.height()));
    p.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
    p.drawLine(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.bottom()));
    p.restore();
}

void drawPrinter(QPainter& p, const QRectF& box) {
    p.save();
    const qreal w = box.width();
    const qreal h = box.height();
    // Drawn first so that the casing, which starts at 38 % of the height, covers the sheet's lower
    // end at 45 % and the paper seems to stand in it.
    drawPage(p, QRectF(box.left() + w * 0.22, box.top(), w * 0.56, h * 0.45), false);
    p.setPen(QPen(QColor(50, 50, 50), 1));
    p.setBrush(QColor(170, 170, 170));
    p.drawRect(QRectF(box.left(), box.top() + h * 0.38, w, h * 0.42));
    p.setBrush(Qt::white);
    // Drawn over the casing, which ends at 80 %, so this sheet seems to come out of its front.
    p.drawRect(QRectF(box.left() + w * 0.22, box.top() + h * 0.7, w * 0.56, h * 0.3));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 170, 0));
    p.drawRect(QRectF(box.right() - w * 0.18, box.top() + h * 0.46, w * 0.1, h * 0.1));
    p.restore();
}

void drawCalendarSheet(QPainter& p, const QRectF& box) {
    p.save();
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(box);
    p.setBrush(QColor(200, 30, 30));
    p.drawRect(QRectF(box.left(), box.top(), box.width(), box.height() * 0.28));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 90, 90));
    // A quarter of the width for three columns leaves margins at both sides: in a box 20 wide the
    // squares are 3 wide and start at 3, 8 and 13.
    const qreal cell = box.width() / 4;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRect(QRectF(box.left() + cell * (col + 0.6),
                              box.top() + box.height() * (0.42 + 0.27 * row), cell * 0.6,
                              box.height() * 0.16));
    p.restore();
}

void drawLetter(QPainter& p, const QRectF& box, const QString& text, const QColor& color,
                int pixelSize, bool underline) {
    p.save();
    QFont font(QString::fromStdString(gui::fontFamilyFor("Arial")));
    // Pixels, not points, keep the letter the same size in the picture whatever the screen's
    // resolution.
    font.setPixelSize(pixelSize);
    font.setBold(true);
    p.setFont(font);
    p.setPen(color);
    if (underline) {
        // The 3 pixels kept free hold the line, which covers 0.75 to 2.25 above the bottom; the
        // centred text moves up by 1.5.
        const QRectF above(box.left(), box.top(), box.width(), box.height() - 3);
        p.drawText(above, Qt::AlignCenter, text);
        p.setPen(QPen(color, 1.5));
        p.drawLine(QPointF(box.left() + 3, box.bottom() - 1.5),
                   QPointF(box.right() - 3, box.bottom() - 1.5));
    } else {
        p.drawText(box, Qt::AlignCenter, text);
    }
    p.restore();
}

}  // namespace fw
