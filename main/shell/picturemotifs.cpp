#include "main/shell/picturemotifs.h"

#include <QFont>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "platform/gui/font.h"

namespace shell::detail {

QImage blank(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void arrow(QPainter& p, QPointF from, QPointF to, const QColor& color, qreal width) {
    p.save();
    const qreal head = qMax(3.0, width * 2.4);
    QLineF back(to, from);
    back.setLength(head);
    QLineF side1 = back;
    side1.setAngle(back.angle() + 32);
    QLineF side2 = back;
    side2.setAngle(back.angle() - 32);
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QLineF(from, back.p2()));
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(QPolygonF() << to << side1.p2() << side2.p2());
    p.restore();
}

void check(QPainter& p, const QRectF& box, const QColor& color, qreal width) {
    p.save();
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF() << QPointF(box.left(), box.top() + box.height() * 0.55)
                               << QPointF(box.left() + box.width() * 0.38, box.bottom())
                               << QPointF(box.right(), box.top()));
    p.restore();
}

void strikeThrough(QPainter& p, const QRectF& box, qreal width) {
    p.save();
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

void letter(QPainter& p, const QRectF& box, const QString& text, const QColor& color, int pixelSize,
            bool underline) {
    p.save();
    QFont font(QString::fromStdString(gui::fontFamilyFor("Arial")));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    p.setFont(font);
    p.setPen(color);
    if (underline) {
        const QRectF upper(box.left(), box.top(), box.width(), box.height() - 3);
        p.drawText(upper, Qt::AlignCenter, text);
        p.setPen(QPen(color, 1.5));
        p.drawLine(QPointF(box.left() + 3, box.bottom() - 1.5),
                   QPointF(box.right() - 3, box.bottom() - 1.5));
    } else {
        p.drawText(box, Qt::AlignCenter, text);
    }
    p.restore();
}

void page(QPainter& p, const QRectF& box, bool lines) {
    p.save();
    const qreal fold = qMin(box.width(), box.height()) * 0.3;
    QPolygonF sheet;
    sheet << box.topLeft() << QPointF(box.right() - fold, box.top())
          << QPointF(box.right(), box.top() + fold) << box.bottomRight() << box.bottomLeft();
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawPolygon(sheet);
    p.setBrush(QColor(200, 200, 200));
    p.drawPolygon(QPolygonF() << QPointF(box.right() - fold, box.top())
                              << QPointF(box.right() - fold, box.top() + fold)
                              << QPointF(box.right(), box.top() + fold));
    if (lines) {
        p.setPen(QPen(QColor(140, 140, 140), 1));
        for (qreal y = box.top() + fold + 1.5; y < box.bottom() - 1; y += 2.5)
            p.drawLine(QPointF(box.left() + 2, y), QPointF(box.right() - 2, y));
    }
    p.restore();
}

void envelope(QPainter& p, const QRectF& box, const QColor& fill) {
    p.save();
    p.setPen(QPen(fill.darker(190), 1));
    p.setBrush(fill);
    p.drawRect(box);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF() << box.topLeft()
                               << QPointF(box.center().x(), box.top() + box.height() * 0.6)
                               << box.topRight());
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
    p.drawRect(QRectF(box.left() + w * 0.2, box.top(), w * 0.6, h * 0.36));
    p.setBrush(body.darker(150));
    p.drawRect(QRectF(box.left() + w * 0.56, box.top() + h * 0.05, w * 0.12, h * 0.26));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(box.left() + w * 0.14, box.top() + h * 0.5, w * 0.72, h * 0.5));
    p.restore();
}

void person(QPainter& p, const QRectF& box, const QColor& color, bool skirt) {
    p.save();
    const qreal w = box.width();
    const qreal h = box.height();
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
    const qreal legTop = skirt ? waist + (box.bottom() - waist) * 0.55 : waist;
    p.drawLine(QPointF(box.center().x() - w * 0.15, legTop),
               QPointF(box.center().x() - w * 0.15, box.bottom()));
    p.drawLine(QPointF(box.center().x() + w * 0.15, legTop),
               QPointF(box.center().x() + w * 0.15, box.bottom()));
    p.restore();
}

void calendarLeaf(QPainter& p, const QRectF& box) {
    p.save();
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(box);
    p.setBrush(kRed);
    p.drawRect(QRectF(box.left(), box.top(), box.width(), box.height() * 0.28));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 90, 90));
    const qreal cell = box.width() / 4;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRect(QRectF(box.left() + cell * (col + 0.6),
                              box.top() + box.height() * (0.42 + 0.27 * row), cell * 0.6,
                              box.height() * 0.16));
    p.restore();
}

