// The drawings of the bitmap classes (bitmapclasses.h): one entry per resource, with the size
// the forms were laid out for.

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <functional>

#include "main/shell/picturemotifs.h"
#include "main/shell/shellpictures.h"
#include "platform/gui/font.h"

namespace shell::detail {

namespace {

using Drawing = std::function<void(QPainter&, const QRectF&)>;

// One row of the picture table. bitmapPictures allocates an image of width by height pixels and
// calls draw with the rectangle (0, 0, width, height), so the size stands here once and the
// drawings scale to it or use fixed pixels that fit it.
struct BitmapEntry {
    // The registry name under which forms find the picture. registerShellPictures compares it with
    // "opfrau" letter by letter to add the second name, so even a change of case in that entry
    // would lose the alias.
    const char* name;
    int width;
    int height;
    // Gets a fresh, antialiased painter for its own image. It may leave pen, brush and font
    // changed, but it has to set the ones it needs, since nothing carries over from the entry
    // before.
    Drawing draw;
};

void key(QPainter& p, const QRectF& b) {
    const QColor gold(215, 170, 40);
    p.setPen(QPen(gold.darker(160), 1.2));
    p.setBrush(gold);
    const qreal ring = b.height() * 0.42;
    p.drawEllipse(QRectF(b.left() + 1, b.center().y() - ring / 2, ring, ring));
    p.setBrush(Qt::white);
    p.drawEllipse(
        QRectF(b.left() + 1 + ring * 0.3, b.center().y() - ring * 0.2, ring * 0.4, ring * 0.4));
    p.setBrush(gold);
    // Half the shaft's height of 0.12 above the middle, which centres the shaft on the ring. The
    // two bits start at the same y and are taller, so they stick out below it: at height 32 the
    // shaft is 3.8 high and the bits 7.7 and 5.8.
    const qreal shaftY = b.center().y() - b.height() * 0.06;
    p.drawRect(QRectF(b.left() + ring, shaftY, b.width() - ring - 2, b.height() * 0.12));
    p.drawRect(QRectF(b.right() - b.width() * 0.22, shaftY, b.width() * 0.08, b.height() * 0.24));
    p.drawRect(QRectF(b.right() - b.width() * 0.1, shaftY, b.width() * 0.08, b.height() * 0.18));
}

// Paints from back to front. The tools run down to half the height while the box begins at 0.45,
// so the box has to come after them to hide their lower ends.
void toolbox(QPainter& p, const QRectF& b) {
    const qreal w = b.width();
    const qreal h = b.height();
    // A screwdriver and a spanner standing out of a red box.
    p.setPen(QPen(kDark, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(b.left() + w * 0.35, b.top() + h * 0.5),
               QPointF(b.left() + w * 0.2, b.top() + h * 0.08));
    p.setPen(QPen(QColor(120, 120, 130), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(b.left() + w * 0.65, b.top() + h * 0.5),
               QPointF(b.left() + w * 0.8, b.top() + h * 0.12));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(b.left() + w * 0.72, b.top() + h * 0.02, w * 0.16, w * 0.16));
    p.setPen(QPen(kRed.darker(150), 1));
    p.setBrush(kRed);
    p.drawRect(QRectF(b.left() + 1.5, b.top() + h * 0.45, w - 3, h * 0.5));
    p.setBrush(kRed.darker(130));
    p.drawRect(QRectF(b.left() + w * 0.35, b.top() + h * 0.62, w * 0.3, h * 0.1));
}

// The shackle is an arc plus two short legs, with the body painted last over the ends of the legs.
void padlock(QPainter& p, const QRectF& b) {
    const qreal w = b.width();
    const qreal h = b.height();
    p.setPen(QPen(QColor(120, 120, 130), w * 0.1));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock, so 0
    // and 180 * 16 give the upper half of the ellipse. Its rectangle spans 0.05 to 0.65 of the
    // height, which puts the arc's ends at 0.35, exactly where the legs below begin.
    p.drawArc(QRectF(b.left() + w * 0.25, b.top() + h * 0.05, w * 0.5, h * 0.6), 0, 180 * 16);
    p.drawLine(QPointF(b.left() + w * 0.25, b.top() + h * 0.35),
               QPointF(b.left() + w * 0.25, b.top() + h * 0.45));
    p.drawLine(QPointF(b.left() + w * 0.75, b.top() + h * 0.35),
               QPointF(b.left() + w * 0.75, b.top() + h * 0.45));
    p.setPen(QPen(QColor(150, 110, 20), 1));
    p.setBrush(kYellow);
    p.drawRect(QRectF(b.left() + w * 0.12, b.top() + h * 0.45, w * 0.76, h * 0.5));
    p.setBrush(kDark);
    p.drawEllipse(QRectF(b.center().x() - w * 0.06, b.top() + h * 0.6, w * 0.12, w * 0.12));
}

// Draws two axes and five bars of fixed heights; the values are decoration and come from no data.
// The margins are fixed pixels, so the rectangle must be well over 8 pixels in both directions.
void barChart(QPainter& p, const QRectF& b) {
    p.setPen(QPen(kDark, 1));
    p.drawLine(QPointF(b.left() + 3, b.top() + 2), QPointF(b.left() + 3, b.bottom() - 3));
    p.drawLine(QPointF(b.left() + 3, b.bottom() - 3), QPointF(b.right() - 2, b.bottom() - 3));
    const QColor colors[] = {kBlue, kRed, kGreen, kYellow, kBlue};
    const qreal heights[] = {0.45, 0.75, 0.55, 0.9, 0.35};
    // At the width of 47 a slot is (47 - 8) / 5 = 7.8 pixels, of which the bar fills 70 percent,
    // about 5.5, and the rest is the gap.
    const qreal slot = (b.width() - 8) / 5;
    // Half a pixel above the horizontal axis, so that the bars stand on the axis line. At height
    // 40 the base is 36.5 and the tallest bar, 32 * 0.9 = 28.8, ends at 7.7.
    const qreal base = b.bottom() - 3.5;
    for (int i = 0; i < 5; ++i) {
        const qreal bar = (b.height() - 8) * heights[i];
        p.setBrush(colors[i]);
        p.drawRect(QRectF(b.left() + 5 + i * slot, base - bar, slot * 0.7, bar));
    }
}

void safeDial(QPainter& p, const QRectF& b) {
    // A pale steel door with the dial of a combination lock in the middle.
    p.setPen(QPen(QColor(170, 175, 185), 2));
    p.setBrush(QColor(225, 228, 235));
    p.drawRect(b.adjusted(2, 2, -2, -2));
    // The dial is sized by the width because the picture is much taller than wide: 90 by 245 gives
    // a diameter of 63. A rectangle wider than tall could push the dial out at top and bottom.
    const qreal d = b.width() * 0.7;
    const QRectF dial(b.center().x() - d / 2, b.center().y() - d / 2, d, d);
    p.setPen(QPen(QColor(150, 155, 165), 2));
    p.setBrush(QColor(240, 242, 246));
    p.drawEllipse(dial);
    p.setPen(QPen(QColor(120, 125, 135), 1));
    // Forty marks stand 9 degrees apart, and every fifth is longer, which makes eight long ones at
    // 45 degrees. With a diameter of 63 they all start at radius 29.5 and run inwards to 22.5 or
    // 26.5, clear of the knob, whose radius is 12.6.
    for (int i = 0; i < 40; ++i) {
        const qreal a = i * 2 * M_PI / 40;
        const qreal r1 = d / 2 - 2;
        const qreal r2 = d / 2 - (i % 5 == 0 ? 9 : 5);
        p.drawLine(
            QPointF(dial.center().x() + r1 * std::cos(a), dial.center().y() + r1 * std::sin(a)),
            QPointF(dial.center().x() + r2 * std::cos(a), dial.center().y() + r2 * std::sin(a)));
    }
    p.setBrush(QColor(205, 208, 215));
    // Taking 0.3 of the diameter off each side leaves a concentric knob 0.4 of the dial wide.
    p.drawEllipse(dial.adjusted(d * 0.3, d * 0.3, -d * 0.3, -d * 0.3));
    p.setBrush(QColor(200, 203, 210));
    p.drawRect(QRectF(b.center().x() - 6, b.bottom() - b.height() * 0.2, 12, b.height() * 0.08));
}

// Case, display and a grid of rows by cols keys below the display. The grid shares the display's
// left edge and width, so both line up for any number of columns.
void pocketCalculator(QPainter& p, const QRectF& b, int rows, int cols) {
    p.setPen(QPen(kDark, 1));
    p.setBrush(QColor(90, 90, 100));
    p.drawRoundedRect(b.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    const qreal w = b.width();
    const qreal h = b.height();
    p.setBrush(QColor(190, 220, 190));
    p.drawRect(QRectF(b.left() + w * 0.12, b.top() + h * 0.1, w * 0.76, h * 0.22));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 235, 235));
    const qreal top = b.top() + h * 0.4;
    const qreal cellW = w * 0.76 / cols;
    // The keys share what is left between the display and the lower rim. For "calc", 20 by 15 with
    // 2 rows and 4 columns, a cell is 3.8 by 3.75 and a key 2.8 by 2.75. Cells must stay larger
    // than 1 pixel, because the gap takes that much off every key.
    const qreal cellH = (b.bottom() - 1.5 - top) / rows;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            p.drawRect(QRectF(b.left() + w * 0.12 + c * cellW + 0.5, top + r * cellH + 0.5,
                              cellW - 1, cellH - 1));
}

// Draws sixteen keys with no case around them. The cell size comes from the width alone and serves
// for the rows too, so the rectangle has to be square or taller; at 32 by 32 a cell is 8 pixels
// and a key 6.
void calculatorKeys(QPainter& p, const QRectF& b) {
    const qreal cell = b.width() / 4;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // The last column holds the operator keys in orange; the top one gets its plus sign
            // after the loop, so that the sign lies over the finished key.
            const bool op = c == 3;
            p.setPen(QPen(kDark, 1));
            p.setBrush(op ? QColor(230, 120, 40) : QColor(225, 225, 230));
            p.drawRoundedRect(
                QRectF(b.left() + c * cell + 1, b.top() + r * cell + 1, cell - 2, cell - 2), 1.5,
                1.5);
        }
    fw::drawLetter(p, QRectF(b.left() + 3 * cell, b.top(), cell, cell), QStringLiteral("+"),
                   Qt::white, int(cell));
}

// Two outlined links, the darker one at the top left and the plain colour over it at the bottom
// right. The corner radius of half the height turns each rectangle into a link with round ends. At
// 25 by 20 they cover x 1.5 to 17 and 8 to 23.5, so they overlap in the middle.
void chainLink(QPainter& p, const QRectF& b, const QColor& color) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(color.darker(140), 3.2));
    const qreal w = b.width() * 0.62;
    const qreal h = b.height() * 0.5;
    p.drawRoundedRect(QRectF(b.left() + 1.5, b.top() + 1.5, w, h), h / 2, h / 2);
    p.setPen(QPen(color, 3.2));
    p.drawRoundedRect(QRectF(b.right() - w - 1.5, b.bottom() - h - 1.5, w, h), h / 2, h / 2);
}

