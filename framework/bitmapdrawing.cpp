// Putting a bitmap into a painter at a point, stretched over a rectangle, or centred in it.
#include "framework/bitmapdrawing.h"

#include <QLineF>
#include <QPainter>
#include <QPixmap>
#include <QTransform>

namespace fw {

namespace {

QRectF toQRectF(const gui::Rect& r) {
    return QRectF(r.x, r.y, r.width, r.height);
}

}  // namespace

void _STRETCHBITMAP(QPainter& dc, const QPixmap& bitmap, const gui::Rect& target) {
    if (!dc.isActive() || bitmap.isNull()) return;
    dc.drawPixmap(toQRectF(target), bitmap, QRectF(bitmap.rect()));
}

void CENTERBITMAP(QPainter& dc, const QPixmap& bitmap, std::uint16_t width, std::uint16_t height,
                  const gui::Rect& target) {
    if (!dc.isActive() || bitmap.isNull()) return;
    bool fits = true;
    int dx = 0;
    int dy = 0;
    if (target.width > width)
        dx = (target.width - width) / 2;
    else if (target.width < width)
        fits = false;
    if (target.height > height)
        dy = (target.height - height) / 2;
    else if (target.height < height)
        fits = false;
    if (!fits) {
        _STRETCHBITMAP(dc, bitmap, target);
        return;
    }
    // Only what the bitmap has: a size given larger than the bitmap draws the bitmap, no more.
    const int w = qMin<int>(width, bitmap.width());
    const int h = qMin<int>(height, bitmap.height());
    dc.drawPixmap(QRectF(target.x + dx, target.y + dy, w, h), bitmap, QRectF(0, 0, w, h));
}

bool DRAWBITMAP(QPainter& dc, const QPixmap& bitmap, gui::Point point) {
    if (!dc.isActive() || bitmap.isNull()) return false;
    // The bitmap's size in device pixels, taken back to the painter's logical units.
    bool invertible = false;
    const QTransform toLogical = dc.combinedTransform().inverted(&invertible);
    if (!invertible) return false;
    const qreal w = toLogical.map(QLineF(0, 0, bitmap.width(), 0)).length();
    const qreal h = toLogical.map(QLineF(0, 0, 0, bitmap.height())).length();
    dc.drawPixmap(QRectF(point.x, point.y, w, h), bitmap, QRectF(bitmap.rect()));
    return true;
}

}  // namespace fw
