#pragma once
// Drawing a bitmap into a painter: unscaled at a point, stretched over a rectangle, or centred
// in a rectangle. Positions and rectangles are in the painter's logical units (its transform
// applied); with an untransformed painter they are pixels.

#include <cstdint>

#include "platform/gui/geometry.h"

class QPainter;
class QPixmap;

namespace fw {

// Draws the whole bitmap stretched over the target rectangle.
void _STRETCHBITMAP(QPainter& dc, const QPixmap& bitmap, const gui::Rect& target);

// Draws the top-left width x height pixels of the bitmap (the caller gives the bitmap's size)
// centred in the target rectangle: offset (W - width) / 2 across when the rectangle is wider,
// likewise down, else 0. When the bitmap does not fit across or down, the whole bitmap is drawn
// stretched over the rectangle instead (_STRETCHBITMAP).
void CENTERBITMAP(QPainter& dc, const QPixmap& bitmap, std::uint16_t width, std::uint16_t height,
                  const gui::Rect& target);

// Draws the bitmap with its top-left corner at the point, one bitmap pixel to one pixel of the
// device whatever the painter's scale. False, drawing nothing, when the painter is not active
// or the bitmap is null.
bool DRAWBITMAP(QPainter& dc, const QPixmap& bitmap, gui::Point point);

}  // namespace fw
