// The start window's pictures: its tiles and logo drawn in code, its background from the library.
#include "main/shell/startpictures.h"

#include <cmath>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "main/shell/shellpictures.h"
#include "platform/gui/bitmaps.h"
#include "support/pellow/pellow.h"

namespace shell {

namespace {

// The motif at the left of a tile.
enum class Motif {
    Note,
    People,
    Building,
    Handshake,
    Damage,
    Calendar,
    Magnifier,
    Chart,
    Coins,
    Scales,
    Globe,
    Book,
    Star,
    Gear,
    Broom,
    Disk,
    Door
};

// One start tile. The name is the key in the picture registry, the caption is both drawn on the
// tile and returned by startTileCaption(), and the accent colours the frame, the left strip and
// the motif.
struct TileDecl {
    const char* name;
    const char* caption;
    Motif motif;
    QColor accent;
};

// A new tile needs a row here and, for its bitmap class, a TARVIK_START_BITMAP line with the same
// name. The captions must be UTF-8, since tilePicture() decodes them as such.
const TileDecl kStartpicturesTiles[] = {
    {"bmpStartMemo", "Memo", Motif::Note, QColor(214, 160, 30)},
    {"bmpStartKunden", "Kunden", Motif::People, QColor(40, 110, 200)},
    {"bmpStartGesell", "Gesellschaften", Motif::Building, QColor(30, 130, 90)},
    {"bmpStartVermitt", "Vermittler", Motif::Handshake, QColor(150, 90, 170)},
    {"bmpStartSchaed", "Schäden", Motif::Damage, QColor(200, 60, 50)},
    {"bmpStartKalend", "Termine", Motif::Calendar, QColor(220, 110, 40)},
    {"bmpStartSuche", "Schnellsuche", Motif::Magnifier, QColor(60, 60, 160)},
    {"bmpStartAuswert", "Auswertungen", Motif::Chart, QColor(30, 140, 160)},
    {"bmpStartAbrech", "Provision", Motif::Coins, QColor(190, 150, 20)},
    {"bmpStartVergleich", "Vergleich", Motif::Scales, QColor(100, 100, 100)},
    {"bmpStartAssek", "Assekuranz", Motif::Globe, QColor(40, 140, 200)},
    {"bmpStartHandb", "Handbuch", Motif::Book, QColor(120, 80, 40)},
    {"bmpStartUpdate", "Neuerungen", Motif::Star, QColor(230, 170, 0)},
    {"bmpStartEinstell", "Einstellungen", Motif::Gear, QColor(90, 100, 120)},
    {"bmpStartReorg", "Reorganisation", Motif::Broom, QColor(160, 110, 60)},
    {"bmpStartDaten", "Datensicherung", Motif::Disk, QColor(50, 90, 150)},
    {"bmpStartEnde", "Beenden", Motif::Door, QColor(170, 40, 40)},
};

// Most offsets are fixed pixels chosen for a box of 32 by 32, so a box of another size would
// distort the motifs instead of scaling them. The outer save and restore let each case change pen
// and brush without affecting the tile's later drawing.
void drawMotif(QPainter& p, Motif motif, const QRectF& box, const QColor& c) {
    p.save();
    p.setPen(QPen(c.darker(140), 1.5));
    p.setBrush(c);
    const qreal x = box.x();
    const qreal y = box.y();
    const qreal w = box.width();
    const qreal h = box.height();
    switch (motif) {
        case Motif::Note:
            p.setBrush(QColor(255, 240, 150));
            p.drawRect(QRectF(x + 4, y + 3, w - 8, h - 6));
            for (int i = 0; i < 3; ++i)
                p.drawLine(QPointF(x + 8, y + 10 + i * 6), QPointF(x + w - 8, y + 10 + i * 6));
            break;
        case Motif::People:
            p.drawEllipse(QRectF(x + 4, y + 4, 10, 10));
            p.drawEllipse(QRectF(x + 16, y + 4, 10, 10));
            p.drawRoundedRect(QRectF(x + 2, y + 16, 14, 14), 4, 4);
            p.drawRoundedRect(QRectF(x + 14, y + 16, 14, 14), 4, 4);
            break;
        case Motif::Building:
            p.drawRect(QRectF(x + 6, y + 8, w - 12, h - 10));
            p.setBrush(Qt::white);
            // Two columns at x + 10 and x + 18 and three rows at y + 11, 17 and 23 keep the
            // windows inside the walls, which span x + 6 to x + 26.
            for (int r = 0; r < 3; ++r)
                for (int col = 0; col < 2; ++col)
                    p.drawRect(QRectF(x + 10 + col * 8, y + 11 + r * 6, 4, 3));
            break;
        case Motif::Handshake:
            p.drawRoundedRect(QRectF(x + 2, y + 12, w - 4, 10), 5, 5);
            p.drawLine(QPointF(x + w / 2, y + 10), QPointF(x + w / 2, y + 24));
            break;
        case Motif::Damage: {
            QPainterPath bolt;
            bolt.moveTo(x + 16, y + 2);
            bolt.lineTo(x + 8, y + 18);
            bolt.lineTo(x + 15, y + 18);
            bolt.lineTo(x + 10, y + h - 2);
            bolt.lineTo(x + 24, y + 13);
            bolt.lineTo(x + 17, y + 13);
            // Joins the last point (17, 13) to the first (16, 2), so the outline is complete along
            // that side too.
            bolt.closeSubpath();
            p.drawPath(bolt);
            break;
        }
        case Motif::Calendar:
            p.setBrush(Qt::white);
            p.drawRect(QRectF(x + 4, y + 5, w - 8, h - 8));
            // Back to the accent colour: the header bar and the six day marks are filled, while
            // the sheet beneath stays white.
            p.setBrush(c);
            p.drawRect(QRectF(x + 4, y + 5, w - 8, 6));
            for (int r = 0; r < 2; ++r)
                for (int col = 0; col < 3; ++col)
                    p.drawRect(QRectF(x + 8 + col * 6, y + 15 + r * 6, 3, 3));
            break;
        case Motif::Magnifier:
            // No fill, so the tile's shading shows through the glass. The ring has its centre at
            // 12 and a radius of 8, so its lower right point is near 17.7, and the handle starting
            // at 18 meets it.
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(c, 3));
            p.drawEllipse(QRectF(x + 4, y + 4, 16, 16));
            p.drawLine(QPointF(x + 18, y + 18), QPointF(x + 27, y + 27));
            break;
        case Motif::Chart:
            // Top and height of each bar add up to 30 (18 + 12, 10 + 20, 4 + 26), which gives the
            // three a common base line.
            p.drawRect(QRectF(x + 4, y + 18, 6, 12));
            p.drawRect(QRectF(x + 12, y + 10, 6, 20));
            p.drawRect(QRectF(x + 20, y + 4, 6, 26));
            break;
        case Motif::Coins:
            // The stack grows upwards: the ellipses start at y + 20, 13 and 6, each 3 pixels
            // further right. Being 9 high and 7 apart, every later one overlaps the one below by 2
            // pixels.
            for (int i = 0; i < 3; ++i) p.drawEllipse(QRectF(x + 4 + i * 3, y + 20 - i * 7, 20, 9));
            break;
        case Motif::Scales:
            p.drawLine(QPointF(x + w / 2, y + 4), QPointF(x + w / 2, y + h - 4));
            p.drawLine(QPointF(x + 4, y + 8), QPointF(x + w - 4, y + 8));
            // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock.
            // Starting at 180 degrees and running 180 more gives the lower half of the circle, a
            // pan with its flat side up, 6 pixels below the beam.
            p.drawChord(QRectF(x + 2, y + 8, 12, 12), 180 * 16, 180 * 16);
            p.drawChord(QRectF(x + w - 14, y + 8, 12, 12), 180 * 16, 180 * 16);
            break;
        case Motif::Globe:
            p.drawEllipse(QRectF(x + 3, y + 3, w - 6, h - 6));
            // The disc is already filled; without this the inner ellipse would be filled with the
            // accent colour instead of being a white outline.
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Qt::white, 1.2));
            p.drawEllipse(QRectF(x + w / 2 - 6, y + 3, 12, h - 6));
            p.drawLine(QPointF(x + 3, y + h / 2), QPointF(x + w - 3, y + h / 2));
            break;
        case Motif::Book:
            p.drawRect(QRectF(x + 6, y + 4, w - 12, h - 8));
            p.setBrush(Qt::white);
            // The white page leaves the cover visible 3 pixels on the left, 1 on the right and 2
            // at the bottom.
            p.drawRect(QRectF(x + 9, y + 4, w - 16, h - 10));
            break;
        case Motif::Star: {
            QPainterPath star;
            const QPointF centre(x + w / 2, y + h / 2);
            // Ten corners 36 degrees apart alternate between the outer radius 13 and the inner
            // 5.5, which gives five points. The start angle of -90 degrees points up because y
            // grows downwards: with the centre at (16, 16) the first corner is (16, 3).
            for (int i = 0; i < 10; ++i) {
                const qreal radius = (i % 2 == 0) ? 13.0 : 5.5;
                const qreal angle = -M_PI / 2 + i * M_PI / 5;
                const QPointF point(centre.x() + radius * std::cos(angle),
                                    centre.y() + radius * std::sin(angle));
                // The first corner must open the path, since a path without moveTo starts at the
                // origin and would draw a stray line from there.
                if (i == 0) {
                    star.moveTo(point);
                } else {
                    star.lineTo(point);
                }
            }
            star.closeSubpath();
            p.drawPath(star);
            break;
        }
        case Motif::Gear:
            for (int i = 0; i < 8; ++i) {
                // Each tooth starts from the unturned system; without the inner save and restore
                // the shifts and rotations would add up.
                p.save();
                p.translate(x + w / 2, y + h / 2);
                p.rotate(i * 45);
                p.drawRect(QRectF(-2.5, -14, 5, 6));
                p.restore();
            }
            // Drawn after the teeth: they reach from 14 to 8 pixels off the centre, so the wheel
            // of radius 9 hides their inner ends.
            p.drawEllipse(QRectF(x + w / 2 - 9, y + h / 2 - 9, 18, 18));
            p.setBrush(Qt::white);
            p.drawEllipse(QRectF(x + w / 2 - 3.5, y + h / 2 - 3.5, 7, 7));
            break;
        case Motif::Broom:
            p.setPen(QPen(c.darker(150), 3));
            p.drawLine(QPointF(x + 22, y + 3), QPointF(x + 13, y + 19));
            // The thick pen was for the handle only; the head goes back to the common outline.
            p.setPen(QPen(c.darker(140), 1.5));
            p.drawPolygon(QPolygonF({QPointF(x + 6, y + 18), QPointF(x + 18, y + 22),
                                     QPointF(x + 12, y + h - 2), QPointF(x + 2, y + h - 4)}));
            break;
        case Motif::Disk:
            p.drawRect(QRectF(x + 4, y + 4, w - 8, h - 8));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(x + 9, y + 4, w - 18, 8));
            p.drawRect(QRectF(x + 8, y + 18, w - 16, 10));
            break;
        case Motif::Door:
            p.drawRect(QRectF(x + 7, y + 3, w - 14, h - 6));
            p.setBrush(Qt::white);
            p.drawEllipse(QRectF(x + w - 13, y + h / 2, 3, 3));
            break;
    }
    p.restore();
}

