// The drawings of the master-data pictures (see bmpstammdaten.h).

#include "framework/bmpstammdaten.h"

#include <QPainter>
#include <QPolygonF>

#include <functional>

#include "framework/picturedrawing.h"

namespace fw::detail {

namespace {

// Builds a list of named pictures, painting them in memory instead of loading them.
// masterDataPictures drives it: its add lambda takes an image made by picture(), which creates a
// blank image and hands a painter on it to one of the drawing functions, and stores the result
// under its name. Where a second name is given, a greyed copy of the same image goes in as well.
// The drawings share the colours below and the helpers from picturedrawing.h, and their
// coordinates are pixels of their own image, counted from its top-left corner.
const QColor kBmpstammdatenRed(210, 30, 30);
const QColor kBmpstammdatenBlue(40, 90, 200);
const QColor kBmpstammdatenGreen(20, 150, 40);
const QColor kBmpstammdatenDark(40, 40, 40);
const QColor kPaper(250, 240, 200);

// The painter is new for each image, so pen and brush never carry over from one picture to the
// next. The drawing function runs within this call, so a plain function and a capturing lambda
// both fit.
QImage picture(int width, int height, const std::function<void(QPainter&)>& draw) {
    QImage image = blankPicture(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return image;
}

// Both arrows start at x = 19.5, the middle of the 39 pixels, and their second points (15.5 and
// 23.5) stay one pixel away from the pages, which end at 14.5 and begin at 24.5.
void comparison(QPainter& p) {
    drawPage(p, QRectF(1.5, 2.5, 13, 22), true);
    drawPage(p, QRectF(24.5, 2.5, 13, 22), true);
    drawArrow(p, QPointF(19.5, 13.5), QPointF(15.5, 13.5), kBmpstammdatenRed, 1.5);
    drawArrow(p, QPointF(19.5, 13.5), QPointF(23.5, 13.5), kBmpstammdatenRed, 1.5);
}

// The corner radius follows the box width (14 gives 4.2, 28 gives 8.4), but the letter size does
// not, so a caller that changes the box has to choose a fitting size too.
void infoSign(QPainter& p, const QRectF& box, int letterSize) {
    p.setPen(Qt::NoPen);
    p.setBrush(kBmpstammdatenBlue);
    p.drawRoundedRect(box, box.width() * 0.3, box.width() * 0.3);
    drawLetter(p, box, QStringLiteral("i"), Qt::white, letterSize);
}

// Both states draw the same circle, so switching between them does not shift the outline; only
// colours and check mark differ.
void subSwitch(QPainter& p, bool on) {
    p.setPen(QPen(on ? kBmpstammdatenGreen.darker(150) : QColor(110, 110, 110), 1));
    p.setBrush(on ? kBmpstammdatenGreen : QColor(210, 210, 210));
    p.drawEllipse(QRectF(2.5, 2.5, 15, 15));
    if (on) drawCheck(p, QRectF(6, 6.5, 8, 7), Qt::white, 2);
}

// The numbered disc is drawn after the handset because the two overlap at the lower right. It ends
// at 35 across and 33 down, just inside the 36 x 36 image.
void telephone(QPainter& p, int number) {
    drawHandset(p, QRectF(3, 5, 26, 24), kBmpstammdatenDark);
    p.setPen(Qt::NoPen);
    p.setBrush(kBmpstammdatenRed);
    p.drawEllipse(QRectF(22, 20, 13, 13));
    drawLetter(p, QRectF(22, 20, 13, 13), QString::number(number), Qt::white, 11);
}

void fax(QPainter& p) {
    drawPrinter(p, QRectF(9, 2, 26, 25));
    p.setPen(QPen(kBmpstammdatenDark, 1));
    p.setBrush(kBmpstammdatenDark);
    p.drawRoundedRect(QRectF(1.5, 6.5, 6, 20), 2, 2);
}

// The disc with the sign has to come after the envelope, whose lower right part it covers.
void mail(QPainter& p) {
    drawEnvelope(p, QRectF(2.5, 8.5, 31, 20), kPaper);
    p.setPen(Qt::NoPen);
    p.setBrush(kBmpstammdatenBlue);
    p.drawEllipse(QRectF(20, 17, 14, 14));
    drawLetter(p, QRectF(20, 17, 14, 14), QStringLiteral("@"), Qt::white, 11);
}

void contractSeal(QPainter& p) {
    drawPage(p, QRectF(3.5, 1.5, 16, 22), true);
    p.setPen(QPen(kBmpstammdatenRed.darker(130), 1));
    p.setBrush(kBmpstammdatenRed);
    p.drawEllipse(QRectF(13, 14, 10, 10));
}

// Post and beam are centred on x = 20, half of the 40 pixel image.
void scales(QPainter& p) {
    p.setPen(QPen(kBmpstammdatenDark, 2));
    p.drawLine(QPointF(20, 4), QPointF(20, 29));
    p.drawLine(QPointF(12, 30), QPointF(28, 30));
    p.drawLine(QPointF(6, 8), QPointF(34, 8));
    p.setPen(QPen(kBmpstammdatenDark, 1));
    p.setBrush(QColor(230, 190, 60));
    // x is the end of the beam from which a pan hangs. The pans reach 6 pixels to either side, 0
    // to 12 and 28 to 40, so they use the full image width.
    for (const qreal x : {6.0, 34.0}) {
        p.drawLine(QPointF(x, 8), QPointF(x - 5, 19));
        p.drawLine(QPointF(x, 8), QPointF(x + 5, 19));
        // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // Starting at 180 and spanning 180 gives the lower half, whose flat side lies at y = 19,
        // where the two strings end.
        p.drawChord(QRectF(x - 6, 14, 12, 10), 180 * 16, 180 * 16);
    }
}

// The hands are placed relative to the box: for (5, 1, 18, 18) the centre is (14, 10) and they end
// at (14, 4) and (19, 11). The fixed insets of 3 and 4 suit a box of about that size.
void clockFace(QPainter& p, const QRectF& box) {
    p.setPen(QPen(kBmpstammdatenBlue, 2));
    p.setBrush(Qt::white);
    p.drawEllipse(box);
    p.setPen(QPen(kBmpstammdatenDark, 1));
    const QPointF c = box.center();
    p.drawLine(c, QPointF(c.x(), box.top() + 3));
    p.drawLine(c, QPointF(box.right() - 4, c.y() + 1));
}

void exclamation(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kBmpstammdatenRed);
    p.drawPolygon(QPolygonF() << QPointF(11, 3) << QPointF(20, 3) << QPointF(17.5, 22)
                              << QPointF(13.5, 22));
    p.drawEllipse(QRectF(12.5, 25, 6, 6));
}

void marker(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kBmpstammdatenRed.darker(130));
    p.drawPolygon(QPolygonF() << QPointF(0, 0) << QPointF(11, 0) << QPointF(5.5, 6));
}

}  // namespace