// The clock face is painted second, because it overlaps the calendar's lower right corner: at 31
// by 31 the sheet ends at 23.2 and the clock starts at about 14.4.
void dateAndTime(QPainter& p, const QRectF& b) {
    fw::drawCalendarSheet(p,
                          QRectF(b.left() + 1.5, b.top() + 1.5, b.width() * 0.7, b.height() * 0.7));
    const qreal c = b.width() * 0.52;
    clockFace(p, QRectF(b.right() - c - 0.5, b.bottom() - c - 0.5, c, c));
}

// The silhouette is one polygon, traced from the bottom left over three saw-tooth roofs and the
// chimney to the bottom right; drawPolygon closes it along the ground. The points must stay in
// this order or the outline crosses itself.
void factory(QPainter& p, const QRectF& b) {
    const qreal w = b.width();
    const qreal h = b.height();
    QPolygonF s;
    s << QPointF(b.left(), b.bottom()) << QPointF(b.left(), b.top() + h * 0.5)
      << QPointF(b.left() + w * 0.2, b.top() + h * 0.35)
      << QPointF(b.left() + w * 0.2, b.top() + h * 0.5)
      << QPointF(b.left() + w * 0.4, b.top() + h * 0.35)
      << QPointF(b.left() + w * 0.4, b.top() + h * 0.5)
      << QPointF(b.left() + w * 0.6, b.top() + h * 0.35)
      << QPointF(b.left() + w * 0.6, b.top() + h * 0.5)
      << QPointF(b.left() + w * 0.72, b.top() + h * 0.5)
      << QPointF(b.left() + w * 0.72, b.top() + h * 0.05)
      << QPointF(b.left() + w * 0.84, b.top() + h * 0.05)
      << QPointF(b.left() + w * 0.84, b.top() + h * 0.5) << QPointF(b.right(), b.top() + h * 0.5)
      << QPointF(b.right(), b.bottom());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 80));
    p.drawPolygon(s);
    p.setBrush(kYellow);
    // Four windows start at 0.06, 0.22, 0.38 and 0.54 of the width. The last ends at 0.62, and all
    // lie below the roof line at half the height.
    for (int i = 0; i < 4; ++i)
        p.drawRect(
            QRectF(b.left() + w * (0.06 + i * 0.16), b.top() + h * 0.66, w * 0.08, h * 0.12));
}