QImage tilePicture(const TileDecl& tile) {
    QImage image(200, 40, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient shade(0, 0, 0, 40);
    shade.setColorAt(0, QColor(250, 250, 252));
    shade.setColorAt(1, QColor(214, 220, 230));
    // A new QImage has undefined content, so the shading must cover the whole tile before anything
    // else is drawn.
    p.fillRect(image.rect(), shade);
    p.setPen(tile.accent);
    // With the half pixel offset the frame fills exactly the outermost pixels, 0 and 199 across
    // and 0 and 39 down. The strip below then starts at pixel 1, inside it.
    p.drawRect(QRectF(0.5, 0.5, 199, 39));
    p.fillRect(QRectF(1, 1, 4, 38), tile.accent);
    // The 32 pixel box is centred in the height of 40, hence 4 above and below. It ends at x = 42,
    // and the caption begins at 50.
    drawMotif(p, tile.motif, QRectF(10, 4, 32, 32), tile.accent);
    QFont font("Arial");
    // A size in pixels keeps the caption fitting the fixed tile whatever the screen's resolution.
    font.setPixelSize(15);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(40, 40, 60));
    p.drawText(QRectF(50, 0, 146, 40), Qt::AlignVCenter | Qt::AlignLeft,
               QString::fromUtf8(tile.caption));
    p.end();
    return image;
}

