// Draws the commission program's icons and bitmaps in code, listed by resource name.

#include "framework/commission/fwctlpictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <functional>

#include "framework/aatarvik.h"
#include "platform/gui/font.h"

namespace fwc::detail {

namespace {

using Motif = std::function<void(QPainter&, const QRectF&)>;

// Builds the program's icons and bitmaps by painting them at run time. Each motif is a function
// that draws into a given rectangle; drawn() supplies the image and the painter, and
// commissionPictures() pairs the results with their resource names. Helpers derive families from
// one motif: the grey and red variants, and the up, pressed and greyed button faces. Motifs change
// the painter's pen and brush freely, so each sets what it needs before it draws, and later shapes
// cover earlier ones.
const QColor kRed(200, 30, 30);
const QColor kGreen(20, 140, 40);
const QColor kBlue(30, 60, 170);
const QColor kDark(50, 50, 50);
const QColor kGrey(128, 128, 128);

QImage drawn(int width, int height, const Motif& motif, QPointF offset = {}) {
    QImage image = fw::blankPicture(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The shift moves the coordinate system while the motif still gets the unshifted rectangle, so
    // one motif serves both the normal and the displaced picture.
    p.translate(offset);
    motif(p, QRectF(0, 0, width, height));
    return image;
}

// --- motifs -------------------------------------------------------------------------------------

void prohibition(QPainter& p, const QRectF& b) {
    // The inset leaves room for the 4 pixel pen and for the pressed shift: in a 32 pixel picture
    // the ring runs from 4 to 28 and its stroke from 2 to 30, or 31 when shifted.
    const QRectF ring = b.adjusted(4, 4, -4, -4);
    p.setPen(QPen(kRed, 4));
    p.setBrush(Qt::white);
    p.drawEllipse(ring);
    // In 32 pixels the bar runs from (9, 9) to (23, 23). Its ends lie about 9.9 from the centre,
    // next to the stroke's inner edge at 10, so bar and ring join.
    p.drawLine(QPointF(ring.left() + 5, ring.top() + 5),
               QPointF(ring.right() - 5, ring.bottom() - 5));
}

void cross(QPainter& p, const QRectF& b, const QColor& color, qreal width) {
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
    // The inset is a share of the size, so the cross scales: 32 pixels give corners at about 7 and
    // 25. The round caps reach half the pen width further.
    const QRectF c =
        b.adjusted(b.width() * 0.22, b.height() * 0.22, -b.width() * 0.22, -b.height() * 0.22);
    p.drawLine(c.topLeft(), c.bottomRight());
    p.drawLine(c.topRight(), c.bottomLeft());
}

void question(QPainter& p, const QRectF& b) {
    p.setPen(QPen(kBlue.darker(130), 1));
    p.setBrush(QColor(220, 230, 255));
    p.drawEllipse(b.adjusted(3, 3, -3, -3));
    // Uses the same rectangle as the circle; change both insets together.
    fw::drawLetter(p, b.adjusted(3, 3, -3, -3), QStringLiteral("?"), kBlue, 20);
}

void pencil(QPainter& p, const QRectF& b) {
    // The pencil is laid out flat around the origin and then turned. Without the restore at the
    // end, whatever is drawn next, such as the star of the "new" icon, would land in the turned
    // coordinates.
    p.save();
    p.translate(b.center());
    // A negative angle turns counterclockwise in Qt, which brings the tip from the left to the
    // lower left.
    p.rotate(-45);
    const qreal len = b.width() * 0.8;
    const qreal w = b.width() * 0.18;
    p.setPen(QPen(kDark, 1));
    p.setBrush(QColor(240, 190, 40));
    // The barrel ends exactly where the eraser starts: -len / 2 + w + len - 1.6 * w equals len / 2
    // - 0.6 * w. At width 32 both come to about 9.3.
    p.drawRect(QRectF(-len / 2 + w, -w / 2, len - w * 1.6, w));
    p.setBrush(QColor(230, 120, 130));
    p.drawRect(QRectF(len / 2 - w * 0.6, -w / 2, w * 0.6, w));
    p.setBrush(QColor(240, 220, 180));
    p.drawPolygon(QPolygonF() << QPointF(-len / 2, 0) << QPointF(-len / 2 + w, -w / 2)
                              << QPointF(-len / 2 + w, w / 2));
    p.restore();
}

void star(QPainter& p, const QPointF& centre, qreal radius, const QColor& color) {
    QPolygonF points;
    // Ten corners, 36 degrees apart, alternate between the outer radius and 0.45 of it, which
    // makes five points.
    for (int i = 0; i < 10; ++i) {
        const qreal r = (i % 2 == 0) ? radius : radius * 0.45;
        const qreal a = M_PI / 2 + i * M_PI / 5;
        // The angle starts at 90 degrees, and y is subtracted because it grows downwards, so the
        // first point is at the top.
        points << QPointF(centre.x() + r * std::cos(a), centre.y() - r * std::sin(a));
    }
    p.setPen(QPen(color.darker(150), 1));
    p.setBrush(color);
    p.drawPolygon(points);
}

void wasteBin(QPainter& p, const QRectF& b) {
    p.setPen(QPen(kDark, 1));
    p.setBrush(QColor(170, 180, 190));
    // At 32 pixels the body spans x 8 to 24 and y 9 to 29. The rim below fills y 6 to 9 and the
    // handle y 3 to 6, so the three parts touch.
    const QRectF body(b.left() + 8, b.top() + 9, b.width() - 16, b.height() - 12);
    p.drawPolygon(QPolygonF() << body.topLeft() << body.topRight()
                              << QPointF(body.right() - 2, body.bottom())
                              << QPointF(body.left() + 2, body.bottom()));
    p.drawRect(QRectF(b.left() + 6, b.top() + 6, b.width() - 12, 3));
    p.drawRect(QRectF(b.center().x() - 3, b.top() + 3, 6, 3));
    for (int i = 1; i <= 3; ++i) {
        // Quarters of the body's width give the ribs, at x = 12, 16 and 20 in a 32 pixel picture.
        // The outer ones stay inside the sides, which taper by 2 pixels.
        const qreal x = body.left() + body.width() * i / 4;
        p.drawLine(QPointF(x, body.top() + 3), QPointF(x, body.bottom() - 3));
    }
}

void personGroup(QPainter& p, const QRectF& b) {
    // Three figures of this width do not fit side by side: at 32 pixels each is about 14.5 wide.
    // The middle one is therefore drawn last, in front of the others and slightly lower.
    const qreal w = b.width() / 2.2;
    fw::drawPerson(p, QRectF(b.left(), b.top() + b.height() * 0.15, w, b.height() * 0.8),
                   QColor(90, 120, 200));
    fw::drawPerson(p, QRectF(b.right() - w, b.top() + b.height() * 0.15, w, b.height() * 0.8),
                   QColor(90, 170, 110));
    fw::drawPerson(p,
                   QRectF(b.center().x() - w / 2, b.top() + b.height() * 0.2, w, b.height() * 0.8),
                   QColor(200, 110, 70));
}

void buildings(QPainter& p, const QRectF& b) {
    p.setPen(QPen(kDark, 1));
    const qreal w = b.width();
    const qreal h = b.height();
    // Sizes are shares of the rectangle because the motif is used at both 60 x 40 and 32 x 32.
    const QRectF tall(b.left() + w * 0.1, b.top() + h * 0.1, w * 0.4, h * 0.85);
    const QRectF low(b.left() + w * 0.52, b.top() + h * 0.4, w * 0.4, h * 0.55);
    for (const QRectF& house : {tall, low}) {
        // Set again for each house, as the window colour below replaces it.
        p.setBrush(QColor(200, 205, 215));
        p.drawRect(house);
        p.setBrush(QColor(90, 140, 210));
        // The margin of 3 keeps windows inside the wall: the widest is 0.05 * 60 = 3 pixels and
        // the tallest 0.06 * 40 = 2.4. At 32 x 32 the tall house gets 3 columns and 5 rows.
        for (qreal y = house.top() + 3; y + 3 < house.bottom(); y += h * 0.14)
            for (qreal x = house.left() + 2; x + 3 < house.right(); x += w * 0.1)
                p.drawRect(QRectF(x, y, w * 0.05, h * 0.06));
    }
}

void keyMotif(QPainter& p, const QRectF& b, const QColor& color) {
    p.setPen(QPen(color.darker(150), 1));
    p.setBrush(color);
    const qreal r = b.width() * 0.2;
    p.drawEllipse(QPointF(b.left() + r + 2, b.center().y()), r, r);
    p.setBrush(Qt::white);
    // The hole is painted white, not cut out, so it stays white on any background.
    p.drawEllipse(QPointF(b.left() + r + 2, b.center().y()), r * 0.4, r * 0.4);
    p.setBrush(color);
    const qreal shaft = b.height() * 0.12;
    // The shaft starts one pixel inside the ring's right edge, so no gap shows. With a width of
    // 30, r is 6, the ring ends at 14 from the left and the shaft runs from 13 to 27.
    p.drawRect(
        QRectF(b.left() + 2 * r + 1, b.center().y() - shaft / 2, b.width() - 2 * r - 4, shaft));
    // Both teeth start on the centre line, so their upper part merges with the shaft and the rest
    // hangs below it. The one nearer the end is longer.
    p.drawRect(QRectF(b.right() - b.width() * 0.2, b.center().y(), shaft, b.height() * 0.18));
    p.drawRect(QRectF(b.right() - b.width() * 0.35, b.center().y(), shaft, b.height() * 0.12));
}

void computer(QPainter& p, const QRectF& b) {
    p.setPen(QPen(kDark, 1));
    p.setBrush(QColor(210, 210, 200));
    p.drawRect(QRectF(b.left() + 5, b.top() + 3, b.width() - 10, b.height() * 0.55));
    p.setBrush(QColor(40, 90, 160));
    // Taking 6 off the height while starting 3 lower leaves the casing showing 3 pixels wide on
    // all four sides of the screen.
    p.drawRect(QRectF(b.left() + 8, b.top() + 6, b.width() - 16, b.height() * 0.55 - 6));
    p.setBrush(QColor(210, 210, 200));
    p.drawRect(QRectF(b.left() + 2, b.top() + b.height() * 0.7, b.width() - 4, b.height() * 0.22));
}

void formWindow(QPainter& p, const QRectF& b) {
    p.setPen(QPen(kDark, 1));
    p.setBrush(Qt::white);
    // The half-pixel insets put the one pixel outline on pixel centres, where antialiasing leaves
    // it sharp.
    const QRectF frame = b.adjusted(2.5, 4.5, -2.5, -4.5);
    p.drawRect(frame);
    p.setBrush(kBlue);
    p.drawRect(QRectF(frame.left(), frame.top(), frame.width(), 5));
    p.setBrush(QColor(230, 230, 230));
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(frame.left() + 10, frame.top() + 8 + i * 6, frame.width() - 14, 4));
}

void padlock(QPainter& p, const QRectF& b) {
    p.setPen(QPen(kDark, 2));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is the upper half. The arc's
    // middle lies at 0.4 of the height, just where the body below begins, so the shackle's ends
    // meet it.
    p.drawArc(QRectF(b.left() + 3, b.top(), b.width() - 6, b.height() * 0.8), 0, 180 * 16);
    p.setPen(QPen(kDark, 1));
    p.setBrush(QColor(230, 180, 40));
    p.drawRect(QRectF(b.left(), b.top() + b.height() * 0.4, b.width(), b.height() * 0.6));
}

void pin(QPainter& p, const QPointF& head) {
    p.setPen(QPen(kDark, 1.5));
    // The needle goes first so that the head covers its upper end. A head at (20, 8) puts the tip
    // at (14, 16).
    p.drawLine(head, head + QPointF(-6, 8));
    p.setPen(QPen(kRed.darker(130), 1));
    p.setBrush(kRed);
    p.drawEllipse(head, 4, 4);
}

void tickBox(QPainter& p, const QRectF& b, bool on) {
    // The frame is drawn without antialiasing to keep its one pixel edges hard; the mark's slanted
    // strokes need it back on.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(kDark, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(b.left() + 1, b.top() + 1, b.width() - 3, b.height() - 3));
    p.setRenderHint(QPainter::Antialiasing, true);
    if (on)
        fw::drawCheck(p, b.adjusted(3, 3, -3, -3), kGreen, 2);
    else
        cross(p, b.adjusted(1, 1, -1, -1), kRed, 2);
}

// The lettering of the program's name, across or down.
QImage lettering(int width, int height, bool vertical) {
    return drawn(width, height, [vertical](QPainter& p, const QRectF& b) {
        p.fillRect(b, QColor(255, 255, 255));
        QFont f(QString::fromStdString(gui::fontFamilyFor("Arial")));
        f.setBold(true);
        f.setItalic(true);
        // The shorter side sets the letter size, so 290 x 52 and 52 x 290 both get int(52 * 0.7) =
        // 36 pixels and the lettering matches in both directions.
        f.setPixelSize(int(std::min(b.width(), b.height()) * 0.7));
        p.setFont(f);
        p.setPen(kBlue);
        if (vertical) {
            p.translate(b.center());
            p.rotate(-90);
            // After the quarter turn the picture's height runs along the text, so width and height
            // change places: 52 x 290 gives a text box of 290 x 52 around the origin. The text
            // reads upwards.
            p.drawText(QRectF(-b.height() / 2, -b.width() / 2, b.height(), b.width()),
                       Qt::AlignCenter, QStringLiteral("Tarvik"));
        } else {
            p.drawText(b, Qt::AlignCenter, QStringLiteral("Tarvik"));
        }
    });
}

// The toolbar strip: 132 pictures of 16 x 16, each a small tile of its own colour and shape.
QImage toolbarStrip() {
    // The width has to stay 132 * 16 = 2112; a changed count of pictures needs both numbers
    // changed.
    return drawn(2112, 16, [](QPainter& p, const QRectF&) {
        for (int i = 0; i < 132; ++i) {
            const QRectF cell(i * 16 + 2, 2, 12, 12);
            // 37 and 360 share no factor, so the hues of the 132 tiles all differ, and neighbours
            // are 37 degrees apart: tile 1 has hue 37, tile 10 has 370 % 360 = 10.
            const QColor c = QColor::fromHsv((i * 37) % 360, 150, 200);
            p.setPen(QPen(c.darker(160), 1));
            p.setBrush(c);
            switch (i % 4) {
                case 0:
                    p.drawRect(cell);
                    break;
                case 1:
                    p.drawEllipse(cell);
                    break;
                case 2:
                    p.drawPolygon(QPolygonF() << QPointF(cell.center().x(), cell.top())
                                              << cell.bottomRight() << cell.bottomLeft());
                    break;
                default:
                    fw::drawArrow(p, cell.bottomLeft(), cell.topRight(), c.darker(120), 2);
                    break;
            }
        }
    });
}

// The tile of the main window's bitmap backgrounds: a quiet pattern of lighter and darker blue
// squares that repeats without a seam.
QImage backgroundTile() {
    return drawn(64, 64, [](QPainter& p, const QRectF& b) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(b, QColor(70, 100, 150));
        // Two lighter squares on the diagonal make a checkerboard of 32 pixel fields, which
        // carries on across the edge of the next copy.
        p.fillRect(QRectF(0, 0, 32, 32), QColor(80, 112, 165));
        p.fillRect(QRectF(32, 32, 32, 32), QColor(80, 112, 165));
        p.setPen(QPen(QColor(95, 128, 180), 1));
        p.drawLine(QPointF(0, 0), QPointF(63, 63));
        p.drawLine(QPointF(63, 0), QPointF(0, 63));
    });
}

// A master-data picture in two variants: grey, and the same with red.
void twoVariants(std::vector<fw::detail::NamedPicture>& out, const char* on, const char* off,
                 int width, int height,
                 const std::function<void(QPainter&, const QRectF&, const QColor&)>& motif) {
    // The first name gets the grey picture and the second the red one. Capturing by reference
    // works because drawn() runs the motif before it returns.
    out.push_back(
        {on, drawn(width, height, [&](QPainter& p, const QRectF& b) { motif(p, b, kGrey); })});
    out.push_back(
        {off, drawn(width, height, [&](QPainter& p, const QRectF& b) { motif(p, b, kRed); })});
}

void faxMachine(QPainter& p, const QRectF& b, const QColor& accent) {
    p.setPen(QPen(kDark, 1));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(b.left() + 2, b.top() + b.height() * 0.35, b.width() - 4, b.height() * 0.6));
    p.setBrush(Qt::white);
    // The paper is drawn over the body's upper edge: at height 29 it reaches to 13.6 while the
    // body starts at about 10.2.
    p.drawRect(QRectF(b.left() + 8, b.top() + 2, b.width() - 16, b.height() * 0.4));
    fw::drawHandset(
        p, QRectF(b.left() + 3, b.top() + b.height() * 0.4, b.width() * 0.35, b.height() * 0.45),
        accent);
}