// Three horizontal stripes without outlines, then a frame over them. The frame also gives a white
// stripe an edge against a light background.
void flag(QPainter& p, const QRectF& b, const QColor& top, const QColor& middle,
          const QColor& bottom) {
    const qreal stripe = b.height() / 3;
    p.setPen(Qt::NoPen);
    p.setBrush(top);
    p.drawRect(QRectF(b.left(), b.top(), b.width(), stripe));
    p.setBrush(middle);
    p.drawRect(QRectF(b.left(), b.top() + stripe, b.width(), stripe));
    p.setBrush(bottom);
    // The last stripe takes whatever height remains, so the three fill the rectangle to its lower
    // edge in spite of rounding in the division by three.
    p.drawRect(QRectF(b.left(), b.top() + 2 * stripe, b.width(), b.height() - 2 * stripe));
    p.setPen(QPen(kDark, 1));
    p.setBrush(Qt::NoBrush);
    // The half pixel inset centres the one-pixel pen on the border pixels; on the bare rectangle
    // half of the line would fall outside the picture.
    p.drawRect(b.adjusted(0.5, 0.5, -0.5, -0.5));
}

void city(QPainter& p, const QRectF& b) {
    const qreal w = b.width();
    const qreal h = b.height();
    // Each row holds left, top and width as fractions of the rectangle. The height follows as 1
    // minus the top, so every tower reaches the ground.
    const qreal towers[][3] = {{0.02, 0.45, 0.14}, {0.17, 0.15, 0.15}, {0.34, 0.3, 0.12},
                               {0.48, 0.02, 0.16}, {0.66, 0.25, 0.13}, {0.81, 0.4, 0.16}};
    for (const auto& t : towers) {
        const QRectF tower(b.left() + w * t[0], b.top() + h * t[1], w * t[2], h * (1 - t[1]));
        // Pen and brush are set anew for each tower, since the window strips of the tower before
        // left no pen and a yellow brush.
        p.setPen(QPen(kDark, 1));
        p.setBrush(QColor(100, 120, 170));
        p.drawRect(tower);
        p.setPen(Qt::NoPen);
        p.setBrush(kYellow);
        // Window strips every 5 pixels, kept 3 pixels from top and bottom. In the 60 by 40 picture
        // the tallest tower runs from 0.8 to 40 and gets seven strips, from 3.8 to 33.8.
        for (qreal y = tower.top() + 3; y < tower.bottom() - 3; y += 5)
            p.drawRect(QRectF(tower.left() + 2, y, tower.width() - 4, 1.5));
    }
}

// The person in the middle is larger, stands lower and is painted last, so it comes out in front
// of the two behind. The closing flag is the one that the "opfrau" and "opgirl" entries pass as
// true.
void groupOfPeople(QPainter& p, const QRectF& b) {
    const qreal w = b.width();
    const qreal h = b.height();
    person(p, QRectF(b.left() + w * 0.05, b.top() + h * 0.05, w * 0.3, h * 0.6), kGreen, false);
    person(p, QRectF(b.left() + w * 0.65, b.top() + h * 0.05, w * 0.3, h * 0.6), kRed, true);
    person(p, QRectF(b.left() + w * 0.33, b.top() + h * 0.3, w * 0.34, h * 0.7), kBlue, false);
}

