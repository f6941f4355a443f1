#pragma once
// Conversions between the layer's plain types and Qt's; for the layer's own sources only.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <string>
#include <string_view>

#include "platform/gui/color.h"
#include "platform/gui/cursor.h"
#include "platform/gui/event.h"
#include "platform/gui/font.h"
#include "platform/gui/geometry.h"

class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace gui::detail {

inline QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
inline std::string str(const QString& s) {
    return s.toStdString();
}

inline Point fromQPoint(const QPoint& p) {
    return {p.x(), p.y()};
}
inline QPoint toQPoint(Point p) {
    return QPoint(p.x, p.y);
}
inline QRect toQRect(const Rect& r) {
    return QRect(r.x, r.y, r.width, r.height);
}
inline Rect fromQRect(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}
inline QSize toQSize(Size s) {
    return QSize(s.width, s.height);
}
inline Size fromQSize(const QSize& s) {
    return {s.width(), s.height()};
}
inline QColor toQColor(Color c) {
    return QColor(c.red, c.green, c.blue);
}
inline Color fromQColor(const QColor& c) {
    return {std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue())};
}

QFont toQFont(const Font& font);
Font fromQFont(const QFont& font);
Qt::CursorShape toQtCursor(Cursor cursor);

// The program's virtual-key number of a Qt key (0 for keys it has none for).
int virtualKey(int qtKey);
unsigned modifiersOf(Qt::KeyboardModifiers modifiers);
KeyEvent toKeyEvent(const QKeyEvent& e);
// A mouse event with its position in the coordinates of `area` (yUp from area's height).
MouseEvent toMouseEvent(const QMouseEvent& e, const QWidget& area);

}  // namespace gui::detail