// A push-button picture: up, pressed (moved one pixel right and down) and greyed.
void buttonIcons(std::vector<fw::detail::NamedPicture>& out, const char* up, const char* down,
                 const char* disabled, const Motif& motif) {
    const QImage normal = drawn(32, 32, motif);
    out.push_back({up, normal});
    // Redrawn from the motif with an offset rather than shifted as an image. A null name leaves
    // the pressed picture out.
    if (down != nullptr) out.push_back({down, drawn(32, 32, motif, QPointF(1, 1))});
    // Derived from the finished normal picture, so a changed motif carries over to the greyed one.
    out.push_back({disabled, fw::greyed(normal)});
}

}  // namespace

// Builds the whole list anew on each call. It goes through a QPixmap and uses fonts, so the
// QGuiApplication must exist first.
std::vector<fw::detail::NamedPicture> commissionPictures() {
    std::vector<fw::detail::NamedPicture> out;
    // This picture comes from a pixmap, whose pixel format depends on the platform, hence the
    // conversion to a fixed one.
    out.push_back({"ATARVIK", fw::AATARVIK().pixmap().toImage().convertToFormat(
                                  QImage::Format_ARGB32_Premultiplied)});
    out.push_back({"AKELDORDLL", drawn(32, 32, computer)});
    out.push_back({"bmpPWKey", drawn(32, 32, [](QPainter& p, const QRectF& b) {
                       p.fillRect(b, Qt::white);
                       keyMotif(p, b.adjusted(1, 6, -1, -6), QColor(220, 180, 40));
                   })});
    out.push_back({"bmpZKHori", lettering(290, 52, false)});
    out.push_back({"BMPZKVERTI", lettering(52, 290, true)});
    out.push_back({"BMPTOOLBAR", toolbarStrip()});
    twoVariants(out, "bmpSDFaxAn", "bmpSDFaxAus", 36, 29, faxMachine);
    twoVariants(out, "bmpSDMailAn", "bmpSDMailAus", 36, 36,
                [](QPainter& p, const QRectF& b, const QColor& c) {
                    fw::drawEnvelope(p, b.adjusted(2, 8, -2, -8), c);
                });
    twoVariants(out, "bmpSDTelAn", "bmpSDTelAus", 36, 36,
                [](QPainter& p, const QRectF& b, const QColor& c) {
                    fw::drawHandset(p, b.adjusted(3, 3, -3, -3), c);
                });
    twoVariants(out, "bmpSDUrlAn", "bmpSDUrlAus", 31, 33,
                [](QPainter& p, const QRectF& b, const QColor& c) {
                    fw::drawGlobe(p, b.adjusted(2, 3, -2, -3), c);
                });
    twoVariants(out, "bmpSDSprAn", "bmpSDSprAus", 28, 20,
                [](QPainter& p, const QRectF& b, const QColor& c) {
                    fw::drawArrow(p, QPointF(b.left() + 3, b.bottom() - 4),
                                  QPointF(b.right() - 3, b.top() + 6), c, 3);
                });
    out.push_back({"bmpSDGesell", drawn(60, 40, buildings)});
    out.push_back({"bmpBackground", backgroundTile()});
    out.push_back({"bmpSDVerm", drawn(40, 40, personGroup)});
    // Drawn from back to front: the rear page, the front page 4 pixels left and 3 down, then the
    // envelope over both.
    out.push_back({"ICOABRECHNUNG", drawn(32, 32, [](QPainter& p, const QRectF&) {
                       fw::drawPage(p, QRectF(10.5, 2.5, 18, 22), true);
                       fw::drawPage(p, QRectF(6.5, 5.5, 18, 22), true);
                       fw::drawEnvelope(p, QRectF(2, 17, 22, 13), kBlue);
                   })});
    out.push_back(
        {"ICOCHK_ON", drawn(16, 16, [](QPainter& p, const QRectF& b) { tickBox(p, b, true); })});
    out.push_back(
        {"ICOCHK_OFF", drawn(16, 16, [](QPainter& p, const QRectF& b) { tickBox(p, b, false); })});
    // The base, the page, the pin and the arrow go in this order, so that the pin sits on the
    // page.
    out.push_back({"ICODOKOK", drawn(32, 32, [](QPainter& p, const QRectF&) {
                       p.setPen(QPen(kDark, 1));
                       p.setBrush(QColor(160, 120, 70));
                       p.drawRect(QRectF(3.5, 22.5, 25, 7));
                       fw::drawPage(p, QRectF(8.5, 2.5, 15, 18), true);
                       pin(p, QPointF(20, 6));
                       fw::drawArrow(p, QPointF(26, 4), QPointF(26, 20), kGreen, 2);
                   })});
    out.push_back({"ICODOKPIN", drawn(32, 32, [](QPainter& p, const QRectF&) {
                       fw::drawPage(p, QRectF(6.5, 3.5, 19, 26), true);
                       pin(p, QPointF(20, 8));
                   })});
    out.push_back({"ICODOKSPERRE", drawn(32, 32, [](QPainter& p, const QRectF&) {
                       fw::drawPage(p, QRectF(4.5, 2.5, 19, 26), true);
                       padlock(p, QRectF(16, 14, 13, 16));
                   })});
    out.push_back({"ICOGESELL", drawn(32, 32, buildings)});
    // The two strips are 14 high because the ring's diameter is 0.4 of the width: 12.8 for the
    // upper key and 12 for the lower.
    out.push_back({"ICOKEYS", drawn(32, 32, [](QPainter& p, const QRectF& b) {
                       keyMotif(p, QRectF(b.left(), b.top() + 2, b.width(), 14),
                                QColor(220, 180, 40));
                       keyMotif(p, QRectF(b.left() + 2, b.top() + 15, b.width() - 2, 14), kGrey);
                   })});
    out.push_back({"ICOSTAMM", drawn(32, 32, formWindow)});
    out.push_back({"ICOUSER", drawn(32, 32, [](QPainter& p, const QRectF&) {
                       fw::drawPerson(p, QRectF(2, 6, 15, 24), QColor(90, 120, 200));
                       fw::drawPerson(p, QRectF(14, 4, 16, 26), QColor(200, 110, 70));
                   })});
    out.push_back({"ICOVERM", drawn(32, 32, personGroup)});

    buttonIcons(out, "ICOOKUP", "ICOOKDOWN", "ICOOKDISABLED", [](QPainter& p, const QRectF& b) {
        fw::drawCheck(p, b.adjusted(4, 5, -4, -5), kGreen, 4);
    });
    buttonIcons(out, "ICONOUP", "ICONODOWN", "ICONODISABLED", prohibition);
    buttonIcons(out, "ICOCANCELUP", "ICOCANCELDOWN", "ICOCANCELDISABLED",
                [](QPainter& p, const QRectF& b) { cross(p, b, kRed, 4); });
    buttonIcons(out, "ICOHELPUP", "ICOHELPDOWN", "ICOHELPDISABLED", question);
    // The pencil keeps to the lower left and the star is drawn after it, centred at (24, 8) in the
    // 32 pixel picture.
    buttonIcons(out, "ICONEWUP", "ICONEWDOWN", "ICONEWDISABLED", [](QPainter& p, const QRectF& b) {
        pencil(p, b.adjusted(2, 6, -6, -2));
        star(p, QPointF(b.right() - 8, b.top() + 8), 7, QColor(250, 210, 30));
    });
    buttonIcons(out, "ICOEDITUP", "ICOEDITDOWN", "ICOEDITDISABLED", pencil);
    // The waste bin has one picture for up and pressed.
    buttonIcons(out, "ICODELETE", nullptr, "ICODELETEDISABLED", wasteBin);
    return out;
}

}  // namespace fwc::detail