void paperClip(QPainter& p, const QRectF& b) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(120, 125, 140), 2.2, Qt::SolidLine, Qt::RoundCap));
    const qreal h = b.height() * 0.7;
    const qreal top = b.center().y() - h / 2;
    QPainterPath clip;
    clip.moveTo(b.left() + b.width() * 0.3, top + h * 0.72);
    clip.lineTo(b.right() - b.width() * 0.12, top + h * 0.72);
    // arcTo first joins the current point to the start of its arc with a straight line, so the two
    // have to coincide to avoid a kink. Here -90 degrees is the bottom of the ellipse, the point
    // the line before has just reached, and the half turn ends at its top, at 0.36 of the height.
    clip.arcTo(QRectF(b.right() - b.width() * 0.12 - h * 0.36, top + h * 0.36, h * 0.72, h * 0.36),
               -90, 180);
    clip.lineTo(b.left() + b.width() * 0.12, top + h * 0.36);
    clip.arcTo(QRectF(b.left() + b.width() * 0.12 - h * 0.5, top, h, h * 0.99), 90, 180);
    clip.lineTo(b.right() - b.width() * 0.05, top + h);
    p.drawPath(clip);
}

// Twelve dots stand in for the stars, which would not be legible at this size.
void europeanFlag(QPainter& p, const QRectF& b) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 51, 153));
    p.drawRect(b);
    p.setBrush(QColor(255, 204, 0));
    const QPointF c = b.center();
    // The smaller side sets the radius, so the ring fits inside the flag. "nateurop" passes 18 by
    // 14, which gives 4.6 pixels; the dots are 30 degrees apart.
    const qreal r = qMin(b.width(), b.height()) * 0.33;
    for (int i = 0; i < 12; ++i) {
        const qreal a = i * 2 * M_PI / 12;
        p.drawEllipse(QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a)), 1.1, 1.1);
    }
}

void wasteBasket(QPainter& p, const QRectF& b) {
    const qreal w = b.width();
    const qreal h = b.height();
    p.setPen(QPen(kDark, 1));
    p.setBrush(QColor(190, 200, 190));
    p.drawPolygon(QPolygonF() << QPointF(b.left() + w * 0.15, b.top() + h * 0.15)
                              << QPointF(b.right() - w * 0.15, b.top() + h * 0.15)
                              << QPointF(b.right() - w * 0.25, b.bottom() - 1)
                              << QPointF(b.left() + w * 0.25, b.bottom() - 1));
    // Three arrows chasing each other round a triangle: the recycling sign.
    const QPointF c(b.center().x(), b.top() + h * 0.55);
    const qreal r = w * 0.2;
    for (int i = 0; i < 3; ++i) {
        // Angles grow clockwise here because y points down, and -M_PI / 2 is the top. The 0.35
        // added here and the 0.7 taken off below leave a gap of about 40 degrees between arrows:
        // the first runs from about -70 to 10 degrees, and the others follow 120 degrees apart.
        const qreal a1 = -M_PI / 2 + i * 2 * M_PI / 3 + 0.35;
        const qreal a2 = a1 + 2 * M_PI / 3 - 0.7;
        fw::drawArrow(p, QPointF(c.x() + r * std::cos(a1), c.y() + r * std::sin(a1)),
                      QPointF(c.x() + r * std::cos(a2), c.y() + r * std::sin(a2)), kGreen, 1.6);
    }
}

// The head begins at 0.45 of the height while the shaft runs on to 0.5; the overlap avoids a pale
// seam that antialiasing could leave between two touching edges.
void downArrow(QPainter& p, const QRectF& b) {
    p.setPen(Qt::NoPen);
    p.setBrush(kGrey);
    const qreal w = b.width();
    const qreal h = b.height();
    p.drawRect(QRectF(b.center().x() - w * 0.08, b.top(), w * 0.16, h * 0.5));
    p.drawPolygon(QPolygonF() << QPointF(b.center().x() - w * 0.25, b.top() + h * 0.45)
                              << QPointF(b.center().x() + w * 0.25, b.top() + h * 0.45)
                              << QPointF(b.center().x(), b.bottom()));
}

// Two crossing bars of equal thickness, taken from the smaller side. "plus1" passes 17 by 17, so
// the bars are 3.7 thick and 13 long. The crossing is painted twice, which does not show as long
// as the colour is opaque.
void plus(QPainter& p, const QRectF& b, const QColor& color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    const qreal t = qMin(b.width(), b.height()) * 0.22;
    p.drawRect(QRectF(b.center().x() - t / 2, b.top() + 2, t, b.height() - 4));
    p.drawRect(QRectF(b.left() + 2, b.center().y() - t / 2, b.width() - 4, t));
}

// Draws the pen lying flat around the origin and lets the painter turn it by 40 degrees
// counterclockwise, so the nib points to the upper right. The save and restore pair keeps the
// shifted coordinates from reaching anything drawn afterwards.
void fountainPen(QPainter& p, const QRectF& b) {
    p.save();
    p.translate(b.center());
    p.rotate(-40);
    const qreal len = std::hypot(b.width(), b.height()) * 0.8;
    p.setPen(QPen(kDark, 1));
    p.setBrush(QColor(20, 40, 120));
    // The barrel runs from -0.5 to 0.2 of the length, just where the nib's base begins. At 29 by
    // 26 the length is about 31, so the nib takes the last 9 pixels or so.
    p.drawRoundedRect(QRectF(-len / 2, -3, len * 0.7, 6), 2, 2);
    p.setBrush(kYellow);
    p.drawPolygon(QPolygonF() << QPointF(len * 0.2, -3) << QPointF(len / 2, 0)
                              << QPointF(len * 0.2, 3));
    p.restore();
}

// Three staggered check boxes, of which the first ticked ones are checked: 0 checks none, 2 the
// upper two, 3 all. The offsets are fixed pixels for a 32 by 32 picture.
void selection(QPainter& p, const QRectF& b, int ticked, bool aktiv) {
    for (int i = 0; i < 3; ++i)
        checkBox(p, QRectF(b.left() + 2.5 + i * 3, b.top() + 2.5 + i * 8, 9, 9), i < ticked);
    // Comes after the boxes because the word overlaps the last one: that box spans 18.5 to 27.5,
    // while the text takes the bottom 9 pixels, from 23 on.
    if (aktiv)
        fw::drawLetter(p, QRectF(b.left(), b.bottom() - 9, b.width(), 9), QStringLiteral("aktiv"),
                       kRed, 8);
}

