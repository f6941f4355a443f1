// The drawings of the toolbar strip and of the move buttons (see bmptoolbar.h).

#include "framework/bmptoolbar.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <functional>

#include "framework/picturedrawing.h"

namespace fw::detail {

namespace {

// Paints the toolbar pictures side by side into one strip image, and two separate arrow images for
// moving up and down. strip() holds a table of drawing functions and runs them in order, shifting
// and clipping the painter to one cell at a time, so a drawing knows nothing of its place in the
// strip. toolbarPictures returns the strip and the arrows under their names. The drawings use the
// colours below and the helpers from picturedrawing.h.
constexpr int kStripWidth = 551;
constexpr int kStripHeight = 16;

const QColor kBmptoolbarRed(210, 30, 30);
const QColor kBmptoolbarBlue(40, 90, 200);
const QColor kBmptoolbarGreen(20, 150, 40);
const QColor kGrey(130, 130, 130);
const QColor kBmptoolbarDark(40, 40, 40);
const QColor kYellow(235, 195, 50);

// Each drawing fills the 20 x 16 cell whose top-left corner is the painter's origin.
using CellDrawing = std::function<void(QPainter&)>;

// A one pixel pen centred on a half coordinate covers whole pixels, so the edges stay sharp
// although antialiasing is on. The other outlined boxes here use .5 positions for the same reason.
void folderWithArrow(QPainter& p) {
    p.setPen(QPen(QColor(150, 110, 20), 1));
    p.setBrush(kYellow);
    p.drawRect(QRectF(1.5, 5.5, 13, 9));
    p.drawRect(QRectF(1.5, 3.5, 5, 2));
    drawArrow(p, QPointF(9, 9), QPointF(18.5, 9), kBmptoolbarRed, 2);
}

// The person at the back is drawn first, as the two overlap between x = 9 and 11. The colours are
// parameters because pictures 2 and 18 differ in nothing else.
void twoPersons(QPainter& p, const QColor& front, const QColor& back) {
    drawPerson(p, QRectF(9, 1, 9, 13), back);
    drawPerson(p, QRectF(2, 3, 9, 12.5), front);
}

void buildings(QPainter& p) {
    p.setPen(QPen(kBmptoolbarDark, 1));
    p.setBrush(QColor(170, 170, 190));
    p.drawRect(QRectF(2.5, 4.5, 6, 10));
    p.setBrush(QColor(120, 140, 180));
    p.drawRect(QRectF(9.5, 1.5, 8, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow);
    // The taller building has windows in all four rows, at y = 3, 6, 9 and 12. The lower one
    // starts with row 1 (y = 6.6), since row 0 would put a window at y = 4, above its roof at 4.5.
    for (int row = 0; row < 4; ++row) {
        p.drawRect(QRectF(11, 3 + row * 3, 2, 1.5));
        p.drawRect(QRectF(14.5, 3 + row * 3, 2, 1.5));
        if (row > 0) p.drawRect(QRectF(4.5, 4 + row * 2.6, 2, 1.3));
    }
}

void clock(QPainter& p) {
    p.setPen(QPen(kBmptoolbarDark, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(3, 1, 14, 14));
    p.drawLine(QPointF(10, 8), QPointF(10, 3.5));
    p.drawLine(QPointF(10, 8), QPointF(13.5, 9.5));
}

// The flat cap ends the thick stroke at (9, 12), so the thin dark line that continues from there
// to (8, 13.5) remains visible as the tip.
void notepadWithPen(QPainter& p) {
    drawPage(p, QRectF(2.5, 1.5, 11, 13), true);
    p.setPen(QPen(kBmptoolbarBlue, 2.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(9, 12), QPointF(17, 3));
    p.setPen(QPen(kBmptoolbarDark, 1));
    p.drawLine(QPointF(8, 13.5), QPointF(9, 12));
}

void wasteBin(QPainter& p) {
    p.setPen(QPen(kBmptoolbarDark, 1));
    p.setBrush(kGrey);
    p.drawRect(QRectF(4.5, 2.5, 11, 2));
    p.setBrush(QColor(190, 190, 190));
    p.drawPolygon(QPolygonF() << QPointF(5.5, 4.5) << QPointF(14.5, 4.5) << QPointF(13.5, 15)
                              << QPointF(6.5, 15));
    p.drawLine(QPointF(8.5, 6.5), QPointF(8.5, 13));
    p.drawLine(QPointF(11.5, 6.5), QPointF(11.5, 13));
}

// Record moves: bars and triangles pointing left (-1) or right (+1).
void triangle(QPainter& p, qreal tipX, int direction) {
    // The base lies 6 pixels behind the tip, against the direction: tip 7 with -1 gives base 13,
    // tip 13 with +1 gives base 7. Pen and brush are the caller's, which must set them first.
    const qreal baseX = tipX - direction * 6;
    p.drawPolygon(QPolygonF() << QPointF(tipX, 8) << QPointF(baseX, 2.5) << QPointF(baseX, 13.5));
}

// The right-hand moves mirror the left-hand ones about x = 10: tips at 7 and 12 become 13 and 8.
// With toEnd the triangles shift one pixel towards the bar, leaving a gap of one pixel between the
// bar (3 to 5) and the first tip (6). A triangle is 6 long and the tips are 5 apart, so the pair
// overlaps by one pixel.
void recordMove(QPainter& p, int direction, bool toEnd) {
    p.setPen(Qt::NoPen);
    p.setBrush(kBmptoolbarBlue);
    if (direction < 0) {
        triangle(p, toEnd ? 6 : 7, -1);
        if (toEnd) p.drawRect(QRectF(3, 2.5, 2, 11));
        triangle(p, toEnd ? 11 : 12, -1);
    } else {
        triangle(p, toEnd ? 14 : 13, +1);
        if (toEnd) p.drawRect(QRectF(15, 2.5, 2, 11));
        triangle(p, toEnd ? 9 : 8, +1);
    }
}

void diskette(QPainter& p) {
    p.setPen(QPen(kBmptoolbarDark, 1));
    p.setBrush(kBmptoolbarBlue);
    p.drawRect(QRectF(3.5, 1.5, 13, 13));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 1.5, 9, 5));
    p.setBrush(kGrey);
    p.drawRect(QRectF(6.5, 9.5, 7, 5));
}

// drawPath fills with whatever brush is set, even an open path, so the brush is switched off to
// leave just the line. The arrow starts close to the end of the curve and carries on its bend.
void curvedBack(QPainter& p) {
    QPainterPath path;
    path.moveTo(15, 13);
    path.cubicTo(17, 4, 9, 2, 6, 6);
    p.setPen(QPen(kBmptoolbarBlue, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    drawArrow(p, QPointF(7.5, 5), QPointF(3, 9.5), kBmptoolbarBlue, 2);
}

// The handle begins a little outside the lens; its round cap reaches back 1.25 pixels and closes
// the gap to the rim.
void magnifier(QPainter& p) {
    p.setPen(QPen(kBmptoolbarDark, 1.5));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(QRectF(3, 1.5, 9, 9));
    p.setPen(QPen(QColor(120, 70, 20), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11, 10), QPointF(16, 14.5));
}

// Pictures 19 and 20 share the arrow and the four list lines (y = 3.5, 6.5, 9.5 and 12.5); the
// flag chooses just what stands to the left of them.
void toList(QPainter& p, bool person) {
    if (person)
        drawPerson(p, QRectF(1, 2, 7, 12), kBmptoolbarBlue);
    else
        drawPage(p, QRectF(1.5, 2.5, 6, 10), true);
    drawArrow(p, QPointF(8, 8), QPointF(12.5, 8), kBmptoolbarRed, 1.5);
    p.setPen(QPen(kBmptoolbarDark, 1));
    for (int row = 0; row < 4; ++row)
        p.drawLine(QPointF(14, 3.5 + row * 3), QPointF(19, 3.5 + row * 3));
}

void questionMark(QPainter& p) {
    drawLetter(p, QRectF(0, 0, 20, 16), QStringLiteral("?"), kBmptoolbarBlue, 15);
}

// The shaft lies at y = 7.5, the middle of the ring (4 to 11), and starts at the ring's right
// edge, x = 9.
void key(QPainter& p) {
    p.setPen(QPen(QColor(150, 110, 20), 1.2));
    p.setBrush(kYellow);
    p.drawEllipse(QRectF(2, 4, 7, 7));
    p.setPen(QPen(QColor(150, 110, 20), 2));
    p.drawLine(QPointF(9, 7.5), QPointF(18, 7.5));
    p.drawLine(QPointF(15, 7.5), QPointF(15, 11));
    p.drawLine(QPointF(17.5, 7.5), QPointF(17.5, 10));
}

// The diagonals cross at (10, 8), the centre of the 20 x 16 cell.
void cross(QPainter& p) {
    p.setPen(QPen(kBmptoolbarRed, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 3), QPointF(15, 13));
    p.drawLine(QPointF(15, 3), QPointF(5, 13));
}

void information(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kBmptoolbarBlue);
    p.drawEllipse(QRectF(3, 0.5, 15, 15));
    drawLetter(p, QRectF(3, 0.5, 15, 15), QStringLiteral("i"), Qt::white, 12);
}

// The position in the table decides the picture number: index 0 is picture 1. Inserting an entry
// in the middle would renumber those after it. Too many entries do not compile, but too few leave
// empty functions at the end, and calling one throws std::bad_function_call.
QImage strip() {
    const CellDrawing cells[BMPTOOLBAR::kPictureCount] = {
        folderWithArrow,                                                                // 1
        [](QPainter& p) { twoPersons(p, kBmptoolbarBlue, kBmptoolbarGreen); },          // 2
        [](QPainter& p) { drawPerson(p, QRectF(5, 1.5, 10, 13.5), kBmptoolbarBlue); },  // 3
        buildings,                                                                      // 4
        [](QPainter& p) { drawCalendarSheet(p, QRectF(3.5, 1.5, 13, 13)); },            // 5
        clock,                                                                          // 6
        notepadWithPen,                                                                 // 7
        [](QPainter& p) { drawPage(p, QRectF(4.5, 1.5, 11, 13), false); },              // 8
        wasteBin,                                                                       // 9
        [](QPainter& p) { drawPrinter(p, QRectF(2, 1, 16, 14)); },                      // 10
        [](QPainter& p) { recordMove(p, -1, true); },                                   // 11
        [](QPainter& p) { recordMove(p, -1, false); },                                  // 12
        [](QPainter& p) { recordMove(p, +1, false); },                                  // 13
        [](QPainter& p) { recordMove(p, +1, true); },                                   // 14
        diskette,                                                                       // 15
        curvedBack,                                                                     // 16
        magnifier,                                                                      // 17
        [](QPainter& p) { twoPersons(p, kGrey, QColor(180, 180, 180)); },               // 18
        [](QPainter& p) { toList(p, true); },                                           // 19
        [](QPainter& p) { toList(p, false); },                                          // 20
        questionMark,                                                                   // 21
        [](QPainter& p) { drawEnvelope(p, QRectF(2.5, 3.5, 15, 10), QColor(250, 240, 200)); },
        [](QPainter& p) { drawHandset(p, QRectF(3, 2, 14, 12), kBmptoolbarDark); },      // 23
        key,                                                                             // 24
        [](QPainter& p) { drawCheck(p, QRectF(4, 3, 12, 10), kBmptoolbarGreen, 2.5); },  // 25
        cross,                                                                           // 26
        information,                                                                     // 27
    };
    QImage image = blankPicture(kStripWidth, kStripHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int n = 0; n < BMPTOOLBAR::kPictureCount; ++n) {
        // Saving and restoring undoes the shift, the clip and the cell's pen and brush. Without it
        // the shifts would add up: the third cell would land at 0 + 20 + 40 = 60 instead of 40.
        p.save();
        p.translate(n * BMPTOOLBAR::kPictureWidth, 0);
        // Set after the shift, so the rectangle is in cell coordinates and keeps a drawing from
        // spilling into its neighbours.
        p.setClipRect(0, 0, BMPTOOLBAR::kPictureWidth, kStripHeight);
        cells[n](p);
        p.restore();
    }
    return image;
}

// The two directions mirror each other about y = 10, where head and stem meet: up has its tip at 3
// and the stem from 10 to 17, down has the stem from 3 to 10 and its tip at 17.
QImage moveArrow(bool up) {
    QImage image = blankPicture(20, 20);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    const qreal tip = up ? 3 : 17;
    const qreal base = up ? 10 : 10;
    p.drawPolygon(QPolygonF() << QPointF(10, tip) << QPointF(3, base) << QPointF(17, base));
    p.drawRect(up ? QRectF(7, 10, 6, 7) : QRectF(7, 3, 6, 7));
    return image;
}

}  // namespace

// These are the names that BMPTOOLBAR, OBEN and UNTEN pass to ResourceBitmap, so a rename has to
// be made in both places.
std::vector<NamedPicture> toolbarPictures() {
    std::vector<NamedPicture> pictures;
    pictures.push_back({"bmpToolbar", strip()});
    pictures.push_back({"oben", moveArrow(true)});
    pictures.push_back({"unten", moveArrow(false)});
    return pictures;
}

}  // namespace fw::detail
