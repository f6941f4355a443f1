// The drawing motifs (strokes, crosses, diskettes, people) the shell's own pictures are made of.
#include "main/shell/picturemotifs.h"

#include <QFont>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace shell::detail {

// Paints small vector motifs into a given box and combines them into the contract-state pictures.
// Nearly all coordinates are fractions of the box, so a motif scales with it. Each motif saves the
// painter's state and restores it, which lets contractStatePicture lay one over another without
// pens or brushes leaking. Later shapes cover earlier ones, so the order of the draw calls
// matters.
void strikeThrough(QPainter& p, const QRectF& box, qreal width) {
    p.save();
    // Round caps reach half the pen width past the box corners: a box from 2 to 14 with width 1.8
    // paints from about 1.1 to 14.9, still inside a 16-pixel picture.
    p.setPen(QPen(kRed, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(box.bottomLeft(), box.topRight());
    p.restore();
}

void cross(QPainter& p, const QRectF& box, const QColor& color, qreal width) {
    p.save();
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(box.topLeft(), box.bottomRight());
    p.drawLine(box.topRight(), box.bottomLeft());
    p.restore();
}

void diskette(QPainter& p, const QRectF& box, const QColor& body) {
    p.save();
    const qreal w = box.width();
    const qreal h = box.height();
    p.setPen(QPen(kDark, 1));
    p.setBrush(body);
    p.drawRect(box);
    p.setBrush(QColor(210, 210, 210));
    // The metal shutter covers the middle 60 % of the width. It has to be drawn before its slot,
    // which lies on top of it between 56 % and 68 %.
    p.drawRect(QRectF(box.left() + w * 0.2, box.top(), w * 0.6, h * 0.36));
    p.setBrush(body.darker(150));
    p.drawRect(QRectF(box.left() + w * 0.56, box.top() + h * 0.05, w * 0.12, h * 0.26));
    p.setBrush(Qt::white);
    // The label fills the lower half down to the bottom edge, leaving 14 % of the body visible on
    // either side.
    p.drawRect(QRectF(box.left() + w * 0.14, box.top() + h * 0.5, w * 0.72, h * 0.5));
    p.restore();
}

void person(QPainter& p, const QRectF& box, const QColor& color, bool skirt) {
    p.save();
    const qreal w = box.width();
    const qreal h = box.height();
    // The smaller of the two limits keeps the head a circle that fits both narrow and flat boxes.
    const qreal head = qMin(w * 0.55, h * 0.24);
    p.setPen(QPen(color.darker(170), 1));
    p.setBrush(QColor(250, 210, 170));
    p.drawEllipse(QRectF(box.center().x() - head / 2, box.top(), head, head));
    p.setBrush(color);
    QPainterPath body;
    const qreal top = box.top() + head * 1.08;
    const qreal waist = top + (h - head) * 0.5;
    body.moveTo(box.left() + w * 0.2, top);
    body.lineTo(box.right() - w * 0.2, top);
    if (skirt) {
        // The skirt widens to the full box and ends 55 % of the way from waist to bottom; without
        // it the body narrows little and stops at the waist.
        body.lineTo(box.right(), waist + (box.bottom() - waist) * 0.55);
        body.lineTo(box.left(), waist + (box.bottom() - waist) * 0.55);
    } else {
        body.lineTo(box.right() - w * 0.1, waist);
        body.lineTo(box.left() + w * 0.1, waist);
    }
    body.closeSubpath();
    p.drawPath(body);
    // Legs.
    p.setPen(QPen(kDark, qMax(1.0, w * 0.14), Qt::SolidLine, Qt::FlatCap));
    // Legs begin where the body ends, so this must repeat the hem formula above; otherwise a gap
    // or an overlap appears.
    const qreal legTop = skirt ? waist + (box.bottom() - waist) * 0.55 : waist;
    p.drawLine(QPointF(box.center().x() - w * 0.15, legTop),
               QPointF(box.center().x() - w * 0.15, box.bottom()));
    p.drawLine(QPointF(box.center().x() + w * 0.15, legTop),
               QPointF(box.center().x() + w * 0.15, box.bottom()));
    p.restore();
}

void clockFace(QPainter& p, const QRectF& box) {
    p.save();
    p.setPen(QPen(kDark, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(box);
    const QPointF c = box.center();
    // One hand points straight up, the other to the right and slightly down, so the clock reads
    // shortly after three.
    p.drawLine(c, QPointF(c.x(), box.top() + box.height() * 0.2));
    p.drawLine(c, QPointF(box.left() + box.width() * 0.75, c.y() + box.height() * 0.08));
    p.restore();
}

void lightning(QPainter& p, const QRectF& box, const QColor& color) {
    p.save();
    const qreal w = box.width();
    const qreal h = box.height();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // The seven points run down the left side to the tip and back up the right; drawPolygon closes
    // the outline. In the box (2, 1, 12, 14) the bolt starts at (8.6, 1), and its tip is at (5.6,
    // 15).
    p.drawPolygon(QPolygonF() << QPointF(box.left() + w * 0.55, box.top())
                              << QPointF(box.left() + w * 0.15, box.top() + h * 0.55)
                              << QPointF(box.left() + w * 0.45, box.top() + h * 0.55)
                              << QPointF(box.left() + w * 0.3, box.bottom())
                              << QPointF(box.right() - w * 0.1, box.top() + h * 0.4)
                              << QPointF(box.left() + w * 0.58, box.top() + h * 0.4)
                              << QPointF(box.right() - w * 0.15, box.top()));
    p.restore();
}

void curvedBack(QPainter& p, const QRectF& box, const QColor& color, qreal width) {
    p.save();
    const qreal w = box.width();
    const qreal h = box.height();
    QPainterPath path;
    path.moveTo(box.left() + w * 0.85, box.bottom());
    // Both control points lie just outside the box, which pulls the curve close to the right and
    // top edges before it comes down at 35 % of the width.
    path.cubicTo(box.right() + w * 0.05, box.top() + h * 0.2, box.left() + w * 0.55,
                 box.top() - h * 0.05, box.left() + w * 0.35, box.top() + h * 0.3);
    p.setPen(QPen(color, width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    // The arrow starts close to the end of the curve, so line and head look like one stroke ending
    // at the left edge.
    fw::drawArrow(p, QPointF(box.left() + w * 0.42, box.top() + h * 0.22),
                  QPointF(box.left(), box.top() + h * 0.55), color, width);
    p.restore();
}

void openBook(QPainter& p, const QRectF& box) {
    p.save();
    // The spine sits 15 % lower than the outer page edges at top and bottom, which makes the book
    // look open. In the box (1.5, 3.5, 13, 10) it runs from y 5 to 13.5, the outer edges from 3.5
    // to 12.
    const QPointF spineTop(box.center().x(), box.top() + box.height() * 0.15);
    const QPointF spineBottom(box.center().x(), box.bottom());
    p.setPen(QPen(kDark, 1));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF() << spineTop << QPointF(box.left(), box.top())
                              << QPointF(box.left(), box.bottom() - box.height() * 0.15)
                              << spineBottom);
    p.drawPolygon(QPolygonF() << spineTop << QPointF(box.right(), box.top())
                              << QPointF(box.right(), box.bottom() - box.height() * 0.15)
                              << spineBottom);
    p.restore();
}

void faxMachine(QPainter& p, const QRectF& box) {
    p.save();
    const qreal w = box.width();
    const qreal h = box.height();
    // The sheet goes first: it reaches down to 45 % of the height, and the housing drawn from 38 %
    // on hides its lower end, as if it were stuck in the machine.
    fw::drawPage(p, QRectF(box.left() + w * 0.3, box.top(), w * 0.45, h * 0.45), true);
    p.setPen(QPen(kDark, 1));
    p.setBrush(QColor(190, 190, 200));
    p.drawRect(QRectF(box.left() + w * 0.25, box.top() + h * 0.38, w * 0.75, h * 0.62));
    fw::drawHandset(p, QRectF(box.left(), box.top() + h * 0.3, w * 0.28, h * 0.7), kDark);
    p.setPen(Qt::NoPen);
    p.setBrush(kDark);
    // Nine keys in steps of 13 %: they span 55 % to 88 % in both directions and so stay on the
    // housing.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRect(QRectF(box.left() + w * (0.55 + col * 0.13),
                              box.top() + h * (0.55 + row * 0.13), w * 0.07, h * 0.07));
    p.restore();
}

void checkBox(QPainter& p, const QRectF& box, bool ticked) {
    p.save();
    p.setPen(QPen(kDark, 1));
    p.setBrush(Qt::white);
    p.drawRect(box);
    // The inset of 1.5 keeps the tick off the frame.
    if (ticked) fw::drawCheck(p, box.adjusted(1.5, 1.5, -1.5, -1.5), kGreen, 1.6);
    p.restore();
}

void triangle(QPainter& p, const QRectF& box, int direction, const QColor& color) {
    p.save();
    p.setPen(QPen(color.darker(150), 1));
    p.setBrush(color);
    // Any value that is not positive, 0 included, points left.
    if (direction > 0)
        p.drawPolygon(QPolygonF() << box.topLeft() << QPointF(box.right(), box.center().y())
                                  << box.bottomLeft());
    else
        p.drawPolygon(QPolygonF() << box.topRight() << QPointF(box.left(), box.center().y())
                                  << box.bottomRight());
    p.restore();
}

QImage contractStatePicture(ContractState state) {
    QImage image = fw::blankPicture(16, 16);
    // The empty state is the blank picture itself and needs no painter; its case below only
    // completes the switch.
    if (state == ContractState::Leer) return image;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The three boxes share the centre (8, 8), so symbols line up when icons stand below each
    // other in a list.
    const QRectF full(0, 0, 16, 16);
    const QRectF inner(2.5, 2.5, 11, 11);
    const QRectF sheet(3.5, 1.5, 9, 13);
    switch (state) {
        case ContractState::Leer:
            break;
        case ContractState::Eigen:
            fw::drawCheck(p, inner, kGreen, 2.2);
            break;
        case ContractState::Fremd:
            fw::drawLetter(p, full, QStringLiteral("!"), kRed, 14);
            break;
        case ContractState::Frage:
            fw::drawLetter(p, full, QStringLiteral("?"), kRed, 14);
            break;
        case ContractState::Antrag:
            fw::drawPage(p, sheet, true);
            break;
        case ContractState::AntragN:
            // The page is drawn first so that the red stroke stays visible across it.
            fw::drawPage(p, sheet, true);
            strikeThrough(p, QRectF(2, 2, 12, 12), 1.8);
            break;
        case ContractState::AntragX:
            cross(p, inner, kRed, 2.2);
            break;
        case ContractState::StornoG:
            lightning(p, QRectF(2, 1, 12, 14), kRed);
            break;
        case ContractState::Storno:
            // A thinner, slightly smaller cross over the tick leaves the green readable
            // underneath; AltVertrag uses the same tick with a single stroke.
            fw::drawCheck(p, inner, kGreen, 2.2);
            cross(p, QRectF(3, 3, 10, 10), kRed, 1.6);
            break;
        case ContractState::Deck:
            fw::drawLetter(p, full, QStringLiteral("D"), kBlue, 13);
            break;
        case ContractState::AltVertrag:
            fw::drawCheck(p, inner, kGreen, 2.2);
            strikeThrough(p, QRectF(2, 2, 12, 12), 1.6);
            break;
        case ContractState::RuhtA:
            fw::drawLetter(p, full, QStringLiteral("A"), kDark, 12, true);
            break;
        case ContractState::RuhtB:
            fw::drawLetter(p, full, QStringLiteral("B"), kDark, 12, true);
            break;
        case ContractState::Widerruf:
            curvedBack(p, QRectF(2, 3, 12, 10), kRed, 1.8);
            break;
        case ContractState::AntragA:
            openBook(p, QRectF(1.5, 3.5, 13, 10));
            break;
    }
    return image;
}

}  // namespace shell::detail