// A picture of a line of insurance: the motif above, the line's name below.
void lineOfInsurance(QPainter& p, const QRectF& b, const QString& caption,
                     const std::function<void(QPainter&, const QRectF&)>& motif) {
    p.setPen(QPen(kGrey, 1));
    p.setBrush(QColor(250, 250, 245));
    p.drawRect(b.adjusted(0.5, 0.5, -0.5, -0.5));
    // Leaves room for the frame at the sides and the caption below. In a 57 by 57 picture the
    // motif gets 39 by 37 pixels at (9, 4) and ends at 41, two pixels above the caption.
    motif(p, QRectF(b.left() + 9, b.top() + 4, b.width() - 18, b.height() - 20));
    QFont font(QString::fromStdString(gui::fontFamilyFor("Arial")));
    // A size in pixels rather than points keeps the caption the same height whatever the
    // resolution of the screen.
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);
    // Set again here because the motif has used the same painter and may have left another pen, or
    // none, with which the text would not appear.
    p.setPen(kDark);
    p.drawText(QRectF(b.left(), b.bottom() - 14, b.width(), 12), Qt::AlignCenter, caption);
}

// The wheel's centre lies one radius above the lower edge, so the wheel touches the ground. It is
// moved left by a fifth of the radius to make room for the line of back, seat, leg and foot that
// runs out to the right.
void wheelchair(QPainter& p, const QRectF& b) {
    p.setPen(QPen(kBlue, 2.5));
    p.setBrush(Qt::NoBrush);
    const qreal r = b.height() * 0.3;
    p.drawEllipse(QPointF(b.center().x() - r * 0.2, b.bottom() - r), r, r);
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(b.center().x() - r * 0.2, b.top() + 3), 2.5, 2.5);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF() << QPointF(b.center().x() - r * 0.2, b.top() + 7)
                               << QPointF(b.center().x() - r * 0.2, b.bottom() - r)
                               << QPointF(b.center().x() + r, b.bottom() - r)
                               << QPointF(b.center().x() + r * 1.3, b.bottom()));
}

// The roof goes over the upper edge of the walls. With burning set, an orange flame with a smaller
// yellow one inside it is added last, so it stands in front of the right half of the roof.
void house(QPainter& p, const QRectF& b, bool burning) {
    const qreal w = b.width();
    const qreal h = b.height();
    p.setPen(QPen(kDark, 1));
    p.setBrush(QColor(230, 220, 200));
    p.drawRect(QRectF(b.left() + w * 0.15, b.top() + h * 0.45, w * 0.7, h * 0.55));
    p.setBrush(kRed.darker(120));
    p.drawPolygon(QPolygonF() << QPointF(b.left() + w * 0.05, b.top() + h * 0.48)
                              << QPointF(b.center().x(), b.top() + h * 0.12)
                              << QPointF(b.right() - w * 0.05, b.top() + h * 0.48));
    if (burning) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 140, 0));
        p.drawEllipse(QRectF(b.left() + w * 0.55, b.top(), w * 0.22, h * 0.35));
        p.setBrush(kYellow);
        p.drawEllipse(QRectF(b.left() + w * 0.6, b.top() + h * 0.1, w * 0.12, h * 0.22));
    }
}

void car(QPainter& p, const QRectF& b) {
    const qreal w = b.width();
    const qreal h = b.height();
    p.setPen(QPen(kDark, 1));
    p.setBrush(kBlue);
    QPainterPath body;
    body.moveTo(b.left(), b.top() + h * 0.75);
    body.lineTo(b.left(), b.top() + h * 0.5);
    body.lineTo(b.left() + w * 0.22, b.top() + h * 0.45);
    body.lineTo(b.left() + w * 0.35, b.top() + h * 0.2);
    body.lineTo(b.left() + w * 0.7, b.top() + h * 0.2);
    body.lineTo(b.left() + w * 0.82, b.top() + h * 0.45);
    body.lineTo(b.right(), b.top() + h * 0.52);
    body.lineTo(b.right(), b.top() + h * 0.75);
    // Closing the path draws the straight sill from the rear end back to the front; the wheels are
    // painted over it afterwards.
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(kDark);
    // Both radii come from the height, so the wheels stay round however wide the rectangle is.
    p.drawEllipse(QPointF(b.left() + w * 0.25, b.top() + h * 0.78), h * 0.14, h * 0.14);
    p.drawEllipse(QPointF(b.left() + w * 0.75, b.top() + h * 0.78), h * 0.14, h * 0.14);
}

void redCross(QPainter& p, const QRectF& b) {
    // Passes a centred square with the height as its side, which makes both bars equally long
    // although the motif area is 39 by 37.
    plus(p, QRectF(b.center().x() - b.height() / 2, b.top(), b.height(), b.height()), kRed);
}

// The crown is painted over the trunk: the trunk starts at 0.55 of the height and the crown ends
// at 0.65, so no gap shows between them.
void tree(QPainter& p, const QRectF& b) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 80, 30));
    p.drawRect(QRectF(b.center().x() - 2, b.top() + b.height() * 0.55, 4, b.height() * 0.45));
    p.setBrush(kGreen);
    p.drawEllipse(QRectF(b.left() + b.width() * 0.2, b.top(), b.width() * 0.6, b.height() * 0.65));
}

