// Paints the main window's client area: gradient, tiled or centred bitmap, and a shadowed caption.

#include "framework/commission/fwctlbackground.h"

#include <QEvent>
#include <QFont>
#include <QMdiArea>
#include <QPaintDevice>
#include <QPainter>
#include <QRect>
#include <QWidget>

#include <algorithm>

#include "framework/bitmapdrawing.h"
#include "platform/gui/font.h"

namespace fwc {

// Paints a backdrop over a widget through an event filter and leaves the widget's own class
// untouched. A request stores its caption or bitmap in the painter and switches the mode, which
// schedules a repaint; the filter then catches the paint event and runs the free drawing functions
// for that mode. Caption and bitmap are shared between modes, so content set for one shows up in
// another that uses it. SUBCLASSWINDOW is the way in, as it keeps one painter to a widget.
std::uint32_t RGB(int red, int green, int blue) {
    return (std::uint32_t(red) & 0xFF) | (std::uint32_t(green) & 0xFF) << 8 |
           (std::uint32_t(blue) & 0xFF) << 16;
}

void GRADIENTFILL(QPainter& dc, const QRect& client) {
    const int h = std::uint16_t(client.height());
    const int w = std::uint16_t(client.width());
    // With h = 100, row 1 gets n = 2 and grey 253, and row 100 gets n = 255, black. A height of 0
    // skips the loop and so the division.
    for (int i = 1; i <= h; ++i) {
        const int n = std::max(i * 255 / h, 1);
        dc.fillRect(QRect(0, i - 1, w, 1), QColor(255 - n, 255 - n, 255 - n));
    }
}

void PEDRAWTEXT(QPainter& dc, const QRect& client, const QString& caption) {
    dc.save();
    QFont font(QString::fromStdString(gui::fontFamilyFor("Arial")));
    font.setBold(true);
    font.setItalic(true);
    const int dpi = dc.device() != nullptr ? dc.device()->logicalDpiY() : 96;
    // At 96 dpi this gives 96 * 40 / 72 = 53 pixels. The lower bound of 1 is there because Qt
    // takes only sizes above zero.
    font.setPixelSize(std::max(1, dpi * 40 / 72));
    dc.setFont(font);
    dc.setBackgroundMode(Qt::TransparentMode);
    const int flags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine;
    dc.setPen(Qt::black);
    dc.drawText(client.translated(6, 6), flags, caption);
    dc.setPen(Qt::white);
    dc.drawText(client, flags, caption);
    dc.restore();
}

int DRAWSHELLBITMAP(QPainter& dc, const QRect& client, const QPixmap& bitmap) {
    const int bw = bitmap.width();
    const int bh = bitmap.height();
    // Without a bitmap there is nothing to tile (and no cell size to divide by).
    if (bitmap.isNull() || bw <= 0 || bh <= 0) return 0;
    // QRect::right() is left + width - 1, hence the + 1. A 200 x 100 client at the origin with a
    // 64 x 64 bitmap gives cols = 3 and rows = 1, so 4 * 2 = 8 copies.
    const int cols = (client.right() + 1) / bw;
    const int rows = (client.bottom() + 1) / bh;
    int copies = 0;
    for (int x = 0; x <= cols; ++x) {
        for (int y = 0; y <= rows; ++y) {
            dc.drawPixmap(x * bw, y * bh, bitmap);
            ++copies;
        }
    }
    return copies;
}

void CENTREBITMAP(QPainter& dc, const QRect& client, const QPixmap& bitmap) {
    fw::CENTERBITMAP(dc, bitmap, std::uint16_t(bitmap.width()), std::uint16_t(bitmap.height()),
                     {client.x(), client.y(), client.width(), client.height()});
}

namespace {

// The area's own background: the MDI area's brush for its client widget, else the palette's.
QBrush standardBackground(const QWidget& client) {
    // A widget without a parent fails this cast too and falls through to its palette.
    if (const auto* area = qobject_cast<const QMdiArea*>(client.parentWidget()))
        return area->background();
    return client.palette().brush(client.backgroundRole());
}

}  // namespace

MdiClientPainter::MdiClientPainter(QWidget* client) : QObject(client), client_(client) {
    setObjectName(QStringLiteral("MdiClientPainter"));
    // The filter sees the widget's events before the widget does; until a request sets a mode it
    // lets them through.
    client_->installEventFilter(this);
}

void MdiClientPainter::switchTo(Mode mode) {
    mode_ = mode;
    // Repaints even if the mode stays the same, since the caption or bitmap may have changed.
    client_->update();
}

void MdiClientPainter::GRADIENTCAPTION(std::string_view caption) {
    caption_ = QString::fromUtf8(caption.data(), qsizetype(caption.size()));
    switchTo(Mode::GradientCaption);
}

void MdiClientPainter::TILEDBITMAP(const QPixmap& bitmap) {
    bitmap_ = bitmap;
    switchTo(Mode::TiledBitmap);
}

void MdiClientPainter::TILEDCAPTION(std::string_view caption) {
    caption_ = QString::fromUtf8(caption.data(), qsizetype(caption.size()));
    // Leaves bitmap_ alone, so caption and bitmap can arrive in either order.
    switchTo(Mode::TiledBitmap);
}

void MdiClientPainter::CENTREDBITMAP(const QPixmap& bitmap) {
    bitmap_ = bitmap;
    switchTo(Mode::CentredBitmap);
}

void MdiClientPainter::paint(QPainter& dc, const QRect& client) const {
    switch (mode_) {
        case Mode::None:
            break;
        case Mode::GradientCaption:
            GRADIENTFILL(dc, client);
            if (!caption_.isEmpty()) PEDRAWTEXT(dc, client, caption_);
            break;
        case Mode::TiledBitmap:
            DRAWSHELLBITMAP(dc, client, bitmap_);
            if (!caption_.isEmpty()) PEDRAWTEXT(dc, client, caption_);
            break;
        case Mode::CentredBitmap:
            CENTREBITMAP(dc, client, bitmap_);
            break;
    }
}

bool MdiClientPainter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != client_ || mode_ == Mode::None) return false;
    if (event->type() == QEvent::Resize) {
        // The gradient steps and the centred position depend on the full size, so repainting just
        // the newly exposed strip would leave the old picture beside it.
        client_->update();
        return false;
    }
    if (event->type() != QEvent::Paint) return false;
    QPainter dc(client_);
    // The centred bitmap lies on the standard background; the gradient and the tiles cover the
    // whole area, unless there is no bitmap to tile.
    if (mode_ == Mode::CentredBitmap || (mode_ == Mode::TiledBitmap && bitmap_.isNull()))
        dc.fillRect(client_->rect(), standardBackground(*client_));
    paint(dc, client_->rect());
    // Swallows the event; otherwise the widget's own paint handler would run afterwards and could
    // cover the picture.
    return true;
}

MdiClientPainter* SUBCLASSWINDOW(QWidget* client) {
    if (client == nullptr) return nullptr;
    // Finds the painter by the object name its constructor sets, so the two strings must stay
    // equal.
    if (auto* existing = client->findChild<MdiClientPainter*>(QStringLiteral("MdiClientPainter"),
                                                              Qt::FindDirectChildrenOnly))
        return existing;
    return new MdiClientPainter(client);
}

}  // namespace fwc