void clockFace(QPainter& p, const QRectF& box) {
    p.save();
    p.setPen(QPen(kDark, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(box);
    const QPointF c = box.center();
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
    path.cubicTo(box.right() + w * 0.05, box.top() + h * 0.2, box.left() + w * 0.55,
                 box.top() - h * 0.05, box.left() + w * 0.35, box.top() + h * 0.3);
    p.setPen(QPen(color, width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    arrow(p, QPointF(box.left() + w * 0.42, box.top() + h * 0.22),
          QPointF(box.left(), box.top() + h * 0.55), color, width);
    p.restore();
}

void openBook(QPainter& p, const QRectF& box) {
    p.save();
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

void telephone(QPainter& p, const QRectF& box, const QColor& color) {
    p.save();
    const qreal w = box.width();
    const qreal h = box.height();
    p.setPen(QPen(color.darker(170), 1));
    p.setBrush(color);
    p.drawRoundedRect(QRectF(box.left(), box.top(), w, h * 0.3), h * 0.12, h * 0.12);
    p.drawRoundedRect(QRectF(box.left() + w * 0.12, box.top() + h * 0.42, w * 0.76, h * 0.58),
                      h * 0.1, h * 0.1);
    p.setBrush(Qt::white);
    const qreal dial = qMin(w * 0.36, h * 0.36);
    p.drawEllipse(QRectF(box.center().x() - dial / 2, box.top() + h * 0.52, dial, dial));
    p.restore();
}

void faxMachine(QPainter& p, const QRectF& box) {
    p.save();
    const qreal w = box.width();
    const qreal h = box.height();
    page(p, QRectF(box.left() + w * 0.3, box.top(), w * 0.45, h * 0.45), true);
    p.setPen(QPen(kDark, 1));
    p.setBrush(QColor(190, 190, 200));
    p.drawRect(QRectF(box.left() + w * 0.25, box.top() + h * 0.38, w * 0.75, h * 0.62));
    telephone(p, QRectF(box.left(), box.top() + h * 0.3, w * 0.28, h * 0.7), kDark);
    p.setPen(Qt::NoPen);
    p.setBrush(kDark);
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
    if (ticked) check(p, box.adjusted(1.5, 1.5, -1.5, -1.5), kGreen, 1.6);
    p.restore();
}

void triangle(QPainter& p, const QRectF& box, int direction, const QColor& color) {
    p.save();
    p.setPen(QPen(color.darker(150), 1));
    p.setBrush(color);
    if (direction > 0)
        p.drawPolygon(QPolygonF() << box.topLeft() << QPointF(box.right(), box.center().y())
                                  << box.bottomLeft());
    else
        p.drawPolygon(QPolygonF() << box.topRight() << QPointF(box.left(), box.center().y())
                                  << box.bottomRight());
    p.restore();
}

QImage contractStatePicture(ContractState state) {
    QImage image = blank(16, 16);
    if (state == ContractState::Leer) return image;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF full(0, 0, 16, 16);
    const QRectF inner(2.5, 2.5, 11, 11);
    const QRectF sheet(3.5, 1.5, 9, 13);
    switch (state) {
        case ContractState::Leer:
            break;
        case ContractState::Eigen:
            check(p, inner, kGreen, 2.2);
            break;
        case ContractState::Fremd:
            letter(p, full, QStringLiteral("!"), kRed, 14);
            break;
        case ContractState::Frage:
            letter(p, full, QStringLiteral("?"), kRed, 14);
            break;
        case ContractState::Antrag:
            page(p, sheet, true);
            break;
        case ContractState::AntragN:
            page(p, sheet, true);
            strikeThrough(p, QRectF(2, 2, 12, 12), 1.8);
            break;
        case ContractState::AntragX:
            cross(p, inner, kRed, 2.2);
            break;
        case ContractState::StornoG:
            lightning(p, QRectF(2, 1, 12, 14), kRed);
            break;
        case ContractState::Storno:
            check(p, inner, kGreen, 2.2);
            cross(p, QRectF(3, 3, 10, 10), kRed, 1.6);
            break;
        case ContractState::Deck:
            letter(p, full, QStringLiteral("D"), kBlue, 13);
            break;
        case ContractState::AltVertrag:
            check(p, inner, kGreen, 2.2);
            strikeThrough(p, QRectF(2, 2, 12, 12), 1.6);
            break;
        case ContractState::RuhtA:
            letter(p, full, QStringLiteral("A"), kDark, 12, true);
            break;
        case ContractState::RuhtB:
            letter(p, full, QStringLiteral("B"), kDark, 12, true);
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