void scales(QPainter& p, const QRectF& b) {
    const qreal w = b.width();
    const qreal h = b.height();
    p.setPen(QPen(kDark, 1.5));
    p.drawLine(QPointF(b.center().x(), b.top() + 2), QPointF(b.center().x(), b.bottom()));
    p.drawLine(QPointF(b.center().x() - w * 0.2, b.bottom()),
               QPointF(b.center().x() + w * 0.2, b.bottom()));
    p.drawLine(QPointF(b.left() + w * 0.1, b.top() + h * 0.2),
               QPointF(b.right() - w * 0.1, b.top() + h * 0.2));
    p.setBrush(kYellow);
    // Starting at 180 degrees and sweeping another 180 counterclockwise takes the lower half of
    // the ellipse; the chord closes it with a flat upper edge, which gives a filled bowl.
    p.drawChord(QRectF(b.left(), b.top() + h * 0.25, w * 0.35, h * 0.35), 180 * 16, 180 * 16);
    p.drawChord(QRectF(b.right() - w * 0.35, b.top() + h * 0.25, w * 0.35, h * 0.35), 180 * 16,
                180 * 16);
}

void loopAroundDot(QPainter& p, const QRectF& b) {
    p.setPen(Qt::NoPen);
    p.setBrush(kDark);
    p.drawEllipse(b.center(), 2.2, 2.2);
    p.setPen(QPen(kRed, 2));
    p.setBrush(Qt::NoBrush);
    const QRectF ring = b.adjusted(3, 2, -3, -2);
    // The arc starts at 60 degrees and sweeps 280 counterclockwise, ending at 340. The arrow below
    // is placed in the gap of 80 degrees this leaves at the upper right.
    p.drawArc(ring, 60 * 16, 280 * 16);
    fw::drawArrow(
        p, QPointF(ring.center().x() + ring.width() * 0.15, ring.top() + 0.5),
        QPointF(ring.center().x() + ring.width() * 0.42, ring.top() + ring.height() * 0.22), kRed,
        2);
}

// Draws one of four list view symbols in absolute pixels and ignores the rectangle, so it fits
// just a 20 by 20 picture that starts at the origin. Kinds 0 to 2 have cases of their own; any
// other number, such as the 3 that "ViewSmallIcon" passes, gives the small icons.
void viewSymbol(QPainter& p, const QRectF& b, int kind) {
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    switch (kind) {
        case 0:  // large icons: four big squares
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 2; ++c) p.drawRect(QRectF(3 + c * 8, 3 + r * 8, 6, 6));
            break;
        case 1:  // list: small squares with lines, in two columns
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 2; ++c) {
                    // The brush changes twice per cell, because the square and its line share the
                    // painter. Columns are 9 pixels apart: squares at x 2 and 11, lines from 5.5
                    // to 10 and from 14.5 to 19.
                    p.setBrush(kBlue);
                    p.drawRect(QRectF(2 + c * 9, 3 + r * 4, 2.5, 2.5));
                    p.setBrush(kDark);
                    p.drawRect(QRectF(5.5 + c * 9, 4 + r * 4, 4.5, 1));
                }
            break;
        case 2:  // details: rows with columns
            for (int r = 0; r < 4; ++r) {
                p.setBrush(kBlue);
                p.drawRect(QRectF(2, 3 + r * 4, 2.5, 2.5));
                p.setBrush(kDark);
                p.drawRect(QRectF(6, 4 + r * 4, 5, 1));
                p.drawRect(QRectF(12, 4 + r * 4, 6, 1));
            }
            break;
        default:  // small icons: squares with lines in rows
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 2; ++c) {
                    p.setBrush(kBlue);
                    p.drawRect(QRectF(2 + c * 9, 4 + r * 5, 3, 3));
                    p.setBrush(kDark);
                    p.drawRect(QRectF(6 + c * 9, 5 + r * 5, 4, 1));
                }
            break;
    }
    (void)b;
}

// Wraps a contract state picture as a table drawing. The state is captured by value because the
// function object lives on in the static table after this call has returned. The image is fetched
// when the entry is drawn and placed at the origin without scaling, so the entry's size has to
// match it.
Drawing stateBitmap(ContractState s) {
    return [s](QPainter& p, const QRectF&) { p.drawImage(0, 0, contractStatePicture(s)); };
}

