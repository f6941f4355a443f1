// The two splash pictures "bmpLoad", drawn in code: a gradient panel with the product's name,
// an umbrella (the broker's cover) and a line that says the program is being loaded. Stored as
// 8-bit pictures with a palette of 256 colours, as the launchers' resources are.

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "launcher/start.h"

namespace launcher {
namespace {

// Paints the splash pictures, each described by a Look that holds what differs between them: size,
// colours and texts. The two functions at the end hand their Look to draw(), which paints layer
// over layer, background first, leaves the figure to drawUmbrella() and then reduces the image to
// 8 bits. Nearly all positions and sizes are fractions of the picture's width and height, so the
// layout follows another size by itself.
struct Look {
    int width;
    int height;
    QColor top;
    QColor bottom;
    QColor accent;
    const char* name;
    const char* subtitle;
};

// The outline is one closed path: from the left end clockwise over the top to the right end, then
// back along the lower edge.
void drawUmbrella(QPainter& p, QPointF centre, qreal radius, const QColor& colour) {
    QPainterPath canopy;
    canopy.moveTo(centre.x() - radius, centre.y());
    canopy.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 180,
                 -180);
    // The scalloped lower edge: three small arcs back to the start.
    const qreal step = 2 * radius / 3;
    // Runs from right to left, because the path stands at the right end after the canopy. With
    // radius 54 a step is 36: the arcs begin at +54, +18 and -18 from the centre, and the last
    // ends at -54, the starting point.
    for (int i = 0; i < 3; ++i) {
        const qreal right = centre.x() + radius - i * step;
        canopy.arcTo(QRectF(right - step, centre.y() - step / 4, step, step / 2), 0, 180);
    }
    canopy.closeSubpath();
    p.setPen(QPen(colour.darker(150), 2));
    p.setBrush(colour);
    p.drawPath(canopy);
    p.setPen(QPen(QColor(60, 60, 60), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(centre.x(), centre.y()), QPointF(centre.x(), centre.y() + radius * 0.9));
    p.setBrush(Qt::NoBrush);
    // Angles count in sixteenths of a degree, negative ones clockwise: a half turn below the
    // stick. The box's right edge is the centre line and its middle lies at 0.9 radius, so the
    // hook begins where the stick ends.
    p.drawArc(
        QRectF(centre.x() - radius * 0.25, centre.y() + radius * 0.75, radius * 0.25, radius * 0.3),
        0, -180 * 16);
}

QPixmap draw(const Look& look) {
    // Painted in 32 bits since QPainter cannot paint on an indexed image.
    QImage image(look.width, look.height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, look.height);
    gradient.setColorAt(0, look.top);
    gradient.setColorAt(1, look.bottom);
    p.fillRect(image.rect(), gradient);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(5, 5, look.width - 10, look.height - 10));

    drawUmbrella(p, QPointF(look.width * 0.2, look.height * 0.42), look.height * 0.2, look.accent);

    QFont title(QStringLiteral("DejaVu Sans"));
    // Integer division: a height of 267 gives 53 pixels here and 14 for the small font.
    title.setPixelSize(look.height / 5);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    const QRectF textArea(look.width * 0.36, look.height * 0.18, look.width * 0.6,
                          look.height * 0.3);
    p.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(look.name));

    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(look.height / 18);
    p.setFont(small);
    p.drawText(QRectF(look.width * 0.36, look.height * 0.48, look.width * 0.6, look.height * 0.12),
               Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(look.subtitle));
    p.setPen(look.accent.lighter(130));
    p.drawText(QRectF(0, look.height * 0.78, look.width, look.height * 0.12), Qt::AlignCenter,
               QStringLiteral("Das Programm wird geladen ..."));
    // Ends the painting before the image is converted.
    p.end();
    return QPixmap::fromImage(image.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither));
}

}  // namespace

QPixmap mainProgramPicture() {
    return draw({400, 267, QColor(16, 40, 110), QColor(70, 120, 200), QColor(240, 190, 40),
                 "Tarvik", "Versicherungsmakler-Büro"});
}

QPixmap commissionProgramPicture() {
    return draw({400, 250, QColor(20, 80, 50), QColor(90, 160, 110), QColor(230, 120, 40), "Quessa",
                 "Provisionsabrechnung"});
}

}  // namespace launcher