std::vector<NamedPicture> masterDataPictures() {
    std::vector<NamedPicture> out;
    // A picture and, when its second variant is wanted, that variant under its own name.
    const auto add = [&out](const char* name, QImage image, const char* greyName = nullptr) {
        // The grey copy must be made before the next line moves the image away. It therefore
        // stands ahead of its original in the list: VerwLin2 comes before VerwLin1.
        if (greyName != nullptr) out.push_back({greyName, greyed(image)});
        out.push_back({name, std::move(image)});
    };

    add("SDVergleich", picture(39, 28, comparison));
    add("SDInfo", picture(14, 28, [](QPainter& p) { infoSign(p, QRectF(0, 4, 14, 20), 14); }));
    add("SubOn", picture(20, 20, [](QPainter& p) { subSwitch(p, true); }));
    add("SubOff", picture(20, 20, [](QPainter& p) { subSwitch(p, false); }));
    add("Hak1", picture(28, 25, [](QPainter& p) {
            drawCheck(p, QRectF(4, 4, 20, 17), kBmpstammdatenGreen, 4);
        }));
    add("VerwLin1",
        picture(28, 28,
                [](QPainter& p) { drawPerson(p, QRectF(5, 2, 18, 25), kBmpstammdatenBlue); }),
        "VerwLin2");
    add("VerwOp1",
        picture(26, 26,
                [](QPainter& p) {
                    p.setPen(Qt::NoPen);
                    p.setBrush(QColor(200, 225, 255));
                    p.drawEllipse(QRectF(0.5, 0.5, 25, 25));
                    drawHandset(p, QRectF(5, 6, 16, 14), kBmpstammdatenDark);
                }),
        "VerwOp2");
    // The suffixes a, b and c stand for the numbers 1, 2 and 3 in the disc, in the coloured and
    // the grey names alike.
    add("VerwTel1a", picture(36, 36, [](QPainter& p) { telephone(p, 1); }), "VerwTel2a");
    add("VerwTel1b", picture(36, 36, [](QPainter& p) { telephone(p, 2); }), "VerwTel2b");
    add("VerwTel1c", picture(36, 36, [](QPainter& p) { telephone(p, 3); }), "VerwTel2c");
    add("VerwFax1", picture(36, 29, fax), "VerwFax2");
    add("VerwMail1", picture(36, 36, mail), "VerwMail2");
    add("VerwInt1",
        picture(31, 33,
                [](QPainter& p) { drawGlobe(p, QRectF(1.5, 2.5, 28, 28), QColor(40, 140, 210)); }),
        "VerwInt2");
    add("VerwDru1", picture(26, 26, contractSeal));
    add("VerwSpr1a",
        picture(28, 20,
                [](QPainter& p) {
                    // The green person goes first so that the blue one stands in front where they
                    // overlap, from x = 13 to 15.
                    drawPerson(p, QRectF(13, 1, 12, 18), kBmpstammdatenGreen);
                    drawPerson(p, QRectF(3, 2, 12, 18), kBmpstammdatenBlue);
                }),
        "VerwSpr2a");
    add("VerwSpr1b",
        picture(28, 20,
                [](QPainter& p) {
                    drawPage(p, QRectF(3.5, 1.5, 12, 17), true);
                    drawArrow(p, QPointF(17, 10), QPointF(26, 10), kBmpstammdatenRed, 2);
                }),
        "VerwSpr2b");
    add("VerwSpr1c",
        picture(28, 20, [](QPainter& p) { drawCalendarSheet(p, QRectF(6.5, 1.5, 15, 17)); }),
        "VerwSpr2c");
    add("VerwSpr1d", picture(28, 20, [](QPainter& p) { clockFace(p, QRectF(5, 1, 18, 18)); }),
        "VerwSpr2d");
    add("VerwInf1", picture(36, 36, [](QPainter& p) { infoSign(p, QRectF(4, 4, 28, 28), 22); }),
        "VerwInf2");
    add("VerwVgl", picture(40, 33, scales));
    add("verwKal1",
        picture(34, 30, [](QPainter& p) { drawCalendarSheet(p, QRectF(7.5, 3.5, 19, 23)); }));
    add("VerwPf", picture(11, 6, marker));
    // The same check as in Hak1, two pixels smaller each way but with the same centre, (14, 12.5).
    add("Eigen2", picture(28, 25, [](QPainter& p) {
            drawCheck(p, QRectF(5, 5, 18, 15), kBmpstammdatenGreen, 4);
        }));
    add("Fremd2", picture(31, 33, exclamation));
    return out;
}

}  // namespace fw::detail