// The table is built at the first call and lives until the program ends, so the reference stays
// valid. Its order is the order of bitmapPictures. Drawings with the plain two-parameter form
// stand in it directly; those that need a colour, a flag or an inset are wrapped in a lambda.
const std::vector<BitmapEntry>& bitmapEntries() {
    static const std::vector<BitmapEntry> table = {
        {"bmpBrutto", 16, 16,
         [](QPainter& p, const QRectF& b) {
             fw::drawArrow(p, QPointF(b.center().x(), b.bottom() - 1), QPointF(b.center().x(), 1),
                           kRed, 3);
         }},
        {"bmpNetto", 16, 16,
         [](QPainter& p, const QRectF& b) {
             // The same line as in "bmpBrutto" with its two end points swapped.
             fw::drawArrow(p, QPointF(b.center().x(), 1), QPointF(b.center().x(), b.bottom() - 1),
                           kRed, 3);
         }},
        {"bmpPWKey", 32, 32, key},
        {"bmpReorga", 32, 32, toolbox},
        {"bmpSDKey", 24, 24, padlock},
        {"bmpStatistik", 47, 40, barChart},
        {"bmpTresor", 90, 245, safeDial},
        {"BSPARTEALTVERTRAG", 16, 16, stateBitmap(ContractState::AltVertrag)},
        {"BSPARTEANTRAG", 16, 16, stateBitmap(ContractState::Antrag)},
        {"BSPARTEANTRAGA", 16, 16, stateBitmap(ContractState::AntragA)},
        {"BSPARTEANTRAGN", 16, 16, stateBitmap(ContractState::AntragN)},
        {"BSPARTEANTRAGX", 16, 16, stateBitmap(ContractState::AntragX)},
        {"BSPARTEDECK", 16, 16, stateBitmap(ContractState::Deck)},
        {"BSPARTEEIGEN", 16, 16, stateBitmap(ContractState::Eigen)},
        {"BSPARTEFRAGE", 16, 16, stateBitmap(ContractState::Frage)},
        {"BSPARTEFREMD", 16, 16, stateBitmap(ContractState::Fremd)},
        {"BSPARTERUHTA", 16, 16, stateBitmap(ContractState::RuhtA)},
        {"BSPARTERUHTB", 16, 16, stateBitmap(ContractState::RuhtB)},
        {"BSPARTESTORNO", 16, 16, stateBitmap(ContractState::Storno)},
        {"BSPARTESTORNOG", 16, 16, stateBitmap(ContractState::StornoG)},
        {"BSPARTEWIDERRUF", 16, 16, stateBitmap(ContractState::Widerruf)},
        {"calc", 20, 15, [](QPainter& p, const QRectF& b) { pocketCalculator(p, b, 2, 4); }},
        {"Chain1", 25, 20, [](QPainter& p, const QRectF& b) { chainLink(p, b, kGrey); }},
        {"Chain2", 25, 20, [](QPainter& p, const QRectF& b) { chainLink(p, b, kRed); }},
        {"DatTime", 31, 31, dateAndTime},
        {"datum", 26, 20,
         [](QPainter& p, const QRectF& b) {
             // The insets cut 26 by 20 down to a centred square of 17, and their half pixels put
             // one-pixel outlines on the middle of a pixel.
             fw::drawCalendarSheet(p, b.adjusted(4.5, 1.5, -4.5, -1.5));
         }},
        {"DeckAuftr", 20, 20,
         [](QPainter& p, const QRectF& b) {
             fw::drawLetter(p, b, QStringLiteral("D"), kBlue, 17);
         }},
        {"disk1", 25, 20,
         [](QPainter& p, const QRectF& b) {
             diskette(p, b.adjusted(4.5, 1.5, -3.5, -1.5), kDark);
         }},
        {"disk1ja", 25, 20,
         [](QPainter& p, const QRectF& b) {
             // The same 17 by 17 disk as in "disk1", moved 2 pixels to the left to make room for
             // the check mark. A change to the size of one should be made in the other, or the
             // picture jumps when a window swaps them.
             diskette(p, b.adjusted(2.5, 1.5, -5.5, -1.5), kDark);
             // Painted after the disk, since it covers x 11 to 23 and so lies partly over the
             // disk, which ends at 19.5.
             fw::drawCheck(p, QRectF(11, 7, 12, 11), kRed, 2.5);
         }},
        {"Diskette1", 30, 31,
         [](QPainter& p, const QRectF& b) {
             diskette(p, b.adjusted(2.5, 2.5, -2.5, -2.5), kBlue);
         }},
        {"EditPicture", 19, 19,
         [](QPainter& p, const QRectF& b) {
             fw::drawPage(p, QRectF(2.5, 1.5, 11, 16), true);
             p.setPen(QPen(kBlue, 2.2, Qt::SolidLine, Qt::FlatCap));
             p.drawLine(QPointF(9, 15), QPointF(b.right() - 1, 4));
         }},
        {"Eigen", 16, 16, stateBitmap(ContractState::Eigen)},
        {"EMail1", 25, 22,
         [](QPainter& p, const QRectF& b) {
             fw::drawEnvelope(p, b.adjusted(1.5, 3.5, -1.5, -3.5), QColor(250, 240, 200));
         }},
        {"Fax", 29, 26,
         [](QPainter& p, const QRectF& b) { faxMachine(p, b.adjusted(1, 1, -1, -1)); }},
        {"Firma", 41, 32,
         [](QPainter& p, const QRectF& b) { factory(p, b.adjusted(1, 1, -1, -1)); }},
        {"Flag_A", 80, 58,
         [](QPainter& p, const QRectF& b) {
             flag(p, b, QColor(237, 41, 57), Qt::white, QColor(237, 41, 57));
         }},
        {"Flag_D", 80, 58,
         [](QPainter& p, const QRectF& b) {
             flag(p, b, Qt::black, QColor(221, 0, 0), QColor(255, 206, 0));
         }},
        {"Fremd", 16, 16, stateBitmap(ContractState::Fremd)},
        {"DIVIR", 60, 40, city},
        {"KVVERM", 40, 40, groupOfPeople},
        {"Leer", 16, 16,
         [](QPainter& p, const QRectF&) {
             fw::drawCheck(p, QRectF(2.5, 2.5, 11, 11), kGrey, 2.2);
         }},
        {"Memo", 57, 30, paperClip},
        {"nateurop", 20, 20,
         [](QPainter& p, const QRectF& b) { europeanFlag(p, b.adjusted(1, 3, -1, -3)); }},
        {"opboy", 9, 25,
         [](QPainter& p, const QRectF& b) { person(p, b.adjusted(0, 5, 0, 0), kBlue, false); }},
        {"opfrau", 15, 25, [](QPainter& p, const QRectF& b) { person(p, b, kRed, true); }},
        {"opgirl", 9, 25,
         [](QPainter& p, const QRectF& b) { person(p, b.adjusted(0, 5, 0, 0), kRed, true); }},
        {"opmann", 15, 25, [](QPainter& p, const QRectF& b) { person(p, b, kBlue, false); }},
        {"Papierkorb", 32, 32, wasteBasket},
        {"pfeil", 15, 19,
         [](QPainter& p, const QRectF& b) {
             triangle(p, b.adjusted(1.5, 1.5, -1.5, -1.5), +1, kYellow);
         }},
        {"PFEIL2", 15, 19,
         [](QPainter& p, const QRectF& b) {
             // The sign is all that separates this entry from "pfeil"; box and colour are the
             // same.
             triangle(p, b.adjusted(1.5, 1.5, -1.5, -1.5), -1, kYellow);
         }},
        {"Pfeildat3", 60, 18,
         [](QPainter& p, const QRectF& b) { downArrow(p, QRectF(b.center().x() - 9, 1, 18, 16)); }},
        {"plus1", 21, 19,
         [](QPainter& p, const QRectF& b) { plus(p, b.adjusted(2, 1, -2, -1), Qt::black); }},
        {"plus2", 21, 19,
         [](QPainter& p, const QRectF& b) { plus(p, b.adjusted(2, 1, -2, -1), kRed); }},
        {"Rechner1", 32, 32, calculatorKeys},
        {"SCHREIB1", 29, 26, fountainPen},
        {"SELEKTAKTIV", 32, 32, [](QPainter& p, const QRectF& b) { selection(p, b, 2, true); }},
        {"SELEKTALLE", 32, 32, [](QPainter& p, const QRectF& b) { selection(p, b, 3, false); }},
        {"SELEKTKEIN", 32, 32, [](QPainter& p, const QRectF& b) { selection(p, b, 0, false); }},
        {"spbu", 57, 57,
         [](QPainter& p, const QRectF& b) {
             lineOfInsurance(p, b, QStringLiteral("BU"), wheelchair);
         }},
        {"sphaft", 57, 57,
         [](QPainter& p, const QRectF& b) {
             lineOfInsurance(p, b, QStringLiteral("Haftpflicht"), [](QPainter& q, const QRectF& r) {
                 // The paragraph sign is as tall as the motif area, 37 pixels in a picture of 57.
                 fw::drawLetter(q, r, QStringLiteral("§"), kDark, int(r.height()));
             });
         }},
        {"sphausr", 57, 57,
         [](QPainter& p, const QRectF& b) {
             // The lambda supplies the burning flag, which the motif signature has no place for;
             // car, scales and the like match that signature and are passed by name.
             lineOfInsurance(p, b, QStringLiteral("Hausrat"),
                             [](QPainter& q, const QRectF& r) { house(q, r, true); });
         }},
        {"spkfz", 57, 57,
         [](QPainter& p, const QRectF& b) {
             lineOfInsurance(p, b, QStringLiteral("Kraftfahrt"), car);
         }},
        {"spkv", 57, 57,
         [](QPainter& p, const QRectF& b) {
             lineOfInsurance(p, b, QStringLiteral("Kranken"), redCross);
         }},
        {"splv", 57, 57,
         [](QPainter& p, const QRectF& b) {
             lineOfInsurance(p, b, QStringLiteral("Leben"), tree);
         }},
        {"sprs", 57, 57,
         [](QPainter& p, const QRectF& b) {
             lineOfInsurance(p, b, QStringLiteral("Rechtsschutz"), scales);
         }},
        {"Sprungm", 13, 13,
         [](QPainter& p, const QRectF& b) {
             fw::drawEnvelope(p, b.adjusted(0.5, 2.5, -0.5, -2.5), kYellow);
         }},
        {"telefon", 25, 20,
         [](QPainter& p, const QRectF& b) { fw::drawHandset(p, b.adjusted(3, 2, -3, -2), kDark); }},
        {"VERLJA", 23, 20, loopAroundDot},
        {"VERLNEIN", 16, 16,
         [](QPainter& p, const QRectF& b) {
             p.setPen(Qt::NoPen);
             p.setBrush(Qt::black);
             // The dot of "VERLJA" without the loop, a little larger: radius 3 instead of 2.2.
             p.drawEllipse(b.center(), 3, 3);
         }},
        {"VerwD1", 30, 30,
         [](QPainter& p, const QRectF& b) {
             diskette(p, b.adjusted(3.5, 3.5, -3.5, -3.5), kBlue);
         }},
        {"VerwD11", 30, 30,
         [](QPainter& p, const QRectF& b) {
             diskette(p, b.adjusted(3.5, 3.5, -3.5, -3.5), kBlue);
             p.setPen(QPen(kRed, 1.5));
             // Three red lines at y 18.5, 21 and 23.5 over the lower part of the disk tell this
             // picture from "VerwD1", which has the same disk.
             for (int i = 0; i < 3; ++i)
                 p.drawLine(QPointF(8, 18.5 + i * 2.5), QPointF(22, 18.5 + i * 2.5));
         }},
        {"ViewIcon", 20, 20, [](QPainter& p, const QRectF& b) { viewSymbol(p, b, 0); }},
        {"ViewList", 20, 20, [](QPainter& p, const QRectF& b) { viewSymbol(p, b, 1); }},
        {"ViewReport", 20, 20, [](QPainter& p, const QRectF& b) { viewSymbol(p, b, 2); }},
        {"ViewSmallIcon", 20, 20, [](QPainter& p, const QRectF& b) { viewSymbol(p, b, 3); }},
    };
    return table;
}

}  // namespace

// Paints every entry into an image of its own, in table order. The table is kept but the images
// are not, so each call draws them all again; registerShellPictures calls it once, behind its
// flag. Several entries draw text, for which Qt needs the application object to exist.
std::vector<ShellPicture> bitmapPictures() {
    std::vector<ShellPicture> pictures;
    for (const BitmapEntry& e : bitmapEntries()) {
        QImage image = fw::blankPicture(e.width, e.height);
        // A new painter for each image starts with default pen, brush, font and coordinates, which
        // is why the drawings need not restore what they change.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        e.draw(p, QRectF(0, 0, e.width, e.height));
        // The painter must let go of the image before the next line moves it away; otherwise it
        // would still be active on an image whose contents have gone.
        p.end();
        pictures.push_back({e.name, std::move(image)});
    }
    return pictures;
}

}  // namespace shell::detail