// The logo: the product name standing upright on a deep blue band.
QImage logoPicture() {
    QImage image(87, 295, QImage::Format_RGB32);
    QPainter p(&image);
    // No antialiasing: two colours, well within the logo's sixteen.
    p.fillRect(image.rect(), QColor(0, 0, 128));
    p.setPen(QColor(255, 255, 0));
    QFont font("Times New Roman");
    font.setPixelSize(40);
    font.setBold(true);
    font.setItalic(true);
    p.setFont(font);
    // The shift comes before the turn, otherwise it would itself be turned. After -90 degrees the
    // text runs upwards from y = 280, its baseline is the line x = 58, and the letters extend to
    // the left of it.
    p.translate(58, 280);
    p.rotate(-90);
    p.drawText(QPointF(0, 0), QStringLiteral("QUENDOR"));
    p.end();
    return image;
}

// Gives a null image when the library has no picture or its bytes do not decode as a BMP; the
// caller registers the result either way.
QImage libraryBackground() {
    const PellowPicture* picture = pellowStartBitmapInit();
    if (picture == nullptr || picture->data == nullptr) return {};
    return QImage::fromData(picture->data, static_cast<int>(picture->size), "BMP");
}

}  // namespace

void registerStartPictures() {
    static bool done = false;
    if (done) return;
    // Set before the work, so a call arriving while the pictures are being made returns at once.
    // The pixmaps need a running QGuiApplication, so the first call must come after it.
    done = true;
    registerShellPictures();
    for (const TileDecl& tile : kStartpicturesTiles)
        gui::registerBitmap(tile.name, QPixmap::fromImage(tilePicture(tile)));
    gui::registerBitmap("quendor", QPixmap::fromImage(logoPicture()));
    gui::registerBitmap("bmpStartBS", QPixmap::fromImage(libraryBackground()));
}

// Compares the text itself, with case: "bmpstartkunden" finds nothing, and neither do "quendor"
// and "bmpStartBS", which are no tiles.
std::string startTileCaption(std::string_view pictureName) {
    for (const TileDecl& tile : kStartpicturesTiles)
        if (pictureName == tile.name) return tile.caption;
    return {};
}

// The comma operator runs the registration before the base class receives the name. In the
// constructor's body it would come too late, because the base is built first.
StartBitmap::StartBitmap(std::string_view resourceName)
    : fw::ResourceBitmap((registerStartPictures(), resourceName)) {}

}  // namespace shell
