#pragma once
// Drawing helpers for the pictures the program draws in code: the framework's
// (programpictures.h) and the main program's. Each motif fills the box it is given; the painter
// keeps its state.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>

#include <string>
#include <vector>

class QPainter;

namespace fw {

// A transparent picture of that size, ready to paint on.
QImage blankPicture(int width, int height);
// The picture in shades of grey, alpha kept: the second variant of a form picture.
QImage greyed(const QImage& image);

// Motifs, each drawn to fill `box`.
void drawPerson(QPainter& p, const QRectF& box, const QColor& color);
// A sheet with a folded corner; lines: ruled with grey lines.
void drawPage(QPainter& p, const QRectF& box, bool lines);
// A line from `from` to `to` with a filled head at `to`.
void drawArrow(QPainter& p, QPointF from, QPointF to, const QColor& color, qreal width);
void drawHandset(QPainter& p, const QRectF& box, const QColor& color);
void drawEnvelope(QPainter& p, const QRectF& box, const QColor& color);
void drawCheck(QPainter& p, const QRectF& box, const QColor& color, qreal width);
void drawGlobe(QPainter& p, const QRectF& box, const QColor& color);
void drawPrinter(QPainter& p, const QRectF& box);
void drawCalendarSheet(QPainter& p, const QRectF& box);
// A letter or digit, centred in the box, bold, in the given pixel size; underlined: raised a
// little over a line across the bottom of the box.
void drawLetter(QPainter& p, const QRectF& box, const QString& text, const QColor& color,
                int pixelSize, bool underline = false);

namespace detail {

struct NamedPicture {
    std::string name;
    QImage image;
};

std::vector<NamedPicture> toolbarPictures();     // the strip and the move buttons
std::vector<NamedPicture> masterDataPictures();  // the master-data forms' pictures

}  // namespace detail
}  // namespace fw
