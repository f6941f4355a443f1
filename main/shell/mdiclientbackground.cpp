// Paints the main window's empty client area: a gradient with a shadowed caption, or a bitmap.
#include "main/shell/mdiclientbackground.h"

#include <QEvent>
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QWidget>

#include <algorithm>

// Red sits in the lowest byte, so (255, 128, 0) gives 0x000080FF. Each part is cut to its low
// eight bits: 256 counts as 0.
std::uint32_t RGBCOLORREF(int red, int green, int blue) {
    return (std::uint32_t(red) & 0xFF) | (std::uint32_t(green) & 0xFF) << 8 |
           (std::uint32_t(blue) & 0xFF) << 16;
}

void GRADIENTFILL(QPainter& painter, const QSize& size) {
    const int height = size.height();
    const int width = size.width();
    for (int y = 1; y <= height; ++y) {
        // Runs from near cyan at the top to black in the last row: at height 510, row 1 computes
        // 0, is raised to 1 and gives (0, 254, 254), while row 510 gives 255 and so black. A
        // height of 0 never reaches the division.
        const int v = std::max(static_cast<int>(static_cast<long long>(y) * 255 / height), 1);
        painter.fillRect(QRect(0, y - 1, width, 1), QColor(0, 255 - v, 255 - v));
    }
}

void PEDRAWTEXT(QPainter& painter, const QRect& client, const QString& text) {
    painter.save();
    QFont font("Times New Roman");
    font.setPointSize(40);
    font.setBold(true);
    font.setItalic(true);
    painter.setFont(font);
    painter.setBackgroundMode(Qt::TransparentMode);
    const int flags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine;
    painter.setPen(Qt::black);
    // The black shadow, 6 pixels right and down, must be drawn first so that the white text lies
    // over it.
    painter.drawText(client.translated(6, 6), flags, text);
    painter.setPen(Qt::white);
    painter.drawText(client, flags, text);
    painter.restore();
}

// Centres a bitmap that fits; one larger in either direction is stretched over the whole client
// area, without keeping its proportions. In a 400 x 300 client, a 200 x 100 bitmap lands at offset
// (100, 100), while a 500 x 100 one fills everything and its y offset goes unused.
void CENTREBITMAP(QPainter& painter, const QRect& client, const QPixmap& bitmap) {
    if (bitmap.isNull()) return;
    bool stretch = false;
    int x = 0;
    int y = 0;
    if (bitmap.width() < client.width()) {
        x = (client.width() - bitmap.width()) / 2;
    } else if (bitmap.width() > client.width()) {
        stretch = true;
    }
    if (bitmap.height() < client.height()) {
        y = (client.height() - bitmap.height()) / 2;
    } else if (bitmap.height() > client.height()) {
        stretch = true;
    }
    if (stretch) {
        painter.drawPixmap(client, bitmap);
    } else {
        painter.drawPixmap(client.left() + x, client.top() + y, bitmap);
    }
}

namespace shell {

// The client is also the QObject parent, so it deletes this object along with itself.
MdiClientBackground::MdiClientBackground(QWidget* client) : QObject(client), client_(client) {
    client_->installEventFilter(this);
}

void MdiClientBackground::setCaption(std::string_view text) {
    caption_ = QString::fromUtf8(text.data(), static_cast<int>(text.size()));
    mode_ = Mode::GradientCaption;
    client_->update();
}

void MdiClientBackground::setBitmap(const QPixmap& bitmap) {
    bitmap_ = bitmap;
    mode_ = Mode::BitmapCaption;
    client_->update();
}

// Shares caption_ with setCaption; the later call decides both text and mode.
void MdiClientBackground::setBitmapCaption(std::string_view text) {
    caption_ = QString::fromUtf8(text.data(), static_cast<int>(text.size()));
    mode_ = Mode::BitmapCaption;
    client_->update();
}

void MdiClientBackground::setCentredBitmap(const QPixmap& bitmap) {
    bitmap_ = bitmap;
    mode_ = Mode::CentredBitmap;
    client_->update();
}

void MdiClientBackground::paint(QPainter& painter, const QRect& client) const {
    switch (mode_) {
        case Mode::None:
            break;
        case Mode::GradientCaption:
            GRADIENTFILL(painter, client.size());
            if (!caption_.isEmpty()) PEDRAWTEXT(painter, client, caption_);
            break;
        case Mode::BitmapCaption:
            // The bitmap of this mode has never been drawn; the caption goes over the platform's
            // background.
            if (!caption_.isEmpty()) PEDRAWTEXT(painter, client, caption_);
            break;
        case Mode::CentredBitmap:
            CENTREBITMAP(painter, client, bitmap_);
            break;
    }
}

bool MdiClientBackground::eventFilter(QObject* watched, QEvent* event) {
    if (watched != client_ || mode_ == Mode::None) return false;
    // Gradient and centring depend on the full size, so a resize asks for a complete repaint and
    // still lets the client handle the event.
    if (event->type() == QEvent::Resize) {
        client_->update();
        return false;
    }
    if (event->type() == QEvent::Paint) {
        QPainter painter(client_);
        // Returning true below keeps the client from painting itself, so its background is filled
        // here; the gradient covers every row and needs none.
        if (mode_ != Mode::GradientCaption)
            painter.fillRect(client_->rect(), client_->palette().color(client_->backgroundRole()));
        paint(painter, client_->rect());
        return true;
    }
    return false;
}

}  // namespace shell
